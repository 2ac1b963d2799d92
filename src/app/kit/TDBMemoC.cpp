#include "app/kit/TDBMemoC.h"

#include <QFocusEvent>

#include "app/kit/GravacaoCampo.h"
#include "app/kit/TDataSource.h"
#include "platform/dataset/DataField.h"

namespace app::kit {

TDBMemoC::TDBMemoC(QWidget* parent) : QPlainTextEdit(parent) {
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (ligacao_.lendo || DataSource() == nullptr) return;
    ligacao_.digitando = true;
    DataSource()->Editar();
    ligacao_.digitando = false;
  });
}

void TDBMemoC::focusInEvent(QFocusEvent* e) {
  QPlainTextEdit::focusInEvent(e);
  ligacao_.Entrou();
}

void TDBMemoC::focusOutEvent(QFocusEvent* e) {
  QPlainTextEdit::focusOutEvent(e);
  GravarNoCampo();
  ligacao_.Saiu();
}

bool TDBMemoC::GravarNoCampo() { return GravacaoCampo::Texto(DataSource(), Campo(), toPlainText()); }

void TDBMemoC::LerDoCampo() {
  if (ligacao_.digitando) return;
  ligacao_.lendo = true;
  auto* f = Campo();
  try {
    const QString t = f == nullptr ? QString() : QString::fromStdString(f->AsString());
    if (t != toPlainText()) setPlainText(t);
  } catch (...) {
    setPlainText({});
  }
  if (f != nullptr && f->readOnly()) setReadOnly(true);
  ligacao_.lendo = false;
}

}  // namespace app::kit
