/*
 * Runs one kind of child row of a parent record: an embedded list, a modal edit dialog, and
 * deletes or inserts made without a dialog. The list and dialog classes hold little logic; their
 * buttons call back into the module, which owns two long-lived queries, one feeding the list and
 * one holding the single row being edited. Novo and Alterar load the edit query first and then
 * open the dialog on it, so the row must be in place before ChamaCadastro runs. Confirming or
 * cancelling goes back to the module, which saves or drops that same row. The queries are moved to
 * the current main connection before they are used.
 */
#include "app/forms/TModuloSubRegistro.h"

#include <QWidget>
#include <exception>
#include <stdexcept>

#include "app/forms/TVerificaFormulario.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TFuncoesFormulario.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorObserverPause.h"
#include "platform/db/DbError.h"

namespace app::forms {

namespace ds = platform::dataset;
namespace db = platform::db;

namespace {
// The cast picks the std::int64_t form of db::Value; long long is a distinct type on platforms
// where std::int64_t is long.
db::Value Inteiro(long long v) { return db::Value(static_cast<std::int64_t>(v)); }
}  // namespace

// --- list -------------------------------------------------------------------

TFListaSubRegistro::TFListaSubRegistro(TModuloSubRegistro& modulo, QWidget* parent)
    : TFListaBasicoPadrao(parent), modulo_(modulo) {}

void TFListaSubRegistro::FormShow() {
  if (modulo_.Definicao().restaurarLayout) {
    TFListaBasicoPadrao::FormShow();
    return;
  }
  // A list whose columns are fixed by its kind opens without the saved layout.
  IniciaLista();
}

// Re-runs the list's query for the current CodigoPai and Filtro, so both must be set before the
// list is shown.
void TFListaSubRegistro::IniciaLista() {
  try {
    ds::DataSet* q = DSLista->DataSet();
    auto* consulta = dynamic_cast<ds::Query*>(q);
    // The cast also gives null when the source has no dataset, so a list already detached from its
    // query does nothing here.
    if (consulta == nullptr) return;
    // Closed before the parameters change, so that Open runs the SELECT again with the new values.
    consulta->Close();
    consulta->Params().Set(CampoPai, Inteiro(CodigoPai));
    // A filter column reaches the SQL only if the definition names it in colunasFiltro, where the
    // constructor wrote its placeholder; the names in both must agree.
    for (const auto& [coluna, valor] : Filtro) consulta->Params().Set(coluna, valor);
    consulta->Open();
  } catch (const std::exception& e) {
    TLogErro::GravaLog(modulo_.Definicao().modulo, modulo_.Definicao().tabela, "IniciaLista", e, true, false);
  }
}

// The list's dataset goes along so that the save can work on it; the filter does not, since the
// module keeps its own copy from ChamaLista.
void TFListaSubRegistro::BtnNovoClick() {
  TFListaBasicoPadrao::BtnNovoClick();
  modulo_.Novo(DSLista->DataSet(), CodigoPai);
}
void TFListaSubRegistro::BtnAlterarClick() {
  TFListaBasicoPadrao::BtnAlterarClick();
  modulo_.Alterar(DSLista->DataSet(), CodigoPai);
}
void TFListaSubRegistro::BtnApagarClick() {
  TFListaBasicoPadrao::BtnApagarClick();
  modulo_.Excluir(DSLista->DataSet(), CodigoPai);
}

// --- dialog -----------------------------------------------------------------

TFCadastroSubRegistro::TFCadastroSubRegistro(TModuloSubRegistro& modulo, QWidget* parent)
    : TFCadastroBasicoPadrao(parent), modulo_(modulo) {}

void TFCadastroSubRegistro::BtnConfirmarClick() {
  TFCadastroBasicoPadrao::BtnConfirmarClick();
  (void)modulo_.ConfirmarCadastro(*this, true);
}

void TFCadastroSubRegistro::BtnCancelarClick() {
  TFCadastroBasicoPadrao::BtnCancelarClick();
  modulo_.CancelarCadastro(*this);
}

void TFCadastroSubRegistro::FormShow() {
  TFCadastroBasicoPadrao::FormShow();
  if (modulo_.Definicao().aoMostrarCadastro) modulo_.Definicao().aoMostrarCadastro(*this);
}

// --- module -----------------------------------------------------------------

TModuloSubRegistro::TModuloSubRegistro(TDefinicaoSubRegistro definicao) : def_(std::move(definicao)) {
  // Without this check an empty list of dialogs would show up only later, as a ChamaCadastro that
  // opens nothing. The message reads def_ because the parameter has already been moved from.
  if (def_.dialogos.empty()) throw std::invalid_argument("sub-record module without a dialog: " + def_.modulo);
  db::Connection& c = GetConn();
  // The serial identifies the connection the queries are built on; Conectar compares it to notice
  // a replacement.
  conexao_ = c.serial();
  // Identifiers are the module's constants, never typed text.
  const std::string a = def_.alias + ".";
  // With alias "p", parent "codcte" and one filter column "tipo", this gives " where p.codcte =
  // :codcte and p.tipo = :tipo".
  std::string onde = " where " + a + def_.campoPai + " = :" + def_.campoPai;
  for (const std::string& coluna : def_.colunasFiltro) onde += " and " + a + coluna + " = :" + coluna;
  lista_q_ = std::make_unique<ds::Query>(c);
  lista_q_->SetSQL((def_.selectLista.empty() ? def_.select : def_.selectLista) + onde);
  lista_q_->SetKeyFields({def_.campoChave});
  tab_ = std::make_unique<ds::Query>(c);
  // The row is sought by key and parent together, so a key belonging to another parent finds
  // nothing. For the key "codcte_percurso" the text ends in "where p.codcte_percurso =
  // :codcte_percurso and p.codcte = :codcte".
  tab_->SetSQL(def_.select + " where " + a + def_.campoChave + " = :" + def_.campoChave + " and " + a + def_.campoPai +
               " = :" + def_.campoPai);
  tab_->SetUpdateTable(def_.tabela, {def_.campoChave});
  // Edits stay in the query until they are applied, so a cancelled dialog can drop them without
  // touching the table.
  tab_->SetCachedUpdates(true);
  tab_->SetDrawDefaults(true);
  tab_->SetWriteTableColumnsOnly(true);
  Declarar(*lista_q_);
  Declarar(*tab_);
}

// lista_ is a QPointer, which Qt sets to null if the host's panel has already deleted the list, so
// the test below holds in either order of destruction.
TModuloSubRegistro::~TModuloSubRegistro() {
  // The list belongs to its host's panel; it must not outlive the query it shows.
  if (lista_) lista_->DSLista->SetDataSet(nullptr);
}

// If the stored serial is 3 and the main connection now reports 4, both queries are moved and 4 is
// stored; while it still reports 3 nothing happens. Both must move together, as one serial stands
// for the two.
void TModuloSubRegistro::Conectar() {
  db::Connection& c = GetConn();
  if (c.serial() == conexao_) return;
  lista_q_->SetConnection(c);
  tab_->SetConnection(c);
  conexao_ = c.serial();
}

ds::Query& TModuloSubRegistro::QLista() {
  Conectar();
  return *lista_q_;
}

ds::Query& TModuloSubRegistro::Tab() {
  Conectar();
  return *tab_;
}

// The hook runs after the fixed declarations, so it can refine what they set.
void TModuloSubRegistro::Declarar(ds::DataSet& d) {
  for (const auto& [campo, declaracao] : def_.campos) d.DeclareField(campo, declaracao);
  if (def_.declararCampos) def_.declararCampos(d);
}

kit::TDataSource* TModuloSubRegistro::DSPai() const { return lista_ ? lista_->DSPai : nullptr; }

namespace {

// A list built into its page after the window was made would come last in the
// Tab (and Enter) order, after every other tab's fields: its fields take the
// page's place instead, after the field before the panel.
void NaOrdemDoPainel(QWidget& painel, QWidget& lista) {
  QWidget* anterior = painel.previousInFocusChain();
  // Walks back over widgets that Tab does not stop at. In the order window, edit, label, panel it
  // passes the label and stops at the edit.
  while (anterior != nullptr && !anterior->isWindow() && !(anterior->focusPolicy() & Qt::TabFocus))
    anterior = anterior->previousInFocusChain();
  // Reaching the window means no field comes before the panel, and setTabOrder needs both widgets
  // in the same window; in these cases the order is left as it is.
  if (anterior == nullptr || anterior->isWindow() || anterior->window() != lista.window()) return;
  for (QWidget* campo : lista.findChildren<QWidget*>())
    if ((campo->focusPolicy() & Qt::TabFocus) && campo->focusProxy() == nullptr) {
      // Each field is placed after the previous one and then becomes the anchor, so fields A and B
      // after X end up as X, A, B. Widgets with a focus proxy are passed over because another
      // widget takes the focus for them.
      QWidget::setTabOrder(anterior, campo);
      anterior = campo;
    }
}

}  // namespace

void TModuloSubRegistro::VoltarParaLista() const {
  // The row's window and the message after its save have closed; whichever
  // window was active then, the clerk is back on the list he came from, so
  // F1 there adds the next row and Enter goes on from it.
  if (!lista_ || lista_->DGLista == nullptr || !lista_->isVisible()) return;
  QWidget* janela = lista_->window();
  // Qt remembers the focus widget of an inactive window, so the grid gets the keyboard once the
  // window below is activated.
  lista_->DGLista->setFocus(Qt::OtherFocusReason);
  if (!janela->isActiveWindow()) janela->activateWindow();
}

TFListaSubRegistro* TModuloSubRegistro::ChamaLista(QWidget& painel, long long codigoPai, kit::TDataSource* dsPai,
                                                   const TFiltroSubRegistro& filtro) {
  try {
    Conectar();
    // The old list goes first because both lists would show the same query, lista_q_.
    LiberaLista();
    auto* lista = new TFListaSubRegistro(*this, &painel);
    // Stored at once, so that the LiberaLista in the handler also frees a list whose setup failed
    // halfway.
    lista_ = lista;
    lista->setObjectName(QString::fromStdString("FLista" + def_.modulo));
    lista->CodigoPai = codigoPai;
    lista->CampoPai = def_.campoPai;
    lista->DSPai = dsPai;
    lista->Filtro = filtro;
    // Novo reads this copy, which stays until the next ChamaLista replaces it.
    filtro_ = filtro;
    lista->DSLista->SetDataSet(lista_q_.get());
    if (aoCriarJanela) aoCriarJanela(*lista);
    NaOrdemDoPainel(painel, *lista);
    lista->show();
    return lista;
  } catch (const std::exception& e) {
    TLogErro::GravaLog(def_.modulo, def_.tabela, "ChamaLista", e, true, false);
    LiberaLista();
    return nullptr;
  }
}

void TModuloSubRegistro::LiberaLista() {
  try {
    if (!lista_) return;
    TFListaSubRegistro* lista = lista_;
    // Cleared before the teardown, so that a nested call made while the list closes returns at the
    // check above instead of deleting it twice.
    lista_ = nullptr;
    // Mirrors FormShow: only a list that opened through the base's FormShow goes through its
    // closing step.
    if (def_.restaurarLayout) lista->FormClose();
    lista->DSLista->SetDataSet(nullptr);
    delete lista;
  } catch (const std::exception& e) {
    TLogErro::GravaLog(def_.modulo, def_.tabela, "LiberaLista", e, true, false);
  }
}

// Leaves Tab open on the row with this key under this parent, or empty when there is none; callers
// must check for empty when they expect a row.
void TModuloSubRegistro::CarregarTab(long long chave, long long codigoPai) {
  Conectar();
  tab_->Close();
  tab_->Params().Set(def_.campoChave, Inteiro(chave));
  tab_->Params().Set(def_.campoPai, Inteiro(codigoPai));
  tab_->Open();
}

bool TModuloSubRegistro::Novo(ds::DataSet* lista, long long codigoPai) {
  try {
    // Asked before Tab is touched, so a refusal leaves the edit query as it was.
    if (def_.podeIncluir && !def_.podeIncluir(*this, codigoPai, filtro_)) return false;
    // Key 0 stands for no existing row: the query is opened for its columns, and Append then adds
    // the new row.
    CarregarTab(0, codigoPai);
    tab_->Append();
    tab_->FieldByName(def_.campoPai).SetValue(Inteiro(codigoPai));
    // The filter values make the new row belong to the list it was added from; novoRegistro runs
    // last and can build on the parent and filter already set.
    for (const auto& [coluna, valor] : filtro_) tab_->FieldByName(coluna).SetValue(valor);
    if (def_.novoRegistro) def_.novoRegistro(*tab_);
  } catch (const std::exception& e) {
    TLogErro::GravaLog(def_.modulo, def_.tabela, "Novo", e, true, false);
    return false;
  }
  ChamaCadastro(lista, codigoPai);
  return true;
}

bool TModuloSubRegistro::Alterar(ds::DataSet* lista, long long codigoPai) {
  if (lista == nullptr || !lista->Active() || lista->IsEmpty()) {
    TShell::Alerta().Alerta("Não Existe Informação A Ser Alterada!", TTipoAlerta::TAPressioneESC);
    return false;
  }
  try {
    CarregarTab(lista->FieldByName(def_.campoChave).AsInteger(), codigoPai);
    // The list may be older than the table, for instance when another station has deleted the row
    // meanwhile; the throw sends this case to the log below.
    if (tab_->IsEmpty()) throw std::runtime_error("O registro não existe mais.");
    tab_->Edit();
  } catch (const std::exception& e) {
    TLogErro::GravaLog(def_.modulo, def_.tabela, "Alterar", e, true, false);
    return false;
  }
  ChamaCadastro(lista, codigoPai);
  return true;
}

bool TModuloSubRegistro::Excluir(ds::DataSet* lista, long long codigoPai) {
  if (lista == nullptr || !lista->Active() || lista->IsEmpty()) {
    TShell::Alerta().Alerta("Não Existe Informação A Ser Excluída!", TTipoAlerta::TAPressioneESC);
    return false;
  }
  if (!TShell::Alerta().Alerta("Deseja Excluir O Registro Selecionado?", TTipoAlerta::TASimNao)) return false;
  // Declared outside the try so that the handler can also let the parent go.
  std::shared_ptr<void> pai;
  // The parent is taken only after the user has answered, so it is not held while the question is
  // open. Without travarPai the first test fails and the delete goes on unheld.
  if (def_.travarPai && !(pai = def_.travarPai(codigoPai))) return false;
  try {
    CarregarTab(lista->FieldByName(def_.campoChave).AsInteger(), codigoPai);
    // The audit entry and the DELETE go together (TProjeto::Excluir), or
    // neither; the parent is let go before anything is shown.
    if (tab_->IsEmpty() ||
        !TProjeto::Excluir(def_.modulo, def_.tabela, *tab_, def_.campoChave, [&pai] { pai.reset(); }))
      return false;
    // Does nothing if the callback has already released the parent.
    pai.reset();
    // Only moves the sequence past keys typed above it; a freed key is never given again.
    TFuncoesFormulario::AtualizaSequencia(tab_->connection(), def_.tabela, def_.campoChave);
    lista->Prior();
    // Read while the list still has its old rows. With keys 10, 20, 30 and the cursor on 20, Prior
    // moves to 10 and that key is handed to RelerLista; 0 means there is no row to return to.
    const std::int64_t anterior = !lista->IsEmpty() && lista->RecNo() > 0 ? lista->FieldByName(def_.campoChave).AsInteger() : 0;
    // Deleted: a list that cannot be read again never says otherwise.
    TProjeto::RelerLista(def_.modulo, def_.tabela, *lista, def_.campoChave, anterior);
    if (def_.aposExcluir) def_.aposExcluir(DSPai());
    return true;
  } catch (const std::exception& e) {
    // Released before the alert, which waits for the user and would otherwise keep the parent
    // held.
    pai.reset();
    TLogErro::GravaLog(def_.modulo, def_.tabela, "Excluir", e.what(), false, false);
    TShell::Alerta().Alerta("Não Foi Possível Excluir O Registro Selecionado!", TTipoAlerta::TAPressioneESC);
    return false;
  }
}

bool TModuloSubRegistro::ExcluirPorPai(long long codigoPai) {
  // Held as a delete from the list is.
  std::shared_ptr<void> pai;
  if (def_.travarPai && !(pai = def_.travarPai(codigoPai))) return false;
  try {
    Conectar();
    db::Connection& c = tab_->connection();
    // Logged under "Excluir" below, and told in the routine's own words.
    const db::ErrorObserverPause semAviso(c);
    db::Params p;
    p.Set("pai", Inteiro(codigoPai));
    (void)c.Execute("delete from " + c.QuoteIdentifier(def_.tabela) + " where " + c.QuoteIdentifier(def_.campoPai) +
                        " = :pai",
                    p);
    TFuncoesFormulario::AtualizaSequencia(c, def_.tabela, def_.campoChave);
    return true;
  } catch (const std::exception& e) {
    pai.reset();
    TLogErro::GravaLog(def_.modulo, def_.tabela, "Excluir", e.what(), false, false);
    TShell::Alerta().Alerta("Não Foi Possível Excluir O Registro Selecionado!", TTipoAlerta::TAPressioneESC);
    return false;
  }
}

void TModuloSubRegistro::InserirDireto(long long codigoPai,
                                       const std::vector<std::pair<std::string, db::Value>>& valores) {
  if (codigoPai <= 0) return;
  Conectar();
  // Lasts until the method returns; a failure reaches the caller as an exception only.
  const db::ErrorObserverPause semAviso(GetConn());
  // A query of its own: an import may run while a dialog holds the edit query.
  ds::Query q(GetConn());
  // Takes the edit query's SELECT, so it needs the same two parameters; key 0 again opens it for
  // its columns.
  q.SetSQL(tab_->SQL());
  q.SetUpdateTable(def_.tabela, {def_.campoChave});
  q.SetCachedUpdates(true);
  q.SetDrawDefaults(true);
  q.SetWriteTableColumnsOnly(true);
  q.Params().Set(def_.campoChave, Inteiro(0));
  q.Params().Set(def_.campoPai, Inteiro(codigoPai));
  q.Open();
  q.Append();
  q.FieldByName(def_.campoPai).SetValue(Inteiro(codigoPai));
  for (const auto& [coluna, valor] : valores) q.FieldByName(coluna).SetValue(valor);
  q.Post();
  // With cached updates Post only completes the row in the query; this call writes it to the
  // table, and an error here goes to the caller.
  q.ApplyUpdates();
}

// Both sides are cast to text and trimmed, so the number 12 matches " 12 " but 7 does not match
// "007". A null on either side never matches, as SQL equality with null is not true.
bool TModuloSubRegistro::PaiTem(long long codigoPai, const std::string& coluna, const db::Value& valor) {
  Conectar();
  db::Connection& c = GetConn();
  // The table, parent and column are the module's constants, quoted as identifiers.
  return c
      .Execute("select exists (select 1 from " + c.QuoteIdentifier(def_.tabela) + " where " +
                   c.QuoteIdentifier(def_.campoPai) + " = :pai and trim(cast(" + c.QuoteIdentifier(coluna) +
                   " as text)) = trim(cast(:valor as text)))",
               {{"pai", Inteiro(codigoPai)}, {"valor", valor}})
      .field(0, 0)
      .AsBool();
}

void TModuloSubRegistro::ChamaCadastro(ds::DataSet* lista, long long codigoPai) {
  try {
    Conectar();
    const int indice = def_.escolherDialogo ? def_.escolherDialogo(DSPai()) : 0;
    // With two dialogs, 0 and 1 are accepted, while -1 and 2 return without opening anything.
    if (indice < 0 || indice >= static_cast<int>(def_.dialogos.size())) return;
    const TDialogoSubRegistro& d = def_.dialogos[static_cast<std::size_t>(indice)];
    TFCadastroSubRegistro f(*this);
    f.setObjectName(QString::fromStdString(d.nome));
    f.setWindowTitle(QString::fromStdString(d.caption));
    f.DSTabela->SetDataSet(tab_.get());
    if (d.criarPainel) f.DefinirPainel(d.criarPainel());
    f.ListaChamada = lista;
    f.CodigoPai = codigoPai;
    f.CampoPai = def_.campoPai;
    f.DSPai = DSPai();
    if (aoCriarJanela) aoCriarJanela(f);
    // Blocks until ConfirmarCadastro or CancelarCadastro calls done on the dialog, so the local f
    // and the reference it holds to this module stay valid throughout.
    f.exec();
    // tab_ belongs to the module and outlives the dialog, so it is detached before f is destroyed.
    f.DSTabela->SetDataSet(nullptr);
    VoltarParaLista();
  } catch (const std::exception& e) {
    TLogErro::GravaLog(def_.modulo, def_.tabela, "ChamaCadastro", e, true, false);
  }
  TProjeto::LiberaMemoria();
}

bool TModuloSubRegistro::ConfirmarCadastro(TFCadastroSubRegistro& formulario, bool fechar) {
  Conectar();
  // Typed text is handled first so that the checks after it work on what the user entered. Any
  // failed check returns before done is called and before the parent is held.
  if (!TVerificaFormulario::GravaTextosDigitados(formulario)) return false;
  if (!TVerificaFormulario::VerificaCamposObrigatorios(formulario)) return false;
  if (def_.verificarDuplicados &&
      !TVerificaFormulario::VerificaRegistroExistente(def_.tabela, def_.campoChave, def_.campoPai, formulario))
    return false;
  std::shared_ptr<void> pai;
  if (def_.travarPai && !(pai = def_.travarPai(formulario.CodigoPai))) return false;
  // The parent is let go once written, before the message: no station waits on it.
  const bool gravou = TProjeto::Gravar(formulario.ListaChamada, def_.modulo, def_.tabela, *tab_, def_.campoChave,
                                       [&formulario] { formulario.done(QDialog::Accepted); }, fechar, {},
                                       [&pai] { pai.reset(); });
  if (def_.aposGravar) def_.aposGravar(formulario.DSPai);
  return gravou;
}

void TModuloSubRegistro::CancelarCadastro(TFCadastroSubRegistro& formulario) {
  // The edit is dropped while the dialog is still up; aposCancelar comes last, once the dialog has
  // been told to close.
  TModuloRegistro::DescartaEdicao(def_.modulo, def_.tabela, *tab_, def_.campoChave);
  formulario.done(QDialog::Rejected);
  if (def_.aposCancelar) def_.aposCancelar(formulario.DSPai);
}

}  // namespace app::forms
