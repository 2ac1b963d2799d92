// The checks run before a CT-e is built and sent: what the tax authority would
// refuse on sight (missing identification, parties, RNTRC, amounts that do not
// add up), an ICMS the entry form would not store (a taxed CST at 0 % or out
// of range, a value that is not base × rate), and an IBS/CBS that the reform
// tables never gave.
#include <cmath>

#include "cte/management/core/ConversoesCTe.h"
#include "cte/management/core/TCalculoIBSCBSCTe.h"
#include "cte/management/core/TController_CteOutrosValores.h"
#include "cte/management/core/TRegrasICMSCTe.h"
#include "cte/management/core/TvxCTe.h"
#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"

namespace cte::gestao {

namespace {

// The components may differ from the total by one cent (their own rounding);
// the margin keeps a difference of exactly one cent, stored as binary
// fractions, from counting as more.
constexpr double kToleranciaSoma = 0.01 + 1e-9;

std::string Valor(double v) { return vx::FloatToStrFixo(v, 2, vx::FormatoRegional()); }

}  // namespace

bool TvxCTe::ValidarValoresCTe(int32_t CodCte, std::string& Erros) {
  Erros.clear();
  const auto CTe = CarregarCTe(CodCte);
  auto linha = [&](const std::string& texto) { Erros += texto + "\r\n"; };

  if (CTe->Valortotal <= 0) linha("- Valor total da prestação (vTPrest) deve ser maior que zero.");
  if (CTe->Valorreceber < 0) linha("- Valor a receber não pode ser negativo.");
  // The total the entry form makes is "Valor CTE" plus the components: a
  // freight value with a toll adds up as well as components alone (with
  // "Valor CTE" 0) do.
  const auto componentes = TController_CteOutrosValores::ListarPorCte(CodCte);
  if (componentes && componentes->Count() > 0) {
    double soma = CTe->Valorcte;
    for (const auto& c : *componentes) soma += c->Valortotal;
    if (std::fabs(soma - CTe->Valortotal) > kToleranciaSoma)
      linha("- Soma dos componentes (" + Valor(soma) + ") difere do valor total da prestação (" +
            Valor(CTe->Valortotal) + ").");
  }
  if (CTe->Baseicms < 0) linha("- Base de cálculo do ICMS não pode ser negativa.");
  if (CTe->Valoricms < 0) linha("- Valor do ICMS não pode ser negativo.");
  // What the entry form refuses to store is not sent either: a CT-e stored
  // before that rule, or written by other means, at 0 % or with a value that
  // is not its base times its rate. A negative base or value is said above.
  const TRegrasICMSCTe::TValores icms{CTe->Aliquotaicms, CTe->Reducao, CTe->Baseicms, CTe->Valoricms};
  if (CTe->Baseicms >= 0 && CTe->Valoricms >= 0)
    if (const std::string recusa = TRegrasICMSCTe::Recusa(CTe->Cst, icms); !recusa.empty()) linha("- " + recusa + ".");
  return vx::Trim(Erros).empty();
}

bool TvxCTe::ValidarCTeAntesTransmissao(int32_t CodCte, std::vector<std::string>& Erros,
                                        std::vector<std::string>& Avisos) {
  Erros.clear();
  Avisos.clear();
  const auto CTe = CarregarCTe(CodCte);
  auto erro = [&](const std::string& texto) { Erros.push_back(texto); };

  if (CTe->Codmodeloserie <= 0) erro("Modelo/série do CT-e não definido.");
  if (CTe->Numerocte <= 0) erro("Número do CT-e inválido.");
  if (CTe->Codcidadeinicioprestacao <= 0) erro("Cidade de início da prestação não definida.");
  if (CTe->Codcidadefimprestacao <= 0) erro("Cidade de fim da prestação não definida.");
  if (CTe->Codcfop <= 0) erro("CFOP não definido.");
  if (vx::Trim(CTe->Tiposervico).empty()) erro("Tipo de serviço não definido.");
  if (vx::Trim(CTe->Ibscbs_cclasstrib).empty() && RegrasReformaAtivas())
    erro("Classificação Tributária do IBS/CBS (cClassTrib) não informada.");
  if (const std::string recusa = RecusaReforma(*CTe); !recusa.empty()) erro(recusa);
  if (vx::Trim(CTe->Tipotomador).empty())
    erro("Tipo de tomador não definido.");
  else if (MesmoTexto(CTe->Tipotomador, "Outros") && CTe->Codtomador <= 0)
    erro("Tipo de tomador = \"Outros\" exige cadastro do tomador.");
  // A CT-e OS carries no sender, recipient or RNTRC (its road group has the
  // TAF instead): the columns' defaults of a model-57 CT-e say nothing of it.
  if (ModeloDoCTe(CTe.get()) != "67") {
    if (CTe->Tiporemetente == "Com Remetente" && CTe->Codremetente <= 0)
      erro("Remetente marcado como \"Com Remetente\" mas não cadastrado.");
    if (CTe->Tipodestinatario == "Com Destinatário" && CTe->Coddestinatario <= 0)
      erro("Destinatário marcado como \"Com Destinatário\" mas não cadastrado.");
    if ((CTe->Tipomodal == "Rodoviario" || CTe->Tipomodal == "Rodoviário") &&
        vx::Utf8Length(NormalizarRNTRC(CTe->Rntrc)) != 8)
      erro("RNTRC inválido (deve ter 8 dígitos numéricos).");
  }
  std::string valores;
  if (!ValidarValoresCTe(CodCte, valores)) erro("Valores inconsistentes: \r\n" + valores);
  return Erros.empty();
}

std::string TvxCTe::RecusaReforma(const TCTE& CTe) const {
  const std::string classe = vx::Trim(CTe.Ibscbs_cclasstrib);
  if (classe.empty() || !RegrasReformaAtivas()) return {};
  if (std::string fora = TCalculoIBSCBSCTe::ForaDasTabelas(classe); !fora.empty()) return fora;
  // The calculation stores the classification's CST with its values; a CT-e
  // stored while the tables lacked it (or before the reform rules were on)
  // holds none, and its values are no calculation.
  if (vx::Trim(CTe.Ibscbs_cst).empty())
    return "IBS/CBS da Classificação Tributária " + classe +
           " não calculado (o CT-e foi gravado sem as tabelas da Reforma Tributária): abra o CT-e e grave-o novamente.";
  return {};
}

}  // namespace cte::gestao
