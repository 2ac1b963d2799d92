#pragma once
// A text control takes at most its column's length (for a data-aware control,
// the dataset field's size): typing stops at the limit, and a longer paste,
// drop or input-method text is refused whole with "<label>: no máximo N
// caracteres", leaving the text as it was. Nothing is ever cut to fit, so a
// long company name never loses its end without a word.
//
// As the validator of a line edit it sees every change the user makes; the
// memo and the field writer use the static checks. Characters are counted as
// characters (code points), not as UTF-16 units.
#include <QString>
#include <QValidator>
#include <functional>

class QLineEdit;

namespace app::kit {

class IControleDados;

class TLimiteTexto : public QValidator {
  Q_OBJECT
 public:
  // Owned by the edit. limite() <= 0 means unbounded.
  TLimiteTexto(QLineEdit& edit, std::function<int()> limite, std::function<QString()> rotulo);

  // A data-aware control's edit (its own widget or its line edit): the
  // field's length, the control's label.
  static void Instalar(QLineEdit& edit, IControleDados& controle);
  // A plain edit whose length Designer set (maxLength): that length, named by
  // rotulo, or when empty by the label whose buddy it is.
  static void Instalar(QLineEdit& edit, const QString& rotulo = {});

  State validate(QString& texto, int& posicao) const override;

  [[nodiscard]] static int Caracteres(const QString& texto);
  // "<label>: no máximo N caracteres".
  [[nodiscard]] static QString Mensagem(const QString& rotulo, int limite);
  // Shows the message once the event being handled has ended (a dialog opened
  // inside the edit's own change would run beside a half-made edit).
  static void AvisarDepois(QObject& contexto, const QString& rotulo, int limite);

 private:
  QLineEdit& edit_;
  std::function<int()> limite_;
  std::function<QString()> rotulo_;
  // The length of the text the edit holds: a rejected change that would add
  // more than one character is a paste, which is told; a keystroke is not.
  int aceitos_ = 0;
  // One message per refused change, shown once the change is over.
  mutable bool avisoPendente_ = false;
  mutable QString pendente_;
};

}  // namespace app::kit
