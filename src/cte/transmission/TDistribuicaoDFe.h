#pragma once
// Client of the national distribution of CT-e documents of interest
// (distDFeInt): documents and events after a last NSU, or of one NSU, for a
// CNPJ or CPF. Each processed document or event returned is stored under a
// name checked to be the expected letters and digits.
#include <memory>
#include <string>
#include <vector>

#include "cte/transmission/TCTeWebService.h"
#include "cte/transmission/TRetDistDFeInt.h"

namespace cte {

class TDistribuicaoDFe : public TCTeWebService {
 public:
  explicit TDistribuicaoDFe(TZORoCTe& owner) : TCTeWebService(owner) { Clear(); }

  int cUFAutor = 0;
  std::string CNPJCPF;
  std::string ultNSU;
  std::string NSU;
  std::string chCTe;
  std::string NomeArq;
  std::vector<std::string> ListaArqs;
  [[nodiscard]] TRetDistDFeInt& retDistDFeInt() { return *FRet; }

  void Clear() override;
  [[nodiscard]] std::string NomeClasse() const override { return "TDistribuicaoDFe"; }

  // The request text for the current inputs.
  [[nodiscard]] std::string MontarPedido();
  // File name of an entry; empty when the entry's identifiers are not of the
  // expected form or its kind is not stored.
  [[nodiscard]] static std::string NomeArquivoEntrada(const TDocZip& d);

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMensagemLog() override;
  std::string GerarMensagemErro(const std::exception&) override;

 private:
  std::unique_ptr<TRetDistDFeInt> FRet;
};

}  // namespace cte
