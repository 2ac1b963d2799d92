/*
 * Runs one register from its TDefinicaoRegistro: the constructor prepares five queries, and the
 * list, edit, search and history windows borrow them through their data sources while they run
 * modally. Conectar moves the queries to the main connection when that has changed. Editing goes
 * through tab_, which CarregarTab loads by key and Novo or Alterar puts into insert or edit state
 * before ChamaCadastro shows the form. ConfirmarCadastro or CancelarCadastro then ends that edit.
 * The lookup query is shared by the combos bound through Lista.
 */
#include "app/forms/TModuloRegistro.h"

#include <QWidget>
#include <exception>

#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFHistoricoPadrao.h"
#include "app/forms/TFListaRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "app/forms/TVerificaFormulario.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TFuncoesFormulario.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataField.h"
#include "platform/db/Connection.h"

namespace app::forms {

namespace ds = platform::dataset;
namespace db = platform::db;

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Only prepares the queries; none is opened here. The definition is moved into def_ first, and the
// SQL texts are built from that copy.
TModuloRegistro::TModuloRegistro(TDefinicaoRegistro definicao) : def_(std::move(definicao)) {
  // Must come before the lookup SQL is built; Lista also uses colunaLookup as the column the combo
  // shows.
  if (def_.colunaLookup.empty()) def_.colunaLookup = def_.colunaDescricao;
  db::Connection& c = GetConn();
  conexao_ = c.serial();
  lista_ = std::make_unique<ds::Query>(c);
  // Shared by the list and the search, so a selectPesquisa of its own must also offer the columns
  // named in ordemLista.
  const std::string ordem = def_.ordemLista.empty() ? std::string() : " order by " + def_.ordemLista;
  lista_->SetSQL(def_.select + ordem);
  lista_->SetKeyFields({def_.campoChave});
  tab_ = std::make_unique<ds::Query>(c);
  // The key column is the module's own constant, never typed text.
  const std::string& selectCadastro = def_.selectCadastro.empty() ? def_.select : def_.selectCadastro;
  // For campoChave "codcidade" this appends a where clause comparing the quoted codcidade with
  // :codcidade, the parameter CarregarTab sets. The SELECT must not bring its own WHERE or ORDER
  // BY, or the text no longer parses.
  tab_->SetSQL(selectCadastro + " where " + c.QuoteIdentifier(def_.campoChave) + " = :" + def_.campoChave);
  tab_->SetUpdateTable(def_.tabela, {def_.campoChave});
  // Changes are held as cached updates, which is why DescartaEdicao calls CancelUpdates besides
  // Cancel.
  tab_->SetCachedUpdates(true);
  tab_->SetDrawDefaults(true);
  tab_->SetWriteTableColumnsOnly(true);
  pesquisa_ = std::make_unique<ds::Query>(c);
  pesquisa_->SetSQL((def_.selectPesquisa.empty() ? def_.select : def_.selectPesquisa) + ordem);
  pesquisa_->SetKeyFields({def_.campoChave});
  historico_ = NovoHistorico(c, def_.tabela, def_.campoChave, def_.colunaDescricao, def_.rotuloDescricao);
  lookup_ = std::make_unique<ds::Query>(c);
  // The default wraps the list's SELECT as a sub-select, so the key and the lookup column may also
  // be aliases or joined columns. "order by 2" sorts by the second output column, colunaLookup.
  lookup_->SetSQL(!def_.selectLookup.empty()
                      ? def_.selectLookup
                      : "select " + c.QuoteIdentifier(def_.campoChave) + ", " + c.QuoteIdentifier(def_.colunaLookup) +
                            " from (" + def_.select + ") as fx_lista order by 2");
  lookup_->SetSort(def_.ordemLookup);
  dsLookup_ = std::make_unique<kit::TDataSource>();
  dsLookup_->SetDataSet(lookup_.get());
  // historico_ is left out because its columns are not the register's; NovoHistorico has already
  // declared them.
  for (ds::Query* q : {lista_.get(), tab_.get(), pesquisa_.get(), lookup_.get()}) Declarar(*q);
}

// Defined here, where TDataSource is a complete type; the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
TModuloRegistro::~TModuloRegistro() = default;

// Compares the serial remembered from the last switch with that of the current main connection.
// All five queries move together, so none is left behind on the old one.
void TModuloRegistro::Conectar() {
  db::Connection& c = GetConn();
  if (c.serial() == conexao_) return;
  for (ds::Query* q : {lista_.get(), tab_.get(), pesquisa_.get(), historico_.get(), lookup_.get()}) q->SetConnection(c);
  conexao_ = c.serial();
}

// The public accessors pass through here, so a caller gets a query that is already on the current
// connection.
ds::Query& TModuloRegistro::Conectada(ds::Query& q) {
  Conectar();
  return q;
}

ds::Query& TModuloRegistro::QLista() { return Conectada(*lista_); }
ds::Query& TModuloRegistro::Tab() { return Conectada(*tab_); }
ds::Query& TModuloRegistro::QPesquisa() { return Conectada(*pesquisa_); }
ds::Query& TModuloRegistro::QHistorico() { return Conectada(*historico_); }
ds::Query& TModuloRegistro::QLookup() { return Conectada(*lookup_); }

std::unique_ptr<ds::Query> TModuloRegistro::NovoHistorico(db::Connection& conexao, const std::string& tabela,
                                                          const std::string& campoChave,
                                                          const std::string& colunaDescricao,
                                                          const std::string& rotuloDescricao) {
  auto q = std::make_unique<ds::Query>(conexao);
  q->SetSQL(SqlHistorico(tabela, campoChave, colunaDescricao, rotuloDescricao));
  // A null label marks the column whose caption varies by register; it takes rotuloDescricao.
  const struct {
    const char* campo;
    const char* rotulo;
  } historico[] = {{"datahora", "Data / Hora"}, {"fhnome", "Funcionário"}, {"codregistro", "Código"},
                   {"descricao", nullptr},     {"tipoalteracao", "Operação"}};
  // Hidden columns stay in the SELECT, so their values can still be read from the current row.
  for (const char* oculto : {"codhistoricoregistro", "codfuncionario", "modulo", "tabelabanco", "sequenciaregistro",
                             "informacoes"})
    q->DeclareField(oculto, ds::FieldDeclaration().Visible(false));
  for (const auto& h : historico)
    q->DeclareField(h.campo, ds::FieldDeclaration().Label(h.rotulo != nullptr ? h.rotulo : rotuloDescricao));
  return q;
}

// The table of declarations is applied first, so the declararCampos routine runs with them already
// in place.
void TModuloRegistro::Declarar(ds::DataSet& d) {
  for (const auto& [campo, declaracao] : def_.campos) d.DeclareField(campo, declaracao);
  if (def_.declararCampos) def_.declararCampos(d);
}

// The left join keeps history entries whose record is gone: the joined key is then null and the
// description reads "Excluído". The cast to varchar lets any descriptive column share the case
// expression with that text.
std::string TModuloRegistro::SqlHistorico(const std::string& tabela, const std::string& campoChave,
                                          const std::string& colunaDescricao, const std::string&) {
  // Identifiers are the module's constants; the server's quoting keeps them identifiers.
  auto id = [](const std::string& s) {
    // Wraps the name in double quotes and doubles any quote inside it: a"b becomes "a""b".
    std::string r = "\"";
    for (char ch : s) r += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return r + "\"";
  };
  return "select hr.codhistoricoregistro, hr.codfuncionario, hr.datahora, fh.nome as fhnome, hr.modulo, "
         "hr.tabelabanco, hr.codregistro, hr.sequenciaregistro, hr.informacoes, "
         "case when t." + id(campoChave) + " is null then 'Excluído' else cast(t." + id(colunaDescricao) +
         " as varchar) end as descricao, hr.tipoalteracao "
         "from historicoregistro hr join funcionario fh on fh.codfuncionario = hr.codfuncionario "
         "left join " + id(tabela) + " t on t." + id(campoChave) + " = hr.codregistro "
         "where hr.datahora >= :d1 and hr.datahora < :d2 and hr.modulo = :modulo "
         "and (:tipofuncionario = 'Todos' or hr.codfuncionario = :codfuncionario) "
         "and (:tiporegistro = 'Todos' or hr.codregistro = :codigo) "
         "order by hr.datahora, hr.codhistoricoregistro";
}

// Reopens the edit query on one key. The result may be empty, so callers that need an existing row
// must test IsEmpty.
void TModuloRegistro::CarregarTab(long long chave) {
  Conectar();
  tab_->Close();
  tab_->Params().Set(def_.campoChave, db::Value(static_cast<std::int64_t>(chave)));
  tab_->Open();
}

// True means the form was opened, not that a record was saved; the user may have cancelled it.
bool TModuloRegistro::Novo(ds::DataSet* lista) {
  try {
    // Key 0 serves only to have the edit query open, with its fields, before the append.
    CarregarTab(0);
    tab_->Append();
    if (def_.novoRegistro) def_.novoRegistro(*tab_);
  } catch (const std::exception& e) {
    TLogErro::GravaLog(def_.modulo, def_.tabela, "Novo", e, true, false);
    return false;
  }
  // Outside the try, so an exception raised while the form runs is not logged as a failure of
  // "Novo".
  ChamaCadastro(lista);
  return true;
}

bool TModuloRegistro::Alterar(ds::DataSet* lista) {
  // The order matters: the null test protects the calls after it, and the field read below needs
  // an open list with a current row.
  if (lista == nullptr || !lista->Active() || lista->IsEmpty()) {
    TShell::Alerta().Alerta("Não Existe Informação A Ser Alterada!", TTipoAlerta::TAPressioneESC);
    return false;
  }
  try {
    // Only the key comes from the list; the record is read again from the database, so an outdated
    // list row is not what gets edited.
    CarregarTab(lista->FieldByName(def_.campoChave).AsInteger());
    // Caught just below: the record may have been deleted since the list was read. It is logged
    // and the form does not open.
    if (tab_->IsEmpty()) throw std::runtime_error("O registro não existe mais.");
    tab_->Edit();
  } catch (const std::exception& e) {
    TLogErro::GravaLog(def_.modulo, def_.tabela, "Alterar", e, true, false);
    return false;
  }
  ChamaCadastro(lista);
  return true;
}

// Returns true only once the record was deleted. Declining the question, a record that is already
// gone and a refused delete all return false.
bool TModuloRegistro::Excluir(ds::DataSet* lista) {
  if (lista == nullptr || !lista->Active() || lista->IsEmpty()) {
    TShell::Alerta().Alerta("Não Existe Informação A Ser Excluída!", TTipoAlerta::TAPressioneESC);
    return false;
  }
  if (!TShell::Alerta().Alerta("Deseja Excluir O Registro Selecionado?", TTipoAlerta::TASimNao)) return false;
  try {
    CarregarTab(lista->FieldByName(def_.campoChave).AsInteger());
    // The audit entry and the DELETE go together (TProjeto::Excluir), or neither.
    if (tab_->IsEmpty() || !TProjeto::Excluir(def_.modulo, def_.tabela, *tab_, def_.campoChave)) return false;
    // Only moves the sequence past keys typed above it; a freed key is never given again.
    TFuncoesFormulario::AtualizaSequencia(tab_->connection(), def_.tabela, def_.campoChave);
    // The list has not been read again yet, so it still stands on the deleted row and its
    // neighbour can be found. With keys 3, 5, 8 and 5 deleted, Prior moves to 3 and RelerLista
    // receives 3.
    std::int64_t anterior = 0;
    if (!lista->IsEmpty()) {
      lista->Prior();
      anterior = lista->RecNo() > 0 ? lista->FieldByName(def_.campoChave).AsInteger() : 0;
    }
    // Deleted: a list that cannot be read again never says otherwise.
    TProjeto::RelerLista(def_.modulo, def_.tabela, *lista, def_.campoChave, anterior);
    return true;
  } catch (const std::exception& e) {
    TLogErro::GravaLog(def_.modulo, def_.tabela, "Excluir", e.what(), false, false);
    TShell::Alerta().Alerta("Não Foi Possível Excluir o Registro Selecionado!", TTipoAlerta::TAPressioneESC);
    return false;
  }
}

// Expects tab_ to be already loaded and in insert or edit state, as Novo and Alterar leave it;
// nothing is loaded here.
void TModuloRegistro::ChamaCadastro(ds::DataSet* lista) {
  // A criarCadastro that is set must return a form, since the pointer is dereferenced right away.
  auto janela = def_.criarCadastro ? def_.criarCadastro(*this) : std::make_unique<TFCadastroRegistro>(*this);
  TFCadastroRegistro& f = *janela;
  f.setObjectName(Q("FCadastro" + def_.modulo));
  f.setWindowTitle(Q(def_.captionCadastro));
  f.DSTabela->SetDataSet(tab_.get());
  if (def_.criarPainel) f.DefinirPainel(def_.criarPainel());
  f.ListaChamada = lista;
  // Called last before exec, so the hook sees the window with its title, data and panel in place.
  if (aoCriarJanela) aoCriarJanela(f);
  f.exec();
  // The form is destroyed on return while tab_ lives on with the module, so the two are separated
  // first.
  f.DSTabela->SetDataSet(nullptr);
  TProjeto::LiberaMemoria();
}

// Each check stops the save at its first failure, leaving the form open with the edit pending. The
// register's own verificarCadastro comes last, so it can count on the required-field and duplicate
// checks having passed.
bool TModuloRegistro::ConfirmarCadastro(TFCadastroPadrao& formulario, bool fechar) {
  Conectar();
  if (!TVerificaFormulario::GravaTextosDigitados(formulario)) return false;
  if (!TVerificaFormulario::VerificaCamposObrigatorios(formulario)) return false;
  if (!TVerificaFormulario::VerificaRegistroExistente(def_.tabela, def_.campoChave, "", formulario)) return false;
  if (def_.verificarCadastro && !def_.verificarCadastro(formulario)) return false;
  // Checked again under each value's lock in the save's transaction: another
  // station may have stored the same value since the check above.
  std::string duplicado;
  // The callback fills duplicado and controle by reference, so the outcome is still known after
  // Gravar returns. An empty duplicado means the save may go on.
  QWidget* controle = nullptr;
  const auto semDuplicado = [&] {
    duplicado = TVerificaFormulario::RegistroDuplicadoNaGravacao(def_.tabela, def_.campoChave, "", formulario, controle);
    return duplicado.empty();
  };
  // Gravar receives the closing of the form as a callback, so this routine does not call done
  // itself.
  const bool gravou = TProjeto::Gravar(formulario.ListaChamada, def_.modulo, def_.tabela, *tab_, def_.campoChave,
                                       [&formulario] { formulario.done(QDialog::Accepted); }, fechar, semDuplicado);
  // The message waits until Gravar has returned instead of being shown from inside the callback,
  // which runs within the save's transaction.
  if (!duplicado.empty()) {
    (void)TShell::Alerta().Alerta(duplicado, TTipoAlerta::TAPressioneESC);
    TVerificaFormulario::FocarControle(controle);
  }
  if (def_.aposGravarCadastro) def_.aposGravarCadastro(formulario);
  return gravou;
}

void TModuloRegistro::CancelarCadastro(TFCadastroPadrao& formulario) {
  DescartaEdicao(def_.modulo, def_.tabela, *tab_, def_.campoChave);
  formulario.done(QDialog::Rejected);
}

// Static, so it works on any edit query given with its module, table and key column, not just this
// module's tab_.
void TModuloRegistro::DescartaEdicao(const std::string& modulo, const std::string& tabela, ds::Query& tab,
                                     const std::string& campoChave) {
  try {
    // Read before Cancel, which ends the insert state; afterwards a new row could not be told from
    // a changed one.
    const bool inserindo = tab.state() == ds::DataSet::State::Insert;
    if (tab.Editing()) tab.Cancel();
    tab.CancelUpdates();
    // Only moves the sequence past keys typed above it; the key drawn for the
    // abandoned row is not given back, so no key is ever drawn twice.
    if (inserindo) TFuncoesFormulario::AtualizaSequencia(tab.connection(), tabela, campoChave);
  } catch (const std::exception& e) {
    TLogErro::GravaLog(modulo, tabela, "Cancelar", e, true, false);
  }
  // Outside the try, so it also runs when dropping the edit failed and was logged.
  TProjeto::Cancelar(modulo, tabela, tab, campoChave);
}

// The register's aoCriarLista runs before the general aoCriarJanela hook, so the hook sees the
// entries it added.
void TModuloRegistro::ChamaLista() {
  Conectar();
  auto janela = def_.criarLista ? def_.criarLista(*this) : std::make_unique<TFListaRegistro>(*this);
  TFListaRegistro& f = *janela;
  f.setObjectName(Q("FLista" + def_.modulo));
  f.setWindowTitle(Q(def_.captionLista));
  f.Modulo = def_.modulo;
  f.DSLista->SetDataSet(lista_.get());
  if (def_.aoCriarLista) def_.aoCriarLista(f);
  if (aoCriarJanela) aoCriarJanela(f);
  f.exec();
  TProjeto::LiberaMemoria();
}

// Opens the history with the list's current record preselected. Without a usable list, or when its
// key cannot be read, the form still opens with its default selection.
void TModuloRegistro::ChamaHistorico(ds::DataSet* lista) {
  Conectar();
  TFHistoricoPadrao f;
  f.setObjectName(Q("FHistorico" + def_.modulo));
  f.setWindowTitle(Q(def_.captionHistorico));
  f.modulo = def_.modulo;
  try {
    if (lista != nullptr && lista->Active() && !lista->IsEmpty())
      f.CodigoSelecionado = lista->FieldByName(def_.campoChave).AsInteger();
  } catch (const std::exception& e) {
    TLogErro::GravaLog(def_.modulo, def_.tabela, "ChamaHistorico", e, true, false);
  }
  f.dsHistoricoRegistro->SetDataSet(historico_.get());
  if (aoCriarJanela) aoCriarJanela(f);
  f.exec();
  f.dsHistoricoRegistro->SetDataSet(nullptr);
  // Closed once the form is detached, so the rows of this period are not kept until the next call.
  historico_->Close();
}

// Common part of both searches. The form lives only inside this call, so the key and the Campo
// value are copied out before it is destroyed.
long long TModuloRegistro::MostrarPesquisa(ds::DataSet* lista, const TPreparaPesquisa& preparar,
                                           std::string& valorCampo) {
  Conectar();
  auto janela = def_.criarPesquisa ? def_.criarPesquisa(*this) : std::make_unique<TFPesquisaRegistro>(*this);
  TFPesquisaRegistro& f = *janela;
  f.setObjectName(Q("FPesquisa" + def_.modulo));
  f.setWindowTitle(Q(def_.captionPesquisa));
  f.ListaChamada = lista;
  f.CampoCodigo = def_.campoChave;
  f.Modulo = def_.modulo;
  f.DSPesquisa->SetDataSet(pesquisa_.get());
  // Runs after the standard fields are set, so a caller can override them as well as add its own.
  if (preparar) preparar(f);
  if (aoCriarJanela) aoCriarJanela(f);
  f.exec();
  f.DSPesquisa->SetDataSet(nullptr);
  if (lista != nullptr) TFuncoesFormulario::PesquisaPadrao(def_.campoChave, f.codigo, *lista);
  TProjeto::LiberaMemoria();
  valorCampo = f.Campo.empty() ? std::string() : f.ValorCampo;
  return f.codigo;
}

// The Campo value is discarded here; a search from a list needs only the key.
long long TModuloRegistro::Pesquisa(ds::DataSet* lista, const TPreparaPesquisa& preparar) {
  std::string valor;
  return MostrarPesquisa(lista, preparar, valor);
}

long long TModuloRegistro::Pesquisa(kit::TDBLookupComboBoxC& combo, const TPreparaPesquisa& preparar) {
  // A combo without a field may still search; only a read-only field stops it, before any window
  // is created.
  if (ds::DataField* campo = combo.Campo(); campo != nullptr && campo->readOnly()) return 0;
  std::string valor;
  // Noted while the form is being prepared, because the form no longer exists when MostrarPesquisa
  // returns.
  bool porCampo = false;
  const long long codigo = MostrarPesquisa(nullptr, [&](TFPesquisaRegistro& f) {
    if (preparar) preparar(f);
    porCampo = !f.Campo.empty();
  }, valor);
  // With Campo set, the combo gets the chosen row's value of that column instead of its key. When
  // nothing was chosen, codigo is not above 0 and the second branch passes that on even if Campo
  // was set.
  if (codigo > 0 && porCampo) TVerificaFormulario::PesquisaPadrao(Q(valor), combo);
  else TVerificaFormulario::PesquisaPadrao(codigo, combo);
  return codigo;
}

// Combos bound here share lookup_, so the filter of the latest call applies to the rows of all of
// them. The combo is bound only after the filter was accepted; an error before that leaves its
// previous binding.
void TModuloRegistro::Lista(kit::TDBLookupComboBoxC& combo, const std::string& filtro) {
  try {
    Conectar();
    if (lookup_->Active()) lookup_->Refresh();
    else lookup_->Open();
    // Set on the open rows, where a filter that does not read is refused at once.
    lookup_->SetFilter(filtro);
    combo.SetLista(dsLookup_.get(), Q(def_.campoChave), Q(def_.colunaLookup));
    ds::DataField* campo = combo.Campo();
    // A combo bound to no field stays enabled, since there is nothing that could be read-only.
    combo.setEnabled(campo == nullptr || !campo->readOnly());
  } catch (const std::exception& e) {
    TLogErro::GravaLog(def_.modulo, def_.tabela, "Lista", e, true, false);
  }
}

}  // namespace app::forms
