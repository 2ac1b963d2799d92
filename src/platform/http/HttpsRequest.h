#pragma once
// One HTTPS exchange as the fiscal-document transport asks for it. Everything
// the peer sees is here: method, address, header lines, body, the client
// certificate and the trust settings.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/crypto/Certificate.h"
#include "platform/crypto/PrivateKey.h"

namespace platform::http {

enum class TlsMinimum { Tls1_2, Tls1_3 };

struct HttpsRequest {
  std::string method = "POST";
  std::string url;
  std::vector<std::string> headers;  // "Name: value" lines, sent as given
  std::string body;                  // sent whole for POST; empty sends none
  std::string userAgent;

  // Client certificate handed to TLS from memory; never written to disk.
  crypto::Certificate clientCertificate;
  crypto::PrivateKey clientKey;
  std::vector<crypto::Certificate> clientChain;

  // The server is always verified against the system store; this bundle (PEM
  // file) is trusted in addition when named.
  std::string extraCaBundle;
  TlsMinimum tlsMinimum = TlsMinimum::Tls1_2;

  // Time to set up the connection, and the longest silence allowed once it is
  // up (no byte sent or received). There is no overall cap: a slow reply that
  // keeps arriving is read to its end. 0 keeps the layer's defaults.
  int connectTimeoutMs = 0;
  int inactivityTimeoutMs = 0;

  // Proxy "host:port"; empty uses the user's https_proxy/no_proxy variables.
  std::string proxy;
  std::string proxyUser;  // credentials sent only when the user is not blank
  std::string proxyPassword;

  // Redirections are refused unless asked for here (at most 10, https only).
  // A POST never follows one: the body would be dropped, and our certificate
  // could be presented to another host.
  bool followRedirects = false;

  // Bounds on what the peer may send back.
  std::size_t maxReplyBytes = 64u * 1024u * 1024u;
  std::size_t maxHeaderBytes = 64u * 1024u;
};

}  // namespace platform::http
