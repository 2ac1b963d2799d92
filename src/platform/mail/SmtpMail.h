#pragma once
// The least mail component the fiscal-document layer needs: one message with
// recipients, copies, reply-to, an HTML body with its plain-text alternative
// and attachments, sent over SMTP by libcurl with TLS (STARTTLS or implicit)
// and the server's certificate verified.
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/crypto/SecretText.h"

namespace platform::mail {

class MailError : public std::runtime_error {
 public:
  explicit MailError(const std::string& m) : std::runtime_error(m) {}
};

enum class SmtpTls { StartTls, Implicit };

class SmtpMail {
 public:
  // Server settings.
  std::string Host;
  int Port = 587;
  SmtpTls Tls = SmtpTls::StartTls;
  std::string Username;
  crypto::SecretText Password;
  std::string From;      // address
  std::string FromName;  // display name
  // PEM bundle trusted besides the system store; empty uses the system only.
  std::string ExtraCaBundle;
  int TimeoutMs = 30000;

  // Message.
  void Clear();
  void AddAddress(const std::string& address, const std::string& name = "");
  void AddCC(const std::string& address, const std::string& name = "");
  void AddBCC(const std::string& address, const std::string& name = "");
  void AddReplyTo(const std::string& address, const std::string& name = "");
  std::string Subject;
  std::string Body;     // HTML (or plain) text
  std::string AltBody;  // plain-text alternative; empty sends Body alone
  void ClearAttachments() { attachments_.clear(); }
  void AddAttachmentData(const std::string& data, const std::string& name);
  void AddAttachmentFile(const std::string& path, const std::string& description = "");

  // Sends synchronously; raises MailError naming the server (host:port) and
  // why it failed, in Portuguese ("o servidor não respondeu a tempo").
  void Send();

  struct Address {
    std::string address, name;
  };
  struct Attachment {
    std::string name, data, path;
  };

 private:
  std::vector<Address> to_, cc_, bcc_, replyTo_;
  std::vector<Attachment> attachments_;
};

}  // namespace platform::mail
