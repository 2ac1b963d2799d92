#pragma once
// Client of number voiding. The authorities discontinued the service with
// layout 4.00, the layout this program writes: under it every request is
// refused while it is being built, before anything is signed, saved or sent.
// With an older layout configured the signed inutCTe goes to the authority,
// its reply is read, and an accepted voiding (102, or 682 for a range already
// voided) is kept as "<Id digits>-procInutCTe.xml" in the voiding folder.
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
  // Set when the authority accepted but the processed file could not be saved.
  std::string AvisoArquivo;

  void Clear() override;
  [[nodiscard]] std::string NomeClasse() const override { return "TCTeInutilizacao"; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarMensagemLog() override;

 private:
  // The voiding folder of the current time (by CNPJ when so configured).
  [[nodiscard]] std::string GerarPathInutilizacao();
  // The Id without its "ID": names the processed file.
  [[nodiscard]] std::string GerarPrefixoArquivo() const;
  std::string FJustificativa;
};

}  // namespace cte
