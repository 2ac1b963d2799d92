// The data side of the form routines, the main connection's error event and
// the support tool, against the test cluster.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "DbTestSuite.h"
#include "ShellTestSupport.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TFuncoesFormulario.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TUteis.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/dataset/Query.h"
#include "platform/db/DbError.h"

namespace db = platform::db;
namespace ds = platform::dataset;
using app::TFuncoesFormulario;

namespace {

class FuncoesFormulario : public testsupport::DbTestSuite {
 protected:
  void SetUp() override {
    DbTestSuite::SetUp();
    if (IsSkipped()) return;
    conn().ExecuteRaw("drop table if exists ordenacao");
    conn().ExecuteRaw(
        "create table ordenacao (codordenacao serial primary key, modulo varchar(150) default '', "
        "nomeordenacao varchar(200) default '', peso double precision default 0)");
    conn().ExecuteRaw(
        "insert into ordenacao (codordenacao, modulo, nomeordenacao, peso) values "
        "(3, 'Cidade', 'PADRÃO', 1.5), (4, 'Cidade', 'Por nome', 2), (5, 'CFOP', 'Outra', 3)");
  }
  // The row being edited, as an edit form holds it.
  void Editar(ds::Query& q, int cod) {
    q.SetSQL("select codordenacao, modulo, nomeordenacao, peso from ordenacao where codordenacao = :codordenacao");
    q.DeclareField("codordenacao", ds::FieldDeclaration().Label("Código"));
    q.DeclareField("nomeordenacao", ds::FieldDeclaration().Label("Nome Ordenação"));
    q.SetUpdateTable("ordenacao", {"codordenacao"});
    q.SetCachedUpdates(true);
    q.Params().Set("codordenacao", cod);
    q.Open();
    if (q.IsEmpty()) {
      q.Append();
      q.FieldByName("codordenacao").SetValue(cod);
    } else {
      q.Edit();
    }
  }
  testsupport::ProgramaTemporario programa{"funcoes"};
};

TEST_F(FuncoesFormulario, DuplicateCheck) {
  struct Caso {
    int cod;
    const char* modulo;
    const char* nome;
    bool comPai;
    bool livre;
  };
  const Caso casos[] = {
      {4, "Cidade", "Por nome", false, true},    // its own row is excluded
      {9, "Cidade", "padrão", false, false},     // case ignored
      {9, "CFOP", "Padrão", true, true},         // another parent
      {9, "Cidade", "Padrão", true, false},
      {9, "Cidade", "x' or '1'='1", false, true},
      {9, "Cidade", "  Padrão ", false, false},  // blanks around ignored
      {9, "Cidade", "PADRAO", false, false},     // accents ignored
      {9, "Cidade", "Padrões", false, true},
      {9, "Cidade", "Pad rão", false, true},     // blanks inside count
  };
  for (const auto& c : casos) {
    programa.alerta.Limpar();
    ds::Query q(conn());
    Editar(q, c.cod);
    q.FieldByName("modulo").SetValue(c.modulo);
    q.FieldByName("nomeordenacao").SetValue(c.nome);
    const bool livre = TFuncoesFormulario::TestaCampoDuplicado(conn(), "ordenacao",
                                                               c.comPai ? &q.FieldByName("modulo") : nullptr,
                                                               q.FieldByName("codordenacao"), q.FieldByName("nomeordenacao"));
    EXPECT_EQ(livre, c.livre) << c.nome << " / " << c.modulo;
    if (!c.livre) {
      EXPECT_EQ(programa.alerta.Mensagens(),
                (std::vector<std::string>{"Nome Ordenação " + app::TUteis::Trim(c.nome) + " já Informado no Código 3"}));
    }
  }
  ds::Query q(conn());
  Editar(q, 9);
  q.FieldByName("peso").SetValue(2.0);
  EXPECT_FALSE(TFuncoesFormulario::TestaCampoDuplicado(conn(), "ordenacao", nullptr, q.FieldByName("codordenacao"),
                                                       q.FieldByName("peso")))
      << "floating-point columns compare as numbers";
  EXPECT_FALSE(TFuncoesFormulario::TestaCampoDuplicado(conn(), "ordenacao; drop table ordenacao", nullptr,
                                                       q.FieldByName("codordenacao"), q.FieldByName("peso")));
  EXPECT_NE(programa.LerLog().find("Função      : TestaCampoDuplicado"), std::string::npos) << "a bad table is logged";
  EXPECT_FALSE(conn().ExecuteRaw("select to_regclass('ordenacao') is null").field(0, 0).AsBool());
}

TEST_F(FuncoesFormulario, RequiredFields) {
  ds::Query q(conn());
  Editar(q, 4);
  q.Cancel();
  const std::vector<TFuncoesFormulario::CampoObrigatorio> campos{{&q.FieldByName("nomeordenacao"), "Nome Ordenação"},
                                                                 {&q.FieldByName("modulo"), ""}};
  EXPECT_FALSE(TFuncoesFormulario::VerificaCamposObrigatorios(q, campos));
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << "browsing: false without a message";
  q.Edit();
  EXPECT_TRUE(TFuncoesFormulario::VerificaCamposObrigatorios(q, campos));
  q.FieldByName("nomeordenacao").SetValue("");
  q.FieldByName("modulo").SetValue(db::Value());
  int faltando = -1;
  EXPECT_FALSE(TFuncoesFormulario::VerificaCamposObrigatorios(q, campos, &faltando));
  EXPECT_EQ(faltando, 0) << "only the first is reported";
  q.FieldByName("nomeordenacao").SetValue("x");
  EXPECT_FALSE(TFuncoesFormulario::VerificaCamposObrigatorios(q, campos, &faltando));
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Nome Ordenação Não Informado", "Verifique Os Campos Em Negrito!"}));
  q.DeclareField("modulo", ds::FieldDeclaration().Required(true).Label("Módulo"));
  ASSERT_EQ(TFuncoesFormulario::CamposMarcados(q).size(), 1u);
  EXPECT_EQ(TFuncoesFormulario::CamposMarcados(q)[0].titulo, "Módulo");
}

TEST_F(FuncoesFormulario, SearchReturnAndReloadFromTheList) {
  ds::Query lista(conn());
  lista.SetSQL("select codordenacao, nomeordenacao from ordenacao order by codordenacao");
  lista.SetKeyFields({"codordenacao"});
  lista.Open();
  conn().ExecuteRaw("insert into ordenacao (codordenacao, nomeordenacao) values (7, 'Nova')");
  TFuncoesFormulario::PesquisaPadrao("codordenacao", 7, lista);
  EXPECT_EQ(lista.FieldByName("nomeordenacao").AsString(), "Nova") << "not loaded: refreshed, then found";
  TFuncoesFormulario::PesquisaPadrao("codordenacao", 0, lista);
  EXPECT_EQ(lista.FieldByName("codordenacao").AsInteger(), 7) << "key 0: untouched";

  lista.First();
  ds::Query edicao(conn());
  edicao.SetSQL("select * from ordenacao where codordenacao = :codordenacao");
  TFuncoesFormulario::PreencheParametro(edicao, lista);
  EXPECT_EQ(edicao.FieldByName("nomeordenacao").AsString(), "PADRÃO");
  lista.Next();
  TFuncoesFormulario::PreencheParametro(edicao, lista);
  EXPECT_EQ(edicao.FieldByName("codordenacao").AsInteger(), 4);
}

TEST_F(FuncoesFormulario, SequenceMovesForwardOnlyNeverBack) {
  const auto proximo = [&] { return conn().ExecuteRaw("select nextval('ordenacao_codordenacao_seq')").field(0, 0).AsInt64(); };
  TFuncoesFormulario::AtualizaSequencia(conn(), "ordenacao", "codordenacao");
  EXPECT_EQ(proximo(), 6) << "rows inserted with explicit keys: moved past them";
  conn().ExecuteRaw("delete from ordenacao where codordenacao >= 4");
  TFuncoesFormulario::AtualizaSequencia(conn(), "ordenacao", "codordenacao");
  EXPECT_EQ(proximo(), 7) << "after a delete the sequence is not set back";
  TFuncoesFormulario::AtualizaSequencia(conn(), "ordenacao", "nada");
  EXPECT_NE(programa.LerLog().find("Função      : AtualizaSequencia"), std::string::npos);
}

TEST_F(FuncoesFormulario, MainConnectionErrorsAreLoggedWithAPictureAndLeftToTheStep) {
  auto& principal = app::TConexaoPrincipal::Instancia();
  principal.Conectar(database().params());
  EXPECT_EQ(&vx::TConexaoDAO::GetConn(), &principal.GetConn()) << "the data-access objects use the main connection";
  {
    ds::Query q(principal.GetConn());
    EXPECT_EQ(q.LastInsertId(), 0) << "no sequence drawn yet";
    EXPECT_EQ(programa.LerLog(), "") << "an expected failure is not reported";
  }
  EXPECT_THROW(principal.GetConn().ExecuteRaw("select * from tabela_que_nao_existe"), db::DbError)
      << "the error still reaches the operation";
  const std::string log = programa.LerLog();
  EXPECT_NE(log.find("Função      : Conexao Banco de Dados\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Erro        : Erro de Conexão com o Banco de Dados\r\n"), std::string::npos);
  EXPECT_NE(log.find("Foto        : "), std::string::npos);
  EXPECT_NE(log.find("tabela_que_nao_existe"), std::string::npos) << "the server's words and the statement";
  // Nothing is shown from here: the step that ran the statement tells the
  // clerk, once (a second message from the connection made two for one action).
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << programa.alerta.Mensagens().front();
  principal.Desconectar();
}

TEST_F(FuncoesFormulario, SupportToolStartsFromItsSettingWithoutAShell) {
  app::TProjeto::ChamaSuporte();
  EXPECT_EQ(programa.alerta.Mensagens().back(),
            "Ferramenta de suporte não configurada (arquivo.ini, seção suporte, chave caminho).");
  const auto marca = programa.pasta() / "iniciado";
  const auto ferramenta = programa.pasta() / "suporte.sh";
  std::ofstream(ferramenta) << "#!/bin/sh\necho \"$1|$2\" > '" << marca.string() << "'\n";
  std::filesystem::permissions(ferramenta, std::filesystem::perms::owner_all);
  std::ofstream(programa.pasta() / "arquivo.ini")
      << "[suporte]\ncaminho=" << ferramenta.string() << "\nendereco=127.0.0.1:1; rm -rf /\nchave=k\n";
  programa.alerta.Limpar();
  app::TProjeto::ChamaSuporte();
  // The tool runs apart: its shell creates the file before it writes the line,
  // so wait for the whole line (a generous limit: a loaded machine may be slow
  // to start it), never just for the file.
  std::string linha;
  for (int i = 0; i < 3000; ++i) {
    std::ifstream in(marca);
    std::string conteudo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (const auto fim = conteudo.find('\n'); fim != std::string::npos) {
      linha = conteudo.substr(0, fim);
      break;
    }
    usleep(20000);
  }
  EXPECT_EQ(linha, "127.0.0.1:1; rm -rf /|k") << "arguments arrive as given, never read by a shell";
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
}

}  // namespace
