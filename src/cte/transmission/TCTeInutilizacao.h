#pragma once
// Client of number voiding. The authorities discontinued the service with
// layout 4.00, the only layout this program writes: every request is refused
// while it is being built, before anything is signed, saved or sent.
#include <string>

#include "cte/transmission/TCTeWebService.h"
#include "dfe/codes/Enumeracoes.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TCTeInutilizacao : public TCTeWebService {
 public:
  explicit TCTeInutilizacao(TZORoCTe& owner) : TCTeWebService(owner) { Clear(); }

  static constexpr const char* kDescontinuado = "A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.";

  std::string ID;
  std::string Protocolo;
  int Modelo = 0;
  int Serie = 0;
  std::string CNPJ;
  int Ano = 0;
  int NumeroInicial = 0;
  int NumeroFinal = 0;
  [[nodiscard]] const std::string& Justificativa() const { return FJustificativa; }
  // Trimmed; empty or shorter than 15 characters is refused.
  void SetJustificativa(const std::string& valor);
  std::string versao;
  dfe::TZORoTipoAmbiente TpAmb = dfe::taHomologacao;
  std::string verAplic;
  int cStat = 0;
  std::string xMotivo;
  int cUF = 0;
  vx::TDateTime dhRecbto;
  std::string NomeArquivo;
  std::string XML_procInutCTe;

  void Clear() override;
  [[nodiscard]] std::string NomeClasse() const override { return "TCTeInutilizacao"; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;

 private:
  std::string FJustificativa;
};

}  // namespace cte
