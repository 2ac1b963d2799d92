#pragma once
// A lock another station holds is waited for in the open: from the first
// moment it is busy the clerk sees "Aguardando outra estação…" (the loading
// window, repainted while waiting), and the wait gives up after `limite` with
// a message that says what was busy and that nothing was done. Every try is a
// statement that never blocks (a row read "for update skip locked", a session
// lock tried), so the window stays alive and no failed statement spoils the
// caller's transaction. A station that vanished lets its locks go within about
// a minute (the connections' keep-alive), so the default limit outlasts it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/shell/TAvisoEspera.h"
#include "platform/db/Params.h"
#include "platform/db/Result.h"

namespace platform::db {
class Connection;
}

namespace cte::gestao {

class TEsperaOutraEstacao {
 public:
  static constexpr const char* kAguardando = app::TAvisoEspera::kTexto;
  // 90 s by default; tests shorten it.
  static std::chrono::milliseconds limite;

  // `oque` names what may be busy in the message of a wait that gives up
  // ("o banco Bradesco", "o boleto 0000000042"). `fazendo`, when given, says
  // at that moment what the other station is doing with it ("excluindo o
  // CT-e 110"; "" when it cannot tell, and `oque` is used).
  TEsperaOutraEstacao(platform::db::Connection& conexao, std::string oque,
                      std::function<std::string()> fazendo = {});
  // Closes the notice, and lets go the session locks taken (on the session
  // that took them; a session that ended took them along).
  ~TEsperaOutraEstacao();
  TEsperaOutraEstacao(const TEsperaOutraEstacao&) = delete;
  TEsperaOutraEstacao& operator=(const TEsperaOutraEstacao&) = delete;

  // The row `travar` locks ("select ... for update skip locked", inside the
  // caller's transaction), waiting while `existe` ("select exists (...)")
  // says it is there but another station holds it. Nothing when the row is
  // not there (deleted meanwhile). Raises EvxCTe(Desistencia()) at the limit.
  [[nodiscard]] std::optional<platform::db::Result> Linha(std::string_view travar, std::string_view existe,
                                                          const platform::db::Params& params);
  // Every row `travar` selects ("select ... for update skip locked"),
  // waiting while fewer come than `contar` ("select count(*) ...") counts:
  // rows this transaction got stay locked between tries.
  void Linhas(std::string_view travar, std::string_view contar, const platform::db::Params& params);
  // The session lock (classe, chave) of pg_try_advisory_lock, held until this
  // object ends (across the caller's commit). Raises EvxCTe at the limit.
  void Sessao(int32_t classe, int32_t chave);

  // "Outra estação está usando <oque> há mais de 90 segundos: nada foi feito.
  // Tente novamente." (what `fazendo` says in place of "usando <oque>").
  [[nodiscard]] std::string Desistencia() const;
  [[nodiscard]] bool Esperou() const { return aviso_.has_value(); }

 private:
  // One pause between tries: the notice shown at the first, the window's
  // events run, EvxCTe past the limit.
  void Esperar();

  platform::db::Connection& conexao_;
  std::string oque_;
  std::function<std::string()> fazendo_;
  std::chrono::steady_clock::time_point inicio_;
  bool esperando_ = false;
  std::optional<app::TAvisoEspera> aviso_;
  std::vector<std::pair<int32_t, int32_t>> sessao_;
  std::uint64_t serial_ = 0;
};

}  // namespace cte::gestao
