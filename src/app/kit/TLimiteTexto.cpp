/*
 * Checks a line edit's text against a character limit and refuses an excess whole. The edit calls
 * validate on a change, and textChanged then keeps aceitos_ at the length really held; the gap
 * between the two separates an extra keystroke, refused silently, from a larger insertion, which
 * queues a message. The two Instalar overloads differ in where the limit and label come from.
 */
#include "app/kit/TLimiteTexto.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <limits>

#include "app/kit/IControleDados.h"
#include "app/shell/TShell.h"

namespace app::kit {

TLimiteTexto::TLimiteTexto(QLineEdit& edit, std::function<int()> limite, std::function<QString()> rotulo)
    : QValidator(&edit), edit_(edit), limite_(std::move(limite)), rotulo_(std::move(rotulo)) {
  // Seeded by hand because textChanged reports only later changes, not the text already there.
  aceitos_ = Caracteres(edit.text());
  connect(&edit, &QLineEdit::textChanged, this, [this](const QString& t) {
    aceitos_ = Caracteres(t);
    // setText is validated too but keeps its text whatever the answer (the
    // field writer refuses it later): a refused text that arrives is no paste.
    if (avisoPendente_ && t == pendente_) avisoPendente_ = false;
  });
  // Qt's own maximum would cut a long paste without a word.
  edit.setMaxLength(std::numeric_limits<int>::max());
}

void TLimiteTexto::Instalar(QLineEdit& edit, IControleDados& controle) {
  if (qobject_cast<const TLimiteTexto*>(edit.validator()) != nullptr) return;
  // Both lambdas hold controle by reference and run on later edits, so it must outlive the
  // validator's use. Asking each time lets the limit follow the field.
  edit.setValidator(new TLimiteTexto(
      edit, [&controle] { return controle.LimiteCaracteres(); }, [&controle] { return controle.Rotulo(); }));
}

void TLimiteTexto::Instalar(QLineEdit& edit, const QString& rotulo) {
  if (qobject_cast<const TLimiteTexto*>(edit.validator()) != nullptr) return;
  // Read before the constructor runs, since that raises maxLength to the largest int and the limit
  // would be lost.
  const int limite = edit.maxLength();
  QPointer<QLineEdit> e(&edit);
  edit.setValidator(new TLimiteTexto(
      edit, [limite] { return limite; },
      [e, rotulo]() -> QString {
        if (!rotulo.isEmpty()) return rotulo;
        if (e != nullptr)
          for (QLabel* l : e->window()->findChildren<QLabel*>())
            if (l->buddy() == e) return l->text().remove('&').remove(':').trimmed();
        return e != nullptr ? e->objectName() : QString();
      }));
}

QValidator::State TLimiteTexto::validate(QString& texto, int&) const {
  const int limite = limite_();
  if (limite <= 0) return Acceptable;
  const int n = Caracteres(texto);
  if (n <= limite) return Acceptable;
  // With a limit of 10 and 10 held, one more key gives 11, a gap of 1, and stays silent; pasting 5
  // onto 8 gives 13, a gap of 5, and is told.
  if (n - aceitos_ > 1 && !avisoPendente_) {
    avisoPendente_ = true;
    pendente_ = texto;
    QPointer<TLimiteTexto> eu(const_cast<TLimiteTexto*>(this));
    QTimer::singleShot(0, &edit_, [eu, limite] {
      // The validator may be gone by now, or textChanged may have cleared the flag because the
      // refused text arrived after all.
      if (eu == nullptr || !eu->avisoPendente_) return;
      eu->avisoPendente_ = false;
      (void)TShell::Alerta().Alerta(Mensagem(eu->rotulo_(), limite).toStdString(), TTipoAlerta::TAPressioneESC);
    });
  }
  return Invalid;
}

// A surrogate pair counts once: a letter, an emoji outside the basic plane and a letter are 4
// units but 3 characters. An unpaired surrogate also counts as one.
int TLimiteTexto::Caracteres(const QString& texto) {
  int n = 0;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) ++i;
    ++n;
  }
  return n;
}

QString TLimiteTexto::Mensagem(const QString& rotulo, int limite) {
  return rotulo + QStringLiteral(": no máximo %1 caracteres").arg(limite);
}

// The text is built now and captured by value, so rotulo need not survive; if contexto is
// destroyed first, the message is dropped.
void TLimiteTexto::AvisarDepois(QObject& contexto, const QString& rotulo, int limite) {
  const std::string texto = Mensagem(rotulo, limite).toStdString();
  QTimer::singleShot(0, &contexto, [texto] { (void)TShell::Alerta().Alerta(texto, TTipoAlerta::TAPressioneESC); });
}

}  // namespace app::kit
