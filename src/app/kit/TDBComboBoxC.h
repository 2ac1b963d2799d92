#pragma once
// Data-aware choice among fixed texts (the items set in Designer); the chosen
// text is the field's value. When editable, its text takes at most the field's
// length (TLimiteTexto).
#include <QComboBox>

#include "app/kit/IControleDados.h"
#include "app/kit/TLigacaoControle.h"

namespace app::kit {

class TDBComboBoxC : public QComboBox, public IControleDados {
  Q_OBJECT
  Q_PROPERTY(bool _01Obrigatorio READ Obrigatorio WRITE set_01Obrigatorio)
  Q_PROPERTY(QString dataField MEMBER campo_ WRITE setDataField)
 public:
  explicit TDBComboBoxC(QWidget* parent = nullptr);

  void SetDataSource(TDataSource* ds) override { ligacao_.SetDataSource(ds); }
  [[nodiscard]] TLigacaoControle& Ligacao() { return ligacao_; }
  void set_01Obrigatorio(bool on) { ligacao_.SetObrigatorio(on); }

  // Designer's generated code sets the properties through these.
  void setDataField(const QString& v) { campo_ = v; }

  QWidget* Widget() override { return this; }
  TDataSource* DataSource() const override { return ligacao_.DataSource(); }
  QString CampoNome() const override { return campo_; }
  bool Obrigatorio() const override { return ligacao_.Obrigatorio(); }
  bool Vazio() const override { return currentText().trimmed().isEmpty(); }
  bool GravarNoCampo() override;
  void LerDoCampo() override;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  // An editable box's line edit exists only once Designer's code made it editable.
  void LimitarEdicao();
  TLigacaoControle ligacao_{*this, this};
  QString campo_;
};

}  // namespace app::kit
