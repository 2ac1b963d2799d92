/*
 * Edits an ordering's own record and hosts the list of its columns in the same window. The list is
 * built at the first show with the key the record has then, and each successful save gives it the
 * current key and reloads it. The state of the record decides whether the column panel can be
 * used.
 */
#include "app/ordenacao/TFCadastroOrdenacao.h"

#include <QCheckBox>

#include "app/forms/TVerificaFormulario.h"
#include "app/ordenacao/TFListaCampos_Ordenacao.h"
#include "app/ordenacao/TOrdenacoes.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "ui_PainelOrdenacao.h"

namespace app {

namespace db = platform::db;

TFCadastroOrdenacao::TFCadastroOrdenacao(platform::dataset::Query& tab, platform::dataset::DataSet* lista,
                                         kit::TDBGridC& gridOrigem, QWidget* parent)
    : TFCadastroPadrao(parent), tab_(tab), gridOrigem_(gridOrigem), painel_(std::make_unique<Ui::PainelOrdenacao>()) {
  setObjectName("TFCadastroOrdenacao");
  setWindowTitle("Cadastro Ordenação Filtro");
  ListaChamada = lista;
  auto* painel = new QWidget(this);
  painel_->setupUi(painel);
  DSTabela->SetDataSet(&tab);
  DefinirPainel(painel);
  painel_->DBCheckBox1->setChecked(tab.FieldByName("posicionainiciolista").AsBoolean());
  connect(painel_->DBCheckBox1, &QCheckBox::toggled, this, [this](bool marcado) {
    if (DSTabela->Editar()) tab_.FieldByName("posicionainiciolista").SetValue(db::Value(marcado));
  });
}

// Defined here because the unique_ptr needs the complete Ui type to delete it, and the header only
// declares it.
TFCadastroOrdenacao::~TFCadastroOrdenacao() = default;

void TFCadastroOrdenacao::FormShow() {
  TFCadastroPadrao::FormShow();
  HabilitaBotoesNavegacao(false);
  // Built once and kept for later shows; Panel1 is its parent, so Qt deletes it.
  if (campos_ == nullptr)
    campos_ = new TFListaCampos_Ordenacao(painel_->Panel1, tab_.FieldByName("codordenacao").AsInteger(), gridOrigem_);
  campos_->show();
  DSTabelaStateChange();
}

void TFCadastroOrdenacao::DSTabelaStateChange() {
  TFCadastroPadrao::DSTabelaStateChange();
  // Each column row carries its ordering's codordenacao, so the panel stays closed while the
  // ordering itself is still being inserted.
  painel_->Panel1->setEnabled(tab_.state() != platform::dataset::DataSet::State::Insert);
}

void TFCadastroOrdenacao::BtnConfirmarClick() {
  TFCadastroPadrao::BtnConfirmarClick();
  if (!forms::TVerificaFormulario::VerificaCamposObrigatorios(*this)) return;
  if (!TOrdenacoes::GravarOrdenacao(tab_, ListaChamada)) return;
  if (campos_ != nullptr) {
    // If a new ordering is saved under key 12, the list must work on 12 from here on, not on the
    // value read at the first show.
    campos_->CodigoPai = tab_.FieldByName("codordenacao").AsInteger();
    campos_->IniciaLista();
  }
  DSTabelaStateChange();
}

void TFCadastroOrdenacao::BtnCancelarClick() {
  TFCadastroPadrao::BtnCancelarClick();
  if (tab_.Editing()) tab_.Cancel();
  // This undoes the ordering's own record only; columns are edited through queries of their own in
  // the embedded list.
  tab_.CancelUpdates();
  (void)TShell::Alerta().Alerta("Operação Cancelada Com Sucesso!", TTipoAlerta::TAPressioneESC);
  done(QDialog::Rejected);
}

}  // namespace app
