// cte_list [-n N]: makes a database of its own with N CT-e of one series spread
// over a year (80 % with an xmlcte row), then times under the offscreen
// platform the CT-e list opened on that year, one title-click sort, a refresh
// that keeps the current CT-e, the search form opened and one keystroke of its
// simple search; beside each, the same SELECT run as a prepared statement of
// the database layer, with the ratio. Drops its database at the end.
// Goal: each under 1 s at 100,000.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "app/forms/TFPesquisaRegistro.h"
#include "app/forms/TModuloRegistro.h"
#include "app/forms/TPesquisaLista.h"
#include "app/kit/TDBGridC.h"
#include "app/shell/IAlerta.h"
#include "app/shell/TAtualizacaoBanco.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TShell.h"
#include "cte/management/forms/TFListaCTE.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "platform/db/PreparedStatement.h"

namespace db = platform::db;
using cte::gestao::telas::TFListaCTE;
using cte::gestao::telas::TFuncoesModuloCTE;

namespace {

// Builds a throw-away database, fills it with evenly spread documents and times the real list and
// search forms against the bare SELECTs they show. The silent alert object goes to the shell
// first, so that nothing waits for a user. An administrative connection then creates the database,
// the schema update runs on it and the program's main connection is opened to it. Each baseline
// runs before its form is shown, with the query text taken from the same dataset. The forms must
// be gone and the main connection closed before the administrative connection drops the database.
class AlertaMudo : public app::IAlerta {
 public:
  bool Alerta(std::string_view, app::TTipoAlerta, std::string_view, std::string_view) override { return false; }
  void Carregando(app::TTipoCarregando) override {}
  void AtualizaTextoCarregando(std::string_view) override {}
  void ProgressoAtualizacaoInicio(int, std::string_view) override {}
  void ProgressoAtualizacao(int, std::string_view) override {}
  void ProgressoAtualizacaoFim() override {}
  void CopiaSegurancaInicio() override {}
  void CopiaSegurancaFim() override {}
  std::string EscolherArquivoSalvar(std::string_view, std::string_view) override { return {}; }
  bool SalvarFoto(const std::string&) override { return false; }
  void ProcessarEventos() override {}
};

double Segundos(std::chrono::steady_clock::time_point inicio) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// The best of three runs of the statement, all rows read.
double Base(db::Connection& conn, const std::string& sql, const db::Params& p, int& linhas) {
  // Prepared once, outside the clock, so the timed runs hold only execution and the reading of the
  // result.
  db::PreparedStatement ps(conn, sql);
  double melhor = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto t = std::chrono::steady_clock::now();
    const db::Result r = ps.Execute(p);
    linhas = r.rowCount();
    // Adding up the text lengths forces every field to be read. A zero sum with rows present means
    // that nothing was really read, and the run is refused.
    std::size_t soma = 0;
    for (int l = 0; l < r.rowCount(); ++l)
      for (int c = 0; c < r.columnCount(); ++c) soma += r.field(l, c).AsText().size();
    if (soma == 0 && linhas > 0) throw std::runtime_error("no data read");
    melhor = std::min(melhor, Segundos(t));
  }
  return melhor;
}

// A baseline of zero prints a ratio of 0.0 instead of dividing by it. With 0.5 s against 0.25 s
// the ratio is 2.0.
void Linha(const char* o, double s, double base) {
  std::printf("%-34s %8.3f s   baseline %8.3f s   ratio %6.1f\n", o, s, base, base > 0 ? s / base : 0.0);
}

void Povoar(db::Connection& c, long long n) {
  const int serie = c.ExecuteRaw("insert into modeloserie (modelo, serie, subserie) values ('57', '1', '0') "
                                 "returning codmodeloserie").field(0, 0).AsInt32();
  const int cfop = c.ExecuteRaw("insert into cfop (codigo, nomecfop) values (5353, 'PRESTACAO') returning codcfop")
                       .field(0, 0).AsInt32();
  // The update comes first, and a row is inserted only when it touched none, so an existing
  // configuration row is reused.
  if (c.Execute("update configuracaocte set ultcodmodeloseriecte = :s", {{"s", db::Value(serie)}}).affectedRows() == 0)
    c.Execute("insert into configuracaocte (ultcodmodeloseriecte) values (:s)", {{"s", db::Value(serie)}});
  // Rows are 365 * 86400 / N seconds apart, counted from g - 1. For N = 100,000 the step is 315.36
  // s: the first falls at midnight on 1 January and the last at about 23:54:44 on 31 December,
  // still inside the year. The total runs from 100 to 1096 and repeats every 997 rows, so a sort
  // on it meets many equal values.
  c.Execute(
      "insert into cte (codmodeloserie, numerocte, datahoraemissao, codcfop, codcidadeinicioprestacao, "
      "codcidadefimprestacao, valortotal, indicadordepagamento, codremetente, coddestinatario) "
      "select :s, g, timestamp '2025-01-01' + ((g - 1) * (365.0 * 86400 / :n)) * interval '1 second', :f, "
      "(select min(codcidade) from cidade), (select max(codcidade) from cidade), 100 + g % 997, 'A Pagar', 1, 2 "
      "from generate_series(1, cast(:n as integer)) g",
      {{"s", db::Value(serie)}, {"f", db::Value(cfop)}, {"n", db::Value(static_cast<std::int64_t>(n))}});
  // The remainder of codcte decides the case: 15 gets no row, 11 is 'Cancelada' and 12 is
  // 'Transmitida'. The key is codcte padded on the left with threes to 44 characters.
  c.ExecuteRaw(
      "insert into xmlcte (codcte, status, chaveacesso) select codcte, "
      "case when codcte % 10 = 1 then 'Cancelada' else 'Transmitida' end, lpad(codcte::text, 44, '3') "
      "from cte where codcte % 5 <> 0");
  // Refreshes the planner's statistics after the bulk inserts, so that plans are not chosen on the
  // figures of empty tables.
  c.ExecuteRaw("analyze");
}

}  // namespace

int main(int argc, char** argv) {
  long long n = 100000;
  for (int i = 1; i < argc; ++i) {
    // A final -n without a value falls through to the usage message. Text that is not a number
    // becomes 0 and is refused after the loop.
    if (std::strcmp(argv[i], "-n") == 0 && i + 1 < argc) {
      n = std::atoll(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [-n N]\n", argv[0]);
      return 2;
    }
  }
  if (n <= 0) {
    std::fprintf(stderr, "N must be positive\n");
    return 2;
  }
  // Must come before QApplication, which picks its platform plugin while it is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication aplicacao(argc, argv);
  const auto pasta = std::filesystem::temp_directory_path() / ("cte_list_" + std::to_string(::getpid()));
  std::filesystem::create_directories(pasta);
  app::TShell::DefinirArquivoPrograma(pasta / "cte_list");
  AlertaMudo alerta;
  app::TShell::DefinirAlerta(&alerta);

  db::Connection admin;
  // The process id keeps simultaneous runs from sharing a database name, as it does for the
  // folder.
  const std::string banco = "fxbench_cte_list_" + std::to_string(getpid());
  admin.ExecuteRaw("create database " + admin.QuoteIdentifier(banco));
  int rc = 0;
  try {
    const auto r = app::TAtualizacaoBanco().AtualizaBanco(admin.params().WithDatabase(banco), alerta);
    if (!r.concluido) throw std::runtime_error("schema update failed: " + r.erro);
    app::TConexaoPrincipal::Instancia().Conectar(admin.params().WithDatabase(banco));
    db::Connection& conn = app::GetConn();
    Povoar(conn, n);
    {
      // This block's end destroys both forms before the disconnect below. An exception unwinds
      // them before the handler disconnects.
      TFListaCTE lista;
      lista.resize(1100, 600);
      lista.DataReferencia = QDate(2025, 6, 15);
      TFuncoesModuloCTE::PrepararLista(lista);
      lista.Parametros[1] = {"d1", "01/01/2025"};
      lista.Parametros[2] = {"d2", "31/12/2025"};
      app::forms::TModuloRegistro& registro = TFuncoesModuloCTE::Registro();
      platform::dataset::Query& q = registro.QLista();
      const db::Params p{{"codmodeloserie", db::Value(std::to_string(lista.CodModeloSerie()))},
                         {"d1", db::Value("01/01/2025")},
                         {"d2", db::Value("31/12/2025")}};
      int linhasBase = 0;
      // The SELECT has already run three times when the list opens, so the list does not pay alone
      // for a cold cache.
      const double base = Base(conn, q.SQL(), p, linhasBase);

      auto t = std::chrono::steady_clock::now();
      lista.show();
      // Showing a window leaves work in the event queue, so the events are handled before the
      // clock is read.
      QApplication::processEvents();
      const double abrir = Segundos(t);
      // An empty list, or one with another row count than the baseline, would make the ratio
      // meaningless.
      if (q.RecordCount() == 0 || q.RecordCount() != linhasBase) throw std::runtime_error("the list and the baseline differ in rows");

      auto* grade = lista.findChild<app::kit::TDBGridC*>("DGLista");
      t = std::chrono::steady_clock::now();
      grade->OrdenarPorTitulo(grade->ColunaDoCampo("valortotal"));
      QApplication::processEvents();
      const double ordenar = Segundos(t);

      // The middle row is made current; for a single row, 1 / 2 gives 0 and is raised to 1.
      q.SetRecNo(std::max(1, q.RecordCount() / 2));
      // The key is kept because the row is found again by its value after the refresh, not by its
      // position.
      const std::int64_t atual = q.FieldByName("codcte").AsInteger();
      t = std::chrono::steady_clock::now();
      q.Refresh();
      const bool achou = q.Locate("codcte", {db::Value(atual)});
      QApplication::processEvents();
      const double atualizar = Segundos(t);
      if (!achou) throw std::runtime_error("refresh lost the current CT-e");

      platform::dataset::Query& qp = registro.QPesquisa();
      const db::Params pp{{"codmodeloserie", *p.Find("codmodeloserie")}};
      int linhasPesquisa = 0;
      const double basePesquisa = Base(conn, qp.SQL(), pp, linhasPesquisa);
      app::forms::TFPesquisaRegistro pesquisa(registro);
      pesquisa.resize(900, 520);
      pesquisa.CampoCodigo = TFuncoesModuloCTE::kCampoChave;
      pesquisa.Modulo = TFuncoesModuloCTE::kModulo;
      pesquisa.Parametros[0] = {"codmodeloserie", std::to_string(lista.CodModeloSerie())};
      pesquisa.DSPesquisa->SetDataSet(&qp);
      t = std::chrono::steady_clock::now();
      pesquisa.show();
      QApplication::processEvents();
      const double abrirPesquisa = Segundos(t);
      t = std::chrono::steady_clock::now();
      // Calls the filter directly with the text "9", so no key event is part of this time.
      app::forms::TPesquisaLista::PesquisaFiltrarLista(qp, "9", 0, {});
      QApplication::processEvents();
      const double tecla = Segundos(t);

      std::printf("CT-e %lld, listed in the year %d, search rows %d (%d after the keystroke)\n", n, q.RecordCount(),
                  linhasPesquisa, qp.RecordCount());
      Linha("list opened on the year", abrir, base);
      Linha("title-click sort", ordenar, base);
      Linha("refresh and locate", atualizar, base);
      Linha("search form opened", abrirPesquisa, basePesquisa);
      Linha("search keystroke", tecla, basePesquisa);
      pesquisa.hide();
      // The queries come from registro, not from the forms, so each data source lets go of its
      // query before its form is destroyed.
      pesquisa.DSPesquisa->SetDataSet(nullptr);
      lista.hide();
      lista.DSLista->SetDataSet(nullptr);
    }
    app::TConexaoPrincipal::Instancia().Desconectar();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cte_list: %s\n", e.what());
    rc = 1;
    app::TConexaoPrincipal::Instancia().Desconectar();
  }
  // Reached after success and after a caught exception alike. The server refuses to drop a
  // database with open sessions, hence the disconnect on both paths.
  admin.ExecuteRaw("drop database if exists " + admin.QuoteIdentifier(banco));
  std::filesystem::remove_all(pasta);
  return rc;
}
