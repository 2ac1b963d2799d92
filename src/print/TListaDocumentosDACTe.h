#pragma once
// The documents a CT-e carries or refers to, as the DACTE lists them: two documents a
// row (left and right), each with its type, its issuer's CNPJ/CPF or its key, and its
// series and number. Built once per printed document, before the first band; the
// column captions depend on which kinds of documents are present.
#include <array>
#include <string>
#include <vector>

namespace cte {
class TCTe;
}

namespace print {

class TListaDocumentosDACTe {
 public:
  struct Linha {
    std::string TIPO_1, CNPJCPF_1, DOCUMENTO_1;
    std::string TIPO_2, CNPJCPF_2, DOCUMENTO_2;
  };

  std::vector<Linha> linhas;
  // Captions of both column headers.
  std::string legendaCNPJ = "CNPJ/CPF EMITENTE";
  std::string legendaSerie = "SÉRIE/NRO. DOCUMENTO";

  void Montar(const cte::TCTe& c);

  // One memo line of a document: the type padded or cut to 33 characters, the CNPJ/CPF
  // or key padded or cut to 20 characters (a formatted CNPJ or CPF, shorter than 19)
  // or to 54 (a formatted key), then the document. Characters, not bytes.
  [[nodiscard]] static std::string LinhaMemo(const std::string& tipo, const std::string& cnpjcpf,
                                             const std::string& documento);

 private:
  std::size_t posicao_ = 0;
  void Acrescentar(std::string tipo, std::string tipoDireita, std::string cnpjcpf, std::string documento);
};

}  // namespace print
