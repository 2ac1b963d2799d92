/*
 * Performs one HTTPS request at a time through libcurl and reports the outcome as a response,
 * never by a partial success. Execute refuses unsuitable input, configures a new handle, runs it
 * and then turns libcurl's result into an HttpsFailure. While the transfer runs, the callbacks
 * share one Exchange on Execute's stack: they fill the response, enforce the size and inactivity
 * limits and leave flags that explain why they stopped. Classify reads those flags afterwards,
 * since libcurl's code alone cannot tell the causes apart. The abort flag is the one thing another
 * thread may touch.
 */
#include "platform/http/HttpsClient.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>

#include "platform/files/ArquivoAutoridades.h"

namespace platform::http {

namespace {

using Clock = std::chrono::steady_clock;

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

void GlobalInit() {
  // Global initialisation must run once before any handle is made; call_once also makes clients
  // built at the same moment on several threads wait for it.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// State shared with libcurl's callbacks during one exchange.
struct Exchange {
  // The pointers are borrowed: the request belongs to the caller, the response and handle to
  // Execute, and all outlive the transfer.
  const HttpsRequest* request = nullptr;
  HttpsResponse* response = nullptr;
  const std::atomic<bool>* aborted = nullptr;
  CURL* handle = nullptr;
  // Runs over the whole exchange and is not reset by a new status line, so interim replies and
  // redirects share one header limit.
  std::size_t headerBytes = 0;
  bool tooLarge = false;
  bool inactive = false;
  bool sslCtxFailed = false;
  bool connected = false;
  bool serverWantedCertificate = false;  // asked for a client certificate we did not have
  std::string caBundle;                  // the checked extra authorities, through their open file
  // Starting at -1 makes the first progress call count as activity, even with nothing transferred
  // yet.
  curl_off_t lastDown = -1, lastUp = -1;
  Clock::time_point lastActivity = Clock::now();
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  const size_t n = size * count;
  // A body of exactly maxReplyBytes is accepted. With a limit of 1000 and 900 held, a block of 100
  // fits; one of 101 is dropped whole and ends the transfer.
  if (ex->response->body.size() + n > ex->request->maxReplyBytes) {
    ex->tooLarge = true;
    return 0;  // libcurl stops with a write error
  }
  ex->response->body.append(data, n);
  ex->lastActivity = Clock::now();
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  const size_t n = size * count;
  ex->headerBytes += n;
  if (ex->headerBytes > ex->request->maxHeaderBytes) {
    ex->tooLarge = true;
    return 0;
  }
  // libcurl's data has no terminating zero, so the length has to be given.
  std::string line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  // A new status line (after a 100 Continue or a proxy's CONNECT reply)
  // starts the list again, so only the final reply's headers remain.
  if (line.rfind("HTTP/", 0) == 0) ex->response->headers.clear();
  // The blank line closing the headers is not stored. The status line is, so it stands first in
  // the list.
  if (!line.empty()) ex->response->headers.push_back(std::move(line));
  ex->lastActivity = Clock::now();
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
  auto* ex = static_cast<Exchange*>(user);
  // A non-zero return makes libcurl end with CURLE_ABORTED_BY_CALLBACK. Here inactive stays false,
  // which Classify reads as ConnectionLost rather than TimedOut.
  if (ex->aborted->load()) return 1;
  const auto now = Clock::now();
  if (dlnow != ex->lastDown || ulnow != ex->lastUp) {
    ex->lastDown = dlnow;
    ex->lastUp = ulnow;
    ex->lastActivity = now;
  }
  if (!ex->connected) {
    // Until the connection (TLS included) is up the connect limit applies;
    // the inactivity watch starts once the request can go out.
    curl_off_t pre = 0;
    // The pre-transfer time stays 0 until the connection is ready for the request. Restarting
    // lastActivity afterwards keeps a slow handshake from using up the inactivity allowance.
    if (curl_easy_getinfo(ex->handle, CURLINFO_PRETRANSFER_TIME_T, &pre) != CURLE_OK || pre <= 0) return 0;
    ex->connected = true;
    ex->lastActivity = now;
  }
  const int limit = ex->request->inactivityTimeoutMs;
  // A limit of 0 or less turns the watch off. Any received block, header or change in the counters
  // restarts the wait, so a slow but moving reply is not cut.
  if (limit > 0 && now - ex->lastActivity > std::chrono::milliseconds(limit)) {
    ex->inactive = true;
    return 1;
  }
  return 0;
}

// Only installed when we have no client certificate: OpenSSL asks here when
// the server requests one.
int OnClientCertWanted(SSL* ssl, X509**, EVP_PKEY**) {
  if (auto* ex = static_cast<Exchange*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl))))
    ex->serverWantedCertificate = true;
  return 0;  // go on without one; the server decides
}

// Runs while libcurl prepares the TLS context, before the handshake. It installs the client
// certificate from memory, or a callback that notes a request for one, and then adds the extra
// authorities. An error code returned here stops the connection.
CURLcode OnSslCtx(CURL*, void* sslctx, void* user) {
  auto* ex = static_cast<Exchange*>(user);
  auto* ctx = static_cast<SSL_CTX*>(sslctx);
  const HttpsRequest& r = *ex->request;
  if (!r.clientCertificate.Empty()) {
    // The certificate goes in first so the key can be checked against it. A missing or mismatched
    // key fails here, before the server is contacted over TLS, and surfaces as ClientCertificate.
    if (SSL_CTX_use_certificate(ctx, r.clientCertificate.Get()) != 1 || r.clientKey.Empty() ||
        SSL_CTX_use_PrivateKey(ctx, r.clientKey.Get()) != 1 || SSL_CTX_check_private_key(ctx) != 1) {
      ex->sslCtxFailed = true;
      return CURLE_SSL_CERTPROBLEM;
    }
    // The add1 form takes its own reference, so the request's chain certificates remain owned by
    // the request.
    for (const auto& c : r.clientChain)
      if (!c.Empty()) SSL_CTX_add1_chain_cert(ctx, c.Get());
  } else {
    SSL_CTX_set_app_data(ctx, ex);
    SSL_CTX_set_client_cert_cb(ctx, &OnClientCertWanted);
  }
  if (!ex->caBundle.empty()) {
    // Adds to the authorities already in the store rather than replacing them. A file that cannot
    // be loaded ends the exchange, and Classify reports it as Other.
    if (X509_STORE_load_file(SSL_CTX_get_cert_store(ctx), ex->caBundle.c_str()) != 1)
      return CURLE_SSL_CACERT_BADFILE;
  }
  return CURLE_OK;
}

// Separates a chain that does not lead to a known authority from other certificate faults. An
// expired certificate, for instance, returns false and becomes BadServerCertificate.
bool UntrustedRoot(long verify) {
  switch (verify) {
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_CERT_UNTRUSTED:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE: return true;
    default: return false;
  }
}

// Maps libcurl's code to a failure kind, using the callbacks' flags where one code has several
// causes. Some cases are not settled here: Execute afterwards adjusts the result for missing
// client certificates, announced oversize replies and redirects.
HttpsFailure Classify(CURLcode rc, const Exchange& ex, long verify, const std::string& text) {
  switch (rc) {
    case CURLE_OK: return HttpsFailure::None;
    case CURLE_OPERATION_TIMEDOUT: return HttpsFailure::TimedOut;
    case CURLE_ABORTED_BY_CALLBACK: return ex.inactive ? HttpsFailure::TimedOut : HttpsFailure::ConnectionLost;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpsFailure::ResolveFailed;
    case CURLE_COULDNT_CONNECT: return HttpsFailure::ConnectFailed;
    case CURLE_WRITE_ERROR: return ex.tooLarge ? HttpsFailure::ReplyTooLarge : HttpsFailure::Other;
    case CURLE_TOO_MANY_REDIRECTS: return HttpsFailure::Redirected;
    case CURLE_PEER_FAILED_VERIFICATION:
      return UntrustedRoot(verify) ? HttpsFailure::UntrustedServer : HttpsFailure::BadServerCertificate;
    case CURLE_SSL_CONNECT_ERROR: return HttpsFailure::TlsHandshake;
    case CURLE_SSL_CERTPROBLEM: return HttpsFailure::ClientCertificate;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
      // Under TLS 1.3 a server that refuses our certificate says so with an
      // alert after the handshake, seen here as a failed read.
      if (text.find("alert") != std::string::npos) return HttpsFailure::TlsHandshake;
      return HttpsFailure::ConnectionLost;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return HttpsFailure::ConnectionLost;
    default: return HttpsFailure::Other;
  }
}

}  // namespace

HttpsClient::HttpsClient() { GlobalInit(); }

bool HttpsClient::IsHttps(const std::string& url) {
  static constexpr char kScheme[] = "https://";
  // sizeof counts the terminating zero, so the limit is 8: the bare scheme with no host is
  // refused, and the loop below cannot read past the end.
  if (url.size() <= sizeof kScheme - 1) return false;
  for (std::size_t i = 0; i < sizeof kScheme - 1; ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

HttpsResponse HttpsClient::Execute(const HttpsRequest& request) {
  // Clears an earlier Abort, so only one made after this point stops the exchange. The flag
  // belongs to the client, so concurrent exchanges need separate clients.
  aborted_.store(false);
  HttpsResponse response;
  // Nothing leaves in clear: an address of any other scheme is refused
  // before a connection is made.
  if (!IsHttps(request.url)) {
    response.failure = HttpsFailure::Other;
    response.errorText = "not an https address: " + request.url;
    return response;
  }
  Exchange ex;
  ex.request = &request;
  ex.response = &response;
  ex.aborted = &aborted_;
  // The extra authorities decide whom the exchange trusts
  // (platform/files/ArquivoAutoridades).
  const platform::files::ArquivoAutoridades autoridades(request.extraCaBundle);
  if (!autoridades.Aceito()) {
    response.failure = HttpsFailure::Other;
    response.errorText = autoridades.Recusa();
    return response;
  }
  // OnSslCtx opens this path during the transfer, so autoridades has to stay in scope until
  // curl_easy_perform returns.
  ex.caBundle = autoridades.Caminho();

  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) {
    response.failure = HttpsFailure::Other;
    response.errorText = "curl_easy_init failed";
    return response;
  }
  CURL* c = curl.get();
  ex.handle = c;
  char errbuf[CURL_ERROR_SIZE] = {0};

  std::unique_ptr<curl_slist, ListDeleter> headers;
  auto addHeader = [&headers](const std::string& line) {
    curl_slist* n = curl_slist_append(headers.get(), line.c_str());
    // Append returns the list's head, usually the same pointer as before. Without the release,
    // reset would free the list it is about to keep. If append fails, the old list stays owned and
    // that line is left out.
    if (n) {
      (void)headers.release();
      headers.reset(n);
    }
  };
  for (const auto& h : request.headers) addHeader(h);
  // No "Expect: 100-continue" round trip and no accept list of libcurl's own.
  addHeader("Expect:");
  addHeader("Accept:");

  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  // Keeps libcurl from using signals for timeouts, which matters when exchanges run on several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  // Redirects are followed only for a GET that asks for it. With any other method a redirect comes
  // back as a reply and is turned into a failure at the end.
  const bool seguir = request.followRedirects && request.method == "GET";
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, seguir ? 1L : 0L);
  if (seguir) {
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  }
  curl_easy_setopt(c, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (!request.userAgent.empty()) curl_easy_setopt(c, CURLOPT_USERAGENT, request.userAgent.c_str());

  if (request.method == "POST") {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so the request's body must stay unchanged until
    // the transfer ends. The explicit size lets the body contain zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  } else if (request.method != "GET") {
    // Changes only the method name; the request's body is sent for POST alone.
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  // TLS: verified always, 1.2 or newer, our certificate from memory.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 requires the certificate to name the host in the address, on top of the chain
  // check.
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_SSLVERSION, request.tlsMinimum == TlsMinimum::Tls1_3 ? CURL_SSLVERSION_TLSv1_3
                                                                                  : CURL_SSLVERSION_TLSv1_2);
  // The extra trust anchors go into this exchange's own store, never a
  // cached one shared with other exchanges.
  curl_easy_setopt(c, CURLOPT_CA_CACHE_TIMEOUT, 0L);
  curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, &OnSslCtx);
  curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &ex);
  // Without session resumption each connection makes a full handshake.
  curl_easy_setopt(c, CURLOPT_SSL_SESSIONID_CACHE, 0L);

  // A value of 0 or less leaves libcurl's default connect limit. No limit is set on the total
  // time.
  if (request.connectTimeoutMs > 0)
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
  // Progress calls are off by default; without this line neither Abort nor the inactivity limit
  // would work.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &ex);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &ex);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &ex);
  // Stops early when the server announces a length over the limit. OnBody still has to count,
  // since a reply may come without a length.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));

  if (!request.proxy.empty()) {
    curl_easy_setopt(c, CURLOPT_PROXY, request.proxy.c_str());
    curl_easy_setopt(c, CURLOPT_PROXYTYPE, static_cast<long>(CURLPROXY_HTTP));
    curl_easy_setopt(c, CURLOPT_NOPROXY, "");
    // A user name of only spaces or tabs counts as none, and no proxy credentials are set.
    if (request.proxyUser.find_first_not_of(" \t") != std::string::npos) {
      curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, request.proxyUser.c_str());
      curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, request.proxyPassword.c_str());
      curl_easy_setopt(c, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    }
  }

  const CURLcode rc = curl_easy_perform(c);

  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  curl_off_t sent = 0;
  curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &sent);
  response.bytesSent = sent;
  // Filled in even when the exchange failed, so a caller can tell a POST whose body had all gone
  // out from one cut short. It does not show that the server processed it.
  response.bodySentWhole = request.method == "POST" && !request.body.empty() &&
                           sent >= static_cast<curl_off_t>(request.body.size());
  long verify = 0;
  curl_easy_getinfo(c, CURLINFO_SSL_VERIFYRESULT, &verify);
  response.curlCode = static_cast<int>(rc);
  // Must be set before Classify, which searches this text for a TLS alert. libcurl's detailed
  // message is preferred, then its general one; success without a message leaves it empty.
  response.errorText = errbuf[0] ? std::string(errbuf) : (rc != CURLE_OK ? curl_easy_strerror(rc) : "");
  response.failure = Classify(rc, ex, verify, response.errorText);
  // Under TLS 1.3 the refusal of a missing certificate may arrive as a plain
  // reset; the request for one during the handshake tells what happened.
  if (ex.serverWantedCertificate &&
      (response.failure == HttpsFailure::ConnectionLost || response.failure == HttpsFailure::TlsHandshake)) {
    response.failure = HttpsFailure::TlsHandshake;
    response.errorText = "the server requires a client certificate and none was given (" + response.errorText + ")";
  }
  // The announced-length refusal has its own code, which Classify leaves as Other; here it joins
  // the overflow found by OnBody.
  if (rc == CURLE_FILESIZE_EXCEEDED) response.failure = HttpsFailure::ReplyTooLarge;
  long redirecoes = 0;
  curl_easy_getinfo(c, CURLINFO_REDIRECT_COUNT, &redirecoes);
  // While following, a hop to a scheme other than https ends as an unsupported protocol. The
  // redirect count shows that the first address was not the cause.
  if (rc == CURLE_UNSUPPORTED_PROTOCOL && redirecoes > 0) response.failure = HttpsFailure::Redirected;
  // An unfollowed redirect is a completed transfer for libcurl, so it is made a failure here. 304
  // is excluded because it reports an unchanged resource and leads nowhere else.
  if (response.Ok() && status >= 300 && status < 400 && status != 304) {
    response.failure = HttpsFailure::Redirected;
    response.errorText = "redirection to " + [&] {
      char* loc = nullptr;
      curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &loc);
      // The text belongs to the handle, so it is copied while the handle is alive. It is null when
      // the reply gave no target.
      return std::string(loc ? loc : "");
    }() + " refused";
  }
  return response;
}

}  // namespace platform::http
