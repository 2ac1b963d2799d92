// A station that vanishes in the middle of a send without closing its database
// connection (cable pulled, power cut): its packets are dropped, then its
// process is killed, so the server never sees the connection end. The server
// gives the connection up after about a minute of silence, the CT-e's lock
// goes with it, and another station then settles the CT-e by query.
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <thread>

#include "CorteDeConexao.h"
#include "ServicoComPeer.h"

namespace {

using namespace ctetest;
using cte::gestao::TvxCTe;

class EstacaoSumida : public ServicoComPeer {
 protected:
  // The session holding the CT-e's lock in this case's database (other test
  // programs lock their own CT-e of the same code): its backend and the
  // station's port.
  struct Dono {
    int pid = 0, porta = 0;
  };
  Dono DonoDaTrava(int codcte) {
    const auto r = conn().ExecuteRaw("select a.pid, a.client_port from pg_stat_activity a, " + TravasDoCTe(codcte) +
                                     " and l.granted and a.pid = l.pid");
    if (r.rowCount() != 1) return {};
    return {r.field(0, 0).AsInt32(), r.field(0, 1).AsInt32()};
  }
};

TEST_F(EstacaoSumida, TravaVaiComAConexaoEmCercaDeUmMinutoEOutraEstacaoResolve) {
  if (const std::string motivo = fxtest::CorteDeConexao::Impedimento(); !motivo.empty()) GTEST_SKIP() << motivo;
  const int c = CTeRodoviario();
  const auto estacao = EstacaoAguardandoResposta(c);
  ASSERT_GE(estacao->pid(), 0);
  const Dono dono = DonoDaTrava(c);
  std::unique_ptr<fxtest::CorteDeConexao> corte;
  if (dono.pid != 0) corte = std::make_unique<fxtest::CorteDeConexao>(dono.porta, conn().port());
  // The power goes: the station dies, and the close its system then sends is lost.
  const int estado = estacao->Matar();
  peer->Liberar();
  ASSERT_NE(dono.pid, 0) << "the station never held the CT-e";
  EXPECT_TRUE(WIFSIGNALED(estado));

  // Bounded at twice the stated minute; the kernel's default would be two hours.
  const auto inicio = std::chrono::steady_clock::now();
  const std::string viva = "select count(*) from pg_stat_activity where pid = " + std::to_string(dono.pid);
  for (int i = 0; i < 1200 && DonoDaTrava(c).pid != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto segundos =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - inicio).count();
  RecordProperty("segundos_ate_liberar", static_cast<int>(segundos));
  ASSERT_EQ(DonoDaTrava(c).pid, 0) << "the vanished station still holds the CT-e after " << segundos << " s";
  EXPECT_EQ(conn().ExecuteRaw(viva).field(0, 0).AsInt64(), 0) << "its session ended with the lock";
  // Nothing reached the server from the station after the cut (its close
  // included), nor did the server's probes reach the station.
  const auto descartados = corte->Contagem();
  EXPECT_GT(descartados.ida, 0);
  EXPECT_GT(descartados.volta, 0);
  corte.reset();

  // Another station: the stored status says the request may have gone, so it
  // asks the authority and records the authorisation without sending again.
  EXPECT_EQ(Xml(c).status, TvxCTe::kEnviadaSemRetorno);
  std::string msg;
  ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
  const Linha l = Xml(c);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.protocolo.size(), 15u);
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1) << "settled by query, never sent again";
}

}  // namespace
