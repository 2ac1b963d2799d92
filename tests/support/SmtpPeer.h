#pragma once
// The local SMTP peer (peers/smtp_peer.py) on the test CA's server
// certificate, or on one no test trusts, and the messages it received.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HttpsPeer.h"

namespace fxtest {

class SmtpPeer {
 public:
  // auth "user:password": the peer then requires that login.
  explicit SmtpPeer(bool implicitTls = false, bool untrusted = false, const std::string& auth = "") {
    static std::atomic<int> n{0};
    out_ = std::string(FX_TEST_TMP) + "/smtp-peer-" + std::to_string(getpid()) + "-" + std::to_string(n++);
    std::filesystem::remove_all(out_);
    const std::string dir = untrusted ? UntrustedCertsDir() : TestCertsDir();
    std::vector<std::string> args{"--cert", dir + "/server.pem", "--key", dir + "/server.key", "--out", out_};
    if (implicitTls) args.push_back("--implicit");
    if (!auth.empty()) args.insert(args.end(), {"--auth", auth});
    peer_ = std::make_unique<PythonPeer>("smtp_peer.py", args);
  }
  [[nodiscard]] int Port() const { return peer_->Port(); }
  // Raw messages received, in order.
  [[nodiscard]] std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (int i = 1; std::filesystem::exists(out_ + "/" + std::to_string(i) + ".eml"); ++i)
      out.push_back(ReadWholeFile(out_ + "/" + std::to_string(i) + ".eml"));
    return out;
  }
  [[nodiscard]] std::string Log() const { return ReadWholeFile(out_ + "/log"); }

 private:
  std::string out_;
  std::unique_ptr<PythonPeer> peer_;
};

}  // namespace fxtest
