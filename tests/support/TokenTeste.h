#pragma once
// A SoftHSM2 token of the test's own: its folder and configuration under the
// test's folder (SOFTHSM2_CONF points there while the object lives, never at
// the system's), a key pair imported from a PEM key, and the certificate
// written beside it with the same identifier, as an A3 token holds them.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace fxtest {

class TokenTeste {
 public:
  // The SoftHSM2 module, and the module that blocks the PIN after three
  // wrong tries in front of it (tests/support/pkcs11/ContadorPIN.cpp).
  static std::string ModuloSoftHSM() { return FX_SOFTHSM2_MODULE; }
  static std::string ModuloComBloqueio() { return FX_PKCS11_CONTADOR; }

  TokenTeste(const std::filesystem::path& pasta, const std::string& chavePem, const std::string& certPem,
             const std::string& pin = "1234", const std::string& rotulo = "TOKEN TESTE")
      : pasta_(pasta), pin_(pin), rotulo_(rotulo) {
    namespace fs = std::filesystem;
    fs::remove_all(pasta_);
    fs::create_directories(pasta_ / "tokens");
    fs::permissions(pasta_, fs::perms::owner_all, fs::perm_options::replace);
    {
      std::ofstream conf(pasta_ / "softhsm2.conf");
      conf << "directories.tokendir = " << (pasta_ / "tokens").string() << "\n"
           << "objectstore.backend = file\nlog.level = ERROR\nslots.removable = false\n";
    }
    if (const char* antes = std::getenv("SOFTHSM2_CONF")) anterior_ = antes;
    setenv("SOFTHSM2_CONF", (pasta_ / "softhsm2.conf").c_str(), 1);
    setenv("FX_PKCS11_TENTATIVAS", (pasta_ / "tentativas").c_str(), 1);
    Rodar("softhsm2-util --init-token --free --label '" + rotulo_ + "' --pin '" + pin_ + "' --so-pin 5678");
    Rodar("openssl pkcs8 -topk8 -nocrypt -in '" + chavePem + "' -out '" + (pasta_ / "chave.p8").string() + "'");
    Rodar("softhsm2-util --import '" + (pasta_ / "chave.p8").string() + "' --token '" + rotulo_ +
          "' --label chave --id 01 --pin '" + pin_ + "'");
    fs::remove(pasta_ / "chave.p8");
    Rodar("openssl x509 -in '" + certPem + "' -outform DER -out '" + (pasta_ / "cert.der").string() + "'");
    Rodar(std::string("'") + FX_TOKEN_GRAVAR_CERTIFICADO + "' '" + ModuloSoftHSM() + "' '" + rotulo_ + "' '" + pin_ +
          "' '" + (pasta_ / "cert.der").string() + "' 01 certificado");
  }
  // Another certificate (an issuer's, say) on the same token.
  void GravarCertificado(const std::string& certPem, const std::string& idHex, const std::string& rotulo) {
    const std::string der = (pasta_ / (rotulo + ".der")).string();
    Rodar("openssl x509 -in '" + certPem + "' -outform DER -out '" + der + "'");
    Rodar(std::string("'") + FX_TOKEN_GRAVAR_CERTIFICADO + "' '" + ModuloSoftHSM() + "' '" + rotulo_ + "' '" + pin_ +
          "' '" + der + "' " + idHex + " " + rotulo);
  }
  // A certificate object whose value is the file's bytes as they are.
  void GravarBytes(const std::string& arquivo, const std::string& idHex, const std::string& rotulo) {
    Rodar(std::string("'") + FX_TOKEN_GRAVAR_CERTIFICADO + "' '" + ModuloSoftHSM() + "' '" + rotulo_ + "' '" + pin_ +
          "' '" + arquivo + "' " + idHex + " " + rotulo);
  }
  ~TokenTeste() {
    if (anterior_)
      setenv("SOFTHSM2_CONF", anterior_->c_str(), 1);
    else
      unsetenv("SOFTHSM2_CONF");
    unsetenv("FX_PKCS11_TENTATIVAS");
  }
  TokenTeste(const TokenTeste&) = delete;
  TokenTeste& operator=(const TokenTeste&) = delete;

  [[nodiscard]] const std::string& Pin() const { return pin_; }
  [[nodiscard]] const std::string& Rotulo() const { return rotulo_; }
  [[nodiscard]] const std::filesystem::path& Pasta() const { return pasta_; }
  // Wrong tries the blocking module still allows (3 until a wrong one).
  [[nodiscard]] int TentativasRestantes() const {
    std::ifstream in(pasta_ / "tentativas");
    int n = 3;
    if (in) in >> n;
    return n;
  }

 private:
  static void Rodar(const std::string& cmd) {
    if (std::system((cmd + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + cmd);
  }
  std::filesystem::path pasta_;
  std::string pin_, rotulo_;
  std::optional<std::string> anterior_;
};

}  // namespace fxtest
