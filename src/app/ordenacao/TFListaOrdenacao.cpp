/*
 * Modal window over the saved orderings of one module. The list query stays bound to DSLista for
 * the window's whole life and supplies only the selected key; new, edit and delete each open a
 * separate single-row query from TOrdenacoes. New and edit hand that query to the edit form
 * through ChamaCadastro, while delete passes it to ExcluirOrdenacao, and all three end by
 * reloading the list. The history window gets its own query in the same way.
 */
#include "app/ordenacao/TFListaOrdenacao.h"

#include <QAction>

#include "app/forms/TFHistoricoPadrao.h"
#include "app/forms/TModuloRegistro.h"
#include "app/ordenacao/TFCadastroOrdenacao.h"
#include "app/ordenacao/TOrdenacaoLista.h"
#include "app/ordenacao/TOrdenacoes.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "ui_TFListaPadrao.h"

namespace app {

namespace ds = platform::dataset;
namespace db = platform::db;

std::function<void(QWidget&)> TFListaOrdenacao::AoCriarJanela;

TFListaOrdenacao::TFListaOrdenacao(std::string moduloOrigem, kit::TDBGridC& gridOrigem, QWidget* parent)
    : TFListaPadrao(parent), ModuloOrigem(std::move(moduloOrigem)), lista_(TOrdenacoes::NovaListaOrdenacao(GetConn())),
      gridOrigem_(gridOrigem) {
  setObjectName("TFListaOrdenacao");
  setWindowTitle("Lista Ordenação Filtro");
  setWindowFlags(Qt::Tool);
  // The orderings list has no orderings of its own.
  delete findChild<TOrdenacaoLista*>(QString(), Qt::FindDirectChildrenOnly);
  // NaLista creates the "Ordenação" action as a child of the form, so deleting the TOrdenacaoLista
  // above does not remove it. The list is cleared at once because it would otherwise keep dangling
  // pointers.
  qDeleteAll(AcoesExtras);
  AcoesExtras.clear();
  ui().gbOrdenacao->setVisible(false);
  ui().StatusBar->setVisible(false);
  ui().BtnPesquisa->setVisible(false);
  Modulo = TOrdenacoes::kModulo;
  // Fills the :modulo parameter of the list query, so only the orderings of the originating module
  // appear.
  Parametros[0] = {"modulo", ModuloOrigem};
  DSLista->SetDataSet(lista_.get());
}

// lista_ is destroyed before the base class, which owns the use of DSLista, so the source must let
// go of the query first.
TFListaOrdenacao::~TFListaOrdenacao() { DSLista->SetDataSet(nullptr); }

void TFListaOrdenacao::ChamaListaOrdenacao(const std::string& modulo, kit::TDBGridC& grid) {
  {
    // The inner block destroys the window, and its query with it, before LiberaMemoria runs.
    TFListaOrdenacao lista(modulo, grid, QApplication::activeWindow());
    if (AoCriarJanela) AoCriarJanela(lista);
    lista.exec();
  }
  TProjeto::LiberaMemoria();
}

void TFListaOrdenacao::ChamaCadastro(ds::Query& tab) {
  {
    TFCadastroOrdenacao cadastro(tab, lista_.get(), gridOrigem_, this);
    if (AoCriarJanela) AoCriarJanela(cadastro);
    cadastro.exec();
  }
  // Reloads whether or not the form saved, since its columns and name may have changed while it
  // was open.
  IniciaLista();
  TProjeto::LiberaMemoria();
}

void TFListaOrdenacao::BtnNovoClick() {
  TFListaPadrao::BtnNovoClick();
  auto tab = TOrdenacoes::NovaTabOrdenacao(GetConn());
  // Key 0 stands for "no ordering" throughout these classes, so the query opens just to provide
  // its fields and Append supplies the row.
  tab->Params().Set("codordenacao", db::Value(0));
  tab->Open();
  tab->Append();
  tab->FieldByName("modulo").SetValue(db::Value(ModuloOrigem));
  ChamaCadastro(*tab);
}

void TFListaOrdenacao::BtnAlterarClick() {
  TFListaPadrao::BtnAlterarClick();
  if (!lista_->Active() || lista_->IsEmpty()) {
    (void)TShell::Alerta().Alerta("Não Existe Informação A Ser Alterada!", TTipoAlerta::TAPressioneESC);
    return;
  }
  auto tab = TOrdenacoes::NovaTabOrdenacao(GetConn());
  // Takes only the key from the list; the row to edit is read again from the database.
  tab->Params().Set("codordenacao", db::Value(lista_->FieldByName("codordenacao").AsInteger()));
  tab->Open();
  tab->Edit();
  ChamaCadastro(*tab);
}

void TFListaOrdenacao::BtnApagarClick() {
  TFListaPadrao::BtnApagarClick();
  if (!lista_->Active() || lista_->IsEmpty()) {
    (void)TShell::Alerta().Alerta("Não Existe Informação A Ser Excluída!", TTipoAlerta::TAPressioneESC);
    return;
  }
  if (!TShell::Alerta().Alerta("Deseja Excluir O Registro Selecionado?", TTipoAlerta::TASimNao)) return;
  auto tab = TOrdenacoes::NovaTabOrdenacao(GetConn());
  tab->Params().Set("codordenacao", db::Value(lista_->FieldByName("codordenacao").AsInteger()));
  tab->Open();
  (void)TOrdenacoes::ExcluirOrdenacao(*tab);
  // Runs after a refused deletion too, so the list shows what the table holds now.
  IniciaLista();
}

void TFListaOrdenacao::BtnHistoricoClick() {
  TFListaPadrao::BtnHistoricoClick();
  const auto historico = forms::TModuloRegistro::NovoHistorico(GetConn(), TOrdenacoes::kTabela, "codordenacao",
                                                               "nomeordenacao", "Nome Ordenação");
  forms::TFHistoricoPadrao f(this);
  f.setObjectName("TFHistoricoOrdenacao");
  f.setWindowTitle("Histórico Ordenação Filtro");
  f.modulo = TOrdenacoes::kModulo;
  if (lista_->Active() && !lista_->IsEmpty()) f.CodigoSelecionado = lista_->FieldByName("codordenacao").AsInteger();
  f.dsHistoricoRegistro->SetDataSet(historico.get());
  if (AoCriarJanela) AoCriarJanela(f);
  f.exec();
  f.dsHistoricoRegistro->SetDataSet(nullptr);
  TProjeto::LiberaMemoria();
}

}  // namespace app
