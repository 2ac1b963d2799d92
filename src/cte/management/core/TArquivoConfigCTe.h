#pragma once
// configcte.ini, in the program's data folder: the serial number of each
// issuer's certificate, section "CertificadoCTe", one key per issuer CNPJ/CPF.
// Each workstation names the certificate of its own store, and two company
// databases with different issuers keep two keys in the same file.
//
// Two key forms meet here: the CT-e module drops ".", "-" and "/" from the
// CNPJ/CPF (ChaveModulo), the CT-e service keeps its ASCII letters and digits
// upper-cased (ChaveServico); for a CNPJ or CPF written with those separators
// both give the same text.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/crypto/TokenStore.h"

namespace cte::gestao {

class TArquivoConfigCTe {
 public:
  static constexpr const char* kSecao = "CertificadoCTe";
  [[nodiscard]] static std::filesystem::path Caminho();

  [[nodiscard]] static std::string ChaveModulo(std::string_view cnpjcpf);
  [[nodiscard]] static std::string ChaveServico(std::string_view cnpjcpf);

  // The serial under that key; empty when the file or the key is missing.
  [[nodiscard]] static std::string LerNumeroSerie(std::string_view chave);
  // Writes the serial (an empty one too) under the key, keeping every other
  // issuer's key. The file is replaced only once the new one is complete: a
  // failure raises std::runtime_error "Não foi possível gravar configcte.ini: "
  // + the reason and leaves the old file as it was.
  static void GravarNumeroSerie(std::string_view chave, std::string_view serie);

  // The PKCS#11 modules of this workstation's smart cards and tokens: section
  // "PKCS11", key "Modulos", the modules' files separated by ";". Without the
  // key, the modules the system registers (p11-kit); with it empty, none.
  static constexpr const char* kSecaoPKCS11 = "PKCS11";
  [[nodiscard]] static platform::crypto::TokenModules LerModulosPKCS11();
};

}  // namespace cte::gestao
