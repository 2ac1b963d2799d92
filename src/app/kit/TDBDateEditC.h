#pragma once
// Data-aware date edit, "dd/mm/yyyy", with a calendar behind its button. A text
// that is not a real calendar date is reported when the control is left and the
// focus stays on it.
#include <QLineEdit>

#include "app/kit/IControleDados.h"
#include "app/kit/TLigacaoControle.h"

namespace app::kit {

class TDBDateEditC : public QLineEdit, public IControleDados {
  Q_OBJECT
  Q_PROPERTY(bool _01Obrigatorio READ Obrigatorio WRITE set_01Obrigatorio)
  Q_PROPERTY(bool _03SomenteNumeros MEMBER somenteNumeros_ WRITE set_03SomenteNumeros)
  Q_PROPERTY(QString dataField MEMBER campo_ WRITE setDataField)
 public:
  explicit TDBDateEditC(QWidget* parent = nullptr);

  void SetDataSource(TDataSource* ds) override { ligacao_.SetDataSource(ds); }
  [[nodiscard]] TLigacaoControle& Ligacao() { return ligacao_; }
  void set_01Obrigatorio(bool on) { ligacao_.SetObrigatorio(on); }
  // Opens the calendar; the chosen day is typed into the control.
  void AbrirCalendario();

  // Designer's generated code sets the properties through these.
  void set_03SomenteNumeros(bool v) { somenteNumeros_ = v; }
  void setDataField(const QString& v) { campo_ = v; }

  QWidget* Widget() override { return this; }
  TDataSource* DataSource() const override { return ligacao_.DataSource(); }
  QString CampoNome() const override { return campo_; }
  bool Obrigatorio() const override { return ligacao_.Obrigatorio(); }
  bool Vazio() const override;
  bool GravarNoCampo() override;
  void LerDoCampo() override;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  TLigacaoControle ligacao_{*this, this};
  bool somenteNumeros_ = false;
  QString campo_;
};

}  // namespace app::kit
