/*
 * Connects the saved orderings to the list and search forms. Instalar places the static hooks;
 * when a form is built, NaLista or NaPesquisa collects the form's parts in an Alvo and creates a
 * TOrdenacaoLista as its child. From then on there are two paths to a sort: the load hook, which
 * refills the choice and reapplies the remembered key, and the user's pick in the combo. Both go
 * through TOrdenacoes and share the form's CodigoUltimaOrdenacao through a pointer.
 */
#include "app/ordenacao/TOrdenacaoLista.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <exception>

#include "app/forms/TFListaPadrao.h"
#include "app/forms/TFPesquisaPadrao.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/ordenacao/TOrdenacoes.h"
#include "app/shell/TConexaoPrincipal.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "ui_TFListaPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace app {

std::function<void(const std::string&, kit::TDBGridC&)> TOrdenacaoLista::ChamaListaOrdenacao;

// The Alvo points straight into the form, which is sound because the new object is the form's
// child and does not outlive it.
void TOrdenacaoLista::NaLista(forms::TFListaPadrao& f) {
  f.ui().gbOrdenacao->setVisible(true);
  auto* o = new TOrdenacaoLista({&f, &f.Modulo, &f.CodigoUltimaOrdenacao, f.DSLista, f.ui().DGLista,
                                 f.ui().dblOrdenacao, [&f] { f.PreencheStatusBar(); }});
  if (o->AcaoOrdenacao() != nullptr) f.AcoesExtras.append(o->AcaoOrdenacao());
}

void TOrdenacaoLista::NaPesquisa(forms::TFPesquisaPadrao& f) {
  // The search form's own place for the choice, beside its search tabs.
  auto* grupo = new QGroupBox(" Ordenação Personalizada ", &f);
  grupo->setObjectName("gbOrdenacao");
  auto* combo = new kit::TDBLookupComboBoxC(grupo);
  combo->setObjectName("dblOrdenacao");
  (new QHBoxLayout(grupo))->addWidget(combo);
  if (auto* rodape = qobject_cast<QBoxLayout*>(f.ui().Panel1->layout())) rodape->insertWidget(1, grupo, 0, Qt::AlignTop);
  // Tab reaches the choice where it stands, between the search tabs and the buttons below it.
  QWidget* antes = combo;
  for (QWidget* b : {static_cast<QWidget*>(f.ui().BtnConfirma), static_cast<QWidget*>(f.ui().BtnPesquisar),
                     static_cast<QWidget*>(f.ui().BtnNovo), static_cast<QWidget*>(f.ui().BtnAlterar),
                     static_cast<QWidget*>(f.ui().BtnImprimir)}) {
    // Each call links one pair, so the loop carries the previous widget along to build the whole
    // chain starting at the combo.
    QWidget::setTabOrder(antes, b);
    antes = b;
  }
  f.ui().DGLista->_09DBLookupOrdenacao = combo;
  auto* o = new TOrdenacaoLista({&f, &f.Modulo, &f.CodigoUltimaOrdenacao, f.DSPesquisa, f.ui().DGLista, combo,
                                 [&f] { f.MudaLabelPesquisar(); }});
  if (o->AcaoOrdenacao() != nullptr) f.ui().DGLista->addAction(o->AcaoOrdenacao());
}

void TOrdenacaoLista::Instalar() {
  forms::TFListaPadrao::AoCriarOrdenacao = NaLista;
  forms::TFPesquisaPadrao::AoCriarOrdenacao = NaPesquisa;
  auto carregar = [](QWidget& f) {
    // Only direct children count, and a form without a TOrdenacaoLista, such as the orderings list
    // that deletes its own, is simply skipped.
    if (auto* o = f.findChild<TOrdenacaoLista*>(QString(), Qt::FindDirectChildrenOnly)) o->CarregaOrdenacoesModulo();
  };
  forms::TFListaPadrao::AoCarregarOrdenacao = carregar;
  forms::TFPesquisaPadrao::AoCarregarOrdenacao = carregar;
}

TOrdenacaoLista::TOrdenacaoLista(Alvo alvo)
    : QObject(alvo.formulario), alvo_(std::move(alvo)), escolha_(TOrdenacoes::NovaEscolha(GetConn())),
      dsEscolha_(new kit::TDataSource(this)) {
  dsEscolha_->SetDataSet(escolha_.get());
  alvo_.escolha->SetLista(dsEscolha_, "codordenacao", "nomeordenacao");
  connect(alvo_.escolha, &kit::TDBLookupComboBoxC::_OnChange, this, [this] {
    if (!carregando_) AplicaOrdenacao();
  });
  // Tested once, at construction: ChamaListaOrdenacao must be set before a form is built for that
  // form to get the entry.
  if (ChamaListaOrdenacao) {
    acao_ = new QAction("Ordenação", alvo_.formulario);
    connect(acao_, &QAction::triggered, this, [this] {
      ChamaListaOrdenacao(*alvo_.modulo, *alvo_.grid);
      // The screens may have renamed, changed or deleted orderings, including the one in force, so
      // choice and rows are brought up to date.
      CarregaOrdenacoesModulo();
    });
  }
}

// dsEscolha_ is a QObject child and is destroyed after the members, so it must release escolha_
// before that query goes away.
TOrdenacaoLista::~TOrdenacaoLista() { dsEscolha_->SetDataSet(nullptr); }

void TOrdenacaoLista::CarregaOrdenacoesModulo() {
  auto* dados = alvo_.dados->DataSet();
  if (dados == nullptr || !dados->Active()) return;
  // Showing the reloaded choice is not a pick of the user.
  struct Carregando {
    // The destructor resets the flag on every way out, exceptions included; a flag left at true
    // would make the combo ignore later picks.
    bool& b;
    explicit Carregando(bool& x) : b(x) { b = true; }
    ~Carregando() { b = false; }
  } carregando(carregando_);
  escolha_->SetConnection(GetConn());
  const int codigo = TOrdenacoes::CarregaOrdenacoesModulo(*alvo_.modulo, *escolha_, *dados, *alvo_.codigoEmVigor);
  // Key 0 becomes an empty value, so the combo shows no ordering instead of looking for a row with
  // key 0.
  alvo_.escolha->SetKeyValue(codigo > 0 ? QVariant(QString::number(codigo)) : QVariant());
}

void TOrdenacaoLista::AplicaOrdenacao() {
  auto* dados = alvo_.dados->DataSet();
  const int codigo = alvo_.escolha->KeyValue().toInt();
  // Clearing the choice ends here: the rows keep their present order and the remembered key is
  // unchanged.
  if (dados == nullptr || !dados->Active() || codigo <= 0) return;
  // The choice moved to the picked row.
  const bool inicio = escolha_->FieldByName("posicionainiciolista").AsBoolean();
  alvo_.grid->LimparTitulos();
  // The form's texts are refreshed only when a sort took place; an ordering without columns
  // returns false.
  if (TOrdenacoes::AplicaOrdenacao(escolha_->connection(), codigo, inicio, *dados, *alvo_.codigoEmVigor) &&
      alvo_.aposAplicar)
    alvo_.aposAplicar();
}

}  // namespace app
