/*
 * Retries non-blocking lock statements until one succeeds or the time limit passes. Linha, Linhas
 * and Sessao each loop over a try and share Esperar, which starts the clock, shows the notice and
 * pauses. One object has one clock, never reset, so several locks taken through it share a single
 * limit.
 */
#include "cte/management/core/TEsperaOutraEstacao.h"

#include <thread>

#include "app/shell/IAlerta.h"
#include "app/shell/TShell.h"
#include "cte/management/core/EvxCTe.h"
#include "platform/db/Connection.h"

namespace cte::gestao {

namespace db = platform::db;

std::chrono::milliseconds TEsperaOutraEstacao::limite{90000};

namespace {
// Short enough that the clerk hardly notices a lock let go, long enough not to
// load the server with tries.
constexpr std::chrono::milliseconds kPausa{100};
}  // namespace

TEsperaOutraEstacao::TEsperaOutraEstacao(db::Connection& conexao, std::string oque,
                                         std::function<std::string()> fazendo)
    : conexao_(conexao), oque_(std::move(oque)), fazendo_(std::move(fazendo)), serial_(conexao.serial()) {}

TEsperaOutraEstacao::~TEsperaOutraEstacao() {
  // After a reconnect the serial differs: the locks belonged to the old session, and the new one
  // has nothing to unlock.
  if (sessao_.empty() || !conexao_.IsOpen() || conexao_.serial() != serial_) return;
  for (const auto& [classe, chave] : sessao_) {
    try {
      (void)conexao_.Execute("select pg_advisory_unlock(:classe, :chave)",
                             {{"classe", db::Value(classe)}, {"chave", db::Value(chave)}});
    } catch (...) {
      // A session that cannot run the statement is ending: the server lets the lock go with it.
    }
  }
}

std::string TEsperaOutraEstacao::Desistencia() const {
  const auto segundos = std::chrono::duration_cast<std::chrono::seconds>(limite).count();
  std::string acao;
  if (fazendo_) {
    try {
      acao = fazendo_();
    } catch (const std::exception&) {
      // Telling what the other station does is a courtesy: the plain text stands.
    }
  }
  if (acao.empty()) acao = "usando " + oque_;
  return "Outra estação está " + acao + " há mais de " + std::to_string(segundos) +
         " segundos: nada foi feito. Tente novamente.";
}

void TEsperaOutraEstacao::Esperar() {
  const auto agora = std::chrono::steady_clock::now();
  if (!esperando_) {
    esperando_ = true;
    inicio_ = agora;
  }
  // Checked before the pause and counted from the first busy try, not from construction.
  if (agora - inicio_ >= limite) throw EvxCTe(Desistencia());
  if (!aviso_) aviso_.emplace();
  app::TShell::Alerta().ProcessarEventos();
  std::this_thread::sleep_for(kPausa);
}

std::optional<db::Result> TEsperaOutraEstacao::Linha(std::string_view travar, std::string_view existe,
                                                     const db::Params& params) {
  for (;;) {
    db::Result r = conexao_.Execute(travar, params);
    if (r.rowCount() > 0) return r;
    // No row means either locked or deleted, and only this second question tells them apart.
    // Without it a deleted row would be waited for until the limit.
    if (!conexao_.Execute(existe, params).field(0, 0).AsBool()) return std::nullopt;
    Esperar();
  }
}

void TEsperaOutraEstacao::Linhas(std::string_view travar, std::string_view contar, const db::Params& params) {
  for (;;) {
    const auto travadas = conexao_.Execute(travar, params).rowCount();
    // With 2 of 3 rows locked it waits. The count is taken again each turn, so rows deleted
    // meanwhile stop being waited for.
    if (travadas >= conexao_.Execute(contar, params).field(0, 0).AsInt64()) return;
    Esperar();
  }
}

void TEsperaOutraEstacao::Sessao(int32_t classe, int32_t chave) {
  const db::Params p{{"classe", db::Value(classe)}, {"chave", db::Value(chave)}};
  while (!conexao_.Execute("select pg_try_advisory_lock(:classe, :chave)", p).field(0, 0).AsBool()) Esperar();
  // Noted only once granted, and once per grant, since PostgreSQL wants one unlock for each time a
  // session took the lock.
  sessao_.emplace_back(classe, chave);
}

}  // namespace cte::gestao
