// Named parameter values: names match without regard to ASCII case, a name set
// again replaces its value, and the list can be cleared and filled again.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/Params.h"

namespace {

using platform::db::Params;
using platform::db::Value;

// Checks the named parameter list on its own, without a database. Set adds a name or replaces its
// value and returns the list for chaining, and Find gives a pointer to the value or null. The
// second test fills, copies and clears a large list twice to show that nothing of the first round
// remains.
TEST(Params, NomesSemCaixaSubstituemEFaltam) {
  Params p;
  // Four calls leave three names: "cliente" replaces the 1 stored under "Cliente" with 2.
  p.Set("Cliente", 1).Set("cliente", 2).Set("CNPJ", std::string("x")).Set("nome_2", nullptr);
  EXPECT_EQ(p.size(), 3u) << "a name set again replaces its value";
  struct Caso {
    const char* nome;
    const Value* esperado;
  };
  const Value dois(2), x(std::string("x")), nulo;
  // A pointer to nulo means the name is present and holds null; a null pointer means the name must
  // not be found.
  const Caso casos[] = {{"cliente", &dois}, {"CLIENTE", &dois}, {"cnpj", &x}, {"NOME_2", &nulo},
                        {"client", nullptr}, {"clientes", nullptr}, {"", nullptr}, {"nome-2", nullptr}};
  for (const Caso& c : casos) {
    const Value* v = p.Find(c.nome);
    if (c.esperado == nullptr) {
      EXPECT_EQ(v, nullptr) << c.nome;
    } else {
      ASSERT_NE(v, nullptr) << c.nome;
      EXPECT_EQ(*v, *c.esperado) << c.nome;
    }
  }
  EXPECT_EQ(Params().Find("x"), nullptr) << "an empty list finds nothing";
}

TEST(Params, MuitosNomesLimparEReusarECopia) {
  Params p;
  // The second round stores k + 1 instead of k, so a value surviving from the first round would
  // show.
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 10000; ++k) p.Set("p_" + std::to_string(k), k + round);
    ASSERT_EQ(p.size(), 10000u);
    // Steps of 997 sample 11 names from 0 to 9970, looked up with a capital P although stored in
    // lower case.
    for (int k = 0; k < 10000; k += 997) {
      const Value* v = p.Find("P_" + std::to_string(k));
      ASSERT_NE(v, nullptr) << k;
      EXPECT_EQ(*v, Value(k + round));
    }
    EXPECT_EQ(p.Find("p_10000"), nullptr);
    // Copied before Clear, so the copy must not share storage that clearing empties.
    Params copia = p;
    p.Clear();
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(p.Find("p_0"), nullptr) << "cleared";
    ASSERT_NE(copia.Find("p_9999"), nullptr) << "a copy keeps its own values";
    EXPECT_EQ(*copia.Find("p_9999"), Value(9999 + round));
  }
}

}  // namespace
