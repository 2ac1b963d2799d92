#pragma once
// The test CA's certificates (scripts/make-test-certs) and the local HTTPS
// SOAP peer started on them, with the requests it recorded.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "PythonPeer.h"

namespace fxtest {

inline std::string TestCertsDir() {
  static const std::string dir = [] {
    const std::string out = std::string(FX_TEST_TMP) + "/test-certs";
    const std::string cmd = std::string(FX_SOURCE_ROOT) + "/scripts/make-test-certs '" + out + "' >/dev/null";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("scripts/make-test-certs failed");
    return out;
  }();
  return dir;
}
inline std::string TestCert(const std::string& name) { return TestCertsDir() + "/" + name; }

// A self-signed server certificate for 127.0.0.1 that no test trusts.
inline std::string UntrustedCertsDir() {
  static const std::string dir = [] {
    const std::string out = std::string(FX_TEST_TMP) + "/untrusted-" + std::to_string(getpid());
    std::filesystem::create_directories(out);
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj /CN=127.0.0.1 "
                            "-addext subjectAltName=IP:127.0.0.1 -keyout '" + out + "/server.key' -out '" + out +
                            "/server.pem' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("openssl req failed");
    return out;
  }();
  return dir;
}

struct PeerRequest {
  std::string method, path, body, client, proxyAuthorization;
  std::vector<std::pair<std::string, std::string>> headers;
  [[nodiscard]] std::string Header(const std::string& name) const;
};

// Parses the peer's log: one JSON object a line, written by soap_peer.py with
// json.dumps, so a tiny reader of its known shape suffices.
std::vector<PeerRequest> ReadPeerLog(const std::string& path);

class HttpsPeer {
 public:
  // CertificadoOpcional asks for a client certificate without requiring one.
  enum class Modo { Normal, SemCertificadoCliente, Tls10, NaoConfiavel, Proxy, CertificadoOpcional };
  explicit HttpsPeer(Modo modo = Modo::Normal, const std::vector<std::string>& extra = {});
  // The peer with the CT-e services (tests/support/peers/cte_sefaz.py) on the
  // official schemas; extra arguments go to the peer.
  static std::unique_ptr<HttpsPeer> SefazCTe(const std::vector<std::string>& extra = {});
  // Replies the peer refused to send because they broke their schema.
  [[nodiscard]] std::string RespostasInvalidas() const { return ReadWholeFile(log_ + ".invalidas"); }
  // The keys it authorised, one JSON object a line.
  [[nodiscard]] std::string Autorizados() const { return ReadWholeFile(log_ + ".autorizados"); }
  // The events it registered, one JSON object a line.
  [[nodiscard]] std::string Eventos() const { return ReadWholeFile(log_ + ".eventos"); }
  // Lets go the replies held by the failure "segurar".
  void Liberar() const {
    if (FILE* f = std::fopen((log_ + ".liberar").c_str(), "w")) std::fclose(f);
  }
  // Holds the replies of "segurar" again until the next Liberar().
  void Reter() const { std::remove((log_ + ".liberar").c_str()); }
  [[nodiscard]] int Port() const { return peer_->Port(); }
  [[nodiscard]] std::string Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(Port()) + path;
  }
  [[nodiscard]] std::vector<PeerRequest> Requests() const { return ReadPeerLog(log_); }

 private:
  std::string log_;
  std::unique_ptr<PythonPeer> peer_;
};

}  // namespace fxtest
