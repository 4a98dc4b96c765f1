/*
 * Resolves an account from an e-mail address or an account id, then sets the isAdmin flag on its
 * `users` profile in one batch update.
 */
#include "admin_grant.h"

#include "account_input.h"
#include "auth_collections.h"

namespace quillmere::auth {
namespace {

using store::CollectionPath;

std::string accountOf(store::Store& store, const std::string& who) {
  // Text without "@" is taken as an id; an id the store rejects as a path (kInvalidArgument) is
  // reported as an unknown id.
  if (who.find('@') == std::string::npos) {
    try {
      if (store.get(CollectionPath::parse(kAccounts).document(who))) return who;
    } catch (const store::StoreError& error) {
      if (error.code() != store::ErrorCode::kInvalidArgument) throw;
    }
    throw AdminGrantError("no account has the id \"" + who + "\"");
  }
  auto key = normaliseEmail(who);
  // Matches on the normalised emailKey and reads at most 10 accounts. Several matches are refused
  // with a list of each account's id and provider.
  auto accounts = store.query(store::Query{CollectionPath::parse(kAccounts)}
                                  .where("emailKey", store::FilterOp::kEqual, key)
                                  .limitTo(10));
  if (accounts.empty()) throw AdminGrantError("no account uses the e-mail address " + key);
  if (accounts.size() > 1) {
    std::string list;
    for (const auto& account : accounts) {
      const auto* provider = account.data.find("provider");
      list += "\n  " + std::string(account.id()) + " (" +
              (provider && provider->isString() ? provider->string() : "?") + ")";
    }
    throw AdminGrantError("several accounts use the e-mail address " + key +
                          "; name one by its account id:" + list);
  }
  return std::string(accounts.front().id());
}

}  // namespace

std::string setAdmin(store::Store& store, const std::string& who, bool admin) {
  auto uid = accountOf(store, who);
  store::WriteBatch batch;
  batch.update(CollectionPath::parse("users").document(uid), {{"isAdmin", admin}});
  try {
    store.commit(batch);
  } catch (const store::StoreError& error) {
    // update fails with kNotFound when the profile does not exist; any other store error is passed
    // on unchanged.
    if (error.code() != store::ErrorCode::kNotFound) throw;
    throw AdminGrantError("account " + uid + " has no profile yet; sign in with it once first");
  }
  return uid;
}

}  // namespace quillmere::auth
