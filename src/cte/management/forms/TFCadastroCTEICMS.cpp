#include "cte/management/forms/TFCadastroCTE.h"

// The ICMS of the CT-e by its CST (TRegrasICMSCTe): the fields the CST asks
// for and its rate, applied whenever the CST is set, not only when the clerk
// leaves its combo: when the form opens on a CT-e (a new one with the
// configured CST, or one stored without a rate) and when another CFOP or
// taker state changes the default rate. "Base ICMS" and "Valor ICMS" show
// what the save will store as soon as what they come from changes, so the
// clerk checks the tax before saving.

#include <QComboBox>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <set>

#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "cte/management/forms/TCalculosCTe.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/types/NumeroTexto.h"
#include "ui_TFCadastroCTE.h"

namespace cte::gestao::telas {

namespace ds = platform::dataset;
namespace db = platform::db;
using app::kit::TDBEditC;
using TMomento = TRegrasICMSCTe::TMomento;

void TFCadastroCTE::MostrarICMS() {
  if (mostrando_ || adiado_ || !Editando() || calculos_->CodigoCST().empty()) return;
  const QScopedValueRollback<bool> calculando(adiado_, true);
  calculos_->CalcularICMS();
}

void TFCadastroCTE::RecalcularParaGravar() {
  const QScopedValueRollback<bool> gravando(adiado_, true);
  calculos_->RecalcularParaGravar();
}

void TFCadastroCTE::ValorRetidoDoRegistro() {
  if (!Editando()) return;
  const double base = Campo("baseicms").AsFloat();
  calculos_->ValorRetidoDigitado(
      !TRegrasICMSCTe::ValorConfere(Campo("valoricms").AsFloat(), base, Campo("aliquotaicms").AsFloat()));
  // A base other than the total was typed for this CT-e; the total's, or none
  // (stored so by an older version), is the program's and follows the total.
  calculos_->BaseRetidaDigitada(base != 0 && vx::NumeroTexto::Centavos(base) !=
                                                 vx::NumeroTexto::Centavos(Campo("valortotal").AsFloat()));
}

void TFCadastroCTE::ZeraCamposValores() {
  if (!Editando()) return;
  const QScopedValueRollback<bool> zerando(adiado_, true);
  // The values of another CST go: CST 60's retained base and value are the program's again.
  calculos_->ValorRetidoDigitado(false);
  calculos_->BaseRetidaDigitada(false);
  const double aliquota = calculos_->AliquotaICMSPadrao();
  Campo("reducao").SetValue(db::Value(0.0));
  Campo("baseicms").SetValue(db::Value(0.0));
  Campo("aliquotaicms").SetValue(db::Value(aliquota));
  Campo("valoricms").SetValue(db::Value(0.0));
  Campo("creditopresumido").SetValue(db::Value(0.0));
}

void TFCadastroCTE::dbcTipoCSTExit() {
  auto& p = *painel_;
  if (!Editando() || p.pcPrincipal->currentWidget() != p.tabServicosImpostos) return;
  const ds::DataField& cst = Campo("cst");
  if (!(cst.Value() == cst.OldValue())) ZeraCamposValores();
  AplicarRegrasCST(TMomento::Escolhido);
  if (p.edReducao->isEnabled()) p.edReducao->setFocus();
  else if (p.dbBaseICMS->isEnabled()) p.dbBaseICMS->setFocus();
}

void TFCadastroCTE::AplicarRegrasCST(TMomento momento) {
  if (!Editando()) return;
  bool mostrar = false;
  {
    const QScopedValueRollback<bool> aplicando(adiado_, true);
    mostrar = AplicarRegrasCSTAdiado(momento);
  }
  if (mostrar) MostrarICMS();
}

bool TFCadastroCTE::AplicarRegrasCSTAdiado(TMomento momento) {
  auto& p = *painel_;
  // Left by the clerk, the combo's text is the choice.
  const std::string cst = momento == TMomento::Escolhido ? p.dbcTipoCST->currentText().toStdString() : Texto("cst");
  const TRegrasICMSCTe::TRegra regra = TRegrasICMSCTe::Regra(cst);
  if (regra.tributacao == TRegrasICMSCTe::TTributacao::Desconhecida) return false;
  const bool tributada = regra.tributacao == TRegrasICMSCTe::TTributacao::Tributada;
  // Chosen without ICMS, the values typed for the former CST go.
  if (!tributada && momento == TMomento::Escolhido) ZeraCamposValores();
  CamposDoCST(regra);

  const double padrao = calculos_->AliquotaICMSPadrao();
  aliquotaPadrao_ = padrao;
  const ds::DataField& atual = Campo("aliquotaicms");
  const std::optional<double> aliquota = TRegrasICMSCTe::Aliquota(
      cst, momento, atual.IsNull() ? std::nullopt : std::optional<double>(atual.AsFloat()), padrao);
  if (!aliquota) return momento == TMomento::Escolhido;
  Campo("aliquotaicms").SetValue(db::Value(*aliquota));
  // The shown base and value follow the CST chosen and a rate that changed;
  // a CT-e without ICMS opened keeps what it stored until it is saved.
  return momento == TMomento::Escolhido || tributada;
}

void TFCadastroCTE::CamposDoCST(const TRegrasICMSCTe::TRegra& regra) {
  if (regra.tributacao == TRegrasICMSCTe::TTributacao::Desconhecida) return;
  auto& p = *painel_;
  const bool tributada = regra.tributacao == TRegrasICMSCTe::TTributacao::Tributada;
  p.edReducao->setEnabled(regra.reducao);
  p.edReducao->set_01Obrigatorio(regra.reducaoObrigatoria);
  for (TDBEditC* e : {p.dbBaseICMS, p.dbAliquotaICMS, p.dbValorICMS}) {
    e->setEnabled(tributada);
    e->set_01Obrigatorio(tributada);
  }
  p.edCreditoPresumido->setEnabled(regra.credito);
  p.edCreditoPresumido->set_01Obrigatorio(false);
}

void TFCadastroCTE::AliquotaPadraoMudou() {
  if (mostrando_ || !Editando() || !aliquotaPadrao_) return;
  if (calculos_->AliquotaICMSPadrao() == *aliquotaPadrao_) return;
  AplicarRegrasCST(TMomento::PadraoAlterado);
}

void TFCadastroCTE::LigarRegrasICMS() {
  auto& p = *painel_;
  // The parties' states are read by their lookups' handlers connected before.
  for (app::kit::TDBLookupComboBoxC* l : {p.dblTomador, p.dblRemetente, p.dblDestinatario, p.dblExpeditor,
                                          p.dblRecebedor})
    connect(l, &app::kit::TDBLookupComboBoxC::_OnChange, this, [this] { AliquotaPadraoMudou(); });
  // The CFOP and the taker's type once written, whoever wrote them.
  connect(DSTabela, &app::kit::TDataSource::campoAlterado, this, [this](int indice) {
    const std::string& campo = DSTabela->DataSet()->Fields(indice).name();
    if (campo == "codcfop" || campo == "tipotomador") AliquotaPadraoMudou();
  });
  // A choice opens and closes the ICMS fields at once; its values follow when the combo is left.
  connect(p.dbcTipoCST, &QComboBox::activated, this, [this] {
    if (Editando()) CamposDoCST(TRegrasICMSCTe::Regra(painel_->dbcTipoCST->currentText().toStdString()));
  });
  // What the ICMS is computed from, whoever wrote it: the shown base and value
  // follow (a CST chosen brings its own when its combo is left).
  connect(DSTabela, &app::kit::TDataSource::campoAlterado, this, [this](int indice) {
    static const std::set<std::string> origens = {"valortotal", "aliquotaicms", "reducao", "baseicms", "valoricms"};
    if (origens.count(DSTabela->DataSet()->Fields(indice).name()) > 0) MostrarICMS();
  });
  // CST 60's retained value typed by the clerk is kept; erased, it is the program's again.
  connect(p.dbValorICMS, &QLineEdit::textEdited, this,
          [this](const QString& texto) { calculos_->ValorRetidoDigitado(!texto.trimmed().isEmpty()); });
  // Its retained base typed is kept, an erased one too: a base of nothing is
  // refused by the save, never replaced behind the clerk's back.
  connect(p.dbBaseICMS, &QLineEdit::textEdited, this, [this] { calculos_->BaseRetidaDigitada(true); });
}

}  // namespace cte::gestao::telas
