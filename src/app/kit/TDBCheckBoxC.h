#pragma once
// Data-aware check box of a Boolean field: shows it checked or not and writes
// the user's click into the field (the dataset goes into edit first).
#include <QCheckBox>

#include "app/kit/IControleDados.h"
#include "app/kit/TLigacaoControle.h"

namespace app::kit {

class TDBCheckBoxC : public QCheckBox, public IControleDados {
  Q_OBJECT
  Q_PROPERTY(QString dataField MEMBER campo_ WRITE setDataField)
 public:
  explicit TDBCheckBoxC(QWidget* parent = nullptr);

  void SetDataSource(TDataSource* ds) override { ligacao_.SetDataSource(ds); }
  [[nodiscard]] TLigacaoControle& Ligacao() { return ligacao_; }

  // Designer's generated code sets the property through this.
  void setDataField(const QString& v) { campo_ = v; }

  QWidget* Widget() override { return this; }
  TDataSource* DataSource() const override { return ligacao_.DataSource(); }
  QString CampoNome() const override { return campo_; }
  // A Boolean always holds an answer: never required, never empty.
  bool Obrigatorio() const override { return false; }
  bool Vazio() const override { return false; }
  bool GravarNoCampo() override;
  void LerDoCampo() override;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  TLigacaoControle ligacao_{*this, this};
  QString campo_;
};

}  // namespace app::kit
