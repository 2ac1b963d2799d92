/*
 * Dialog that creates or changes one calculated column of a report. The constructor reopens the
 * list of columns a formula may use and, for an existing key, loads heading and formula through
 * the data module. AdicionarCampo copies headings from that list into the formula text, and
 * CampoCalculadoGravar checks the heading, saves through the data module and closes the dialog.
 * The key member decides between new and existing: 0 means nothing is stored yet.
 */
#include "app/reports/TFCadastroCampoCalculado.h"

#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TEnterTabC.h"
#include "app/kit/TDataSource.h"
#include "app/kit/TLimiteTexto.h"
#include "app/reports/TDMRelatorio.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "ui_PainelCadastroCampoCalculado.h"

namespace app::reports {

TFCadastroCampoCalculado::TFCadastroCampoCalculado(TDMRelatorio& dm, int codrelatorio, int codrelatoriocampo,
                                                   QWidget* parent)
    : TFCadastroBasicoPadrao(parent),
      dm_(dm),
      codrelatorio_(codrelatorio),
      codrelatoriocampo_(codrelatoriocampo),
      lista_(new kit::TDataSource(this)),
      painel_(std::make_unique<Ui::PainelCadastroCampoCalculado>()) {
  auto* p = new QWidget;
  painel_->setupUi(p);
  kit::TLimiteTexto::Instalar(*painel_->EdtCaption, QStringLiteral("Campo"));
  DefinirPainel(p);
  setWindowTitle("Cadastro Campo");
  resize(368, 251 + 56);
  CodigoPai = codrelatorio;
  CampoPai = "codrelatorio";
  // Enter stays in the formula: it is typed over several lines.
  EnterTabC1->SetEnterAsTab(false);
  // The list lives in the data module and is shared, so it is reopened for this report before the
  // combo is bound to it; otherwise it could still show another report's columns.
  dm_.ReabrirLista(dm_.QListaCampoCalcular, codrelatorio);
  lista_->SetDataSet(&dm_.QListaCampoCalcular);
  painel_->CbListaCampos->SetLista(lista_, "codrelatoriocampo", "caption");
  // For a new column both editors stay blank.
  if (codrelatoriocampo_ > 0) {
    if (const auto campo = dm_.LerCampoCalculado(codrelatorio, codrelatoriocampo)) {
      painel_->EdtCaption->setText(QString::fromStdString(campo->caption));
      painel_->MemoFormula->setPlainText(QString::fromStdString(campo->formula));
    }
  }
  connect(painel_->BtnAdicionar, &QPushButton::clicked, this, [this] { AdicionarCampo(); });
}

// Defined here because the header only forward-declares the panel class, and unique_ptr needs the
// complete type to delete it.
TFCadastroCampoCalculado::~TFCadastroCampoCalculado() = default;

// Choosing Valor inserts "Valor" with its quotes at the text cursor. With nothing chosen it does
// nothing, so no empty pair of quotes gets into the formula.
void TFCadastroCampoCalculado::AdicionarCampo() {
  if (painel_->CbListaCampos->currentIndex() < 0) return;
  painel_->MemoFormula->insertPlainText("\"" + painel_->CbListaCampos->currentText() + "\"");
}

// Returns true only after the row is written and the dialog accepted. A refused heading or an
// exception returns false and leaves the dialog open with the typed text intact.
bool TFCadastroCampoCalculado::CampoCalculadoGravar() {
  try {
    // Trimmed before both checks, so a heading of spaces counts as empty and " Total " is compared
    // and stored as "Total".
    const std::string caption = painel_->EdtCaption->text().trimmed().toStdString();
    if (caption.empty()) {
      TShell::Alerta().Alerta("Campo Obrigatório: Campo", TTipoAlerta::TAPressioneESC);
      return false;
    }
    // Headings are how formulas name columns: two columns of one report never share one.
    if (dm_.CaptionEmUso(codrelatorio_, codrelatoriocampo_, caption)) {
      TShell::Alerta().Alerta("Campo Já Cadastrado: " + caption, TTipoAlerta::TAPressioneESC);
      return false;
    }
    // The formula goes to storage as typed, line breaks included; its syntax is not checked here.
    const std::string formula = painel_->MemoFormula->toPlainText().toStdString();
    // Keeps the key of the written row, so the dialog no longer stands for a new column after the
    // first save.
    codrelatoriocampo_ = dm_.GravarCampoCalculado(codrelatorio_, codrelatoriocampo_, caption, formula);
    TShell::Alerta().Alerta("Operação realizada com sucesso!", TTipoAlerta::TAPressioneESC);
    accept();
    return true;
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Relatório", "relatoriocampo", "CampoCalculadoGravar", e, true, false);
    return false;
  }
}

void TFCadastroCampoCalculado::CampoCalculadoCancelar() {
  TShell::Alerta().Alerta("Operação Cancelada Com Sucesso!", TTipoAlerta::TAPressioneESC);
  reject();
}

// The result can be dropped: success has already closed the dialog inside the call, and failure
// has already been reported to the user.
void TFCadastroCampoCalculado::BtnConfirmarClick() {
  TFCadastroBasicoPadrao::BtnConfirmarClick();
  (void)CampoCalculadoGravar();
}

void TFCadastroCampoCalculado::BtnCancelarClick() {
  TFCadastroBasicoPadrao::BtnCancelarClick();
  CampoCalculadoCancelar();
}

}  // namespace app::reports
