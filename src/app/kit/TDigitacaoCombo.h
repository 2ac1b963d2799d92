#pragma once
// Type-ahead of a combo that takes no free text: the keys typed in a row (a
// pause of more than a second, 2.5 times the platform's type-ahead interval,
// starts over) choose the first item whose text
// begins with them, ignoring case and accents, spaces included ("são paulo"
// and "Sao Paulo" both choose "São Paulo - SP"); Backspace takes the last key
// back. The list opens only on Alt+Down or F4, never on the space bar.
// The choice is made as a click on the item is (the combo's activated signal).
#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QComboBox;

namespace app::kit {

class TDigitacaoCombo : public QObject {
  Q_OBJECT
 public:
  // Installs itself on the combo (its child, its event filter).
  explicit TDigitacaoCombo(QComboBox& combo);

  // The text of an item as the type-ahead compares it: lower case, no accents.
  [[nodiscard]] static QString Chave(const QString& texto);
  // The first item whose text begins with the typed text; -1 when none.
  [[nodiscard]] static int Procurar(const QComboBox& combo, const QString& digitado);

 protected:
  bool eventFilter(QObject* alvo, QEvent* evento) override;

 private:
  void Escolher(const QString& digitado);
  QComboBox& combo_;
  QString digitado_;
  QElapsedTimer ultimaTecla_;
};

}  // namespace app::kit
