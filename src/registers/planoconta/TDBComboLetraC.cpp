/*
 * Stores the first character of the combo's text in the field and turns a stored letter back into
 * an item.
 */
#include "registers/planoconta/TDBComboLetraC.h"

#include "app/kit/GravacaoCampo.h"
#include "platform/dataset/DataField.h"

namespace registers {

bool TDBComboLetraC::GravarNoCampo() { return app::kit::GravacaoCampo::Texto(*this, currentText().left(1)); }

void TDBComboLetraC::LerDoCampo() {
  QString letra;
  try {
    if (auto* f = Campo()) letra = QString::fromStdString(f->AsString()).trimmed();
  } catch (...) {
  }
  int item = -1;
  for (int i = 0; i < count() && !letra.isEmpty(); ++i)
    if (itemText(i).startsWith(letra)) item = i;
  // The earlier value is put back, not false, so a read inside another read stays marked.
  const bool antes = Ligacao().lendo;
  Ligacao().lendo = true;
  setCurrentIndex(item);
  Ligacao().lendo = antes;
}

}  // namespace registers
