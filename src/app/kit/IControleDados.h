#pragma once
// What the form routines ask of every data-aware control of the kit: its
// field, its caption label, its flags, and the moves of its text to and from
// the field. A control's caption label is the QLabel whose buddy it is.
#include <QString>

class QLabel;
class QWidget;

namespace platform::dataset {
class DataField;
}

namespace app::kit {

class TDataSource;

class IControleDados {
 public:
  virtual ~IControleDados() = default;
  [[nodiscard]] virtual QWidget* Widget() = 0;
  // Binds the control to a data source (its field is named by the control).
  virtual void SetDataSource(TDataSource* ds) = 0;
  [[nodiscard]] virtual TDataSource* DataSource() const = 0;
  [[nodiscard]] virtual QString CampoNome() const = 0;
  // The bound field when the data source's dataset is open and has it.
  [[nodiscard]] platform::dataset::DataField* Campo() const;
  // Whether the bound dataset stands on a row a value can be read from or
  // written to (a cancelled new row leaves none: the control then writes nothing).
  [[nodiscard]] bool TemLinha() const;
  [[nodiscard]] QLabel* Titulo();
  // The name messages give the control: its caption label's text (without
  // "&" or a final ":"), else its field's display label, else its field name.
  [[nodiscard]] QString Rotulo();
  // Most characters its field takes: a text column's declared length; 0 when
  // unbounded or not bound.
  [[nodiscard]] int LimiteCaracteres() const;
  [[nodiscard]] virtual bool Obrigatorio() const = 0;
  [[nodiscard]] virtual bool VerificaDuplicado() const { return false; }
  // True when the control shows nothing (no text, no chosen entry).
  [[nodiscard]] virtual bool Vazio() const = 0;
  // Writes the control's text to its field (the dataset goes into edit first);
  // false when the text was refused (the control has said why).
  virtual bool GravarNoCampo() = 0;
  // Shows the field's value.
  virtual void LerDoCampo() = 0;

  // Binds every data-aware control inside the widget to the data source.
  static void LigarTodos(QWidget& janela, TDataSource* ds);
};

}  // namespace app::kit
