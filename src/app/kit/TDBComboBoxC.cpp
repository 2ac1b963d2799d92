/*
 * Ties a combo box to a field, writing its text when an item is chosen or the focus leaves and
 * showing the field's text in LerDoCampo.
 */
#include "app/kit/TDBComboBoxC.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "app/kit/GravacaoCampo.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TDigitacaoCombo.h"
#include "app/kit/TLimiteTexto.h"
#include "platform/dataset/DataField.h"

namespace app::kit {

TDBComboBoxC::TDBComboBoxC(QWidget* parent) : QComboBox(parent) {
  new TDigitacaoCombo(*this);
  connect(this, &QComboBox::activated, this, [this] {
    if (!ligacao_.lendo) GravarNoCampo();
  });
}

void TDBComboBoxC::LimitarEdicao() {
  if (QLineEdit* edicao = lineEdit()) TLimiteTexto::Instalar(*edicao, *this);
}

void TDBComboBoxC::focusInEvent(QFocusEvent* e) {
  LimitarEdicao();
  QComboBox::focusInEvent(e);
  ligacao_.Entrou();
}

// Opening the box's own list also takes the focus, which is not leaving, so nothing is written
// then; nor is it when the user is on the way to cancel.
void TDBComboBoxC::focusOutEvent(QFocusEvent* e) {
  QComboBox::focusOutEvent(e);
  if (e->reason() != Qt::PopupFocusReason && !ligacao_.SaindoParaCancelar(*e)) GravarNoCampo();
  ligacao_.Saiu();
}

bool TDBComboBoxC::GravarNoCampo() { return GravacaoCampo::Texto(*this, currentText()); }

void TDBComboBoxC::LerDoCampo() {
  LimitarEdicao();
  ligacao_.lendo = true;
  QString t;
  try {
    if (auto* f = Campo()) t = QString::fromStdString(f->AsString());
  } catch (...) {
  }
  // The match is exact and case counts. A text outside the items is shown as it stands in an
  // editable box; a fixed one shows no choice.
  const int i = findText(t);
  if (i >= 0) setCurrentIndex(i);
  else if (isEditable()) setEditText(t);
  else setCurrentIndex(-1);
  ligacao_.lendo = false;
}

}  // namespace app::kit
