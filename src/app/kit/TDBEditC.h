#pragma once
// One-line data-aware edit: shows its field's text, puts the dataset into edit
// when the user types and writes the text to the field when it loses the focus.
// It takes at most the field's length (TLimiteTexto). A money field (declared
// currency) shows "1.555,50", also once it was left with "1555,5" typed.
#include <QLineEdit>

#include "app/kit/IControleDados.h"
#include "app/kit/TLigacaoControle.h"

namespace app::kit {

class TDBEditC : public QLineEdit, public IControleDados {
  Q_OBJECT
  Q_PROPERTY(bool _01Obrigatorio READ Obrigatorio WRITE set_01Obrigatorio)
  Q_PROPERTY(bool _03SomenteNumeros MEMBER somenteNumeros_ WRITE set_03SomenteNumeros)
  Q_PROPERTY(bool _04VerificaDuplicado MEMBER verificaDuplicado_ WRITE set_04VerificaDuplicado)
  Q_PROPERTY(QString _05FormulaEntrada MEMBER formulaEntrada_ WRITE set_05FormulaEntrada)
  Q_PROPERTY(QString _06FormulaSaida MEMBER formulaSaida_ WRITE set_06FormulaSaida)
  Q_PROPERTY(QString dataField MEMBER campo_ WRITE setDataField)
 public:
  explicit TDBEditC(QWidget* parent = nullptr);

  void SetDataSource(TDataSource* ds) override { ligacao_.SetDataSource(ds); }
  [[nodiscard]] TLigacaoControle& Ligacao() { return ligacao_; }
  void set_01Obrigatorio(bool on) { ligacao_.SetObrigatorio(on); }

  // Designer's generated code sets the properties through these.
  void set_03SomenteNumeros(bool v) { somenteNumeros_ = v; }
  void set_04VerificaDuplicado(bool v) { verificaDuplicado_ = v; }
  void set_05FormulaEntrada(const QString& v) { formulaEntrada_ = v; }
  void set_06FormulaSaida(const QString& v) { formulaSaida_ = v; }
  void setDataField(const QString& v) { campo_ = v; }

  QWidget* Widget() override { return this; }
  TDataSource* DataSource() const override { return ligacao_.DataSource(); }
  QString CampoNome() const override { return campo_; }
  bool Obrigatorio() const override { return ligacao_.Obrigatorio(); }
  bool VerificaDuplicado() const override { return verificaDuplicado_; }
  bool Vazio() const override { return TextoDoCampo().trimmed().isEmpty(); }
  bool GravarNoCampo() override;
  void LerDoCampo() override;
  // The text the field takes: an edit with an input mask left blank shows only
  // the mask's separators, which is no value.
  [[nodiscard]] QString TextoDoCampo() const;
  // How a money field (a currency one) shows its value: pt-BR with two
  // decimals and thousands separators, "1.555,50"; empty for null.
  [[nodiscard]] static QString TextoMoeda(const platform::dataset::DataField& campo);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  TLigacaoControle ligacao_{*this, this};
  bool somenteNumeros_ = false;
  bool verificaDuplicado_ = false;
  QString formulaEntrada_, formulaSaida_, campo_;
};

}  // namespace app::kit
