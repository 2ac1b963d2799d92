/*
 * Runs the dialogue that turns the list's current CT-e into a substitute or a complement. The one
 * routine owns the questions, messages and early exits, while TGeracaoCTeSubstituto decides
 * whether the CT-e qualifies and creates the new one. The key travels from the list row through
 * the refusal check and the numbering into Gerar, whose result brings the list and the entry form
 * to the new CT-e.
 */
#include "cte/management/forms/TSubstituicaoCTe.h"

#include <exception>

#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TGeracaoCTeSubstituto.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "platform/dataset/DataSet.h"

namespace cte::gestao::telas {

void TSubstituicaoCTe::GerarCTeSubstitutoComplementar(const std::string& modelo, platform::dataset::DataSet* lista,
                                                      bool substituicao) {
  app::IAlerta& alerta = app::TShell::Alerta();
  if (!alerta.Alerta(substituicao ? "Deseja Gerar um CT-e de Substituição Para o CT-e Selecionado?"
                                  : "Deseja Gerar um CT-e de Complemento de Valores Para o CT-e Selecionado?",
                     app::TTipoAlerta::TASimNao))
    return;
  if (lista == nullptr || !lista->Active() || lista->IsEmpty()) return;
  // Taken once, before the later prompts: the check, the series lookup and the creation all work
  // on this same key.
  const int32_t referenciado = lista->FieldByName(TFuncoesModuloCTE::kCampoChave).AsInteger();
  int32_t novo = 0;
  try {
    // Checked ahead of the number prompt, so a CT-e that does not qualify costs the user no
    // further question.
    if (const std::string recusa = TGeracaoCTeSubstituto::Recusa(referenciado, substituicao); !recusa.empty()) {
      (void)alerta.Alerta(recusa, app::TTipoAlerta::TAPressioneESC);
      return;
    }
    // The user is asked for the first number of an empty series before any
    // lock is taken; the number itself is drawn again inside the insert.
    const int32_t primeiro = TFuncoesModuloCTE::ProximoNumeroCTe(TGeracaoCTeSubstituto::ModeloSerie(referenciado));
    if (primeiro < 1) return;
    novo = TGeracaoCTeSubstituto::Gerar(referenciado, substituicao, primeiro);
  } catch (const EvxCTe& e) {
    // Refused under the referenced CT-e's lock (cancelled or held meanwhile).
    (void)alerta.Alerta(app::TErroBanco::Texto(e), app::TTipoAlerta::TAPressioneESC);
    return;
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, TFuncoesModuloCTE::kTabela, "GerarCTeSubstitutoComplementar",
                            e, true, false);
    return;
  }
  if (novo <= 0) return;
  // Refresh comes before Locate, since the row just stored is not in the rows loaded earlier.
  // These steps sit outside the try: an exception here reaches the caller with the new CT-e
  // already created.
  lista->Refresh();
  (void)lista->Locate(TFuncoesModuloCTE::kCampoChave, {platform::db::Value(novo)});
  (void)TFuncoesModuloCTE::Alterar(modelo, lista);
}

}  // namespace cte::gestao::telas
