/*
 * Shows the columns of one ordering and lets the user add, change, delete and move them. Adding,
 * changing and deleting each open a separate query for the record, while moving works by key
 * alone; the displayed list is then reloaded. CodigoPai ties it together: new rows and lookups use
 * it, and an owner that changes it must call IniciaLista afterwards.
 */
#include "app/ordenacao/TFListaCampos_Ordenacao.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

#include "app/kit/TDBGridC.h"
#include "app/ordenacao/TFCadastroCampos_Ordenacao.h"
#include "app/ordenacao/TOrdenacoes.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"

namespace app {

namespace ds = platform::dataset;
namespace db = platform::db;

TFListaCampos_Ordenacao::TFListaCampos_Ordenacao(QWidget* parent, long long codordenacao, kit::TDBGridC& gridOrigem)
    : TFListaBasicoPadrao(parent), lista_(TOrdenacoes::NovaListaCampos(GetConn())), gridOrigem_(gridOrigem) {
  setObjectName("TFListaCampos_Ordenacao");
  setWindowTitle("Campos Ordenação");
  CampoPai = "codordenacao";
  CodigoPai = codordenacao;
  DSLista->SetDataSet(lista_.get());
  // The sequence of the rows is what is being edited here, so sorting by a clicked title is
  // switched off.
  DGLista->setProperty("_01OrdenaPorTitulo", false);
  BtnSubir = new QPushButton("Subir", PainelBotoes);
  BtnDescer = new QPushButton("Descer", PainelBotoes);
  for (auto* b : {BtnSubir, BtnDescer}) {
    // Without auto-default, Enter in the surrounding dialog does not press these buttons; without
    // focus, a click leaves the focus where it was.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    if (PainelBotoes->layout() != nullptr) PainelBotoes->layout()->addWidget(b);
  }
  connect(BtnSubir, &QPushButton::clicked, this, [this] { BtnSubirClick(); });
  connect(BtnDescer, &QPushButton::clicked, this, [this] { BtnDescerClick(); });
  if (parent != nullptr && parent->layout() != nullptr) parent->layout()->addWidget(this);
}

// The data source may outlive lista_, which is freed with the members, so it is detached first.
TFListaCampos_Ordenacao::~TFListaCampos_Ordenacao() { DSLista->SetDataSet(nullptr); }

int TFListaCampos_Ordenacao::ChaveAtual() const {
  // 0 stands for no current row, and every caller treats it as nothing to act on.
  if (!lista_->Active() || lista_->IsEmpty()) return 0;
  return static_cast<int>(lista_->FieldByName("codordenacaocampo").AsInteger());
}

void TFListaCampos_Ordenacao::ChamaCadastro(ds::Query& tab) {
  TFCadastroCampos_Ordenacao dialogo(tab, lista_.get(), gridOrigem_, this);
  // The call blocks until the dialog closes, so the references it holds stay valid. The list is
  // reloaded after a cancel too.
  dialogo.exec();
  IniciaLista();
}

void TFListaCampos_Ordenacao::BtnNovoClick() {
  TFListaBasicoPadrao::BtnNovoClick();
  auto tab = TOrdenacoes::NovaTabCampos(GetConn());
  // Opened with key 0, the same value ChaveAtual gives for no row, since the record is appended
  // rather than looked up.
  tab->Params().Set("codordenacaocampo", db::Value(0));
  tab->Params().Set("codordenacao", db::Value(static_cast<std::int64_t>(CodigoPai)));
  tab->Open();
  tab->Append();
  // Must be set before ChamaCadastro, because the dialog's constructor reads it.
  tab->FieldByName("codordenacao").SetValue(db::Value(static_cast<std::int64_t>(CodigoPai)));
  tab->FieldByName("posicao").SetValue(db::Value(TOrdenacoes::ProximaPosicao(GetConn(), static_cast<int>(CodigoPai))));
  ChamaCadastro(*tab);
}

void TFListaCampos_Ordenacao::BtnAlterarClick() {
  TFListaBasicoPadrao::BtnAlterarClick();
  const int chave = ChaveAtual();
  if (chave <= 0) {
    (void)TShell::Alerta().Alerta("Não Existe Informação A Ser Alterada!", TTipoAlerta::TAPressioneESC);
    return;
  }
  auto tab = TOrdenacoes::NovaTabCampos(GetConn());
  tab->Params().Set("codordenacaocampo", db::Value(chave));
  tab->Params().Set("codordenacao", db::Value(static_cast<std::int64_t>(CodigoPai)));
  tab->Open();
  // Entering edit beforehand means that confirming stores the column title again even when the
  // user changed nothing.
  tab->Edit();
  ChamaCadastro(*tab);
}

void TFListaCampos_Ordenacao::BtnApagarClick() {
  TFListaBasicoPadrao::BtnApagarClick();
  const int chave = ChaveAtual();
  if (chave <= 0) {
    (void)TShell::Alerta().Alerta("Não Existe Informação A Ser Excluída!", TTipoAlerta::TAPressioneESC);
    return;
  }
  if (!TShell::Alerta().Alerta("Deseja Excluir O Registro Selecionado?", TTipoAlerta::TASimNao)) return;
  auto tab = TOrdenacoes::NovaTabCampos(GetConn());
  tab->Params().Set("codordenacaocampo", db::Value(chave));
  tab->Params().Set("codordenacao", db::Value(static_cast<std::int64_t>(CodigoPai)));
  tab->Open();
  (void)TOrdenacoes::ExcluirCampo(*tab);
  // Reloaded whatever the deletion returned, so the grid shows what is stored.
  IniciaLista();
}

void TFListaCampos_Ordenacao::BtnSubirClick() {
  const int chave = ChaveAtual();
  if (chave > 0 && TOrdenacoes::SubirCampo(GetConn(), chave)) {
    // Reloading loses the current row, so it is found again by key: if key 12 moves from the
    // second row to the first, the cursor follows it and another click acts on the same column.
    IniciaLista();
    (void)lista_->Locate("codordenacaocampo", {db::Value(chave)});
  }
}

void TFListaCampos_Ordenacao::BtnDescerClick() {
  const int chave = ChaveAtual();
  // When the move is refused, the list is not reloaded and the cursor stays put.
  if (chave > 0 && TOrdenacoes::DescerCampo(GetConn(), chave)) {
    IniciaLista();
    (void)lista_->Locate("codordenacaocampo", {db::Value(chave)});
  }
}

}  // namespace app
