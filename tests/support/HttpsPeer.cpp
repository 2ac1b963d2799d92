/*
 * Builds the command line of the local SOAP peer for the wanted mode and turns the peer's log back
 * into PeerRequest records. The log path ties the two halves: the constructor picks it, passes it
 * as --log, and ReadPeerLog later reads it. There Field finds a key in a line and JsonString
 * undoes the escapes of its value. The reader relies on the exact spacing json.dumps writes and is
 * no general JSON parser.
 */
#include "HttpsPeer.h"

#include <strings.h>

#include <atomic>

namespace fxtest {

namespace {

// Reads one JSON string starting at s[i] == '"'; i ends after the closing quote.
std::string JsonString(const std::string& s, size_t& i) {
  std::string out;
  ++i;
  while (i < s.size() && s[i] != '"') {
    char c = s[i++];
    if (c != '\\') {
      out += c;
      continue;
    }
    const char e = s[i++];
    switch (e) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        // Four hex digits become one to three bytes of UTF-8: 00e3 gives C3 A3, 2026 gives E2 80
        // A6.
        const unsigned cp = static_cast<unsigned>(std::stoul(s.substr(i, 4), nullptr, 16));
        i += 4;
        if (cp < 0x80) {
          out += static_cast<char>(cp);
        } else if (cp < 0x800) {
          out += static_cast<char>(0xC0 | (cp >> 6));
          out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (cp >> 12));
          out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (cp & 0x3F));
        }
        break;
      }
      default: out += e;
    }
  }
  ++i;
  return out;
}

std::string Field(const std::string& line, const std::string& key) {
  // Quotes inside a logged value are escaped, so this pattern matches a real key and not a body
  // that quotes one. A missing key, or a value that is not a string, gives "".
  const std::string k = "\"" + key + "\": ";
  size_t i = line.find(k);
  if (i == std::string::npos) return "";
  i += k.size();
  return line[i] == '"' ? JsonString(line, i) : "";
}

}  // namespace

std::string PeerRequest::Header(const std::string& name) const {
  // HTTP header names ignore case; of a repeated header the first value wins.
  for (const auto& [k, v] : headers)
    if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
  return "";
}

std::vector<PeerRequest> ReadPeerLog(const std::string& path) {
  std::vector<PeerRequest> out;
  std::istringstream in(ReadWholeFile(path));
  std::string line;
  while (std::getline(in, line)) {
    PeerRequest r;
    r.method = Field(line, "method");
    r.path = Field(line, "path");
    r.body = Field(line, "body");
    r.client = Field(line, "client");
    r.proxyAuthorization = Field(line, "proxy_authorization");
    const size_t h = line.find("\"headers\": [");
    if (h != std::string::npos) {
      // The pattern is 12 characters long, so i starts just past the outer bracket. Each pair is
      // consumed whole, so a ] inside a header's value does not end the loop.
      size_t i = h + 12;
      while (i < line.size() && line[i] != ']') {
        if (line[i] == '[') {
          i = line.find('"', i);
          std::string k = JsonString(line, i);
          i = line.find('"', i);
          std::string v = JsonString(line, i);
          r.headers.emplace_back(k, v);
          i = line.find(']', i) + 1;
        } else {
          ++i;
        }
      }
    }
    out.push_back(std::move(r));
  }
  return out;
}

std::unique_ptr<HttpsPeer> HttpsPeer::SefazCTe(const std::vector<std::string>& extra) {
  std::vector<std::string> args{"--schemas", std::string(FX_SHARED_DIR) + "/schemas/CTe"};
  args.insert(args.end(), extra.begin(), extra.end());
  return std::make_unique<HttpsPeer>(Modo::Normal, args);
}

HttpsPeer::HttpsPeer(Modo modo, const std::vector<std::string>& extra) {
  static std::atomic<int> n{0};
  // The pid keeps test programs running side by side apart, the counter the peers within one
  // program.
  log_ = std::string(FX_TEST_TMP) + "/https-peer-" + std::to_string(getpid()) + "-" + std::to_string(n++) + ".log";
  std::filesystem::create_directories(FX_TEST_TMP);
  // A process of an earlier run may have had this pid: none of its files may
  // count as this peer's (its authorisations above all).
  for (const char* parte : {"", ".autorizados", ".eventos", ".invalidas", ".liberar"})
    std::filesystem::remove(log_ + parte);
  std::vector<std::string> args{"--log", log_};
  if (modo == Modo::Proxy) {
    args.push_back("--proxy");
  } else {
    const std::string dir = modo == Modo::NaoConfiavel ? UntrustedCertsDir() : TestCertsDir();
    // NaoConfiavel changes only the server's own certificate and key; the CA passed stays the test
    // CA.
    args.insert(args.end(), {"--cert", dir + "/server.pem", "--key", dir + "/server.key", "--ca", TestCert("ca.pem")});
    if (modo == Modo::SemCertificadoCliente) args.push_back("--no-client-cert");
    if (modo == Modo::Tls10) args.push_back("--tls10-only");
    if (modo == Modo::CertificadoOpcional) args.push_back("--optional-client-cert");
  }
  args.insert(args.end(), extra.begin(), extra.end());
  peer_ = std::make_unique<PythonPeer>("soap_peer.py", args);
}

}  // namespace fxtest
