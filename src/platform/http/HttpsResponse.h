#pragma once
// What came back from one exchange. A transport failure is a result, not an
// exception: callers map the kind onto their own codes and texts.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::http {

enum class HttpsFailure {
  None,
  TimedOut,          // connect or inactivity limit reached
  ResolveFailed,     // host or proxy name not found
  ConnectFailed,     // nobody listening, refused, proxy refused the tunnel
  ConnectionLost,    // reset or closed while sending or receiving
  TlsHandshake,      // protocol, version or client-certificate refusal
  UntrustedServer,   // server certificate does not chain to a trusted root
  BadServerCertificate,  // trusted chain but wrong name, dates or use
  ClientCertificate, // our certificate or key could not be used
  Redirected,        // a 3xx reply: never followed
  ReplyTooLarge,     // body or headers beyond the request's bounds
  Other,
};

struct HttpsResponse {
  int status = 0;
  std::vector<std::string> headers;  // reply header lines, status line first
  std::string body;
  HttpsFailure failure = HttpsFailure::None;
  std::string errorText;  // libcurl's detail, for logs and messages
  int curlCode = 0;
  // Whether the request body left whole: "nothing sent" and "outcome
  // unknown" differ for a document that must never be posted twice.
  bool bodySentWhole = false;
  std::int64_t bytesSent = 0;

  [[nodiscard]] bool Ok() const { return failure == HttpsFailure::None; }
};

}  // namespace platform::http
