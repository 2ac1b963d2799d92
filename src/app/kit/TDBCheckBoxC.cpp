/*
 * Ties a check box to a field, writing "True" or "False" on a click and showing the field's value
 * in LerDoCampo, with the lendo flag of ligacao_ set during that reading.
 */
#include "app/kit/TDBCheckBoxC.h"

#include <QFocusEvent>

#include "app/kit/GravacaoCampo.h"
#include "app/kit/TDataSource.h"
#include "platform/dataset/DataField.h"

namespace app::kit {

TDBCheckBoxC::TDBCheckBoxC(QWidget* parent) : QCheckBox(parent) {
  // Only the user's click writes; showing the field's value does not.
  connect(this, &QCheckBox::clicked, this, [this] {
    // A refused write reads the field again, so the box does not keep showing an answer that was
    // not stored.
    if (!ligacao_.lendo && !GravarNoCampo()) LerDoCampo();
  });
}

void TDBCheckBoxC::focusInEvent(QFocusEvent* e) {
  QCheckBox::focusInEvent(e);
  ligacao_.Entrou();
}

void TDBCheckBoxC::focusOutEvent(QFocusEvent* e) {
  QCheckBox::focusOutEvent(e);
  ligacao_.Saiu();
}

bool TDBCheckBoxC::GravarNoCampo() {
  return GravacaoCampo::Texto(*this, isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
}

void TDBCheckBoxC::LerDoCampo() {
  ligacao_.lendo = true;
  bool marcado = false;
  auto* f = Campo();
  try {
    marcado = f != nullptr && f->AsBoolean();
  } catch (...) {
    // No current row: shown unchecked.
  }
  setChecked(marcado);
  if (f != nullptr) setEnabled(!f->readOnly());
  ligacao_.lendo = false;
}

}  // namespace app::kit
