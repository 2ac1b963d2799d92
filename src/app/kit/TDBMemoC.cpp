/*
 * Binds a multi-line editor to a dataset field. The first change typed puts the dataset into edit,
 * but the text reaches the field only through GravarNoCampo, which runs when focus leaves. Cabe
 * holds the length rule shared by typing and pasting.
 */
#include "app/kit/TDBMemoC.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "app/kit/GravacaoCampo.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TLimiteTexto.h"
#include "platform/dataset/DataField.h"

namespace app::kit {

TDBMemoC::TDBMemoC(QWidget* parent) : QPlainTextEdit(parent) {
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (ligacao_.lendo || DataSource() == nullptr) return;
    // While this is set LerDoCampo returns at once; a re-read triggered by entering edit would
    // otherwise replace the new text with the field's old value.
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
  if (!ligacao_.SaindoParaCancelar(*e)) GravarNoCampo();
  ligacao_.Saiu();
}

// The selection is about to be replaced, so it does not count: with limit 10, 8 characters and 3
// of them selected, 5 more fit and 6 do not. A limit of zero or less means none.
bool TDBMemoC::Cabe(const QString& inserido) const {
  const int limite = LimiteCaracteres();
  if (limite <= 0) return true;
  const QTextCursor c = textCursor();
  const int restante = TLimiteTexto::Caracteres(toPlainText()) - TLimiteTexto::Caracteres(c.selectedText());
  return restante + TLimiteTexto::Caracteres(inserido) <= limite;
}

void TDBMemoC::keyPressEvent(QKeyEvent* e) {
  QString inserido = e->text();
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) inserido = QStringLiteral("\n");
  const bool escreve = !inserido.isEmpty() && (inserido.at(0).isPrint() || inserido == QStringLiteral("\n") ||
                                               inserido == QStringLiteral("\t"));
  // Keys without printable text, such as Backspace, still pass at the limit. Paste passes too, as
  // insertFromMimeData checks it.
  if (escreve && !e->matches(QKeySequence::Paste) && !Cabe(inserido)) return;  // typing stops at the limit
  QPlainTextEdit::keyPressEvent(e);
}

void TDBMemoC::insertFromMimeData(const QMimeData* origem) {
  if (origem != nullptr && origem->hasText() && !Cabe(origem->text())) {
    TLimiteTexto::AvisarDepois(*this, Rotulo(), LimiteCaracteres());
    return;
  }
  QPlainTextEdit::insertFromMimeData(origem);
}

bool TDBMemoC::GravarNoCampo() { return GravacaoCampo::Texto(*this, toPlainText()); }

void TDBMemoC::LerDoCampo() {
  if (ligacao_.digitando) return;
  ligacao_.lendo = true;
  auto* f = Campo();
  try {
    const QString t = f == nullptr ? QString() : QString::fromStdString(f->AsString());
    // setPlainText resets the cursor and the undo history, so equal text is left alone.
    if (t != toPlainText()) setPlainText(t);
  } catch (...) {
    setPlainText({});
  }
  if (f != nullptr && f->readOnly()) setReadOnly(true);
  ligacao_.lendo = false;
}

}  // namespace app::kit
