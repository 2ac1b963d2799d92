/*
 * Dialog that creates or changes one sort key of a report: a column and its direction. The
 * constructor reopens the data module's list of sortable columns, binds the combo to it and loads
 * a stored key when one is given. OrdenacaoRelatorioGravar locates the chosen column in that same
 * list, saves through the data module and closes the dialog. Confirm and cancel run the base class
 * handler first, then the routine here.
 */
#include "app/reports/TFCadastroOrdenacaoRelatorio.h"

#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/reports/TDMRelatorio.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "ui_PainelCadastroOrdenacaoRelatorio.h"

namespace app::reports {

namespace db = platform::db;

TFCadastroOrdenacaoRelatorio::TFCadastroOrdenacaoRelatorio(TDMRelatorio& dm, int codrelatorio,
                                                           int codrelatorioordenacao, QWidget* parent)
    : TFCadastroBasicoPadrao(parent),
      dm_(dm),
      codrelatorio_(codrelatorio),
      codrelatorioordenacao_(codrelatorioordenacao),
      lista_(new kit::TDataSource(this)),
      painel_(std::make_unique<Ui::PainelCadastroOrdenacaoRelatorio>()) {
  auto* p = new QWidget;
  painel_->setupUi(p);
  DefinirPainel(p);
  setWindowTitle("Ordenação");
  resize(344, 104 + 56);
  CodigoPai = codrelatorio;
  CampoPai = "codrelatorio";
  // The list is shared through the data module, so it is reopened for this report before the combo
  // uses it.
  dm_.ReabrirLista(dm_.QListaCamposOrdenacao, codrelatorio);
  lista_->SetDataSet(&dm_.QListaCamposOrdenacao);
  painel_->CbCampo->SetLista(lista_, "campo", "caption");
  // A new key starts with no stored values loaded into the field combo or the direction box.
  if (codrelatorioordenacao_ > 0) {
    if (const auto ordenacao = dm_.LerOrdenacao(codrelatorio, codrelatorioordenacao)) {
      painel_->CbCampo->SetKeyValue(QString::fromStdString(ordenacao->campo));
      painel_->CbDecrescente->setChecked(ordenacao->decrescente);
    }
  }
}

// Out of line because the header knows the panel class by name only, and unique_ptr must see the
// full type to delete it.
TFCadastroOrdenacaoRelatorio::~TFCadastroOrdenacaoRelatorio() = default;

// Returns true once the key is stored and the dialog accepted. A missing field or an exception
// returns false and the dialog stays open for another try.
bool TFCadastroOrdenacaoRelatorio::OrdenacaoRelatorioGravar() {
  try {
    const QVariant chave = painel_->CbCampo->KeyValue();
    // Locate below does two jobs: it proves that the field is still in this report's list, and it
    // puts the cursor on that row, from which the saved caption is read. Keep it ahead of the
    // save.
    auto& q = dm_.QListaCamposOrdenacao;
    // A key without a field could never sort: it is refused here rather than at print time.
    if (!chave.isValid() || !q.Locate("campo", {db::Value(chave.toString().toStdString())})) {
      TShell::Alerta().Alerta("Campo Obrigatório: Campo", TTipoAlerta::TAPressioneESC);
      return false;
    }
    // Column and direction come from the controls, the caption from the located row. The returned
    // key is kept, so the dialog refers to the stored row from here on.
    codrelatorioordenacao_ =
        dm_.GravarOrdenacao(codrelatorio_, codrelatorioordenacao_,
                            {chave.toString().toStdString(), painel_->CbDecrescente->isChecked()},
                            q.FieldByName("caption").AsString());
    TShell::Alerta().Alerta("Operação realizada com sucesso!", TTipoAlerta::TAPressioneESC);
    accept();
    return true;
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Relatório", "relatorioordenacao", "OrdenacaoRelatorioGravar", e, true, false);
    return false;
  }
}

void TFCadastroOrdenacaoRelatorio::OrdenacaoRelatorioCancelar() {
  TShell::Alerta().Alerta("Operação Cancelada Com Sucesso!", TTipoAlerta::TAPressioneESC);
  reject();
}

// The result is dropped because the save routine has already closed the dialog or told the user
// what failed.
void TFCadastroOrdenacaoRelatorio::BtnConfirmarClick() {
  TFCadastroBasicoPadrao::BtnConfirmarClick();
  (void)OrdenacaoRelatorioGravar();
}

void TFCadastroOrdenacaoRelatorio::BtnCancelarClick() {
  TFCadastroBasicoPadrao::BtnCancelarClick();
  OrdenacaoRelatorioCancelar();
}

}  // namespace app::reports
