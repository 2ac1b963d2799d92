#include "app/kit/TLigacaoControle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>

#include "app/kit/IControleDados.h"
#include "app/kit/TDataSource.h"
#include "platform/dataset/DataField.h"

namespace app::kit {

TLigacaoControle::TLigacaoControle(IControleDados& controle, QWidget* widget)
    : QObject(widget), controle_(controle), widget_(widget) {}

void TLigacaoControle::SetDataSource(TDataSource* ds) {
  if (ds_ != nullptr) disconnect(ds_, nullptr, this, nullptr);
  ds_ = ds;
  // Designer forms give the caption label its buddy after the properties: style it now.
  if (obrigatorio_) SetObrigatorio(true);
  if (ds_ == nullptr) return;
  auto ler = [this] { controle_.LerDoCampo(); };
  // This link is a member of its control, so the control is whole whenever a
  // signal reaches it: a dataset that goes leaves the control empty.
  connect(ds_, &TDataSource::dataSetDestruido, this, ler);
  connect(ds_, &TDataSource::dadosAlterados, this, ler);
  connect(ds_, &TDataSource::rolou, this, ler);
  connect(ds_, &TDataSource::estadoAlterado, this, ler);
  connect(ds_, &TDataSource::campoAlterado, this, [this](int indice) {
    if (auto* f = controle_.Campo(); f != nullptr && f->index() == indice) controle_.LerDoCampo();
  });
  controle_.LerDoCampo();
}

void TLigacaoControle::SetObrigatorio(bool on) {
  obrigatorio_ = on;
  if (QLabel* l = controle_.Titulo()) {
    QFont f = l->font();
    f.setBold(on);
    f.setUnderline(on);
    l->setFont(f);
  }
}

void TLigacaoControle::Entrou() {
  if (QLabel* l = controle_.Titulo()) {
    QFont f = l->font();
    // A window that comes back to the front gives the focus again without
    // having taken it: the style to restore is still the one saved first.
    if (!dentro_) {
      pesoAntigo_ = f.weight();
      sublinhadoAntigo_ = f.underline();
    }
    dentro_ = true;
    f.setBold(true);
    f.setUnderline(false);
    l->setFont(f);
  }
  emit _OnEnter();
}

bool TLigacaoControle::SaindoParaCancelar(const QFocusEvent& saida) const {
  if (saida.reason() != Qt::MouseFocusReason) return false;
  // During the control's focus-out the application already names the widget taking the focus.
  const auto* botao = qobject_cast<const QAbstractButton*>(QApplication::focusWidget());
  return botao != nullptr && botao->window() == widget_->window() &&
         botao->objectName().compare(QStringLiteral("BtnCancelar"), Qt::CaseInsensitive) == 0;
}

void TLigacaoControle::Saiu() {
  const bool estava = dentro_;
  dentro_ = false;
  if (QLabel* l = controle_.Titulo(); l != nullptr && estava) {
    QFont f = l->font();
    f.setWeight(pesoAntigo_);
    f.setUnderline(sublinhadoAntigo_);
    l->setFont(f);
  }
  emit _OnExit();
}

}  // namespace app::kit
