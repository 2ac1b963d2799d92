#pragma once
// Data-aware text of several lines. It takes at most the field's length:
// typing stops there and a longer paste or drop is refused whole with the
// message of TLimiteTexto.
#include <QPlainTextEdit>

#include "app/kit/IControleDados.h"
#include "app/kit/TLigacaoControle.h"

namespace app::kit {

class TDBMemoC : public QPlainTextEdit, public IControleDados {
  Q_OBJECT
  Q_PROPERTY(bool _01Obrigatorio READ Obrigatorio WRITE set_01Obrigatorio)
  Q_PROPERTY(QString dataField MEMBER campo_ WRITE setDataField)
 public:
  explicit TDBMemoC(QWidget* parent = nullptr);

  void SetDataSource(TDataSource* ds) override { ligacao_.SetDataSource(ds); }
  [[nodiscard]] TLigacaoControle& Ligacao() { return ligacao_; }
  void set_01Obrigatorio(bool on) { ligacao_.SetObrigatorio(on); }

  // Designer's generated code sets the properties through these.
  void setDataField(const QString& v) { campo_ = v; }

  QWidget* Widget() override { return this; }
  TDataSource* DataSource() const override { return ligacao_.DataSource(); }
  QString CampoNome() const override { return campo_; }
  bool Obrigatorio() const override { return ligacao_.Obrigatorio(); }
  bool Vazio() const override { return toPlainText().trimmed().isEmpty(); }
  bool GravarNoCampo() override;
  void LerDoCampo() override;

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void insertFromMimeData(const QMimeData* origem) override;

 private:
  // Whether inserting that text in place of the selection keeps within the field's length.
  [[nodiscard]] bool Cabe(const QString& inserido) const;
  TLigacaoControle ligacao_{*this, this};
  QString campo_;
};

}  // namespace app::kit
