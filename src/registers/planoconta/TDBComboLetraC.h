#pragma once
// A choice among fixed texts whose one-character column keeps the chosen
// item's first letter ("Entrada" -> "E"); a stored letter shows the item that
// starts with it, and any other one shows no item.
#include "app/kit/TDBComboBoxC.h"

namespace registers {

class TDBComboLetraC : public app::kit::TDBComboBoxC {
  Q_OBJECT
 public:
  explicit TDBComboLetraC(QWidget* parent = nullptr) : TDBComboBoxC(parent) {}
  bool GravarNoCampo() override;
  void LerDoCampo() override;
};

}  // namespace registers
