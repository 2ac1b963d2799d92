#include "app/kit/TDigitacaoCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

namespace app::kit {

namespace {
// Two and a half times the platform's type-ahead pause (a second by default): a
// clerk looks at the keyboard for the accented letters.
qint64 PausaMs() { return QApplication::keyboardInputInterval() * 5 / 2; }
}  // namespace

TDigitacaoCombo::TDigitacaoCombo(QComboBox& combo) : QObject(&combo), combo_(combo) { combo.installEventFilter(this); }

QString TDigitacaoCombo::Chave(const QString& texto) {
  const QString decomposto = texto.normalized(QString::NormalizationForm_D);
  QString r;
  r.reserve(decomposto.size());
  for (const QChar c : decomposto)
    if (c.category() != QChar::Mark_NonSpacing) r += c.toLower();
  return r;
}

int TDigitacaoCombo::Procurar(const QComboBox& combo, const QString& digitado) {
  const QString procurado = Chave(digitado);
  if (procurado.isEmpty()) return -1;
  for (int i = 0; i < combo.count(); ++i)
    if (Chave(combo.itemText(i)).startsWith(procurado)) return i;
  return -1;
}

void TDigitacaoCombo::Escolher(const QString& digitado) {
  const int i = Procurar(combo_, digitado);
  // A key that matches nothing is dropped: the choice stays on what was matched so far.
  if (i < 0) return;
  digitado_ = digitado;
  if (i != combo_.currentIndex()) combo_.setCurrentIndex(i);
  emit combo_.activated(i);
}

bool TDigitacaoCombo::eventFilter(QObject* alvo, QEvent* evento) {
  if (alvo != &combo_ || evento->type() != QEvent::KeyPress || combo_.isEditable()) return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  const Qt::KeyboardModifiers mods = tecla->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (tecla->key() == Qt::Key_Backspace && mods == Qt::NoModifier) {
    if (!digitado_.isEmpty() && ultimaTecla_.isValid() && ultimaTecla_.elapsed() <= PausaMs()) {
      digitado_.chop(1);
      ultimaTecla_.restart();
      if (!digitado_.isEmpty()) Escolher(digitado_);
    }
    return true;
  }
  const QString texto = tecla->text();
  // Keys with Ctrl or Alt, and those without a printable text, keep their own
  // meaning (Alt+Down and F4 open the list, the arrows step through it).
  if (mods != Qt::NoModifier || texto.isEmpty() || !texto.at(0).isPrint()) return false;
  if (!ultimaTecla_.isValid() || ultimaTecla_.elapsed() > PausaMs()) digitado_.clear();
  ultimaTecla_.restart();
  // A space that starts the text is no search (and opens no list).
  if (digitado_.isEmpty() && texto.trimmed().isEmpty()) return true;
  Escolher(digitado_ + texto);
  return true;
}

}  // namespace app::kit
