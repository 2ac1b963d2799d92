/*
 * Turns one field's class name into a small filter dialog and the user's answer into one
 * condition. TipoDe sorts the class name into a kind, the constructor sets up the operators and
 * value control for it, and BtnConfirmarClick hands column, operator and value to TFiltroTipado.
 * The result stays in Retorno and Legenda, to be read after the dialog ends.
 */
#include "app/forms/TFFiltroPadrao.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <stdexcept>

#include "app/forms/TFiltroTipado.h"
#include "app/forms/TVerificaFormulario.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TRelogio.h"
#include "app/shell/TShell.h"
#include "ui_TFFiltroPadrao.h"

namespace app::forms {

namespace {
// Inteiro and Decimal share their operators and differ only in the characters the edit box
// accepts. Nenhum marks a class that cannot be filtered.
enum class Tipo { Texto, Inteiro, Decimal, Data, Opcao, Nenhum };
// The match is exact and case-sensitive; an unknown or empty name gives Nenhum.
Tipo TipoDe(const std::string& t) {
  if (t == "TStringField" || t == "TMemoField" || t == "TWideStringField") return Tipo::Texto;
  if (t == "TIntegerField" || t == "TSmallintField" || t == "TLargeintField") return Tipo::Inteiro;
  if (t == "TFloatField" || t == "TCurrencyField" || t == "TBCDField" || t == "TFMTBCDField") return Tipo::Decimal;
  if (t == "TDateField" || t == "TDateTimeField" || t == "TSQLTimeStampField") return Tipo::Data;
  if (t == "TBooleanField") return Tipo::Opcao;
  return Tipo::Nenhum;
}
}  // namespace

// Uses the same mapping as the constructor, so a type accepted here is not refused there.
bool TFFiltroPadrao::TemFiltro(const std::string& tipo) { return TipoDe(tipo) != Tipo::Nenhum; }

TFFiltroPadrao::TFFiltroPadrao(std::string coluna, std::string caption, std::string tipo, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFFiltroPadrao>()), coluna_(std::move(coluna)),
      caption_(std::move(caption)), tipo_(std::move(tipo)) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Tool);
  // The members are read from here on, since the parameters were moved from.
  const QString cap = QString::fromStdString(caption_);
  ui_->lbCampo->setText(cap);
  switch (TipoDe(tipo_)) {
    case Tipo::Texto:
      setWindowTitle("Filtrar Texto");
      // The chosen text itself is passed on as the operator in BtnConfirmarClick, so rewording an
      // entry changes what TFiltroTipado receives.
      ui_->cbOperador->addItems({"Igual", "Diferente", "Contém", "Não Contém"});
      ui_->pgValor->setCurrentWidget(ui_->edtCampo);
      break;
    case Tipo::Inteiro:
    case Tipo::Decimal:
      setWindowTitle("Filtrar Valor");
      ui_->cbOperador->addItems({"Maior ou Igual", "Menor ou Igual", "Maior", "Menor", "Igual", "Diferente"});
      // Decimal takes dots before a single comma: "-1.234,56" passes, "1,2,3" does not. A lone "-"
      // also passes both patterns, so a valid text need not be a number; BtnConfirmarClick handles
      // values that do not read.
      ui_->edtCampo->setValidator(new QRegularExpressionValidator(
          QRegularExpression(TipoDe(tipo_) == Tipo::Inteiro ? "-?[0-9]*" : "-?[0-9.]*,?[0-9]*"), this));
      ui_->pgValor->setCurrentWidget(ui_->edtCampo);
      break;
    case Tipo::Data:
      setWindowTitle("Filtro Data");
      ui_->cbOperador->addItems({"Igual", "Menor ou Igual", "Menor", "Maior", "Maior ou Igual"});
      ui_->dtData->setDate(QDate::currentDate());
      ui_->pgValor->setCurrentWidget(ui_->dtData);
      break;
    case Tipo::Opcao:
      setWindowTitle("Filtrar Opção");
      ui_->Label1->hide();
      ui_->cbOperador->hide();
      ui_->lbCampo->hide();
      ui_->chCampo->setText(cap);
      ui_->pgValor->setCurrentWidget(ui_->chCampo);
      break;
    case Tipo::Nenhum: throw std::invalid_argument("tipo de campo sem filtro: " + tipo_);
  }
  // An index of -1 is also what BtnConfirmarClick tests: until an operator is picked, confirming
  // builds no condition.
  ui_->cbOperador->setCurrentIndex(-1);  // nothing chosen at start
  connect(ui_->BtnConfirmar, &QPushButton::clicked, this, &TFFiltroPadrao::BtnConfirmarClick);
  connect(ui_->BtnCancelar, &QPushButton::clicked, this, &TFFiltroPadrao::BtnCancelarClick);
  connect(ui_->BtnSuporte, &QPushButton::clicked, this, [this] {
    TVerificaFormulario::SairDoControle(*this);
    TProjeto::ChamaSuporte();
  });
}

TFFiltroPadrao::~TFFiltroPadrao() = default;

void TFFiltroPadrao::BtnConfirmarClick() {
  TVerificaFormulario::SairDoControle(*this);
  // Cleared first, so that confirming again without an operator or value does not leave the
  // earlier condition in place.
  Retorno.reset();
  Legenda.clear();
  const Tipo t = TipoDe(tipo_);
  try {
    // Tested before the operator list, which is empty for this kind. The operator is passed empty
    // and the box gives the value: caption "Ativo" with the box ticked reads "Ativo Sim".
    if (t == Tipo::Opcao) {
      const bool sim = ui_->chCampo->isChecked();
      Retorno = TFiltroTipado::Condicao(coluna_, tipo_, "", sim ? "Sim" : "Não");
      Legenda = caption_ + " " + (sim ? "Sim" : "Não");
    } else if (ui_->cbOperador->currentIndex() >= 0) {
      const std::string op = ui_->cbOperador->currentText().toStdString();
      // A date travels as text, day first with two digits, like the typed values.
      const std::string valor = t == Tipo::Data ? ui_->dtData->date().toString("dd/MM/yyyy").toStdString()
                                                : ui_->edtCampo->text().toStdString();
      if (!valor.empty()) {
        Retorno = TFiltroTipado::Condicao(coluna_, tipo_, op, valor);
        // For example, "Total", "Maior ou Igual" and "10" give "Total Maior ou Igual 10".
        Legenda = caption_ + " " + op + " " + valor;
      }
    }
  } catch (const std::invalid_argument& e) {
    // A value that does not read adds nothing; the user is told why.
    TShell::Alerta().Alerta(TErroBanco::Texto(e), TTipoAlerta::TAPressioneESC);
    Retorno.reset();
    Legenda.clear();
  }
  // Reached on every path, so an accepted dialog may carry no condition; the caller has to test
  // Retorno.
  accept();
}

void TFFiltroPadrao::BtnCancelarClick() {
  TVerificaFormulario::AbandonarControle(*this);
  Retorno.reset();
  Legenda.clear();
  reject();
}

void TFFiltroPadrao::keyPressEvent(QKeyEvent* e) {
  // click() is used rather than the handler, so a disabled button ignores its key too.
  if (e->key() == Qt::Key_F9) return ui_->BtnConfirmar->click();
  if (e->key() == Qt::Key_F10) return ui_->BtnCancelar->click();
  if (e->key() == Qt::Key_F7) return ui_->BtnSuporte->click();
  QDialog::keyPressEvent(e);
}

}  // namespace app::forms
