/*
 * Describes the participant register to the shared forms, wires its edit form and list, and brings
 * participants in from imports or copies them out as clients. On the edit form, leaving the
 * document or a telephone works on the field and then reloads the control from it.
 * LocalizaOuInsereParticipante wraps LocalizaOuInsereNaTransacao with a transaction, a silenced
 * connection and an error log; a caller that wants the exception uses the inner one directly. The
 * list's extra action passes the current row to TransformaremCliente, which copies it by SQL into
 * cliente.
 */
#include "registers/participante/TFuncoesModuloParticipante.h"

#include <QAction>
#include <QPushButton>
#include <exception>
#include <functional>
#include <optional>

#include "app/forms/TFCadastroPadrao.h"
#include "app/forms/TFListaPadrao.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TFuncoesFormulario.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "registers/cidade/TFuncoesModuloCidade.h"
#include "registers/documentos/TFuncoesDocumentos.h"
#include "ui_PainelCadastroParticipante.h"

namespace registers {

namespace ds = platform::dataset;
using app::kit::TDBEditC;

// Empty until the program assigns it, so the button's handler tests it before the call: calling an
// empty std::function throws std::bad_function_call.
std::function<long long(app::kit::TDBLookupComboBoxC&)> TFuncoesModuloParticipante::PesquisaCidade;

namespace {

// Columns of the participant, in table order, as the list and the search show them.
constexpr const char* kColunas =
    "p.codparticipante, p.codcidade, p.razaossocialnome, p.nomefantasia, p.contato, p.cep, p.logradouro, p.numero, "
    "p.complemento, p.bairro, p.telefone1, p.telefone2, p.telefone3, p.cnpjcpf, p.inscricaoestadualrg, "
    "p.inscricaomuunicipal, p.email";

// The CNPJ/CPF is validated when the field is left: a wrong number is said and
// stays as typed (the save is not blocked); a right one is put in its mask. An
// empty field is left to the required check.
void ValidaDocumentoAoSair(TDBEditC& edit) {
  ds::DataField* campo = edit.Campo();
  // A blank text returns before the validator, so leaving an empty control shows no message.
  if (campo == nullptr || app::TUteis::Trim(campo->AsString()).empty()) return;
  (void)TFuncoesDocumentos::ValidaDocumentoCampo(*campo);
  // The control is loaded again from the field, which now holds the masked text or, after a
  // refusal, what was typed.
  edit.LerDoCampo();
}

void FormataTelefoneAoSair(TDBEditC& edit) {
  if (ds::DataField* campo = edit.Campo()) app::TUteis::FormataTelefone(*campo);
  edit.LerDoCampo();
}

// Each control is looked up by its object name and skipped when absent, so renaming one in the
// panel turns its handling off without an error. The control is also the context object of its
// connections, which end when it is destroyed.
void AoMostrarCadastro(app::forms::TFCadastroPadrao& f) {
  auto* cidade = f.findChild<app::kit::TDBLookupComboBoxC*>("DblCidade");
  if (cidade != nullptr) {
    // The cities are bound before the field is read, so that the record's codcidade can find its
    // row in the list.
    TFuncoesModuloCidade::Lista(*cidade);
    cidade->LerDoCampo();
    if (auto* b = f.findChild<QPushButton*>("btnPesquisaCidade"))
      QObject::connect(b, &QPushButton::clicked, cidade, [cidade] {
        if (TFuncoesModuloParticipante::PesquisaCidade) (void)TFuncoesModuloParticipante::PesquisaCidade(*cidade);
      });
  }
  if (auto* documento = f.findChild<TDBEditC*>("edCnpj")) {
    // The alphanumeric CNPJ has letters: they are taken, upper-cased, with the
    // mask's punctuation; the validator decides what is a document.
    QObject::connect(documento, &QLineEdit::textEdited, documento, [documento](const QString& t) {
      // textEdited comes from the user's editing, not from setText, so the replacement below does
      // not call this handler again.
      const QString maiusculo = t.toUpper();
      if (maiusculo == t) return;
      // setText moves the cursor to the end; putting it back lets a letter be typed in the middle
      // of the number. With the cursor at 3 after an inserted "a", it is at 3 again once the text
      // is in upper case.
      const int cursor = documento->cursorPosition();
      documento->setText(maiusculo);
      documento->setCursorPosition(cursor);
    });
    QObject::connect(&documento->Ligacao(), &app::kit::TLigacaoControle::_OnExit, documento,
                     [documento] { ValidaDocumentoAoSair(*documento); });
  }
  for (const char* nome : {"edTelefone1", "edTelefone2", "edTelefone3"}) {
    if (auto* telefone = f.findChild<TDBEditC*>(nome))
      QObject::connect(&telefone->Ligacao(), &app::kit::TLigacaoControle::_OnExit, telefone,
                       [telefone] { FormataTelefoneAoSair(*telefone); });
  }
}

// The main connection shows every database error it meets; the import's
// find-or-create writes its own log line instead and shows nothing.
class SemAvisoDaConexao {
 public:
  // The observer is copied before the body clears it, and the destructor puts that copy back, on
  // an exception too. The connection must outlive this object.
  explicit SemAvisoDaConexao(platform::db::Connection& c) : c_(c), observador_(c.ErrorObserver()) {
    c_.SetErrorObserver(nullptr);
  }
  ~SemAvisoDaConexao() { c_.SetErrorObserver(std::move(observador_)); }
  SemAvisoDaConexao(const SemAvisoDaConexao&) = delete;
  SemAvisoDaConexao& operator=(const SemAvisoDaConexao&) = delete;

 private:
  platform::db::Connection& c_;
  std::function<void(const platform::db::DbError&)> observador_;
};

// The action belongs to the list window, which is also the context of its connection, so the
// reference to lista held by the lambda is not used after the window is gone.
void AoCriarLista(app::forms::TFListaPadrao& lista) {
  auto* acao = new QAction("Tranformar Em Cliente", &lista);
  QObject::connect(acao, &QAction::triggered, &lista, [&lista] {
    ds::DataSet* d = lista.DSLista != nullptr ? lista.DSLista->DataSet() : nullptr;
    if (d == nullptr || !d->Active() || d->IsEmpty()) return;
    // The two texts passed here feed the search for an equal client; the copy itself reads the row
    // from the table by its key.
    TFuncoesModuloParticipante::TransformaremCliente(static_cast<int>(d->FieldByName("codparticipante").AsInteger()),
                                                     d->FieldByName("razaossocialnome").AsString(),
                                                     d->FieldByName("cnpjcpf").AsString());
  });
  lista.AcoesExtras.append(acao);
}

}  // namespace

app::forms::TDefinicaoRegistro TFuncoesModuloParticipante::Definicao() {
  // The list joins the city and turns datacadastro into text, and the left join keeps participants
  // without a city. The edit query below stays on the one table and leaves datacadastro in the
  // column's own type.
  const std::string lista = std::string("select ") + kColunas +
                            ", to_char(p.datacadastro, 'DD/MM/YYYY') as datacadastro, cid.nomecidade, cid.uf, "
                            "cid.regiao from participante p left join cidade cid on cid.codcidade = p.codcidade";
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = lista,
      .selectCadastro = std::string("select ") + kColunas + ", p.datacadastro from participante p",
      .ordemLista = "razaossocialnome",
      .colunaDescricao = "razaossocialnome",
      .rotuloDescricao = "Razão Social / Nome",
      .captionCadastro = "Cadastro Participante",
      .captionLista = "Lista Participante",
      .captionPesquisa = "Pesquisa Participante",
      .captionHistorico = "Histórico Participante",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroParticipante>(),
      .campos = {{"codparticipante", ds::FieldDeclaration().Label("Código").Width(8)},
                 {"codcidade", ds::FieldDeclaration().Label("Cód. Cidade").Visible(false)},
                 {"razaossocialnome", ds::FieldDeclaration().Label("Razão Social / Nome").Width(35)},
                 {"nomefantasia", ds::FieldDeclaration().Label("Nome Fantasia").Width(25)},
                 {"contato", ds::FieldDeclaration().Label("Contato").Width(20)},
                 {"cep", ds::FieldDeclaration().Label("CEP").Width(10)},
                 {"logradouro", ds::FieldDeclaration().Label("Logradouro").Width(30)},
                 {"numero", ds::FieldDeclaration().Label("Número").Width(8)},
                 {"complemento", ds::FieldDeclaration().Label("Complemento").Width(15)},
                 {"bairro", ds::FieldDeclaration().Label("Bairro").Width(20)},
                 {"telefone1", ds::FieldDeclaration().Label("Telefone 1").Width(14)},
                 {"telefone2", ds::FieldDeclaration().Label("Telefone 2").Width(14)},
                 {"telefone3", ds::FieldDeclaration().Label("Telefone 3").Width(14)},
                 {"cnpjcpf", ds::FieldDeclaration().Label("CNPJ / CPF").Width(18)},
                 {"inscricaoestadualrg", ds::FieldDeclaration().Label("IE / RG").Width(15)},
                 {"inscricaomuunicipal", ds::FieldDeclaration().Label("Ins. Municipal").Width(12)},
                 {"email", ds::FieldDeclaration().Label("E-mail").Width(25)},
                 {"datacadastro", ds::FieldDeclaration().Label("Data Cadastro").Width(12)},
                 {"nomecidade", ds::FieldDeclaration().Label("Cidade").Width(25).ReadOnly(true)},
                 {"uf", ds::FieldDeclaration().Label("UF").Width(4).ReadOnly(true)},
                 {"regiao", ds::FieldDeclaration().Label("Região").Width(12).ReadOnly(true)}},
      .selectLookup = "select p.codparticipante, p.razaossocialnome from participante p",
      .colunaLookup = "razaossocialnome",
      .ordemLookup = "razaossocialnome",
      .aoMostrarCadastro = AoMostrarCadastro,
      .aoCriarLista = AoCriarLista,
  };
}

int TFuncoesModuloParticipante::LocalizaOuInsereParticipante(
    const std::string& cnpjcpf, const std::string& inscricaoestadualrg, const std::string& razaossocialnome,
    const std::string& nomefantasia, const std::string& telefone, const std::string& logradouro,
    const std::string& numero, const std::string& bairro, const std::string& complemento, int codigomunicipio,
    const std::string& cep, const std::string& email) {
  // The CT-e import stores what this returns as the party: a failure must not
  // stop it, but it must not vanish either.
  try {
    (void)CriarDM();
    platform::db::Connection& c = app::GetConn();
    // Declared before the transaction and so destroyed after it: what the transaction does on the
    // connection as it ends, after an exception included, is still silent.
    const SemAvisoDaConexao silencio(c);
    // The document's lock lasts to the end of a transaction: the caller's, or one of its own.
    std::optional<platform::db::Transaction> propria;
    // A transaction already open is joined, and ending it stays with the caller. Otherwise propria
    // holds a new one until the commit below.
    if (!c.InTransaction()) propria.emplace(c);
    const int cod = LocalizaOuInsereNaTransacao(c, cnpjcpf, inscricaoestadualrg, razaossocialnome, nomefantasia,
                                                telefone, logradouro, numero, bairro, complemento, codigomunicipio,
                                                cep, email);
    // The commit comes before the return, so a failing commit goes to the catch and gives 0 rather
    // than the key of a row that was not stored.
    if (propria) propria->Commit();
    return cod;
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "LocalizaOuInsereParticipante", e.what(), false, false);
    return 0;
  }
}

// Lock, search and insert must keep this order and share one transaction: a search before the lock
// could miss a row another station is about to commit, and both would insert the party.
int TFuncoesModuloParticipante::LocalizaOuInsereNaTransacao(
    platform::db::Connection& c, const std::string& cnpjcpf, const std::string& inscricaoestadualrg,
    const std::string& razaossocialnome, const std::string& nomefantasia, const std::string& telefone,
    const std::string& logradouro, const std::string& numero, const std::string& bairro,
    const std::string& complemento, int codigomunicipio, const std::string& cep, const std::string& email) {
  // One masked text serves the lock, the search and the insert. The 11 digits 12345678901 become
  // 123.456.789-01, so a bare number from an import finds the row stored with the mask.
  const std::string documento = TFuncoesDocumentos::FormataCPFCNPJ(cnpjcpf);
  // Another station finding or creating the same party waits here, and then
  // finds the row this one stores.
  app::TFuncoesFormulario::TravarValor(c, kTabela, "cnpjcpf", documento);
  // When several rows hold the document the lowest key wins, so repeated imports name the same
  // participant.
  const auto achado = c.Execute(
      "select p.codparticipante from participante p where p.cnpjcpf = :cnpjcpf order by p.codparticipante limit 1",
      {{"cnpjcpf", documento}});
  if (achado.rowCount() > 0 && !achado.field(0, 0).IsNull() && achado.field(0, 0).AsInt64() >= 1)
    return static_cast<int>(achado.field(0, 0).AsInt64());
  // The city is looked up just for a new row. Without a positive key, codcidade is stored as null
  // rather than as a number no city has.
  const int codcidade = TFuncoesModuloCidade::CodcidadeMunicipio(c, codigomunicipio);
  const auto novo = c.Execute(
      "insert into participante (cnpjcpf, inscricaoestadualrg, razaossocialnome, nomefantasia, telefone1, "
      "logradouro, numero, bairro, complemento, codcidade, cep, email) values (:cnpjcpf, :ie, :razao, :fantasia, "
      ":telefone, :logradouro, :numero, :bairro, :complemento, :codcidade, :cep, :email) returning codparticipante",
      {{"cnpjcpf", documento},
       {"ie", inscricaoestadualrg},
       {"razao", razaossocialnome},
       {"fantasia", nomefantasia},
       {"telefone", telefone},
       {"logradouro", logradouro},
       {"numero", numero},
       {"bairro", bairro},
       {"complemento", complemento},
       {"codcidade", codcidade > 0 ? platform::db::Value(codcidade) : platform::db::Value()},
       {"cep", cep},
       {"email", email}});
  return static_cast<int>(novo.field(0, 0).AsInt64());
}

// The order is: leave if the participant is linked already (as a step of another save), ask about
// an equal client, copy with the link, and, if that copy met an existing link, copy once more
// without it. With avisarSucesso false the question about an equal client can still appear; the
// success message and the second copy are left out.
void TFuncoesModuloParticipante::TransformaremCliente(int codparticipante, const std::string& razaossocialnome,
                                                      const std::string& cnpjcpf, bool avisarSucesso) {
  app::IAlerta& alerta = app::TShell::Alerta();
  try {
    (void)CriarDM();
    platform::db::Connection& c = app::GetConn();
    const platform::db::Params doParticipante{{"codparticipante", codparticipante}};
    // As a step of another routine, a participant that has its client is left
    // so (another station copied it a moment ago): no question, no copy.
    if (!avisarSucesso &&
        c.Execute("select exists (select 1 from cliente where codparticipantecte = :codparticipante)", doParticipante)
            .field(0, 0)
            .AsBool())
      return;
    const auto igual = c.Execute(
        "select c.codcliente, c.razaosocialnome, c.cnpjcpf from cliente c "
        "where c.razaosocialnome = :nome or c.cnpjcpf = :cnpjcpf order by c.codcliente limit 1",
        {{"nome", razaossocialnome}, {"cnpjcpf", cnpjcpf}});
    if (igual.rowCount() > 0) {
      const char* pergunta = nullptr;
      // The name is tested before the document, so a client equal in both is announced by its
      // name. If neither text compares equal here, pergunta stays null and the copy goes on
      // without a question.
      if (!igual.field(0, 1).IsNull() && igual.field(0, 1).AsText() == razaossocialnome)
        pergunta = "Já existe um Cliente com a mesma Razão Social / Nome, Deseja Exportar mesmo assim?";
      else if (!igual.field(0, 2).IsNull() && igual.field(0, 2).AsText() == cnpjcpf)
        pergunta = "Já existe um Cliente com o mesmo CNPJ / CPF, Deseja Exportar mesmo assim?";
      if (pergunta != nullptr && !alerta.Alerta(pergunta, app::TTipoAlerta::TASimNao)) return;
    }
    // The participant's one linked client (a unique key: two stations copying
    // it at once make one row); a further copy, asked for here, is a client of
    // its own without the link.
    const auto copiar = [&](bool vincular) {
      // The link is written when vincular is true; otherwise the case has no else and gives null,
      // which the condition of the conflict rule leaves out, so that insert does not collide. The
      // result is 1 for a copied row and 0 when the link already exists or the participant has no
      // row.
      return c
          .Execute(
              "insert into cliente (codcidade, razaosocialnome, nomefantasia, contato, cep, logradouro, numero, "
              "bairro, telefone, inscricaoestadualrg, inscricaomunicipal, email, datacadastro, cnpjcpf, complemento, "
              "codparticipantecte) select p.codcidade, p.razaossocialnome, p.nomefantasia, p.contato, p.cep, "
              "p.logradouro, p.numero, p.bairro, p.telefone1, p.inscricaoestadualrg, p.inscricaomuunicipal, p.email, "
              "p.datacadastro, p.cnpjcpf, p.complemento, case when :vincular then p.codparticipante end "
              "from participante p where p.codparticipante = :codparticipante "
              "on conflict (codparticipantecte) where codparticipantecte is not null do nothing",
              {{"codparticipante", codparticipante}, {"vincular", platform::db::Value(vincular)}})
          .affectedRows();
    };
    // Zero has two causes, told apart by the query below: the participant is gone, or it already
    // has its linked client.
    if (copiar(true) == 0) {
      // A participant deleted meanwhile inserts nothing: that is not a success.
      if (!c.Execute("select exists (select 1 from participante where codparticipante = :codparticipante)",
                     doParticipante)
               .field(0, 0)
               .AsBool()) {
        (void)alerta.Alerta("Participante Não Encontrado, Nada Foi Exportado!", app::TTipoAlerta::TAPressioneESC);
        return;
      }
      // In a step of another save, the link was made by someone else after the first check, and
      // that client is enough.
      if (!avisarSucesso) return;
      (void)copiar(false);
    }
    if (avisarSucesso) (void)alerta.Alerta("Participante Exportado Com Sucesso!", app::TTipoAlerta::TAPressioneESC);
  } catch (const std::exception& e) {
    (void)alerta.Alerta(app::TErroBanco::Texto(e), app::TTipoAlerta::TAPressioneESC);
    app::TLogErro::GravaLog(kModulo, kTabela, "TransformaremCliente", e, true, false);
  }
}

}  // namespace registers
