#pragma once
// The filter edit of the report filters: one edit stands for one condition on
// its column (Campo) with its operator word (Filtro); the typed text reaches
// the server as a bound value, never as SQL text.
#include <QLineEdit>
#include <optional>

#include "platform/dataset/BoundConditions.h"

namespace app::forms {

class TEditFiltroC : public QLineEdit {
  Q_OBJECT
  Q_PROPERTY(int TipoValor READ TipoValorInt WRITE setTipoValor)
  Q_PROPERTY(QString Campo MEMBER Campo WRITE setCampo)
  Q_PROPERTY(QString Filtro MEMBER Filtro WRITE setFiltro)
 public:
  enum class TTipoValor { TNenhum = 0, TInteiro = 1, TFloat = 2 };
  explicit TEditFiltroC(QWidget* parent = nullptr);

  TTipoValor Tipo = TTipoValor::TNenhum;
  QString Campo;
  QString Filtro;
  [[nodiscard]] int TipoValorInt() const { return static_cast<int>(Tipo); }
  void setTipoValor(int v) { Tipo = static_cast<TTipoValor>(v); }
  void setCampo(const QString& v) { Campo = v; }
  void setFiltro(const QString& v) { Filtro = v; }

  // The condition (nothing for an empty number); a number that does not read
  // throws std::invalid_argument. "Contém" matches the text anywhere, literally.
  [[nodiscard]] std::optional<platform::dataset::BoundCondition> FormulaWhare() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace app::forms
