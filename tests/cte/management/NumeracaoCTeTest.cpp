// The number of a new CT-e: taken under the series' lock inside the save's
// transaction, so that two stations saving at once get two numbers, and taken
// again once when a number was used without the lock meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <thread>

#include "BancoCTe.h"
#include "cte/management/core/TNumeracaoCTe.h"
#include "platform/db/DbError.h"

namespace {

namespace db = platform::db;
using cte::gestao::TNumeracaoCTe;

class NumeracaoCTe : public ctetest::BancoCTe {
 protected:
  // A CT-e of the series with that number (0: not yet numbered); its key.
  int Cte(db::Connection& c, int serie, int numero) {
    return c.Execute("insert into cte (codmodeloserie, numerocte) values (:s, :n) returning codcte",
                     {{"s", db::Value(serie)}, {"n", db::Value(numero)}})
        .field(0, 0)
        .AsInt32();
  }
  static void Numerar(db::Connection& c, int codcte, int numero) {
    c.Execute("update cte set numerocte = :n where codcte = :c", {{"n", db::Value(numero)}, {"c", db::Value(codcte)}});
  }
  int Numero(int codcte) {
    return conn().ExecuteRaw("select numerocte from cte where codcte = " + std::to_string(codcte)).field(0, 0).AsInt32();
  }
};

TEST_F(NumeracaoCTe, PrimeiroNumeroEProximos) {
  const int a = Cte(conn(), codSerie57, 0);
  // An empty series takes the number the user gave; none given, nothing runs.
  EXPECT_EQ(TNumeracaoCTe::NumerarEGravar(conn(), codSerie57, 0, [&](int n) { Numerar(conn(), a, n); }), 0);
  EXPECT_EQ(Numero(a), 0);
  EXPECT_EQ(TNumeracaoCTe::NumerarEGravar(conn(), codSerie57, 17, [&](int n) { Numerar(conn(), a, n); }), 17);
  // Then the highest + 1, whatever was typed; another series counts apart.
  const int b = Cte(conn(), codSerie57, 0);
  EXPECT_EQ(TNumeracaoCTe::NumerarEGravar(conn(), codSerie57, 5, [&](int n) { Numerar(conn(), b, n); }), 18);
  const int c = Cte(conn(), codSerie67, 0);
  EXPECT_EQ(TNumeracaoCTe::NumerarEGravar(conn(), codSerie67, 1, [&](int n) { Numerar(conn(), c, n); }), 1);
  EXPECT_EQ(Numero(b), 18);
}

TEST_F(NumeracaoCTe, UmaGravacaoQueFalhaNaoDeixaNumero) {
  Cte(conn(), codSerie57, 40);
  const int a = Cte(conn(), codSerie57, 0);
  EXPECT_THROW(TNumeracaoCTe::NumerarEGravar(conn(), codSerie57, 1,
                                             [&](int n) {
                                               Numerar(conn(), a, n);
                                               conn().ExecuteRaw("select 1/0");
                                             }),
               db::DbError);
  EXPECT_EQ(Numero(a), 0);
  EXPECT_FALSE(conn().InTransaction());
}

TEST_F(NumeracaoCTe, NumeroTomadoPorForaEPuladoNaSegundaTentativa) {
  Cte(conn(), codSerie57, 7);
  const int a = Cte(conn(), codSerie57, 0);
  db::Connection outra(database().params());
  std::vector<int> tentativas;
  const int n = TNumeracaoCTe::NumerarEGravar(conn(), codSerie57, 1, [&](int numero) {
    tentativas.push_back(numero);
    // Another writer, without the lock, takes the number first.
    if (tentativas.size() == 1) Cte(outra, codSerie57, numero);
    Numerar(conn(), a, numero);
  });
  EXPECT_EQ(tentativas, (std::vector<int>{8, 9}));
  EXPECT_EQ(n, 9);
  EXPECT_EQ(Numero(a), 9);
}

TEST_F(NumeracaoCTe, DuasEstacoesAoMesmoTempoTomamDoisNumeros) {
  Cte(conn(), codSerie57, 100);
  db::Connection estacaoA(database().params()), estacaoB(database().params());
  const int a = Cte(estacaoA, codSerie57, 0), b = Cte(estacaoB, codSerie57, 0);
  const int pidB = estacaoB.ExecuteRaw("select pg_backend_pid()").field(0, 0).AsInt32();

  std::promise<void> dentroA, liberaA;
  auto futuroA = std::async(std::launch::async, [&] {
    return TNumeracaoCTe::NumerarEGravar(estacaoA, codSerie57, 1, [&](int n) {
      dentroA.set_value();
      liberaA.get_future().wait();  // holds the lock until B waits for it
      Numerar(estacaoA, a, n);
    });
  });
  dentroA.get_future().wait();
  auto futuroB = std::async(std::launch::async, [&] {
    return TNumeracaoCTe::NumerarEGravar(estacaoB, codSerie57, 1, [&](int n) { Numerar(estacaoB, b, n); });
  });
  // B waits on the series' lock, not on a time-out (or, were there no lock, ends first).
  while (futuroB.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    const auto r = conn().ExecuteRaw("select count(*) from pg_locks where pid = " + std::to_string(pidB) +
                                     " and locktype = 'advisory' and not granted");
    if (r.field(0, 0).AsInt64() > 0) break;
    std::this_thread::yield();
  }
  liberaA.set_value();
  const int na = futuroA.get(), nb = futuroB.get();
  EXPECT_EQ(na, 101);
  EXPECT_EQ(nb, 102);
  EXPECT_EQ(Numero(a), 101);
  EXPECT_EQ(Numero(b), 102);
}

}  // namespace
