/*
 * Runs Google pop-up sign-in as a small state machine, with one document per sign-in in the
 * kGoogleStates collection, named by the SHA-256 hex of its state. begin creates a "pending"
 * document holding the claim's hash, the PKCE verifier and the nonce. callback moves the document
 * to "exchanging" inside a transaction, exchanges the code, then records either "complete" with
 * the uid or "failed" with an error code. finish checks the claim, removes a completed or failed
 * document, and opens the session. The calls must come in the order begin, callback, finish;
 * calling finish early throws "auth/popup-closed-by-user".
 */
#include "google_sign_in.h"

#include <spdlog/spdlog.h>

#include "auth_collections.h"
#include "auth_error.h"
#include "secrets.h"

namespace quillmere::auth {
namespace {

using store::Value;
namespace http = boost::beast::http;

// The raw state travels in addresses, so the document is named by its digest instead.
store::DocumentPath statePath(const std::string& state) {
  return store::CollectionPath::parse(kGoogleStates).document(sha256Hex(state));
}

// Returns "" for a missing field or a field that is not a string.
std::string text(const Value& data, std::string_view field) {
  const auto* value = data.find(field);
  return value && value->isString() ? value->string() : std::string();
}

[[noreturn]] void notCompleted() {
  throw AuthError("auth/popup-closed-by-user", "The Google sign-in pop-up has not completed.");
}

}  // namespace

// The OIDC client shares the account service's clock, so a test clock also governs token checks.
GoogleSignIn::GoogleSignIn(store::Store& store, AccountService& accounts, OidcSettings settings,
                           std::function<std::string()> base)
    : store_(store),
      accounts_(accounts),
      oidc_(std::move(settings), accounts.clock()),
      base_(std::move(base)) {}

std::string GoogleSignIn::redirectUri() const {
  auto base = base_ ? base_() : std::string();
  while (base.ends_with('/')) base.pop_back();
  return base + std::string(kCallbackPath);
}

GoogleSignIn::Begun GoogleSignIn::begin() {
  // Checked before any store access, so a disabled sign-in writes nothing.
  if (!oidc_.configured()) {
    throw AuthError("auth/operation-not-allowed", "Google sign-in is not enabled.",
                    http::status::forbidden);
  }
  auto now = accounts_.clock()();
  // Drop a few abandoned sign-ins on the way.
  auto stale = store_.query(store::Query{store::CollectionPath::parse(kGoogleStates)}
                                .where("expiresAt", store::FilterOp::kLess, toTimestamp(now))
                                .limitTo(50));
  if (!stale.empty()) {
    store::WriteBatch batch;
    for (const auto& document : stale) batch.remove(document.path);
    store_.commit(batch);
  }

  // The state goes into the provider's address, while the claim stays with the caller and only its
  // hash is stored. The verifier never leaves the server; only its SHA-256 base64url digest is
  // sent as the PKCE challenge.
  Begun begun{.state = randomToken(), .claim = randomToken()};
  auto verifier = randomToken();
  auto nonce = randomToken();
  begun.authorizeUrl =
      oidc_.authorizeUrl(redirectUri(), begun.state, nonce, sha256Base64Url(verifier));
  store::WriteBatch batch;
  batch.create(statePath(begun.state),
               Value::Map{{"claimHash", sha256Hex(begun.claim)},
                          {"verifier", verifier},
                          {"nonce", nonce},
                          {"status", "pending"},
                          {"expiresAt", toTimestamp(now + kPendingLifetime)}});
  store_.commit(batch);
  return begun;
}

std::string GoogleSignIn::callback(const std::string& code, const std::string& state,
                                   const std::string& provider_error) {
  // A malformed state is refused before any store access.
  if (!looksLikeToken(state)) return "auth/invalid-action-code";
  auto path = statePath(state);
  std::string verifier, nonce;
  try {
    // Claim the pending state first so that a code is exchanged only once.
    bool claimed = false;
    // The transaction body may run more than once, so `claimed` is reset at the start of each
    // attempt. Only a pending, unexpired document is claimed. Moving it to "exchanging" means a
    // repeated callback with the same state finds it no longer pending and gets
    // "auth/invalid-action-code".
    store_.runTransaction([&](store::Transaction& tx) {
      claimed = false;
      auto pending = tx.get(path);
      if (!pending || text(pending->data, "status") != "pending") return;
      if (fromTimestamp(pending->data.find("expiresAt")->timestamp()) <= accounts_.clock()()) {
        return;
      }
      verifier = text(pending->data, "verifier");
      nonce = text(pending->data, "nonce");
      tx.update(path, {{"status", "exchanging"}});
      claimed = true;
    });
    if (!claimed) return "auth/invalid-action-code";
  } catch (const std::exception& error) {
    spdlog::error("auth: Google sign-in state unreadable: {}", error.what());
    return "auth/internal-error";
  }

  std::string error_code;
  std::string uid;
  // A provider error or a missing code is still recorded as "failed" below, so finish can report
  // it. "access_denied" maps to popup-closed; everything else maps to invalid-credential.
  if (!provider_error.empty() || code.empty()) {
    error_code =
        provider_error == "access_denied" ? "auth/popup-closed-by-user" : "auth/invalid-credential";
  } else {
    try {
      // An AuthError's code from the exchange or the account lookup is stored for finish to
      // rethrow. Other exceptions are logged and stored as internal-error.
      uid = accounts_.accountForGoogle(oidc_.exchange(code, verifier, redirectUri(), nonce));
    } catch (const AuthError& error) {
      error_code = error.code();
    } catch (const std::exception& error) {
      spdlog::error("auth: Google sign-in failed: {}", error.what());
      error_code = "auth/internal-error";
    }
  }
  try {
    store::WriteBatch batch;
    if (error_code.empty()) {
      // The verifier is cleared in both outcomes, since it has no further use once the code has
      // been exchanged or refused.
      batch.update(path, {{"status", "complete"}, {"uid", uid}, {"verifier", ""}});
    } else {
      batch.update(path, {{"status", "failed"}, {"error", error_code}, {"verifier", ""}});
    }
    store_.commit(batch);
  } catch (const std::exception& error) {
    spdlog::error("auth: Google sign-in state not recorded: {}", error.what());
    // If this write fails, the document stays "exchanging", and finish keeps answering
    // popup-closed until it expires.
    return "auth/internal-error";
  }
  return error_code;
}

// The transaction removes the document only when the claim matches and the status is terminal, so
// a result is handed out once, while a pending or exchanging document stays for later polls. The
// checks that follow use the copy read in the transaction. A missing or expired document gives
// popup-closed. A wrong claim gives 401 and leaves the document untouched. A failure rethrows the
// stored code, with 401 for invalid-credential and 400 otherwise.
SignedIn GoogleSignIn::finish(const std::string& state, const std::string& claim) {
  if (!looksLikeToken(state) || !looksLikeToken(claim)) {
    throw AuthError("auth/invalid-argument", "A state and a claim are required.");
  }
  auto path = statePath(state);
  std::optional<store::Document> pending;
  store_.runTransaction([&](store::Transaction& tx) {
    pending = tx.get(path);
    if (!pending || text(pending->data, "claimHash") != sha256Hex(claim)) return;
    auto status = text(pending->data, "status");
    if (status == "complete" || status == "failed") tx.remove(path);
  });
  if (!pending ||
      fromTimestamp(pending->data.find("expiresAt")->timestamp()) <= accounts_.clock()()) {
    notCompleted();
  }
  if (text(pending->data, "claimHash") != sha256Hex(claim)) {
    throw AuthError("auth/invalid-credential", "This sign-in belongs to another window.",
                    http::status::unauthorized);
  }
  auto status = text(pending->data, "status");
  if (status == "failed") {
    auto code = text(pending->data, "error");
    throw AuthError(
        code, "Google sign-in failed.",
        code == "auth/invalid-credential" ? http::status::unauthorized : http::status::bad_request);
  }
  if (status != "complete") notCompleted();
  // The session is opened for the uid that callback stored.
  return accounts_.openSession(text(pending->data, "uid"));
}

}  // namespace quillmere::auth
