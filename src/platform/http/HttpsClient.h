#pragma once
// HTTPS over libcurl for the fiscal-document services. Every exchange runs on a
// connection of its own (libcurl would silently resend a POST on a reused
// connection that died, and a document must never be posted twice), verifies
// the server certificate, refuses redirections and bounds the reply. Only
// https addresses are reached: any other fails before connecting.
#include <atomic>
#include <string>

#include "platform/http/HttpsRequest.h"
#include "platform/http/HttpsResponse.h"

namespace platform::http {

class HttpsClient {
 public:
  HttpsClient();
  HttpsClient(const HttpsClient&) = delete;
  HttpsClient& operator=(const HttpsClient&) = delete;

  [[nodiscard]] HttpsResponse Execute(const HttpsRequest& request);
  // Whether the address starts with "https://" (any letter case) and has more.
  [[nodiscard]] static bool IsHttps(const std::string& url);
  // Stops the running exchange from another thread; it ends as ConnectionLost.
  void Abort() { aborted_.store(true); }

 private:
  std::atomic<bool> aborted_{false};
};

}  // namespace platform::http
