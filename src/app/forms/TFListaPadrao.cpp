/*
 * Drives the list window: the constructor wires buttons, grid and status bar, then showing the
 * window loads the saved layout and opens the data set held by DSLista. Buttons, function keys and
 * a double click on a row lead to the same virtual handlers, which descendants extend. Each load
 * passes through IniciaLista, which sets the query parameters and refreshes the status bar.
 * CodigoUltimaOrdenacao is shared by the layout routines and the status bar, and a column-title
 * sort resets it to 0. Closing goes through done, which saves the layout.
 */
#include "app/forms/TFListaPadrao.h"

#include "app/forms/TComandosFormulario.h"
#include "app/forms/TConsultaFormulario.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <exception>

#include "app/forms/TLayoutFormulario.h"
#include "app/forms/TVerificaFormulario.h"
#include "app/kit/TFEditarLista.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "ui_TFListaPadrao.h"

namespace app::forms {

namespace ds = platform::dataset;

std::function<void()> TFListaPadrao::ChamaSugestao;
std::function<void(TFListaPadrao&)> TFListaPadrao::AoCriarOrdenacao;
std::function<void(TFListaPadrao&)> TFListaPadrao::AoCarregarOrdenacao;

TFListaPadrao::TFListaPadrao(QWidget* parent)
    : QDialog(parent), DSLista(new kit::TDataSource(this)), ui_(std::make_unique<Ui::TFListaPadrao>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Window);
  // The first three panels get stretch 1 and share the free width; the fourth gets 0 and takes
  // just the room its text needs.
  for (int i = 0; i < 4; ++i) {
    paineis_[static_cast<std::size_t>(i)] = new QLabel(this);
    ui_->StatusBar->addWidget(paineis_[static_cast<std::size_t>(i)], i == 3 ? 0 : 1);
  }
  paineis_[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui_->DGLista->SetDataSource(DSLista);
  ui_->DGLista->_09DBLookupOrdenacao = ui_->dblOrdenacao;
  connect(ui_->BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(); });
  connect(ui_->BtnAlterar, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
  connect(ui_->BtnApagar, &QPushButton::clicked, this, [this] { BtnApagarClick(); });
  connect(ui_->BtnPesquisa, &QPushButton::clicked, this, [this] { BtnPesquisaClick(); });
  connect(ui_->BtnHistorico, &QPushButton::clicked, this, [this] { BtnHistoricoClick(); });
  connect(ui_->BtnSair, &QPushButton::clicked, this, [this] { BtnSairClick(); });
  connect(ui_->BtnSuporte, &QPushButton::clicked, this, [this] { BtnSuporteClick(); });
  ui_->BtnRelatorio->setVisible(static_cast<bool>(TComandosFormulario::relatorio));
  connect(ui_->BtnRelatorio, &QPushButton::clicked, this, [this] {
    TVerificaFormulario::SairDoControle(*this);
    if (TComandosFormulario::relatorio) TComandosFormulario::relatorio(*this);
  });
  // ChamaSugestao has to be assigned before the form is built, because the button is shown and
  // connected only here.
  if (ChamaSugestao) {
    ui_->BtnContato->setVisible(true);
    connect(ui_->BtnContato, &QPushButton::clicked, this, [] { ChamaSugestao(); });
  }
  // Shared by the four navigation buttons, which differ only in the DataSet method passed in. With
  // no data set, or a closed one, the click moves nothing.
  auto mover = [this](void (ds::DataSet::*m)()) {
    TVerificaFormulario::SairDoControle(*this);
    if (auto* d = DSLista->DataSet(); d != nullptr && d->Active()) (d->*m)();
  };
  connect(ui_->BtnPrimeiro, &QPushButton::clicked, this, [mover] { mover(&ds::DataSet::First); });
  connect(ui_->BtnAnterior, &QPushButton::clicked, this, [mover] { mover(&ds::DataSet::Prior); });
  connect(ui_->BtnProximo, &QPushButton::clicked, this, [mover] { mover(&ds::DataSet::Next); });
  connect(ui_->BtnUltimo, &QPushButton::clicked, this, [mover] { mover(&ds::DataSet::Last); });
  // Going through the button rather than the handler means a disabled BtnAlterar also stops the
  // double click.
  connect(ui_->DGLista, &QAbstractItemView::doubleClicked, this, [this] { ui_->BtnAlterar->click(); });
  connect(ui_->DGLista, &kit::TDBGridC::_04DepoisdeOrdenarLista, this, [this] { DGLista_04DepoisdeOrdenarLista(); });
  connect(DSLista, &kit::TDataSource::dadosAlterados, this, [this] { Painel(2).setText(QString("Registros : %1").arg(DSLista->DataSet() && DSLista->DataSet()->Active() ? DSLista->DataSet()->RecordCount() : 0)); });
  // The layout menu; saved orderings add their entry when they exist.
  ui_->DGLista->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu is built afresh each time it opens, so actions appended to AcoesExtras after
  // construction still appear. The position arrives in viewport coordinates and is mapped from
  // there.
  connect(ui_->DGLista, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    QMenu menu(this);
    menu.addAction("Coluna", this, [this] { EditarLayoutdaGrida1Click(); });
    for (QAction* a : AcoesExtras) menu.addAction(a);
    menu.exec(ui_->DGLista->viewport()->mapToGlobal(p));
  });
  // Called last so that the hook finds all widgets and connections in place. The object is still a
  // plain TFListaPadrao at this point: a descendant's overrides and members do not exist yet.
  if (AoCriarOrdenacao) AoCriarOrdenacao(*this);
}

TFListaPadrao::~TFListaPadrao() = default;

// Takes 1 to 4; 0 or 5 falls outside the array and at() throws std::out_of_range.
QLabel& TFListaPadrao::Painel(int n) { return *paineis_.at(static_cast<std::size_t>(n - 1)); }

// Spontaneous show events come from the window system, for example on restoring a minimised
// window, and must not reload the layout and the list.
void TFListaPadrao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!e->spontaneous()) FormShow();
}

void TFListaPadrao::FormShow() {
  TLayoutFormulario::CarregaConfiguracaoFormulario(*this, CodigoUltimaOrdenacao);
  TVerificaFormulario::HabilitaHint(*this);
  IniciaLista();
}

void TFListaPadrao::FormClose() { TLayoutFormulario::SalvaConfiguracaoFormulario(*this, CodigoUltimaOrdenacao); }

// Accepting, rejecting and closing a QDialog all end here, so the layout is saved once per
// closing, while the window still exists on screen.
void TFListaPadrao::done(int r) {
  FormClose();
  QDialog::done(r);
}

// Loads or reloads the rows; F5 comes here too. A pair lacking its name or its value is skipped,
// which leaves that query parameter as it was. An error is logged and ends the load before the
// status bar is filled.
void TFListaPadrao::IniciaLista() {
  try {
    ds::DataSet* d = DSLista->DataSet();
    if (d == nullptr) return;
    for (const auto& [nome, valor] : Parametros)
      if (!nome.empty() && !valor.empty()) TConsultaFormulario::DefinirParametroPorNome(d, nome, valor);
    if (d->Active()) d->Refresh();
    else d->Open();
    if (AoCarregarOrdenacao) AoCarregarOrdenacao(*this);
    PreencheStatusBar();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("TFListaPadrao", "", "IniciaLista", e, true, false);
  }
}

void TFListaPadrao::PreencheStatusBar() {
  try {
    ds::DataSet* d = DSLista->DataSet();
    Painel(1).setText(windowTitle());
    Painel(2).setText(QString("Registros : %1").arg(d != nullptr && d->Active() ? d->RecordCount() : 0));
    // A positive code means a saved ordering is in force, and panel 3 is left alone. Otherwise the
    // label comes from the sort text: "nome DESC" loses " DESC", and the field nome supplies its
    // display label.
    if (CodigoUltimaOrdenacao <= 0 && d != nullptr) {
      QString campo = QString::fromStdString(d->Sort());
      campo.remove(QRegularExpression(" (DESC|ASC)", QRegularExpression::CaseInsensitiveOption));
      campo = campo.trimmed();
      const int i = campo.isEmpty() ? -1 : d->FindField(campo.toStdString());
      if (i >= 0) Painel(3).setText("Ordenação :  " + QString::fromStdString(d->Fields(i).displayLabel()));
    }
  } catch (const std::exception& e) {
    TLogErro::GravaLog("TFListaPadrao", "", "PreencheStatusBar", e, true, false);
  }
}

// The base handlers only leave the current control; a descendant calls them first and then acts on
// the row.
void TFListaPadrao::BtnNovoClick() { TVerificaFormulario::SairDoControle(*this); }
void TFListaPadrao::BtnAlterarClick() { TVerificaFormulario::SairDoControle(*this); }
void TFListaPadrao::BtnApagarClick() { TVerificaFormulario::SairDoControle(*this); }
void TFListaPadrao::BtnPesquisaClick() { TVerificaFormulario::SairDoControle(*this); }
void TFListaPadrao::BtnHistoricoClick() { TVerificaFormulario::SairDoControle(*this); }

void TFListaPadrao::BtnSairClick() {
  TVerificaFormulario::SairDoControle(*this);
  done(QDialog::Rejected);
}

void TFListaPadrao::BtnSuporteClick() {
  TVerificaFormulario::SairDoControle(*this);
  TProjeto::ChamaSuporte();
}

void TFListaPadrao::EditarLayoutdaGrida1Click() { kit::TFEditarLista::EditarColunasLista(*ui_->DGLista); }

// Sorting by a column title replaces a saved ordering. The code must be 0 before PreencheStatusBar
// runs, or the panel would not show the new column.
void TFListaPadrao::DGLista_04DepoisdeOrdenarLista() {
  CodigoUltimaOrdenacao = 0;
  PreencheStatusBar();
}

void TFListaPadrao::keyPressEvent(QKeyEvent* e) {
  try {
    QPushButton* b = nullptr;
    switch (e->key()) {
      case Qt::Key_F5: IniciaLista(); return;
      case Qt::Key_F1: b = ui_->BtnNovo; break;
      case Qt::Key_F2: b = ui_->BtnAlterar; break;
      case Qt::Key_F3: b = ui_->BtnApagar; break;
      case Qt::Key_F4: b = ui_->BtnPesquisa; break;
      case Qt::Key_F6: b = ui_->BtnHistorico; break;
      case Qt::Key_F7: b = ui_->BtnRelatorio; break;
      case Qt::Key_F8: b = ui_->BtnSuporte; break;
      case Qt::Key_F9: b = ui_->BtnSair; break;
      default: break;
    }
    // A hidden button withdraws its key as well.
    if (b != nullptr) {
      // isVisibleTo asks about the button's own state relative to the form. The key is consumed
      // whether or not the click happens, so it does not go on to QDialog.
      if (b->isVisibleTo(this)) b->click();
      return;
    }
  } catch (const std::exception& erro) {
    TLogErro::GravaLog("TFListaPadrao", "", "FormKeyDown", erro, true, false);
    return;
  }
  // Keys without a button keep the dialog's own behaviour, such as Esc, which rejects and so
  // reaches done.
  QDialog::keyPressEvent(e);
}

}  // namespace app::forms
