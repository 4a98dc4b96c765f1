// Mailer: sends the account service's e-mails. SmtpMailer hands them to the
// configured SMTP server through libcurl; OutboxMailer, the default without
// one, writes each message as an RFC 5322 file into an owner-only folder.
// Neither logs a message's body (it may hold a link with a token) nor the
// SMTP password.
//
// Thread-safety: send() may be called concurrently.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "clock.h"
#include "platform/config.h"

namespace quillmere::auth {

struct MailMessage {
  std::string to;  // a checked address (no line breaks)
  std::string subject;
  std::string text;  // plain text, UTF-8
};

class Mailer {
 public:
  virtual ~Mailer() = default;
  // Throws std::runtime_error when the message cannot be sent or written.
  virtual void send(const MailMessage& message) = 0;
};

// The whole message (headers and body, CRLF line ends) as RFC 5322 text.
std::string formatMail(const std::string& from, const MailMessage& message, TimePoint date);

class OutboxMailer : public Mailer {
 public:
  OutboxMailer(std::filesystem::path folder, std::string from, Clock clock);
  void send(const MailMessage& message) override;

 private:
  std::filesystem::path folder_;
  std::string from_;
  Clock clock_;
};

class SmtpMailer : public Mailer {
 public:
  SmtpMailer(platform::ServerConfig::Mail settings, Clock clock);
  void send(const MailMessage& message) override;

 private:
  platform::ServerConfig::Mail settings_;
  Clock clock_;
};

// SMTP when mail.smtp_url is set, else the outbox in <data_dir>/outbox.
std::unique_ptr<Mailer> makeMailer(const platform::ServerConfig& config, Clock clock);

}  // namespace quillmere::auth
