/*
 * Puts a button bar and a grid into a host panel to list the rows that belong to one parent
 * record. On show it restores the saved layout and then loads the query behind DSLista, with
 * CodigoPai bound to the parameter named by CampoPai. Those two and the dataset have to be set
 * before the show. The button handlers are left for descendants to extend.
 */
#include "app/forms/TFListaBasicoPadrao.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

#include "app/forms/TConsultaFormulario.h"
#include "app/forms/TLayoutFormulario.h"
#include "app/forms/TVerificaFormulario.h"
#include "app/kit/TDBGridC.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataSet.h"

namespace app::forms {

namespace ds = platform::dataset;

TFListaBasicoPadrao::TFListaBasicoPadrao(QWidget* parent) : QWidget(parent), DSLista(new kit::TDataSource(this)) {
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  PainelBotoes = new QWidget(this);
  PainelBotoes->setObjectName("PainelBotoes");
  auto* lb = new QHBoxLayout(PainelBotoes);
  lb->setContentsMargins(4, 4, 4, 4);
  // Buttons are added in call order, which is their order on screen. NoFocus keeps a click from
  // taking the keyboard focus from the grid. The key named in the tooltip is only text;
  // keyPressEvent does the work, so the two must change together.
  auto botao = [&](const char* nome, const char* texto, const char* tecla) {
    auto* b = new QPushButton(texto, PainelBotoes);
    b->setObjectName(nome);
    b->setToolTip(tecla);
    b->setFocusPolicy(Qt::NoFocus);
    lb->addWidget(b);
    return b;
  };
  BtnNovo = botao("BtnNovo", "Novo", "F1");
  BtnAlterar = botao("BtnAlterar", "Alterar", "F2");
  BtnApagar = botao("BtnApagar", "Excluir", "F3");
  lb->addStretch();
  l->addWidget(PainelBotoes);
  PainelLista = new QWidget(this);
  PainelLista->setObjectName("PainelLista");
  auto* ll = new QVBoxLayout(PainelLista);
  ll->setContentsMargins(0, 0, 0, 0);
  DGLista = new kit::TDBGridC(PainelLista);
  DGLista->setObjectName("DGLista");
  DGLista->ordenaPorTitulo = true;
  DGLista->SetDataSource(DSLista);
  ll->addWidget(DGLista);
  l->addWidget(PainelLista, 1);
  // A host without a layout gets a vertical one; a host that has one keeps it, and the list is
  // appended. Without a host the list stands alone.
  if (parent != nullptr) {
    // Fills the host's panel.
    if (parent->layout() == nullptr) new QVBoxLayout(parent);
    parent->layout()->addWidget(this);
  }
  connect(BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(); });
  connect(BtnAlterar, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
  connect(BtnApagar, &QPushButton::clicked, this, [this] { BtnApagarClick(); });
  // Goes through click(), so a double click does nothing while Alterar is disabled.
  connect(DGLista, &QAbstractItemView::doubleClicked, this, [this] { BtnAlterar->click(); });
}

void TFListaBasicoPadrao::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!e->spontaneous()) FormShow();
}

// The layout is restored before IniciaLista fills the grid, so the rows arrive in a grid already
// set up.
void TFListaBasicoPadrao::FormShow() {
  TLayoutFormulario::CarregaConfiguracaoFormulario(*this, CodigoUltimaOrdenacao);
  TVerificaFormulario::HabilitaHint(*this);
  IniciaLista();
}

void TFListaBasicoPadrao::FormClose() { TLayoutFormulario::SalvaConfiguracaoFormulario(*this, CodigoUltimaOrdenacao); }

// Qt sends a close event to the widget being closed, not to its children, so an embedded list
// saves its layout here only when it is closed itself.
void TFListaBasicoPadrao::closeEvent(QCloseEvent* e) {
  FormClose();
  QWidget::closeEvent(e);
}

// Also serves as the refresh on F5. Changing CodigoPai has no effect on the rows until this runs
// again.
void TFListaBasicoPadrao::IniciaLista() {
  try {
    platform::dataset::DataSet* q = DSLista->DataSet();
    if (!TConsultaFormulario::EhConsulta(q)) return;
    // The query is closed first because the new parameter value takes effect on opening. If
    // opening fails, the error is logged and the list stays closed.
    q->Close();
    TConsultaFormulario::DefinirParametro(q, CampoPai, platform::db::Value(static_cast<std::int64_t>(CodigoPai)));
    q->Open();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("TFListaBasicoPadrao", "", "IniciaLista", e, true, false);
  }
}

// These three only make the focused control give up its text; opening a form or deleting a row is
// for an override.
void TFListaBasicoPadrao::BtnNovoClick() { TVerificaFormulario::SairDoControle(*this); }
void TFListaBasicoPadrao::BtnAlterarClick() { TVerificaFormulario::SairDoControle(*this); }
void TFListaBasicoPadrao::BtnApagarClick() { TVerificaFormulario::SairDoControle(*this); }

// The three button keys use click(), so a disabled button ignores its key. Handled keys return at
// once; the rest go to QWidget, which leaves them for the parent widget.
void TFListaBasicoPadrao::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_F5: IniciaLista(); return;
    case Qt::Key_F1: BtnNovo->click(); return;
    case Qt::Key_F2: BtnAlterar->click(); return;
    case Qt::Key_F3: BtnApagar->click(); return;
    default: QWidget::keyPressEvent(e);
  }
}

}  // namespace app::forms
