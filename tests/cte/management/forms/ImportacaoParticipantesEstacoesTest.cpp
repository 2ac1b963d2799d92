// Two stations import the same previous carrier's CT-e (its three parties not
// yet registered) into two CT-e at once, each a process of its own (this
// program started again for one station's case) on its own connection, as
// the entry form's import runs. A third connection holds the previous
// documents' table, so both imports are inside their transactions at the
// same moment, the first having stored the parties it created. Each party is
// registered once, both CT-e name the same three, and the station that waited
// for the other said so. Several rounds.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "AmostrasCTe.h"
#include "Comando.h"
#include "RegistroTeste.h"
#include "app/shell/TAvisoEspera.h"
#include "app/shell/TConexaoPrincipal.h"
#include "cte/management/forms/TImportacaoXmlCTe.h"
#include "platform/db/ConnectionParams.h"
#include "platform/db/Transaction.h"
#include "registers/documentos/TFuncoesDocumentos.h"

namespace {

namespace db = platform::db;
using cte::gestao::telas::TDadosCTeAnterior;
using cte::gestao::telas::TImportacaoXmlCTe;

constexpr int kRodadas = 3;
constexpr const char* kSaida = "ESTACAO-IMPORTADORA:";

// One station's import, run only in a process the two-station case starts:
// "Sim" to the question, the file chosen, the CT-e of its own. Prints what the
// clerk was told and the notices it saw.
TEST(EstacaoImportadora, ImportaCTeAnterior) {
  const char* cte = std::getenv("FX_IMPORTA_CTE");
  const char* banco = std::getenv("FX_IMPORTA_BANCO");
  const char* arquivo = std::getenv("FX_IMPORTA_ARQUIVO");
  if (cte == nullptr || banco == nullptr || arquivo == nullptr)
    GTEST_SKIP() << "a station runs only as the child of a two-station case";
  testsupport::AplicacaoQt();
  testsupport::ProgramaTemporario programa("estacao-importadora");
  std::string saida;
  try {
    app::TConexaoPrincipal::Instancia().Conectar(db::ConnectionParams::FromEnvironment().WithDatabase(banco));
    programa.alerta.Responder(true);
    const std::string xml = arquivo;
    TImportacaoXmlCTe::EscolherXml = [xml] { return xml; };
    bool aplicado = false;
    TImportacaoXmlCTe::ImportarCTeAnterior(std::atoi(cte), [&](const TDadosCTeAnterior&) { aplicado = true; });
    saida = aplicado ? "importada" : "não importada";
    for (const auto& m : programa.alerta.Mensagens()) saida += "|" + m;
    for (const auto& e : programa.alerta.Eventos())
      if (e == std::string("carregando: ") + app::TAvisoEspera::kTexto) saida += "|esperou";
    app::TConexaoPrincipal::Instancia().Desconectar();
  } catch (const std::exception& e) {
    saida = std::string("exceção na estação: ") + e.what();
  }
  // One line: what a message says on several goes on it too.
  for (auto i = saida.find_first_of("\r\n"); i != std::string::npos; i = saida.find_first_of("\r\n", i))
    saida[i] = ' ';
  std::printf("%s%s\n", kSaida, saida.c_str());
  std::fflush(stdout);
}

class ImportacaoParticipantesEstacoes : public registrostest::RegistroTeste {
 protected:
  // A station importing the file into its CT-e: a process of its own.
  std::string Estacao(int codcte, const std::string& arquivo) {
    const std::string programaTeste = std::filesystem::read_symlink("/proc/self/exe").string();
    const auto r = fxtest::ExecutarComando({"/usr/bin/env", "FX_IMPORTA_CTE=" + std::to_string(codcte),
                                            "FX_IMPORTA_BANCO=" + database().params().database,
                                            "FX_IMPORTA_ARQUIVO=" + arquivo, programaTeste,
                                            "--gtest_filter=EstacaoImportadora.ImportaCTeAnterior"},
                                           240);
    EXPECT_EQ(r.codigo, 0) << r.saida << r.erros;
    const auto i = r.saida.find(kSaida);
    if (i == std::string::npos) return "(sem resposta da estação)";
    const auto inicio = i + std::string(kSaida).size();
    return r.saida.substr(inicio, r.saida.find('\n', inicio) - inicio);
  }
  // Stations' sessions of this database waiting for a lock (an autovacuum
  // worker waiting there now and then is no station).
  std::int64_t Esperando() {
    return Contagem("select count(*) from pg_stat_activity where datname = current_database() and "
                    "pid <> pg_backend_pid() and backend_type = 'client backend' and wait_event_type = 'Lock'");
  }
  std::int64_t Participante(const std::string& documento) {
    return Contagem("select coalesce(min(codparticipante), 0) from participante where cnpjcpf = '" +
                    registers::TFuncoesDocumentos::FormataCPFCNPJ(documento) + "'");
  }
};

TEST_F(ImportacaoParticipantesEstacoes, ImportacoesSimultaneasRegistramCadaParticipanteUmaVez) {
  const std::string amostra = amostrascte::Amostra("02_");
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    conn().ExecuteRaw("truncate cte, ctenf, qtdcargacet, infodocanterior, participante restart identity cascade");
    const auto a = Contagem("insert into cte (numerocte) values (0) returning codcte");
    const auto b = Contagem("insert into cte (numerocte) values (0) returning codcte");
    // Both stations come to write their previous document, whichever got the
    // parties first, and wait there.
    // Held on a third connection: this one, outside any transaction, reads the
    // sessions' state afresh each time (a transaction keeps its first reading).
    const auto terceira = database().Connect();
    std::optional<db::Transaction> tabela(*terceira);
    terceira->ExecuteRaw("lock table infodocanterior in exclusive mode");
    auto estacaoA = std::async(std::launch::async, [&] { return Estacao(static_cast<int>(a), amostra); });
    auto estacaoB = std::async(std::launch::async, [&] { return Estacao(static_cast<int>(b), amostra); });
    const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    while (Esperando() < 2 && std::chrono::steady_clock::now() < limite)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(Esperando(), 2) << "both stations inside their imports";
    tabela->Commit();
    const std::string ra = estacaoA.get(), rb = estacaoB.get();
    const std::string importada = "importada|Deseja Importar os Dados Do CT-e Anterior";
    EXPECT_EQ(ra.substr(0, importada.size()), importada) << ra;
    EXPECT_EQ(rb.substr(0, importada.size()), importada) << rb;
    // Exactly one waited for the other's parties, and said so.
    EXPECT_NE(ra.ends_with("|esperou"), rb.ends_with("|esperou")) << ra << " / " << rb;

    EXPECT_EQ(Contagem("select count(*) from participante"), 3);
    EXPECT_EQ(Contagem("select count(distinct cnpjcpf) from participante"), 3);
    const auto expedidor = Participante("10594397000140");
    for (const auto cte : {a, b}) {
      const std::string c = std::to_string(cte);
      EXPECT_EQ(Contagem("select count(*) from infodocanterior where codcte = " + c + " and codparticipante = " +
                         std::to_string(expedidor)),
                1)
          << c;
      EXPECT_EQ(Contagem("select count(*) from qtdcargacet where codcte = " + c), 1) << c;
    }
  }
}

}  // namespace
