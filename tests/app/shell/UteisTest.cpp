// Text, date and field helpers; the error log's layout and rotation; the
// connection settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ShellTestSupport.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TUteis.h"
#include "platform/dataset/MemDataSet.h"

using app::TUteis;
namespace db = platform::db;

namespace {

TEST(Uteis, ValidaData) {
  struct Caso {
    const char* texto;
    bool valida;
  };
  const Caso casos[] = {
      {"15/08/2024", true},  {"15082024", true},   {"29/02/2024", true}, {"29/02/2025", false},
      {"31/02/2025", false}, {"  /  /    ", false}, {"010125", true},     {"1/1/2025", false},
      {"32/01/2024", false}, {"15/13/2024", false}, {"ab/cd/efgh", false}, {"", false},
      {"15/08/24", true},    {"15-08-2024", false},
  };
  for (const auto& c : casos) EXPECT_EQ(TUteis::ValidaData(c.texto), c.valida) << '"' << c.texto << '"';
}

TEST(Uteis, TextHelpers) {
  EXPECT_TRUE(TUteis::ContemString("57", {"55", "57", "67"}));
  EXPECT_FALSE(TUteis::ContemString("57 ", {"55", "57", "67"}));
  EXPECT_FALSE(TUteis::ContemString("57", {}));
  EXPECT_EQ(TUteis::RemoveMascara("12.345.678/0001-90"), "12345678000190");
  EXPECT_EQ(TUteis::RemoveMascara("(a) b-c"), "abc");
  EXPECT_EQ(TUteis::RemoveAcentos("Conceição Ação ÁÉÍÓÚ àèìòù ç ñ"), "Conceicao Acao AEIOU aeiou c n");
  EXPECT_EQ(TUteis::RemoveAcentos("plain ASCII 123"), "plain ASCII 123");
  EXPECT_EQ(TUteis::RemoveAcentos("€"), "?");
  EXPECT_EQ(TUteis::FormataFloatSQL(1.5), "1.5");
  EXPECT_EQ(TUteis::FormataFloatSQL(2), "2");
  EXPECT_EQ(TUteis::ListaString("a;b,,c", ";,"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(TUteis::NomeArquivoSeguro("Transportes Silva Ltda"), "Transportes_Silva_Ltda");
  EXPECT_EQ(TUteis::NomeArquivoSeguro("../../etc/Conceição & Cia"), "etcConceicao__Cia");
  EXPECT_EQ(TUteis::NomeArquivoSeguro("///"), "arquivo");
}

TEST(Uteis, FormataTelefone) {
  struct Caso {
    const char* digitado;
    const char* esperado;
  };
  const Caso casos[] = {
      {"(11) 3456-7890", "(11)3456-7890"}, {"34567890", "(  )3456-7890"},  {"987654321", "(  )98765-4321"},
      {"11987654321", "(11)98765-4321"},   {"1234567", "1234567"},         {"(1) 2", "(1) 2"},
  };
  platform::dataset::MemDataSet ds;
  ds.AddColumn("telefone", db::FieldType::String, 20);
  ds.AddRow({"(11) 3456-7890"});
  ds.Open();
  TUteis::FormataTelefone(ds.FieldByName("telefone"));
  EXPECT_EQ(ds.FieldByName("telefone").AsString(), "(11) 3456-7890") << "browse state: untouched";
  for (const auto& c : casos) {
    ds.Edit();
    ds.FieldByName("telefone").SetValue(c.digitado);
    TUteis::FormataTelefone(ds.FieldByName("telefone"));
    EXPECT_EQ(ds.FieldByName("telefone").AsString(), c.esperado) << c.digitado;
    ds.Cancel();
  }
}

TEST(LogErro, EntryLayout) {
  testsupport::ProgramaTemporario programa("log-layout");
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 12, 14, 18, 59, 0));
  app::TLogErro::GravaLog("Cidade", "cidade", "ChamaLista", "falhou\r\nsegunda linha", false, false);
  app::TLogErro::GravaLog("", "  ", "", "só a mensagem", false, false);
  const std::string traco(70, '-');
  EXPECT_EQ(programa.LerLog(),
            traco + "\r\n" + "Data / Hora : 14/12/2026 18:59:00\r\n" + "Modulo      : Cidade\r\n" +
                "Tabela      : cidade\r\n" + "Função      : ChamaLista\r\n" + "Erro        : falhou\r\nsegunda linha\r\n" +
                traco + "\r\n" + traco + "\r\n" + "Data / Hora : 14/12/2026 18:59:00\r\n" +
                "Erro        : só a mensagem\r\n" + traco + "\r\n");
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << "not shown unless asked";
  EXPECT_TRUE(std::filesystem::is_directory(programa.pasta() / "LOG"));
}

TEST(LogErro, ScreenshotLineAndShownMessage) {
  testsupport::ProgramaTemporario programa("log-foto");
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 12, 14, 18, 59, 0));
  app::TLogErro::GravaLog("Emitente", "emitente", "GravarEmitente", "erro x", true, true);
  const auto foto = programa.pasta() / "LOG" / "Emitente_14-12-2026_18-59-00.bmp";
  EXPECT_TRUE(std::filesystem::exists(foto));
  EXPECT_NE(programa.LerLog().find("Foto        : " + foto.string() + "\r\nErro        : erro x\r\n"), std::string::npos);
  EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{"erro x"}));

  programa.alerta.fotoOk = false;  // a screenshot that fails leaves its line out
  std::filesystem::remove(programa.pasta() / "fretixcte.log");
  app::TLogErro::GravaLog("Emitente", "", "", "erro y", false, true);
  EXPECT_EQ(programa.LerLog().find("Foto"), std::string::npos);
  EXPECT_NE(programa.LerLog().find("Erro        : erro y"), std::string::npos);

  app::TLogErro::GravaLog("../../fora", "", "", "erro z", false, true);
  EXPECT_FALSE(std::filesystem::exists(programa.pasta().parent_path() / "fora_14-12-2026_18-59-00.bmp"));
}

TEST(LogErro, RotatesAtTwentyMebibytes) {
  testsupport::ProgramaTemporario programa("log-rotacao");
  const auto log = programa.pasta() / "fretixcte.log";
  auto velho = log;
  velho += ".1";
  struct Caso {
    std::uintmax_t tamanho;
    bool roda;
  };
  const Caso casos[] = {{20'971'519, false}, {20'971'520, true}, {25'000'000, true}};
  for (const auto& c : casos) {
    std::filesystem::remove(log);
    std::filesystem::remove(velho);
    { std::ofstream(log, std::ios::binary) << 'x'; }
    std::filesystem::resize_file(log, c.tamanho);
    app::TLogErro::GravaLog("f", "e", false, false);
    EXPECT_EQ(std::filesystem::exists(velho), c.roda) << c.tamanho;
    if (c.roda) {
      EXPECT_EQ(std::filesystem::file_size(velho), c.tamanho);
      EXPECT_LT(std::filesystem::file_size(log), 400u) << "a fresh log holds the new entry";
    }
  }
  // Two rotations in a row leave only the newest old generation.
  std::filesystem::resize_file(log, 20'971'520);
  app::TLogErro::GravaLog("f", "segunda", false, false);
  EXPECT_LT(std::filesystem::file_size(velho), 21'000'000u);
  EXPECT_GE(std::filesystem::file_size(velho), 20'971'520u);
  EXPECT_FALSE(std::filesystem::exists(programa.pasta() / "fretixcte.log.2"));
}

TEST(ConfiguracaoBanco, FileThenLibpqVariablesThenDefaults) {
  testsupport::ProgramaTemporario programa("config");
  const auto ini = programa.pasta() / "arquivo.ini";
  struct Variavel {
    const char* nome;
    std::string antes;
    bool tinha;
  };
  std::vector<Variavel> guardadas;
  for (const char* v : {"PGHOST", "PGPORT", "PGUSER", "PGPASSWORD", "PGDATABASE"}) {
    const char* a = std::getenv(v);
    guardadas.push_back({v, a ? a : "", a != nullptr});
    unsetenv(v);
  }
  auto c = app::TConfiguracaoBanco::Ler(ini);
  EXPECT_EQ(c.host, "127.0.0.1");
  EXPECT_EQ(c.nome, "fretix");
  EXPECT_EQ(c.login, "postgres");
  EXPECT_EQ(c.senhaBanco, "") << "no password is built in";
  EXPECT_EQ(c.porta, 5432);

  setenv("PGHOST", "db.local", 1);
  setenv("PGPORT", "6000", 1);
  setenv("PGPASSWORD", "do-ambiente", 1);
  c = app::TConfiguracaoBanco::Ler(ini);
  EXPECT_EQ(c.host, "db.local");
  EXPECT_EQ(c.porta, 6000);
  EXPECT_EQ(c.senhaBanco, "do-ambiente");

  std::ofstream(ini) << "[bd]\r\nhost = 10.0.0.5\r\nnome=empresa1\r\nusuario=ana\r\nsenha=x\r\n"
                        "[DadosBanco]\r\nLOGIN=fretix\r\nsenha=s3cr3t\r\nporta=abc\r\n";
  c = app::TConfiguracaoBanco::Ler(ini);
  EXPECT_EQ(c.host, "10.0.0.5");
  EXPECT_EQ(c.nome, "empresa1");
  EXPECT_EQ(c.usuario, "ana");
  EXPECT_EQ(c.senha, "x");
  EXPECT_EQ(c.login, "fretix");
  EXPECT_EQ(c.senhaBanco, "s3cr3t");
  EXPECT_EQ(c.porta, 5432) << "a port that is not a number counts as 5432";
  const auto p = c.Parametros("empresa1");
  EXPECT_EQ(p.database, "empresa1");
  EXPECT_EQ(p.port, 5432);
  EXPECT_EQ(c.Parametros("").database, "postgres");

  for (const auto& g : guardadas) {
    if (g.tinha) setenv(g.nome, g.antes.c_str(), 1);
    else unsetenv(g.nome);
  }
}

}  // namespace
