/*
 * Main editor of one report: its page settings, columns, filters and sort keys. The grids show
 * datasets owned by the data module, and the constructor wires the buttons either to that module
 * or to the three smaller dialogs. Column settings travel both ways: LerColuna fills the controls
 * from the current column, and GravarColuna posts each change of them back at once. Orientation
 * and striping wait in their controls until BtnConfirmarClick writes them to the report row.
 * TabRelatorio must stand on the report being edited, since Codigo reads the key from there for
 * nearly every action.
 */
#include "app/reports/TFCadastroRelatorio.h"

#include <QAction>
#include <QButtonGroup>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

#include "app/forms/TVerificaFormulario.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDataSource.h"
#include "app/reports/TDMRelatorio.h"
#include "app/reports/TFCadastroCampoCalculado.h"
#include "app/reports/TFCadastroFiltro.h"
#include "app/reports/TFCadastroOrdenacaoRelatorio.h"
#include "app/shell/TFuncoesFormulario.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "ui_PainelCadastroRelatorio.h"
#include "ui_TFCadastroPadrao.h"

namespace app::reports {

namespace ds = platform::dataset;
namespace db = platform::db;

namespace {

// The exact texts stored in formato. Their order must match the radio button lists in the
// constructor, LerColuna and GravarColuna, which pair button and text by index: button 1,
// Rb2Casas, stands for "2 Casas Decimais".
const char* const kFormatos[] = {"Nenhuma", "2 Casas Decimais", "4 Casas Decimais", "R$ 2 Casas Decimais",
                                 "R$ 4 Casas Decimais"};
// Stored texts of alinhamento, paired by index with the left, centre and right buttons in the same
// way as the formats.
const char* const kAlinhamentos[] = {"Esquerda", "Centralizado", "Direita"};

void Colunas(kit::TDBGridC& g, std::vector<kit::TColunaGrid> c) { g.SetColunas(std::move(c)); }

// The tick pictures of the "Visível" column: the style's own check box, on and off.
QPixmap Marca(QWidget& w, bool marcado) {
  QPixmap p(16, 16);
  // A new QPixmap has undefined content, so it is cleared before the check box is drawn with a
  // margin of one pixel around it.
  p.fill(Qt::transparent);
  QPainter pintor(&p);
  QStyleOptionButton o;
  o.rect = QRect(1, 1, 14, 14);
  o.state = QStyle::State_Enabled | (marcado ? QStyle::State_On : QStyle::State_Off);
  w.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &pintor, &w);
  return p;
}

}  // namespace

// Takes over the module's grid description, which RestaurarCampos later uses to load the columns
// again. The data module is held by reference and must outlive the dialog.
TFCadastroRelatorio::TFCadastroRelatorio(TDMRelatorio& dm, TGradeModulo grade, QWidget* parent)
    : TFCadastroPadrao(parent),
      DSTabCampo(new kit::TDataSource(this)),
      DSListaFiltro(new kit::TDataSource(this)),
      DSListaOrdenacao(new kit::TDataSource(this)),
      DGListaModulo(std::move(grade)),
      dm_(dm),
      painel_(std::make_unique<Ui::PainelCadastroRelatorio>()) {
  setWindowTitle("Cadastro Relatório");
  auto* p = new QWidget;
  painel_->setupUi(p);
  // The report dataset is attached before the panel is installed; the column, filter and sort
  // lists follow once the panel is in place.
  DSTabela->SetDataSet(&dm_.TabRelatorio);
  DefinirPainel(p);
  resize(397 + 180, 459 + 120);
  DSTabCampo->SetDataSet(&dm_.TabCampo);
  DSListaFiltro->SetDataSet(&dm_.QListaFiltro);
  DSListaOrdenacao->SetDataSet(&dm_.QListaOrdenacao);
  auto& pn = *painel_;
  pn.DGListaCampo->SetDataSource(DSTabCampo);
  Colunas(*pn.DGListaCampo, {{"visivel", "Visível", 50}, {"caption", "Campo", 200}});
  // The pictures are drawn with the grid's own style, so the ticks match the other check boxes on
  // screen.
  pn.DGListaCampo->SetImgTrue(Marca(*pn.DGListaCampo, true));
  pn.DGListaCampo->SetImgFalse(Marca(*pn.DGListaCampo, false));
  pn.DGListaFiltro->SetDataSource(DSListaFiltro);
  Colunas(*pn.DGListaFiltro, {{"caption", "Campo", 130}, {"filtro", "Filtro", 100}, {"valorpadrao", "Valor Padrao", 170}});
  pn.DGListaOrdenacao->SetDataSource(DSListaOrdenacao);
  Colunas(*pn.DGListaOrdenacao, {{"caption", "Campo", 200}, {"decrescentetexto", "Decrescente", 90}, {"posicao", "Sequência", 70}});
  for (auto* g : {pn.DGListaCampo, pn.DGListaFiltro, pn.DGListaOrdenacao}) g->setSelectionBehavior(QAbstractItemView::SelectRows);

  // The groups make the format and alignment buttons exclusive among themselves, independently of
  // each other, and give a single signal per group to connect.
  auto* grupoFormato = new QButtonGroup(this);
  int i = 0;
  for (auto* b : {pn.RbNenhuma, pn.Rb2Casas, pn.Rb4Casas, pn.RbR2Casas, pn.RbR4Casas}) grupoFormato->addButton(b, i++);
  auto* grupoAlinhamento = new QButtonGroup(this);
  i = 0;
  for (auto* b : {pn.RbEsquerda, pn.RbCentralizado, pn.RbDireita}) grupoAlinhamento->addButton(b, i++);
  // These signals come from user clicks, not from setChecked, so filling the controls in LerColuna
  // does not count as a change. The handlers ignore which button was clicked; GravarColuna reads
  // all the controls.
  connect(grupoFormato, &QButtonGroup::idClicked, this, [this] { GravarColuna(); });
  connect(grupoAlinhamento, &QButtonGroup::idClicked, this, [this] { GravarColuna(); });
  connect(pn.CbTotalizar, &QCheckBox::clicked, this, [this] { GravarColuna(); });
  // Fires on Enter or when the field loses focus, so a half-typed width is not written at each
  // keystroke.
  connect(pn.EdtLargura, &QLineEdit::editingFinished, this, [this] { GravarColuna(); });
  // Moving to another column and changed data both refill the controls, which keeps them in step
  // with the current row.
  connect(DSTabCampo, &kit::TDataSource::rolou, this, [this] { LerColuna(); });
  connect(DSTabCampo, &kit::TDataSource::dadosAlterados, this, [this] { LerColuna(); });

  // Wraps an action so that an exception is logged under the routine's name instead of escaping
  // into Qt's event loop, which does not support exceptions thrown from slots. The name is kept as
  // a bare pointer, so pass string literals.
  const auto guarda = [this](const char* rotina, auto f) {
    return [this, rotina, f] {
      try {
        f();
      } catch (const std::exception& e) {
        TLogErro::GravaLog("Relatório", "relatorio", rotina, e, true, false);
      }
    };
  };
  // The last argument of Mover is the direction: true for the "Subir" buttons, false for the
  // "Descer" ones. Table and key names must belong to the dataset passed with them.
  connect(pn.BtnSubirCampo, &QPushButton::clicked, this,
          guarda("SobeCampo", [this] { dm_.Mover(dm_.TabCampo, "relatoriocampo", "codrelatoriocampo", true); }));
  connect(pn.BtnDescerCampo, &QPushButton::clicked, this,
          guarda("DesceCampo", [this] { dm_.Mover(dm_.TabCampo, "relatoriocampo", "codrelatoriocampo", false); }));
  connect(pn.BtnSubirOrdenacao, &QPushButton::clicked, this, guarda("SobeOrdenacao", [this] {
            dm_.Mover(dm_.QListaOrdenacao, "relatorioordenacao", "codrelatorioordenacao", true);
          }));
  connect(pn.BtnDescerOrdenacao, &QPushButton::clicked, this, guarda("DesceOrdenacao", [this] {
            dm_.Mover(dm_.QListaOrdenacao, "relatorioordenacao", "codrelatorioordenacao", false);
          }));
  // The delete buttons share ExcluirLinha, which asks for confirmation. An exception from it ends
  // up in the guard's log.
  connect(pn.BtnExcluirCampo, &QPushButton::clicked, this,
          guarda("CampoCalculadoExcluir", [this] { ExcluirLinha(dm_.TabCampo, "relatoriocampo", "codrelatoriocampo"); }));
  connect(pn.BtnExcluirFiltro, &QPushButton::clicked, this,
          guarda("FiltroExcluir", [this] { ExcluirLinha(dm_.QListaFiltro, "relatoriofiltro", "codrelatoriofiltro"); }));
  connect(pn.BtnExcluirOrdenacao, &QPushButton::clicked, this, guarda("OrdenacaoRelatorioExcluir", [this] {
            ExcluirLinha(dm_.QListaOrdenacao, "relatorioordenacao", "codrelatorioordenacao");
          }));

  connect(pn.BtnNovoCampo, &QPushButton::clicked, this, guarda("CampoCalculadoNovo", [this] { CampoCalculadoNovo(); }));
  connect(pn.BtnAlterarCampo, &QPushButton::clicked, this,
          guarda("CampoCalculadoAlterar", [this] { CampoCalculadoAlterar(); }));
  connect(pn.BtnNovoFiltro, &QPushButton::clicked, this, guarda("FiltroNovo", [this] { FiltroNovo(); }));
  connect(pn.BtnAlterarFiltro, &QPushButton::clicked, this, guarda("FiltroAlterar", [this] { FiltroAlterar(); }));
  connect(pn.BtnNovoOrdenacao, &QPushButton::clicked, this,
          guarda("OrdenacaoRelatorioNovo", [this] { OrdenacaoRelatorioNovo(); }));
  connect(pn.BtnAlterarOrdenacao, &QPushButton::clicked, this,
          guarda("OrdenacaoRelatorioAlterar", [this] { OrdenacaoRelatorioAlterar(); }));

  // Adds one action to the column grid. The text serves twice, as the caption and as the routine
  // name in the log. Capturing guarda by reference is fine here because it is used only while the
  // constructor runs; the connected handler holds its own copies.
  const auto acao = [&](const char* texto, auto f) {
    auto* a = new QAction(QString::fromUtf8(texto), pn.DGListaCampo);
    connect(a, &QAction::triggered, this, guarda(texto, f));
    pn.DGListaCampo->addAction(a);
  };
  // Codigo is called when the action is triggered, not while the dialog is being built, so the key
  // is that of the report row current at that moment.
  acao("Desmarcar Todos", [this] { dm_.MarcarTodos(Codigo(), false); });
  acao("Marcar Todos", [this] { dm_.MarcarTodos(Codigo(), true); });
  acao("Excluír Não Marcados", [this] { dm_.ExcluirNaoMarcados(Codigo()); });
  acao("Restaurar Campos", [this] { RestaurarCampos(); });
}

TFCadastroRelatorio::~TFCadastroRelatorio() = default;

// Reads the current row of TabRelatorio, so it works for a report still being inserted as well, as
// long as that row has not been cancelled.
int TFCadastroRelatorio::Codigo() const {
  return static_cast<int>(dm_.TabRelatorio.FieldByName("codrelatorio").AsInteger());
}

// Orientation and striping have no live link to the row: they are copied into the controls here
// and written back only by BtnConfirmarClick.
void TFCadastroRelatorio::FormShow() {
  TFCadastroPadrao::FormShow();
  HabilitaBotoesNavegacao(false);
  painel_->PageControl->setCurrentIndex(0);
  const bool paisagem = dm_.TabRelatorio.FieldByName("orientacao").AsString() == "Paisagem";
  painel_->RbRetrato->setChecked(!paisagem);
  painel_->RbPaisagem->setChecked(paisagem);
  // NULL shows as ticked, matching the default TDefinicaoRelatorio::Carregar uses.
  painel_->CbZebrado->setChecked(dm_.TabRelatorio.FieldByName("zebrado").IsNull() ||
                                 dm_.TabRelatorio.FieldByName("zebrado").AsBoolean());
  // Fills the column controls for the first time, without waiting for the user to move in the
  // grid.
  LerColuna();
}

// Totals and number formats apply only to the types PermiteTotalizar accepts. The row tests come
// first, so tipocampo is not read from a closed or empty list; without a row both controls are
// disabled.
void TFCadastroRelatorio::AplicarRegraTotalizar() {
  const bool pode = dm_.TabCampo.Active() && !dm_.TabCampo.IsEmpty() && dm_.TabCampo.RecNo() > 0 &&
                    TDMRelatorio::PermiteTotalizar(dm_.TabCampo.FieldByName("tipocampo").AsString());
  painel_->CbTotalizar->setEnabled(pode);
  painel_->GrupoFormatacao->setEnabled(pode);
}

// Copies the current column into the controls. Without a current row they keep their last content,
// but the rule at the end still runs and disables totals and formats.
void TFCadastroRelatorio::LerColuna() {
  // While this is true GravarColuna returns at once, so filling the controls cannot write
  // half-loaded values back into the row.
  lendo_ = true;
  auto& t = dm_.TabCampo;
  const bool linha = t.Active() && !t.IsEmpty() && t.RecNo() > 0;
  if (linha) {
    painel_->EdtLargura->setText(QString::fromStdString(t.FieldByName("largura").AsString()));
    painel_->CbTotalizar->setChecked(t.FieldByName("totalizar").AsBoolean());
    const std::string formato = t.FieldByName("formato").AsString();
    const std::string alinhamento = t.FieldByName("alinhamento").AsString();
    const QList<QRadioButton*> f = {painel_->RbNenhuma, painel_->Rb2Casas, painel_->Rb4Casas, painel_->RbR2Casas,
                                    painel_->RbR4Casas};
    // Ticks the button whose text equals the stored one: "4 Casas Decimais" is index 2 and ticks
    // Rb4Casas.
    for (int i = 0; i < 5; ++i) f[i]->setChecked(formato == kFormatos[i]);
    const QList<QRadioButton*> a = {painel_->RbEsquerda, painel_->RbCentralizado, painel_->RbDireita};
    for (int i = 0; i < 3; ++i) a[i]->setChecked(alinhamento == kAlinhamentos[i]);
  }
  // Lowered only after all the controls match the row.
  lendo_ = false;
  AplicarRegraTotalizar();
}

// Writes the whole set of column controls to the current row and posts it, whichever control
// changed. It does nothing while LerColuna is filling them or when there is no current row.
void TFCadastroRelatorio::GravarColuna() {
  auto& t = dm_.TabCampo;
  if (lendo_ || !t.Active() || t.IsEmpty() || t.RecNo() <= 0) return;
  try {
    if (!t.Editing()) t.Edit();
    bool ok = false;
    // Accepts a decimal comma: "12,5" becomes 12.5. Text that is not a number, including an empty
    // field, leaves the stored width alone while the other settings are still saved.
    const double largura = painel_->EdtLargura->text().replace(',', '.').toDouble(&ok);
    if (ok) t.FieldByName("largura").SetValue(db::Value(largura));
    // For types that cannot be totalled the controls are disabled and may show values that do not
    // belong to the column, so total and format are left untouched.
    if (TDMRelatorio::PermiteTotalizar(t.FieldByName("tipocampo").AsString())) {
      t.FieldByName("totalizar").SetValue(db::Value(painel_->CbTotalizar->isChecked()));
      const QList<QRadioButton*> f = {painel_->RbNenhuma, painel_->Rb2Casas, painel_->Rb4Casas, painel_->RbR2Casas,
                                      painel_->RbR4Casas};
      for (int i = 0; i < 5; ++i)
        if (f[i]->isChecked()) t.FieldByName("formato").SetValue(db::Value(kFormatos[i]));
    }
    const QList<QRadioButton*> a = {painel_->RbEsquerda, painel_->RbCentralizado, painel_->RbDireita};
    for (int i = 0; i < 3; ++i)
      if (a[i]->isChecked()) t.FieldByName("alinhamento").SetValue(db::Value(kAlinhamentos[i]));
    // Ends the edit right away, so the next change starts from a row that is not being edited.
    t.Post();
  } catch (const std::exception& e) {
    // Drops the half-made edit first, so the row does not stay in edit mode after the error is
    // logged.
    if (t.Editing()) t.Cancel();
    TLogErro::GravaLog("Relatório", "relatoriocampo", "GravarColuna", e, true, false);
  }
}

// Loads the report's columns again from the module grid given to the constructor, after the user
// agrees. Without that grid's data there is no source, so the columns stay as they are.
void TFCadastroRelatorio::RestaurarCampos() {
  if (!TShell::Alerta().Alerta("Deseja Carregar Novamente os Campos Para Este Relatório", TTipoAlerta::TASimNao)) return;
  if (DGListaModulo.dados == nullptr) return;
  dm_.CarregaCamposRelatorio(Codigo(), DGListaModulo.colunas, *DGListaModulo.dados);
}

namespace {

// Guard for the "Alterar" actions: true means there is no row to open, and the user has already
// been told so.
bool Vazia(ds::DataSet& lista) {
  if (lista.Active() && !lista.IsEmpty()) return false;
  TShell::Alerta().Alerta("Não Existe Informação A Ser Alterada!", TTipoAlerta::TAPressioneESC);
  return true;
}

// Opens one of the detail dialogs and blocks until it closes. A cod of 0 asks for a new row, any
// greater value for that existing one. The three dialogs fit because their constructors take the
// same arguments.
template <typename Dialogo>
void Mostrar(TDMRelatorio& dm, int codrelatorio, int cod, QWidget* pai) {
  Dialogo d(dm, codrelatorio, cod, pai);
  d.exec();
  TProjeto::LiberaMemoria();
}

}  // namespace

void TFCadastroRelatorio::CampoCalculadoNovo() {
  // Closes a pending edit of the current column first, so that it is not left open while the
  // dialog works on the same table.
  if (dm_.TabCampo.Editing()) dm_.TabCampo.Post();
  Mostrar<TFCadastroCampoCalculado>(dm_, Codigo(), 0, this);
}

void TFCadastroRelatorio::CampoCalculadoAlterar() {
  auto& t = dm_.TabCampo;
  if (Vazia(t)) return;
  // Columns that come from the module have no formula to edit, so only "Calculado" rows go on to
  // the dialog.
  if (t.FieldByName("tipocampo").AsString() != "Calculado") {
    TShell::Alerta().Alerta("Apenas Campo Calculado Pode Ser Alterado!", TTipoAlerta::TAPressioneESC);
    return;
  }
  // Posted before the key is read and the dialog opened, for the same reason as in
  // CampoCalculadoNovo.
  if (t.Editing()) t.Post();
  Mostrar<TFCadastroCampoCalculado>(dm_, Codigo(), static_cast<int>(t.FieldByName("codrelatoriocampo").AsInteger()), this);
}

void TFCadastroRelatorio::FiltroNovo() { Mostrar<TFCadastroFiltro>(dm_, Codigo(), 0, this); }

void TFCadastroRelatorio::FiltroAlterar() {
  auto& l = dm_.QListaFiltro;
  if (Vazia(l)) return;
  Mostrar<TFCadastroFiltro>(dm_, Codigo(), static_cast<int>(l.FieldByName("codrelatoriofiltro").AsInteger()), this);
}

void TFCadastroRelatorio::OrdenacaoRelatorioNovo() { Mostrar<TFCadastroOrdenacaoRelatorio>(dm_, Codigo(), 0, this); }

void TFCadastroRelatorio::OrdenacaoRelatorioAlterar() {
  auto& l = dm_.QListaOrdenacao;
  if (Vazia(l)) return;
  Mostrar<TFCadastroOrdenacaoRelatorio>(dm_, Codigo(),
                                        static_cast<int>(l.FieldByName("codrelatorioordenacao").AsInteger()), this);
}

// An empty list is reported before any question is asked, and nothing is deleted without a yes.
// The caller passes the table and key that belong to the list. Exceptions are left to the guard
// around the button handlers.
void TFCadastroRelatorio::ExcluirLinha(ds::DataSet& lista, const char* tabela, const char* chave) {
  if (!lista.Active() || lista.IsEmpty()) {
    TShell::Alerta().Alerta("Não Existe Informação A Ser Excluída!", TTipoAlerta::TAPressioneESC);
    return;
  }
  if (!TShell::Alerta().Alerta("Deseja Excluir O Registro Selecionado?", TTipoAlerta::TASimNao)) return;
  dm_.ExcluirLinha(lista, tabela, chave);
}

// Gathers the controls into the report row, checks the required fields and saves. Each early
// return leaves the dialog open.
void TFCadastroRelatorio::BtnConfirmarClick() {
  TFCadastroPadrao::BtnConfirmarClick();
  try {
    auto& r = dm_.TabRelatorio;
    // After a failed attempt the row may still be in edit mode, so Edit is called only when
    // needed.
    if (!r.Editing()) r.Edit();
    // Written before the required-field check and the save, so both see the final row.
    r.FieldByName("orientacao").SetValue(db::Value(painel_->RbPaisagem->isChecked() ? "Paisagem" : "Retrato"));
    r.FieldByName("zebrado").SetValue(db::Value(painel_->CbZebrado->isChecked()));
    if (!forms::TVerificaFormulario::VerificaCamposObrigatorios(*this)) return;
    // A column edit still open is posted before the report is saved, so it is not lost when the
    // dialog closes.
    if (dm_.TabCampo.Editing()) dm_.TabCampo.Post();
    // Closing is handed over as a callback instead of being done here, leaving it to Gravar to
    // decide when the dialog is accepted.
    if (!TProjeto::Gravar(ListaChamada, "Relatório", "relatorio", r, "codrelatorio", [this] { accept(); }, true)) return;
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Relatório", "relatorio", "RelatorioGravar", e, true, false);
  }
}

// Leaves the dialog without saving the report row. Column changes that GravarColuna has already
// posted are not reverted here; only an edit still open is dropped.
void TFCadastroRelatorio::BtnCancelarClick() {
  TFCadastroPadrao::BtnCancelarClick();
  try {
    auto& r = dm_.TabRelatorio;
    // A report still being inserted may already have detail rows under its key, so it is removed
    // by key. This must come before r.Cancel(), because Codigo reads that key from the pending
    // row.
    if (r.state() == ds::DataSet::State::Insert) dm_.ExcluirRelatorio(Codigo(), false, false);
    // The open column edit is cancelled before the report row it belongs to.
    if (dm_.TabCampo.Editing()) dm_.TabCampo.Cancel();
    if (r.Editing()) r.Cancel();
    TShell::Alerta().Alerta("Operação Cancelada Com Sucesso!", TTipoAlerta::TAPressioneESC);
    reject();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Relatório", "relatorio", "RelatorioCancelar", e, true, false);
  }
}

}  // namespace app::reports
