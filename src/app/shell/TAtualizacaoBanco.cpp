/*
 * Takes one database from its stored version number to the last carried script, over a connection
 * opened just for that. AtualizaBanco locks, reads the version, then refuses a newer database,
 * only revalidates foreign keys on a current one, or runs what is pending. Registrar follows each
 * script, so the stored number advances one script at a time. Errors confined to a statement or a
 * script are counted and logged; one that reaches the outer handler ends the update and leaves its
 * text in the Resultado.
 */
#include "app/shell/TAtualizacaoBanco.h"

#include <charconv>
#include <stdexcept>

#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TReferenciasPendentes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ScriptRunner.h"

namespace app {
namespace {

namespace db = platform::db;

constexpr const char* kModulo = "AtualizacaoBanco";
constexpr const char* kFuncao = "AtualizaBanco";

// The update has no where clause, so it writes every row; zero rows affected means the table is
// empty, and only then is a row inserted. AtualizaBanco calls this outside the script's own
// handler, so an exception here ends the whole update.
void Registrar(db::Connection& c, int versao) {
  const db::Params p{{"versao", std::to_string(versao)}};
  if (c.Execute("update configuracao set versaobanco = :versao", p).affectedRows() == 0)
    (void)c.Execute("insert into configuracao (versaobanco) values (:versao)", p);
}

void Log(const std::string& erro) {
  try {
    TLogErro::GravaLog(kModulo, "configuracao", kFuncao, erro, false, false);
  } catch (...) {
    // A log that cannot be written must not stop the update.
  }
}

// The keys the scripts left NOT VALID: validated once nothing breaks them,
// their broken rows listed in the log (and in the result) meanwhile. A failure
// here is logged and leaves the update done: the keys wait for the next one.
void ValidarReferencias(db::Connection& conexao, TAtualizacaoBanco::Resultado& resultado) {
  try {
    for (const auto& chave : TReferenciasPendentes::ValidarOuListar(conexao)) {
      if (chave.validada) continue;
      resultado.referenciasPendentes.push_back(TReferenciasPendentes::Texto(chave));
      Log(resultado.referenciasPendentes.back());
    }
  } catch (const std::exception& e) {
    Log(std::string("Validação das referências: ") + e.what());
  }
}

}  // namespace

// Only a reference is kept: the vector passed in must outlive this object.
TAtualizacaoBanco::TAtualizacaoBanco(const std::vector<std::string_view>& scripts) : scripts_(scripts) {}

int TAtualizacaoBanco::VersaoDoPrograma() { return static_cast<int>(ScriptsEsquema().size()) - 1; }

std::string TAtualizacaoBanco::AvisoBancoMaisNovo(int versaoBanco, int versaoPrograma) {
  return "O banco de dados desta empresa foi atualizado por uma versão mais nova do programa (versão " +
         std::to_string(versaoBanco) + " do banco; este programa vai até a versão " + std::to_string(versaoPrograma) +
         "). Feche o programa nesta estação e atualize-o (git pull e scripts/run) antes de continuar.";
}

int TAtualizacaoBanco::VersaoAtual(db::Connection& conexao) {
  // to_regclass gives null for a missing table instead of raising an error, so a new database
  // answers -1 without a failed statement.
  if (conexao.ExecuteRaw("select to_regclass('configuracao') is null").field(0, 0).AsBool()) return -1;
  const db::Result r = conexao.ExecuteRaw("select versaobanco::text from configuracao limit 1");
  if (r.rowCount() == 0 || r.field(0, 0).IsNull()) return -1;
  std::string texto = r.field(0, 0).AsText();
  while (!texto.empty() && texto.back() == ' ') texto.pop_back();
  while (!texto.empty() && texto.front() == ' ') texto.erase(0, 1);
  if (texto.empty()) return -1;
  int versao = 0;
  const auto fim = texto.data() + texto.size();
  const auto lido = std::from_chars(texto.data(), fim, versao);
  // The whole text must be a number: "12a" stops from_chars before the end and an overflowing
  // value sets ec, so both throw. A stored -1 is accepted and means the same as no version.
  if (lido.ec != std::errc() || lido.ptr != fim || versao < -1)
    throw std::runtime_error("versaobanco holds \"" + texto + "\", which is not a version number");
  return versao;
}

TAtualizacaoBanco::Resultado TAtualizacaoBanco::AtualizaBanco(const db::ConnectionParams& parametros, IAlerta& alerta) {
  Resultado resultado;
  const int n = static_cast<int>(scripts_.size());
  bool janela = false;
  try {
    db::Connection conexao(parametros);
    (void)conexao.Execute("select pg_advisory_lock(:chave)", {{"chave", kChaveBloqueio}});
    // Read after the lock: another program may have run the scripts meanwhile.
    resultado.versaoInicial = VersaoAtual(conexao);
    // Set before any script runs, so an update that stops early still reports the version last
    // recorded.
    resultado.versaoFinal = resultado.versaoInicial;
    if (resultado.versaoInicial > n - 1) {
      resultado.bancoMaisNovo = true;
      resultado.erro = AvisoBancoMaisNovo(resultado.versaoInicial, n - 1);
      Log(resultado.erro);
      return resultado;
    }
    // With 8 scripts n - 1 is 7: a stored 9 was refused above, a stored 7 ends here, a stored 4
    // goes on to run 5, 6 and 7.
    if (resultado.versaoInicial >= n - 1) {
      ValidarReferencias(conexao, resultado);
      resultado.concluido = true;
      // The advisory lock belongs to the session, so PostgreSQL frees it when that session ends,
      // without an explicit unlock.
      return resultado;  // up to date: no window
    }
    alerta.ProgressoAtualizacaoInicio(n, "Atualizando Banco de Dados");
    janela = true;
    db::ScriptRunner runner(conexao);
    for (int v = resultado.versaoInicial + 1; v < n; ++v) {
      alerta.ProgressoAtualizacao(v, "Atualizando Banco de Dados Etapa : " + std::to_string(v) + " De : " + std::to_string(n - 1));
      alerta.ProcessarEventos();
      try {
        (void)runner.Run(scripts_[static_cast<std::size_t>(v)], [&](const db::ScriptFailure& f) {
          ++resultado.comandosComFalha;
          Log("Script " + std::to_string(v) + ", comando " + std::to_string(f.statement.index + 1) + " (linha " +
              std::to_string(f.statement.line) + "), SQLSTATE " + f.sqlState + ": " + f.message + "\r\n" + f.statement.text);
          return db::ScriptAction::Skip;
        });
      } catch (const db::DbError& e) {
        // Rethrown so that Registrar is not reached for an unfinished script: if the connection
        // drops in script 6, versaoFinal stays 5 and the next update begins at 6 again.
        if (e.kind() == db::DbError::Kind::ConnectionLost) throw;
        // Anything else that ends the script as a whole is logged; the version still advances.
        ++resultado.comandosComFalha;
        Log("Script " + std::to_string(v) + ": " + e.what());
      }
      Registrar(conexao, v);
      resultado.versaoFinal = v;
      ++resultado.scriptsExecutados;
    }
    ValidarReferencias(conexao, resultado);
    resultado.concluido = true;
    (void)conexao.Execute("select pg_advisory_unlock(:chave)", {{"chave", kChaveBloqueio}});
  } catch (const std::exception& e) {
    resultado.erro = TErroBanco::Texto(e);
    Log("Atualização do banco interrompida na versão " + std::to_string(resultado.versaoFinal) + ": " + e.what());
  }
  if (janela) alerta.ProgressoAtualizacaoFim();
  return resultado;
}

}  // namespace app
