#include "app/ordenacao/TOrdenacaoLista.h"

#include <QAction>
#include <exception>

#include "app/forms/TFListaPadrao.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/ordenacao/TOrdenacoes.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "ui_TFListaPadrao.h"

namespace app {

std::function<void(const std::string&, kit::TDBGridC&)> TOrdenacaoLista::ChamaListaOrdenacao;

void TOrdenacaoLista::Instalar() {
  forms::TFListaPadrao::AoCriarOrdenacao = [](forms::TFListaPadrao& f) { new TOrdenacaoLista(f); };
  forms::TFListaPadrao::AoCarregarOrdenacao = [](forms::TFListaPadrao& f) {
    if (auto* o = f.findChild<TOrdenacaoLista*>(QString(), Qt::FindDirectChildrenOnly)) o->CarregaOrdenacoesModulo();
  };
}

TOrdenacaoLista::TOrdenacaoLista(forms::TFListaPadrao& formulario)
    : QObject(&formulario), formulario_(formulario), escolha_(TOrdenacoes::NovaEscolha(GetConn())),
      dsEscolha_(new kit::TDataSource(this)) {
  auto& ui = formulario.ui();
  ui.gbOrdenacao->setVisible(true);
  dsEscolha_->SetDataSet(escolha_.get());
  ui.dblOrdenacao->SetLista(dsEscolha_, "codordenacao", "nomeordenacao");
  connect(ui.dblOrdenacao, &kit::TDBLookupComboBoxC::_OnChange, this, [this] {
    if (!carregando_) AplicaOrdenacao();
  });
  if (ChamaListaOrdenacao) {
    auto* acao = new QAction("Ordenação", &formulario);
    connect(acao, &QAction::triggered, this, [this] {
      ChamaListaOrdenacao(formulario_.Modulo, *formulario_.ui().DGLista);
      CarregaOrdenacoesModulo();
    });
    formulario.AcoesExtras.append(acao);
  }
}

TOrdenacaoLista::~TOrdenacaoLista() { dsEscolha_->SetDataSet(nullptr); }

void TOrdenacaoLista::CarregaOrdenacoesModulo() {
  auto* dados = formulario_.DSLista->DataSet();
  if (dados == nullptr || !dados->Active()) return;
  // Showing the reloaded choice is not a pick of the user.
  struct Carregando {
    bool& b;
    explicit Carregando(bool& x) : b(x) { b = true; }
    ~Carregando() { b = false; }
  } carregando(carregando_);
  escolha_->SetConnection(GetConn());
  const int codigo =
      TOrdenacoes::CarregaOrdenacoesModulo(formulario_.Modulo, *escolha_, *dados, formulario_.CodigoUltimaOrdenacao);
  formulario_.ui().dblOrdenacao->SetKeyValue(codigo > 0 ? QVariant(QString::number(codigo)) : QVariant());
}

void TOrdenacaoLista::AplicaOrdenacao() {
  auto* dados = formulario_.DSLista->DataSet();
  const int codigo = formulario_.ui().dblOrdenacao->KeyValue().toInt();
  if (dados == nullptr || !dados->Active() || codigo <= 0) return;
  // The choice moved to the picked row.
  const bool inicio = escolha_->FieldByName("posicionainiciolista").AsBoolean();
  formulario_.ui().DGLista->LimparTitulos();
  if (TOrdenacoes::AplicaOrdenacao(escolha_->connection(), codigo, inicio, *dados, formulario_.CodigoUltimaOrdenacao))
    formulario_.PreencheStatusBar();
}

}  // namespace app
