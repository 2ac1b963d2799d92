/*
 * Keeps the correction letters of a CT-e in cte_cce. A letter is saved whole by Salvar; what
 * becomes known later, the outcome of sending and the XML file's name, goes in by updates that
 * name only their own columns and find the row by codcte_cce. Those updates therefore need a
 * letter that was saved first and has its key.
 */
#include "cte/management/core/TController_CteCCe.h"

#include "app/shell/TRelogio.h"
#include "cte/management/core/ListaPorCte.h"

namespace cte::gestao {

using vx::TCampoValor;
using vx::twIgual;

vx::ivxDAO<TCteCCe>::Ptr TController_CteCCe::GetDao() { return NovoDao<TCteCCe>(); }

std::unique_ptr<TCteCCe> TController_CteCCe::Get(int32_t codcte_cce) {
  return GetDao()->AddWhere("codcte_cce", codcte_cce, twIgual)->Find(1)->First();
}

std::unique_ptr<vx::TvxEntidadeLista<TCteCCe>> TController_CteCCe::ListarPorCte(int32_t codcte) {
  return ListarPor<TCteCCe>(GetDao(), "codcte", codcte, "nseqevento");
}

// Asks for the maximum alone, which arrives in Nseqevento of the returned object: letters 1, 2 and
// 3 give 3.
int32_t TController_CteCCe::UltimaSequencia(int32_t codcte) {
  return GetDao()
      ->CamposAgrupado({vx::TCampoAgrupado::New("nseqevento", vx::TCATMax)})
      ->AddWhere("codcte", codcte, twIgual)
      ->Find(0)
      ->First()
      ->Nseqevento;
}

void TController_CteCCe::Salvar(TCteCCe& cce) {
  // The row refuses a null registration time, and the object writes every
  // column: a letter created without one is registered now, as the column's
  // default would have done.
  if (cce.Datacadastro.value == 0) cce.Datacadastro = app::TRelogio::Agora();
  GetDao()->InsertOrUpdate(cce, 0);
}

void TController_CteCCe::Excluir(int32_t codcte_cce) {
  GetDao()->Delete({TCampoValor::New("codcte_cce", codcte_cce, twIgual)}, 0);
}

void TController_CteCCe::AtualizarRetorno(int32_t codcte_cce, const std::string& status, const std::string& mensagem,
                                          const std::string& numeroprotocolo, const vx::TDateTime* datahoraevento) {
  // These three are written on each call, so an empty text replaces what the row held.
  std::vector<TCampoValor> campos{TCampoValor::New("status", status, twIgual),
                                  TCampoValor::New("mensagem", mensagem, twIgual),
                                  TCampoValor::New("numeroprotocolo", numeroprotocolo, twIgual)};
  // A null pointer leaves the column out of the update, and an event time stored earlier stays as
  // it was.
  if (datahoraevento) campos.push_back(TCampoValor::New("datahoraevento", *datahoraevento, twIgual));
  GetDao()->Update(campos, {TCampoValor::New("codcte_cce", codcte_cce, twIgual)});
}

void TController_CteCCe::AtualizarArquivoXml(int32_t codcte_cce, const std::string& nomearquivoxml) {
  GetDao()->Update({TCampoValor::New("nomearquivoxml", nomearquivoxml, twIgual)},
                   {TCampoValor::New("codcte_cce", codcte_cce, twIgual)});
}

}  // namespace cte::gestao
