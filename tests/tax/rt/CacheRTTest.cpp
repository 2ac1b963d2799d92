// The rule cache on its own: keys of the rates, misses giving empty records,
// and counters that stay exact when many threads use the one lock.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tax/rt/TCacheRT.h"

namespace {

using tax::rt::TCacheRT;

// The key keeps only the day, so 23:59:59 on 31 December still gives 20261231. State and
// municipality go in untouched: blanks and lower case survive, and empty values leave both
// separators in place.
TEST(CacheRT, RatesKeyIsDayStateAndMunicipalityAsGiven) {
  const struct {
    vx::TDateTime data;
    const char* uf;
    const char* mun;
    const char* chave;
  } casos[] = {
      {vx::TDateTime::Encode(2026, 1, 1, 0, 0, 0), "SP", "3550308", "20260101|SP|3550308"},
      {vx::TDateTime::Encode(2026, 12, 31, 23, 59, 59), "", "", "20261231||"},
      {vx::TDateTime::Encode(2027, 2, 3, 12), " rs", "43 ", "20270203| rs|43 "},
  };
  for (const auto& c : casos) EXPECT_EQ(TCacheRT::ChaveAliquotas(c.data, c.uf, c.mun), c.chave);
}

TEST(CacheRT, AMissGivesAnEmptyRecordAndStoresOverwrite) {
  TCacheRT cache;
  // The record starts filled, so the comparison below fails unless a miss resets it.
  tax::TRegraCST r{"000", true};
  EXPECT_FALSE(cache.TentarCST("000", r));
  EXPECT_EQ(r, tax::TRegraCST{});
  cache.GuardarCST("000", {"000", true});
  cache.GuardarCST("000", {"000", false, true});
  ASSERT_TRUE(cache.TentarCST("000", r));
  EXPECT_EQ(r, (tax::TRegraCST{"000", false, true}));
  tax::TAliquotasRT a;
  tax::TAliquotasRT guardadas;
  guardadas.PCBS = vx::Currency::FromRaw(1);
  cache.GuardarAliquotas("k", guardadas);
  // Two stores under "000" count as one item; the rates record is the second.
  EXPECT_EQ(cache.TotalItens(), 2);
  cache.Limpar();
  EXPECT_EQ(cache.TotalItens(), 0);
  EXPECT_FALSE(cache.TentarAliquotas("k", a));
  // Limpar drops the items but not the counters: the hit and the first miss happened before it,
  // the second miss after.
  EXPECT_EQ(cache.Acertos(), 1);
  EXPECT_EQ(cache.Faltas(), 2);
}

TEST(CacheRT, CountersStayExactUnderConcurrentUse) {
  TCacheRT cache;
  constexpr int kThreads = 8, kVezes = 5000;
  std::vector<std::thread> ts;
  for (int t = 0; t < kThreads; ++t)
    ts.emplace_back([&cache, t] {
      for (int i = 0; i < kVezes; ++i) {
        const std::string chave = std::to_string((t + i) % 50);
        tax::TRegraClassTrib r;
        // Lookup and store are separate calls, so several threads may miss the same key. The split
        // between hits and misses therefore varies, and only their sum, 8 * 5000 = 40000, is
        // fixed.
        if (!cache.TentarClassTrib(chave, r)) {
          r.CClassTrib = chave;
          cache.GuardarClassTrib(chave, r);
        } else {
          EXPECT_EQ(r.CClassTrib, chave);
        }
      }
    });
  for (auto& t : ts) t.join();
  EXPECT_EQ(cache.Acertos() + cache.Faltas(), int64_t{kThreads} * kVezes);
  EXPECT_EQ(cache.TotalItens(), 50);
}

}  // namespace
