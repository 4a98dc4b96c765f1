/*
 * Turns a MailMessage into RFC 5322 text and delivers it in one of two ways. formatMail builds the
 * headers and a CRLF body: a UTF-8 subject becomes an encoded word, the date is in UTC, and the
 * Message-ID is random under the sender's domain. OutboxMailer::send writes that text to a new
 * owner-only file in its folder. SmtpMailer::send streams it to libcurl through readUpload, with
 * an envelope sender taken from the From text. makeMailer picks SMTP whenever an SMTP address is
 * configured and the outbox otherwise.
 */
#include "mailer.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <stdexcept>

#include "secrets.h"

namespace quillmere::auth {
namespace {

// "Name <addr@host>" -> "<addr@host>"; a bare address gets the brackets.
std::string envelopeAddress(const std::string& from) {
  // rfind takes the last bracket pair, so "Name <addr@host>" yields "<addr@host>"; without a
  // well-ordered pair the whole text is bracketed.
  auto open = from.rfind('<');
  auto close = from.rfind('>');
  if (open != std::string::npos && close != std::string::npos && close > open) {
    return from.substr(open, close - open + 1);
  }
  return "<" + from + ">";
}

// Cuts the address between '@' and the closing bracket: "<addr@host>" has '@' at 5 and size 11, so
// substr(6, 4) gives "host". Without an '@', the Message-ID falls back to localhost.
std::string domainOf(const std::string& from) {
  auto address = envelopeAddress(from);
  auto at = address.find('@');
  return at == std::string::npos ? "localhost" : address.substr(at + 1, address.size() - at - 2);
}

// RFC 2047 encoded word when the subject is not plain ASCII.
std::string encodedSubject(const std::string& subject) {
  // The subject is left as is only when every byte is printable ASCII (0x20 to 0x7e). One byte
  // outside that range, such as the first byte of a UTF-8 sequence, switches the whole subject to
  // an encoded word.
  bool ascii = true;
  for (unsigned char c : subject) ascii = ascii && c >= 0x20 && c < 0x7f;
  if (ascii) return subject;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "=?UTF-8?Q?";
  // Letters and digits pass through, a space becomes '_', other bytes from 0x20 up become =XX, and
  // control bytes are dropped. In the C locale, "Café" becomes "=?UTF-8?Q?Caf=C3=A9?=".
  for (unsigned char c : subject) {
    if (std::isalnum(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '_';
    } else if (c >= 0x20) {
      out += '=';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out + "?=";
}

// Every CR is discarded and a CR is put before each LF, so "a\r\nb\nc\r" becomes "a\r\nb\r\nc".
std::string withCrlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Loops because write may accept fewer bytes than asked. An interrupted call is retried; any other
// error throws with the errno text.
void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    auto written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::string("cannot write the e-mail: ") + std::strerror(errno));
    }
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace

std::string formatMail(const std::string& from, const MailMessage& message, TimePoint date) {
  char when[64];
  std::time_t seconds = std::chrono::system_clock::to_time_t(date);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // The time is always converted with gmtime_r, so the +0000 offset in the format is literal
  // rather than computed.
  std::strftime(when, sizeof when, "%a, %d %b %Y %H:%M:%S +0000", &utc);
  std::string out;
  out += "From: " + from + "\r\n";
  out += "To: <" + message.to + ">\r\n";
  out += "Subject: " + encodedSubject(message.subject) + "\r\n";
  out += std::string("Date: ") + when + "\r\n";
  // randomToken(16) gives 22 base64url characters, so each call makes a new Message-ID.
  out += "Message-ID: <" + randomToken(16) + "@" + domainOf(from) + ">\r\n";
  out += "MIME-Version: 1.0\r\n";
  out += "Content-Type: text/plain; charset=UTF-8\r\n";
  out += "Content-Transfer-Encoding: 8bit\r\n";
  // The empty line ends the header block; everything after it is the body.
  out += "\r\n";
  out += withCrlf(message.text);
  // The message always ends with CRLF, even when the text is empty or lacks a final newline.
  if (!out.ends_with("\r\n")) out += "\r\n";
  return out;
}

OutboxMailer::OutboxMailer(std::filesystem::path folder, std::string from, Clock clock)
    : folder_(std::move(folder)), from_(std::move(from)), clock_(std::move(clock)) {}

void OutboxMailer::send(const MailMessage& message) {
  std::error_code ec;
  // The folder is created on every send, so a removed outbox comes back, and its mode is then
  // replaced by owner-only access.
  std::filesystem::create_directories(folder_, ec);
  if (ec) throw std::runtime_error("cannot create the outbox folder: " + ec.message());
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  auto now = clock_();
  // The name is the milliseconds since the epoch, a dash, 8 random characters and .eml, so files
  // sort by time and names rarely collide.
  auto name = std::to_string(toMillis(now)) + "-" + randomToken(6) + ".eml";
  auto path = folder_ / name;
  // O_EXCL makes a name clash fail instead of overwriting a file, O_NOFOLLOW refuses a symbolic
  // link at that name, and 0600 keeps a new file owner-only.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    throw std::runtime_error("cannot create the e-mail file: " + std::string(std::strerror(errno)));
  // A failed write leaves no partial file: the descriptor is closed, the file removed and the
  // original exception rethrown.
  try {
    writeAll(fd, formatMail(from_, message, now));
  } catch (...) {
    ::close(fd);
    std::filesystem::remove(path, ec);
    throw;
  }
  // close can report a deferred write error, so it is checked; the file stays on disk in that
  // case.
  if (::close(fd) != 0) throw std::runtime_error("cannot write the e-mail file");
  spdlog::info("auth: password reset e-mail written to {}", path.string());
}

SmtpMailer::SmtpMailer(platform::ServerConfig::Mail settings, Clock clock)
    : settings_(std::move(settings)), clock_(std::move(clock)) {}

namespace {

// Read cursor over the formatted message for libcurl: offset counts the bytes already handed out.
struct Upload {
  std::string data;
  std::size_t offset = 0;
};

// libcurl's read callback copies at most size*count bytes from the cursor, and returning 0 at the
// end tells libcurl the upload is done. A 1000-byte message and a 640-byte buffer give 640, then
// 360, then 0.
std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* source) {
  auto* upload = static_cast<Upload*>(source);
  std::size_t n = std::min(size * count, upload->data.size() - upload->offset);
  std::memcpy(buffer, upload->data.data() + upload->offset, n);
  upload->offset += n;
  return n;
}

}  // namespace

void SmtpMailer::send(const MailMessage& message) {
  // The static local runs curl_global_init once per process, on the first send, and keeps its
  // result, so a failed initialisation makes every later send throw too.
  static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (init != CURLE_OK) throw std::runtime_error("libcurl cannot be initialised");
  // The unique_ptr cleans up the handle on every path, including the throws below.
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) throw std::runtime_error("libcurl: no handle");
  // upload lives on this stack frame until curl_easy_perform returns, which CURLOPT_READDATA below
  // relies on.
  Upload upload{formatMail(settings_.from, message, clock_())};
  // The SMTP envelope sender is the bracketed address only, while the From header keeps the full
  // configured text.
  auto from = envelopeAddress(settings_.from);
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> recipients(
      curl_slist_append(nullptr, ("<" + message.to + ">").c_str()), curl_slist_free_all);
  curl_easy_setopt(curl.get(), CURLOPT_URL, settings_.smtp_url.c_str());
  // Restricts the URL to smtp and smtps, so an address of another scheme fails instead of being
  // fetched.
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "smtp,smtps");
  // NOSIGNAL keeps libcurl from using signals for its timeouts, as send may run on several threads
  // at once.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 15L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
  curl_easy_setopt(curl.get(), CURLOPT_MAIL_FROM, from.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_MAIL_RCPT, recipients.get());
  curl_easy_setopt(curl.get(), CURLOPT_READFUNCTION, readUpload);
  curl_easy_setopt(curl.get(), CURLOPT_READDATA, &upload);
  curl_easy_setopt(curl.get(), CURLOPT_UPLOAD, 1L);
  if (!settings_.smtp_user.empty()) {
    curl_easy_setopt(curl.get(), CURLOPT_USERNAME, settings_.smtp_user.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PASSWORD, settings_.smtp_password.c_str());
    // Credentials never travel in clear: smtp:// must upgrade with STARTTLS.
    curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  } else {
    // Without credentials, TLS is used when the server offers it, and the mail goes in clear
    // otherwise.
    curl_easy_setopt(curl.get(), CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  }
  auto result = curl_easy_perform(curl.get());
  // Any libcurl failure, including the 15 s connect and 60 s overall limits, surfaces as one
  // runtime_error.
  if (result != CURLE_OK) {
    throw std::runtime_error(std::string("SMTP delivery failed: ") + curl_easy_strerror(result));
  }
  spdlog::info("auth: password reset e-mail handed to the SMTP server");
}

// The outbox folder is "outbox" under the data directory.
std::unique_ptr<Mailer> makeMailer(const platform::ServerConfig& config, Clock clock) {
  if (!config.mail.smtp_url.empty()) return std::make_unique<SmtpMailer>(config.mail, clock);
  return std::make_unique<OutboxMailer>(config.data_dir / "outbox", config.mail.from, clock);
}

}  // namespace quillmere::auth
