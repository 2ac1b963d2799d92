#include "app/kit/TDBRadioGroupC.h"

#include <QRadioButton>
#include <QVBoxLayout>

#include "app/kit/GravacaoCampo.h"
#include "platform/dataset/DataField.h"

namespace app::kit {

TDBRadioGroupC::TDBRadioGroupC(QWidget* parent) : QGroupBox(parent), grupo_(this) {
  new QVBoxLayout(this);
  // A stop of the form's Tab order, so a Designer form places the group; its
  // buttons, made as its items are set, take that place when the window is
  // shown (TOrdemFoco).
  setFocusPolicy(Qt::TabFocus);
  // Only the user's choice writes; showing the field's value does not.
  connect(&grupo_, &QButtonGroup::idClicked, this, [this] {
    if (!ligacao_.lendo && !GravarNoCampo()) LerDoCampo();
  });
}

void TDBRadioGroupC::setItens(const QStringList& itens) {
  for (QAbstractButton* b : grupo_.buttons()) {
    grupo_.removeButton(b);
    delete b;
  }
  for (int i = 0; i < itens.size(); ++i) {
    auto* b = new QRadioButton(itens[i], this);
    layout()->addWidget(b);
    grupo_.addButton(b, i);
  }
}

QStringList TDBRadioGroupC::Itens() const {
  QStringList r;
  for (QAbstractButton* b : grupo_.buttons()) r << b->text();
  return r;
}

QString TDBRadioGroupC::Valor(int i) const {
  if (i < 0) return {};
  if (i < valores_.size()) return valores_[i];
  QAbstractButton* b = grupo_.button(i);
  return b != nullptr ? b->text() : QString();
}

void TDBRadioGroupC::SetItemIndex(int i) {
  if (QAbstractButton* b = grupo_.button(i)) {
    b->setChecked(true);
    return;
  }
  // An exclusive group cannot uncheck its last button directly.
  grupo_.setExclusive(false);
  for (QAbstractButton* b : grupo_.buttons()) b->setChecked(false);
  grupo_.setExclusive(true);
}

bool TDBRadioGroupC::GravarNoCampo() {
  if (ItemIndex() < 0) return true;
  return GravacaoCampo::Texto(*this, Valor(ItemIndex()));
}

void TDBRadioGroupC::LerDoCampo() {
  ligacao_.lendo = true;
  QString v;
  auto* f = Campo();
  try {
    if (f != nullptr) v = QString::fromStdString(f->AsString());
  } catch (...) {
    // No current row: nothing checked.
  }
  int escolhido = -1;
  for (int i = 0; i < grupo_.buttons().size(); ++i)
    if (Valor(i) == v) escolhido = i;
  SetItemIndex(escolhido);
  if (f != nullptr) setEnabled(!f->readOnly());
  ligacao_.lendo = false;
}

}  // namespace app::kit
