/*
 * Two paths meet in the party lookups. A change of a party's type opens or closes its box through
 * TipoParte and HabilitarParte, and closing it during editing empties the lookup. A change of the
 * lookup itself reloads that party's query and refills nine display edits through MostrarParte.
 * The search buttons hand their lookup to a register's search. The party queries belong to
 * consultas_ and stay on the last key shown, so other code of the form can read them after the
 * change handler has run.
 */
#include "cte/management/forms/TFCadastroCTE.h"

// The parties of the CT-e (sender, recipient, taker, dispatcher, receiver):
// which of them the form asks for, what it shows of the one chosen, and the
// searches of the form's lookups.

#include "app/kit/TDBLookupComboBoxC.h"
#include "cte/management/forms/TDMCadastroCTE.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "registers/cfop/TFuncoesModuloCFOP.h"
#include "registers/cidade/TFuncoesModuloCidade.h"
#include "registers/participante/TFuncoesModuloParticipante.h"
#include "registers/veiculomdfe/TFuncoesModuloVeiculoMDFe.h"
#include "tax/forms/TFuncoesModuloRT_Classificacao.h"
#include "tax/forms/TFuncoesModuloTipoOperacao.h"
#include "ui_TFCadastroCTE.h"

namespace cte::gestao::telas {

namespace ds = platform::dataset;
using app::kit::TDBLookupComboBoxC;
using registers::TFuncoesModuloParticipante;

// Emptying depends on editing, so closing a box on a row that is only being viewed leaves its
// lookup alone. Enabled and required are separate arguments, which lets a caller offer a party
// without demanding it.
void TFCadastroCTE::HabilitarParte(QWidget& caixa, TDBLookupComboBoxC& lookup, bool habilitar, bool obrigatorio) {
  if (!habilitar && Editando()) lookup.Limpar();
  caixa.setEnabled(habilitar);
  lookup.set_01Obrigatorio(obrigatorio);
}

// The type is read from the row's field, not from the combo, so the field must already hold the
// new choice. The match is exact, accents included: "Com Remetente" in tiporemetente opens the
// sender's box and makes it required, while any other text, even an empty one, closes it and
// clears the sender.
void TFCadastroCTE::TipoParte(const char* campoTipo, const QString& comParte, QWidget& caixa,
                              TDBLookupComboBoxC& lookup) {
  if (!Modelo57() || !Editando()) return;
  const bool com = QString::fromStdString(Texto(campoTipo)) == comParte;
  HabilitarParte(caixa, lookup, com, com);
}

void TFCadastroCTE::dbcTipoRemetenteChange() {
  TipoParte("tiporemetente", "Com Remetente", *painel_->caixaRemetente, *painel_->dblRemetente);
}
void TFCadastroCTE::dbcTipoDestinatarioChange() {
  TipoParte("tipodestinatario", "Com Destinatário", *painel_->caixaDestinatario, *painel_->dblDestinatario);
}
// Only "Outros" asks for a taker of its own; with any other type the taker lookup is cleared.
void TFCadastroCTE::dbcTipoTomadorChange() {
  TipoParte("tipotomador", "Outros", *painel_->caixaTomador, *painel_->dblTomador);
}
void TFCadastroCTE::dbcTipoExpeditorChange() {
  TipoParte("tipoexpeditor", "Com Expeditor", *painel_->caixaExpeditor, *painel_->dblExpeditor);
}
void TFCadastroCTE::dbcTipoRecebedorChange() {
  TipoParte("tiporecebedor", "Com Recebedor", *painel_->caixaRecebedor, *painel_->dblRecebedor);
}

// An invalid key becomes 0 and the query is still opened with it, so the former party's row is not
// kept. When no row comes back, all nine edits are blanked.
void TFCadastroCTE::MostrarParte(ds::Query& dados, TDBLookupComboBoxC& lookup, QLineEdit* const (&edits)[9]) {
  const QVariant chave = lookup.KeyValue();
  const long long cod = chave.isValid() ? chave.toLongLong() : 0;
  TDMCadastroCTE::AbrirParticipante(dados, cod);
  // Column i fills edit i, so this order must match the one in FX_EDITS_PARTE: index 0 is cnpjcpf
  // for edCnpj, index 8 is inscricaoestadualrg for edIe.
  static const char* const kColunas[9] = {"cnpjcpf", "logradouro", "numero",  "complemento",       "bairro",
                                          "cep",     "cidade",     "telefone1", "inscricaoestadualrg"};
  for (int i = 0; i < 9; ++i)
    edits[i]->setText(dados.IsEmpty() ? QString() : QString::fromStdString(dados.FieldByName(kColunas[i]).AsString()));
}

#define FX_EDITS_PARTE(p, k) \
  {p.edCnpj##k, p.edEndereco##k, p.edNumero##k, p.edComplemento##k, p.edBairro##k, p.edCep##k, p.edCidade##k, \
   p.edTelefone##k, p.edIe##k}

void TFCadastroCTE::dblRemetente_OnChange() {
  auto& p = *painel_;
  QLineEdit* const e[9] = FX_EDITS_PARTE(p, Remetente);
  MostrarParte(consultas_->QDadosRemetente(), *p.dblRemetente, e);
}
void TFCadastroCTE::dblDestinatario_OnChange() {
  auto& p = *painel_;
  QLineEdit* const e[9] = FX_EDITS_PARTE(p, Destinatario);
  MostrarParte(consultas_->QDadosDestinatario(), *p.dblDestinatario, e);
}
// LigarRegrasICMS hooks the default-rate check to the same signal and relies on this handler
// running first, so that the query already holds the new party.
void TFCadastroCTE::dblTomador_OnChange() {
  auto& p = *painel_;
  QLineEdit* const e[9] = FX_EDITS_PARTE(p, Tomador);
  MostrarParte(consultas_->QDadosTomador(), *p.dblTomador, e);
}
void TFCadastroCTE::dblExpeditor_OnChange() {
  auto& p = *painel_;
  QLineEdit* const e[9] = FX_EDITS_PARTE(p, Expeditor);
  MostrarParte(consultas_->QDadosExpeditor(), *p.dblExpeditor, e);
}
void TFCadastroCTE::dblRecebedor_OnChange() {
  auto& p = *painel_;
  QLineEdit* const e[9] = FX_EDITS_PARTE(p, Recebedor);
  MostrarParte(consultas_->QDadosRecebedor(), *p.dblRecebedor, e);
}
#undef FX_EDITS_PARTE

void TFCadastroCTE::btnPesquisaCidadeInicioClick() { (void)registers::TFuncoesModuloCidade::Pesquisa(*painel_->dblCidadeInicio); }
void TFCadastroCTE::btnPesquisaCidadeFimClick() { (void)registers::TFuncoesModuloCidade::Pesquisa(*painel_->dblCidadeFim); }
void TFCadastroCTE::btnPesquisaRemetenteClick() { (void)TFuncoesModuloParticipante::Pesquisa(*painel_->dblRemetente); }
void TFCadastroCTE::btnPesquisaDestinatarioClick() {
  (void)TFuncoesModuloParticipante::Pesquisa(*painel_->dblDestinatario);
}
void TFCadastroCTE::btnPesquisaTomadorClick() { (void)TFuncoesModuloParticipante::Pesquisa(*painel_->dblTomador); }
void TFCadastroCTE::btnPesquisaExpeditorClick() { (void)TFuncoesModuloParticipante::Pesquisa(*painel_->dblExpeditor); }
void TFCadastroCTE::btnPesquisaRecebedorClick() { (void)TFuncoesModuloParticipante::Pesquisa(*painel_->dblRecebedor); }
void TFCadastroCTE::btnPesquisaCFOPClick() {
  (void)registers::TFuncoesModuloCFOP::Pesquisa(*painel_->dblCFOP, registers::TTipoCFOP::TCfSaida);
}
void TFCadastroCTE::btnPesquisaVeiculoClick() { (void)registers::TFuncoesModuloVeiculoMDFe::Pesquisa(*painel_->dblVeiculo); }

// Any model other than "57" searches as CT-e OS. The change handler runs only on a result above 0,
// so otherwise nothing is refreshed.
void TFCadastroCTE::btnPesquisaXXXClick() {
  const auto tipo = Modelo57() ? tax::rt::TTipoPesquisaCClassTrib::tpcCTE : tax::rt::TTipoPesquisaCClassTrib::tpcCTEOs;
  if (tax::forms::TFuncoesModuloRT_Classificacao::Pesquisa(*painel_->dblCClassTrib, tipo, false, false, false, false,
                                                           false, "") > 0)
    dblCClassTrib_OnChange();
}

void TFCadastroCTE::btnPesquisaTipoOperacaoCTeClick() {
  if (tax::forms::TFuncoesModuloTipoOperacao::Pesquisa(*painel_->dblTipoOperacaoCTe,
                                                       tax::rt::TTipoPesquisaTipoOperacao::tpoCTe) > 0)
    dblTipoOperacaoCTe_OnChange();
}

}  // namespace cte::gestao::telas
