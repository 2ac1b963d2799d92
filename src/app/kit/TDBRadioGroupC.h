#pragma once
// Data-aware choice among a few fixed options shown as radio buttons in a
// group box: each option has its caption (itens) and the value stored for it
// (valores; the caption itself where no value is given). A field value that is
// no option's shows no button checked.
#include <QButtonGroup>
#include <QGroupBox>
#include <QStringList>

#include "app/kit/IControleDados.h"
#include "app/kit/TLigacaoControle.h"

namespace app::kit {

class TDBRadioGroupC : public QGroupBox, public IControleDados {
  Q_OBJECT
  Q_PROPERTY(bool _01Obrigatorio READ Obrigatorio WRITE set_01Obrigatorio)
  Q_PROPERTY(QString dataField MEMBER campo_ WRITE setDataField)
  Q_PROPERTY(QStringList itens READ Itens WRITE setItens)
  Q_PROPERTY(QStringList valores MEMBER valores_ WRITE setValores)
 public:
  explicit TDBRadioGroupC(QWidget* parent = nullptr);

  void SetDataSource(TDataSource* ds) override { ligacao_.SetDataSource(ds); }
  [[nodiscard]] TLigacaoControle& Ligacao() { return ligacao_; }
  void set_01Obrigatorio(bool on) { ligacao_.SetObrigatorio(on); }
  void setDataField(const QString& v) { campo_ = v; }
  void setItens(const QStringList& itens);
  void setValores(const QStringList& valores) { valores_ = valores; }
  [[nodiscard]] QStringList Itens() const;

  // The checked option (-1: none) and its stored value.
  [[nodiscard]] int ItemIndex() const { return grupo_.checkedId(); }
  void SetItemIndex(int i);
  [[nodiscard]] QString Valor(int i) const;

  QWidget* Widget() override { return this; }
  TDataSource* DataSource() const override { return ligacao_.DataSource(); }
  QString CampoNome() const override { return campo_; }
  bool Obrigatorio() const override { return ligacao_.Obrigatorio(); }
  bool Vazio() const override { return ItemIndex() < 0; }
  bool GravarNoCampo() override;
  void LerDoCampo() override;

 private:
  TLigacaoControle ligacao_{*this, this};
  QButtonGroup grupo_;
  QStringList valores_;
  QString campo_;
};

}  // namespace app::kit
