/*
 * Runs a pick window over the data set in DSPesquisa: the user narrows the rows, and confirming
 * leaves the chosen key in codigo. FormShow resets the window, keeps the query's SQL in
 * SqlOriginal, opens the rows and prepares the typed filters. The simple and advanced tabs filter
 * through TPesquisaLista, while typed filters change the query itself through filtros_.
 * MudaLabelPesquisar keeps the simple search's label and default column in step with the sort.
 * FormClose puts the SQL back, so it has to run on each closing, which done ensures.
 */
#include "app/forms/TFPesquisaPadrao.h"

#include <QKeyEvent>
#include <QRegularExpression>
#include <exception>

#include "app/forms/TComandosFormulario.h"
#include "app/forms/TConsultaFormulario.h"
#include "app/forms/TFFiltroPadrao.h"
#include "app/forms/TFiltroTipado.h"
#include "app/forms/TLayoutFormulario.h"
#include "app/forms/TPesquisaLista.h"
#include "app/forms/TVerificaFormulario.h"
#include "app/kit/TFEditarLista.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "ui_TFPesquisaPadrao.h"

namespace app::forms {

std::function<void(TFPesquisaPadrao&)> TFPesquisaPadrao::AoCriarOrdenacao;
std::function<void(TFPesquisaPadrao&)> TFPesquisaPadrao::AoCarregarOrdenacao;

namespace ds = platform::dataset;
namespace db = platform::db;

namespace {
void LogPesquisa(const char* rotina, const std::exception& e) { TLogErro::GravaLog("TFPesquisaPadrao", "", rotina, e, true, false); }
}  // namespace

TFPesquisaPadrao::TFPesquisaPadrao(QWidget* parent)
    : QDialog(parent), DSPesquisa(new kit::TDataSource(this)), ui_(std::make_unique<Ui::TFPesquisaPadrao>()),
      dsColunas_(new kit::TDataSource(this)) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  ui_->DGLista->SetDataSource(DSPesquisa);
  // An in-memory table that feeds the column chooser of the typed filters. Its columns are defined
  // here once; ListaColunasGrid refills only the rows.
  QListaColunas.AddColumn("campo", db::FieldType::String, 150);
  QListaColunas.AddColumn("caption", db::FieldType::String, 150);
  QListaColunas.AddColumn("tipo", db::FieldType::String, 150);
  dsColunas_->SetDataSet(&QListaColunas);
  ui_->DBLookupComboBoxC1->SetLista(dsColunas_, "campo", "caption");
  ui_->BtnImprimir->setVisible(static_cast<bool>(TComandosFormulario::imprimir));
  connect(ui_->BtnImprimir, &QPushButton::clicked, this, [this] {
    TVerificaFormulario::SairDoControle(*this);
    if (TComandosFormulario::imprimir) TComandosFormulario::imprimir(*this);
  });
  connect(ui_->BtnPesquisar, &QPushButton::clicked, this, [this] { BtnPesquisarClick(); });
  connect(ui_->BtnConfirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
  connect(ui_->BtnNovo, &QPushButton::clicked, this, [this] { BtnNovoClick(); });
  connect(ui_->BtnAlterar, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
  connect(ui_->btnAdicionarFiltro, &QPushButton::clicked, this, [this] { btnAdicionarFiltroClick(); });
  connect(ui_->btnLimparFiltro, &QPushButton::clicked, this, [this] { btnLimparFiltroClick(); });
  connect(ui_->PcTipoPesquisa, &QTabWidget::currentChanged, this, [this] { PcTipoPesquisaChange(); });
  // Filters again at each change of the text. The mode argument is 0 for the simple search and 1
  // for the advanced one.
  connect(ui_->edtPesquisaSimples, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (DSPesquisa->DataSet() != nullptr && DSPesquisa->DataSet()->Active())
      TPesquisaLista::PesquisaFiltrarLista(*DSPesquisa->DataSet(), t.toStdString(), 0, ColunasPadrao());
  });
  // Each key makes the first match the current row: Enter chooses it. With
  // nothing matching the window stays, for the text to be corrected.
  connect(ui_->edtPesquisaSimples, &QLineEdit::returnPressed, this, [this] {
    const ds::DataSet* d = DSPesquisa->DataSet();
    if (d != nullptr && d->Active() && !d->IsEmpty()) ui_->BtnConfirma->click();
  });
  connect(ui_->edtPesquisaAvancada, &QLineEdit::returnPressed, this, [this] { BtnPesquisarClick(); });
  // A double click edits the row; choosing it is done with Enter or Confirmar.
  connect(ui_->DGLista, &QAbstractItemView::doubleClicked, this, [this] { ui_->BtnAlterar->click(); });
  connect(ui_->DGLista, &kit::TDBGridC::_04DepoisdeOrdenarLista, this, [this] {
    CodigoUltimaOrdenacao = 0;
    MudaLabelPesquisar();
  });
  // Lets eventFilter see Enter before the grid handles it.
  ui_->DGLista->installEventFilter(this);
  ui_->DGLista->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto* colunas = new QAction("Colunas", this);
  connect(colunas, &QAction::triggered, this, [this] { kit::TFEditarLista::EditarColunasLista(*ui_->DGLista); });
  ui_->DGLista->addAction(colunas);
  // The hook runs inside the base constructor, so it cannot rely on anything a descendant sets up
  // in its own.
  if (AoCriarOrdenacao) AoCriarOrdenacao(*this);
}

TFPesquisaPadrao::~TFPesquisaPadrao() = default;

void TFPesquisaPadrao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only a show made by the program resets the search; restoring a minimised window keeps the text
  // and the rows.
  if (!e->spontaneous()) FormShow();
}

void TFPesquisaPadrao::FormShow() {
  try {
    TLayoutFormulario::CarregaConfiguracaoFormulario(*this, CodigoUltimaOrdenacao);
    TVerificaFormulario::HabilitaHint(*this);
    // 0 stands for "nothing chosen". Resetting it at each opening keeps an earlier choice from
    // being taken for a new one.
    codigo = 0;
    ui_->PcTipoPesquisa->setCurrentWidget(ui_->TabPesquisaSimples);
    // With signals blocked, clearing the old text does not set off the textChanged filter before
    // the list has been reloaded.
    ui_->edtPesquisaSimples->blockSignals(true);
    ui_->edtPesquisaSimples->clear();
    ui_->edtPesquisaSimples->blockSignals(false);
    ui_->edtPesquisaAvancada->clear();
    ui_->edtPesquisaSimples->setFocus();
    ds::DataSet* d = DSPesquisa->DataSet();
    // Must be read before a typed filter can alter the query: both the filters and FormClose
    // rebuild from this text.
    SqlOriginal = TConsultaFormulario::Sql(d);
    ui_->mFiltroAplicado->clear();
    IniciaLista();
    // NovoFiltro may give nothing back; then filtros_ stays as it is, and the filter methods check
    // it before use.
    if (auto filtros = TConsultaFormulario::NovoFiltro(d, SqlOriginal)) filtros_ = std::move(filtros);
    resize(917, 482);
    MudaLabelPesquisar();
  } catch (const std::exception& e) {
    LogPesquisa("FormShow", e);
  }
}

// Unlike a refresh, this closes the data set and drops the row filter first, so the parameters
// take effect on a fresh opening. Pairs with an empty name or value are skipped.
void TFPesquisaPadrao::IniciaLista() {
  try {
    ds::DataSet* d = DSPesquisa->DataSet();
    if (d == nullptr) return;
    d->Close();
    d->SetFilter("");
    for (const auto& [nome, valor] : Parametros)
      if (!nome.empty() && !valor.empty()) TConsultaFormulario::DefinirParametro(d, nome, db::Value(valor));
    d->Open();
    if (AoCarregarOrdenacao) AoCarregarOrdenacao(*this);
  } catch (const std::exception& e) {
    LogPesquisa("IniciaLista", e);
  }
}

// Works out which columns the simple search covers and shows their labels. It acts only while the
// simple tab is current, so PcTipoPesquisaChange calls it again on return to that tab.
void TFPesquisaPadrao::MudaLabelPesquisar() {
  try {
    ds::DataSet* d = DSPesquisa->DataSet();
    if (ui_->PcTipoPesquisa->currentWidget() != ui_->TabPesquisaSimples || d == nullptr) return;
    std::string sort = QString::fromStdString(d->Sort()).trimmed().toStdString();
    if (sort.empty()) {
      // A saved layout keeps the marked title of a title-click sort: sort by it again.
      const auto& colunas = ui_->DGLista->Colunas();
      // The first marked column decides, even if its field is not in the data set. Column nome
      // with an up arrow in its title gives "nome DESC"; with a down arrow, or bold alone, it
      // gives "nome ASC".
      for (const auto& c : colunas) {
        if (!(c.negrito || c.titulo.endsWith(QStringLiteral("\u2191")) || c.titulo.endsWith(QStringLiteral("\u2193"))))
          continue;
        if (d->FindField(c.campo.toStdString()) >= 0) {
          sort = c.campo.toStdString() + (c.titulo.endsWith(QStringLiteral("\u2191")) ? " DESC" : " ASC");
          d->SetSort(sort);
        }
        break;
      }
    }
    // When the list has a sort this stays empty, and ColunasPadrao then passes no columns to the
    // search.
    colunaPadrao_.clear();
    if (sort.empty()) {
      // Never sorted: typing searches the list's first text column at once
      // rather than asking for a title click first.
      colunaPadrao_ = ColunaPadrao();
      if (const int i = d->FindField(colunaPadrao_); i >= 0)
        ui_->lbPesquisaSimples->setText(QString::fromStdString(d->Fields(i).displayLabel()));
      return;
    }
    // "nome ASC, cidade DESC" becomes "nome,cidade", and each name found in the data set adds its
    // display label. Names that are not fields are passed over.
    QString campos = QString::fromStdString(sort);
    campos.remove(QRegularExpression(" (DESC|ASC)", QRegularExpression::CaseInsensitiveOption)).remove(' ');
    QStringList rotulos;
    for (const QString& c : campos.split(',', Qt::SkipEmptyParts))
      if (const int i = d->FindField(c.toStdString()); i >= 0)
        rotulos << QString::fromStdString(d->Fields(i).displayLabel());
    ui_->lbPesquisaSimples->setText(rotulos.join(", "));
  } catch (const std::exception& e) {
    LogPesquisa("MudaLabelPesquisar", e);
  }
}

// The first visible String column wins at once; primeira only remembers a fallback. With codigo
// (integer) before nome (text) the result is nome; with no text column visible it is codigo. Grid
// columns without a matching field are ignored.
std::string TFPesquisaPadrao::ColunaPadrao() const {
  ds::DataSet* d = DSPesquisa->DataSet();
  if (d == nullptr || !d->Active()) return {};
  std::string primeira;
  for (const auto& c : ui_->DGLista->ColunasAtuais()) {
    if (!c.visivel) continue;
    const int i = d->FindField(c.campo.toStdString());
    if (i < 0) continue;
    if (d->Fields(i).type() == db::FieldType::String) return d->Fields(i).name();
    if (primeira.empty()) primeira = d->Fields(i).name();
  }
  return primeira;
}

std::vector<std::string> TFPesquisaPadrao::ColunasPadrao() const {
  if (colunaPadrao_.empty()) return {};
  return {colunaPadrao_};
}

// Repeats the search of the current tab on demand; on the filters tab it only moves the focus.
// Focus ends on the grid, so a following Enter confirms the current row through eventFilter.
void TFPesquisaPadrao::BtnPesquisarClick() {
  TVerificaFormulario::SairDoControle(*this);
  ds::DataSet* d = DSPesquisa->DataSet();
  if (d == nullptr || !d->Active()) return;
  if (ui_->PcTipoPesquisa->currentWidget() == ui_->TabPesquisaSimples) {
    TPesquisaLista::PesquisaFiltrarLista(*d, ui_->edtPesquisaSimples->text().toStdString(), 0, ColunasPadrao());
  } else if (ui_->PcTipoPesquisa->currentWidget() == ui_->TabPesquisaAvancada) {
    std::vector<std::string> visiveis;
    for (const auto& c : ui_->DGLista->ColunasAtuais())
      if (c.visivel) visiveis.push_back(c.campo.toStdString());
    TPesquisaLista::PesquisaFiltrarLista(*d, ui_->edtPesquisaAvancada->text().toStdString(), 1, visiveis);
  }
  ui_->DGLista->setFocus();
}

// An empty or closed list still accepts the dialog, with codigo at 0, so a caller has to test
// codigo and not just the dialog result. If reading the key fails, accept is never reached and the
// window stays open.
void TFPesquisaPadrao::BtnConfirmaClick() {
  try {
    TVerificaFormulario::SairDoControle(*this);
    ds::DataSet* d = DSPesquisa->DataSet();
    if (d == nullptr || !d->Active() || d->IsEmpty()) {
      codigo = 0;
    } else {
      codigo = d->FieldByName(CampoCodigo).AsInteger();
      if (!Campo.empty()) ValorCampo = d->FieldByName(Campo).AsString();
    }
    accept();
  } catch (const std::exception& e) {
    LogPesquisa("BtnConfirmaClick", e);
  }
}

void TFPesquisaPadrao::BtnNovoClick() { TVerificaFormulario::SairDoControle(*this); }
void TFPesquisaPadrao::BtnAlterarClick() { TVerificaFormulario::SairDoControle(*this); }

// Rebuilds the chooser's rows from the grid as it stands now, since the user can change the
// columns meanwhile. The field's class name goes into tipo, which later selects the kind of filter
// dialog. With the list closed the table ends up empty.
void TFPesquisaPadrao::ListaColunasGrid() {
  QListaColunas.Close();
  QListaColunas.ClearRows();
  ds::DataSet* d = DSPesquisa->DataSet();
  if (d != nullptr && d->Active())
    for (const auto& c : ui_->DGLista->ColunasAtuais()) {
      if (!c.visivel) continue;
      const int i = d->FindField(c.campo.toStdString());
      if (i < 0) continue;
      QListaColunas.AddRow({db::Value(c.campo.toStdString()), db::Value(d->Fields(i).displayLabel()),
                            db::Value(d->Fields(i).ClassName())});
    }
  QListaColunas.SetSort("caption");
  QListaColunas.Open();
  QListaColunas.First();
}

// A condition that fails is reported to the user rather than logged. The text is read back from
// filtros_ in both cases, so the memo follows what the filter object holds and not what was asked
// for.
void TFPesquisaPadrao::AplicarFiltro(const ds::BoundCondition& condicao, const std::string& legenda) {
  if (!filtros_) return;
  try {
    filtros_->Adicionar(condicao, legenda);
  } catch (const std::exception& e) {
    TShell::Alerta().Alerta(TErroBanco::Texto(e), TTipoAlerta::TAPressioneESC);
  }
  ui_->mFiltroAplicado->setPlainText(QString::fromStdString(filtros_->FiltrosAplicados()));
}

void TFPesquisaPadrao::btnAdicionarFiltroClick() {
  TVerificaFormulario::SairDoControle(*this);
  if (ui_->DBLookupComboBoxC1->Vazio() || QListaColunas.IsEmpty()) return;
  const std::string campo = QListaColunas.FieldByName("campo").AsString();
  const std::string tipo = QListaColunas.FieldByName("tipo").AsString();
  if (!TFFiltroPadrao::TemFiltro(tipo)) return;  // a kind without a filter opens nothing
  TFFiltroPadrao dialogo(campo, QListaColunas.FieldByName("caption").AsString(), tipo, this);
  dialogo.exec();
  // Without a Retorno nothing is added, and the query is not run again.
  if (dialogo.Retorno) AplicarFiltro(*dialogo.Retorno, dialogo.Legenda);
}

void TFPesquisaPadrao::btnLimparFiltroClick() {
  TVerificaFormulario::SairDoControle(*this);
  if (filtros_) filtros_->Limpar();
  ui_->mFiltroAplicado->clear();
}

// Clearing a non-empty simple search fires textChanged, which filters again with an empty text.
// The last branch refills the column list, as the visible columns may have changed since the tab
// was last open.
void TFPesquisaPadrao::PcTipoPesquisaChange() {
  QWidget* aba = ui_->PcTipoPesquisa->currentWidget();
  if (aba == ui_->TabPesquisaSimples) {
    ui_->edtPesquisaSimples->clear();
    ui_->edtPesquisaSimples->setFocus();
    MudaLabelPesquisar();
  } else if (aba == ui_->TabPesquisaAvancada) {
    ui_->edtPesquisaAvancada->clear();
    ui_->edtPesquisaAvancada->setFocus();
  } else {
    ListaColunasGrid();
  }
}

// The order matters: the layout is saved while the rows are open, the row filter is lifted before
// the counts are compared, and the SQL is put back only after closing. If the caller's list has
// 120 rows and this one 121, the caller's is refreshed; equal counts leave it alone.
void TFPesquisaPadrao::FormClose() {
  TLayoutFormulario::SalvaConfiguracaoFormulario(*this, CodigoUltimaOrdenacao);
  try {
    ds::DataSet* d = DSPesquisa->DataSet();
    if (d == nullptr) return;
    if (d->Active()) d->SetFilter("");
    if (ListaChamada != nullptr && ListaChamada->Active() && d->Active() &&
        d->RecordCount() != ListaChamada->RecordCount())
      ListaChamada->Refresh();
    d->Close();
    // An empty SqlOriginal means no text was captured, and writing it back would wipe the query.
    if (!SqlOriginal.empty()) TConsultaFormulario::DefinirSql(d, SqlOriginal);
    filtros_.reset();
  } catch (const std::exception& e) {
    LogPesquisa("FormClose", e);
  }
}

// Confirming, Esc and the window's close button all pass through here, so the clean-up is not tied
// to one way out.
void TFPesquisaPadrao::done(int r) {
  FormClose();
  QDialog::done(r);
}

// Enter on the grid confirms the row; returning true keeps the grid from handling the key as well.
bool TFPesquisaPadrao::eventFilter(QObject* alvo, QEvent* e) {
  if (alvo == ui_->DGLista && e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
      ui_->BtnConfirma->click();
      return true;
    }
  }
  return QDialog::eventFilter(alvo, e);
}

void TFPesquisaPadrao::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Escape:
      // Esc must not hand back a key left from a confirmation that failed after codigo was set.
      codigo = 0;
      reject();
      return;
    // These keys reach their buttons even when a descendant hid them.
    case Qt::Key_F4: BtnPesquisarClick(); return;
    case Qt::Key_F9: BtnConfirmaClick(); return;
    case Qt::Key_F1: BtnNovoClick(); return;
    default: QDialog::keyPressEvent(e);
  }
}

}  // namespace app::forms
