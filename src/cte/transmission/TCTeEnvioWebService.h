#pragma once
// Generic sender: posts a caller's message to a caller's address and action
// and hands back the SOAP body of the reply.
#include <string>

#include "cte/transmission/TCTeWebService.h"

namespace cte {

class TCTeEnvioWebService : public TCTeWebService {
 public:
  explicit TCTeEnvioWebService(TZORoCTe& owner) : TCTeWebService(owner) {
    Clear();
    Status = stCTeEnvioWebService;
  }

  std::string XMLEnvio;
  std::string URLEnvio;
  std::string SoapActionEnvio;
  [[nodiscard]] const std::string& Versao() const { return FVersao; }

  void Clear() override;
  [[nodiscard]] std::string NomeClasse() const override { return "TCTeEnvioWebService"; }

 protected:
  void DefinirURL() override { URL = URLEnvio; }
  void DefinirServicoEAction() override {
    SoapAction = SoapActionEnvio;
    Servico = SoapActionEnvio;
  }
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + FVersao + "</versaoDados>"; }
  std::string GerarMensagemErro(const std::exception&) override {
    return "WebService: " + Servico + "\r\n- Inativo ou Inoperante tente novamente.";
  }

 private:
  std::string FVersao;
};

}  // namespace cte
