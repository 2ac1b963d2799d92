/*
 * Edits one column of an ordering on the caller's record, offering a memory copy of the grid's
 * visible columns in a combo. Confirming copies the chosen title into the record and hands it to
 * TOrdenacoes, and the dialog closes only if that succeeds. The caller keeps ownership of the
 * record, the list and the grid, which must outlive the dialog.
 */
#include "app/ordenacao/TFCadastroCampos_Ordenacao.h"

#include <QCheckBox>

#include "app/forms/TVerificaFormulario.h"
#include "app/kit/TColunaGrid.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/ordenacao/TOrdenacoes.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "ui_PainelCampos_Ordenacao.h"

namespace app {

namespace db = platform::db;

std::unique_ptr<platform::dataset::MemDataSet> TFCadastroCampos_Ordenacao::ListaColunasOrdenacao(const kit::TDBGridC& grid) {
  auto destino = std::make_unique<platform::dataset::MemDataSet>();
  destino->AddColumn("campo", db::FieldType::String, 150);
  destino->AddColumn("caption", db::FieldType::String, 150);
  // Hidden columns are left out: with "nome" shown and "obs" hidden, the list holds only "nome". A
  // grid with no visible column gives an empty list.
  for (const auto& c : grid.ColunasAtuais())
    if (c.visivel) destino->AddRow({db::Value(c.campo.toStdString()), db::Value(c.titulo.toStdString())});
  destino->Open();
  destino->SetSort("caption");
  destino->First();
  return destino;
}

TFCadastroCampos_Ordenacao::TFCadastroCampos_Ordenacao(platform::dataset::Query& tab, platform::dataset::DataSet* lista,
                                                       kit::TDBGridC& grid, QWidget* parent)
    : TFCadastroBasicoPadrao(parent), DSCamposGrid(new kit::TDataSource(this)), tab_(tab),
      painel_(std::make_unique<Ui::PainelCampos_Ordenacao>()) {
  setWindowTitle("Campos Ordenação");
  ListaChamada = lista;
  CampoPai = "codordenacao";
  // Read once, here, so the caller must have filled codordenacao before building the dialog, for a
  // new record too.
  CodigoPai = tab.FieldByName("codordenacao").AsInteger();
  auto* painel = new QWidget(this);
  painel_->setupUi(painel);
  DSTabela->SetDataSet(&tab);
  DefinirPainel(painel);
  QCamposGrid = ListaColunasOrdenacao(grid);
  DSCamposGrid->SetDataSet(QCamposGrid.get());
  painel_->DBLookupComboBoxC1->SetLista(DSCamposGrid, "campo", "caption");
  painel_->DBLookupComboBoxC1->LerDoCampo();
  // Set before the signal is connected; otherwise showing a stored true would fire toggled and put
  // the record into edit.
  painel_->DBCheckBox1->setChecked(tab.FieldByName("decrescente").AsBoolean());
  connect(painel_->DBCheckBox1, &QCheckBox::toggled, this, [this](bool marcado) {
    if (DSTabela->Editar()) tab_.FieldByName("decrescente").SetValue(db::Value(marcado));
  });
}

// DSCamposGrid is a child object and dies after the members, so it must let go of QCamposGrid
// before that data set is freed.
TFCadastroCampos_Ordenacao::~TFCadastroCampos_Ordenacao() { DSCamposGrid->SetDataSet(nullptr); }

void TFCadastroCampos_Ordenacao::BtnConfirmarClick() {
  TFCadastroBasicoPadrao::BtnConfirmarClick();
  if (!forms::TVerificaFormulario::VerificaCamposObrigatorios(*this)) return;
  if (tab_.Editing()) {
    // The chosen column's title, as it was when chosen.
    tab_.FieldByName("caption").SetValue(db::Value(painel_->DBLookupComboBoxC1->currentText().toStdString()));
  }
  // A refused save leaves the dialog open with what was entered.
  if (TOrdenacoes::GravarCampo(tab_, ListaChamada)) accept();
}

void TFCadastroCampos_Ordenacao::BtnCancelarClick() {
  TFCadastroBasicoPadrao::BtnCancelarClick();
  if (tab_.Editing()) tab_.Cancel();
  tab_.CancelUpdates();
  (void)TShell::Alerta().Alerta("Operação Cancelada Com Sucesso!", TTipoAlerta::TAPressioneESC);
  reject();
}

}  // namespace app
