// Every entity of the program that reads a column under a select alias keeps
// that column through the data-access object's insert-or-update: the row is
// inserted, updated under its key and read back whole, on the program's own
// schema. A new aliased entity fails the guard below until it is in the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "RTDbFixture.h"
#include "framework/RTTIHelper.h"
#include "framework/TransferenciaValor.h"
#include "framework/dao/TvxDAO.h"
#include "cte/management/core/TEmitenteDFe.h"
#include "tax/rt/TRT_Anexo.h"

namespace {

namespace fs = std::filesystem;

struct EntidadeComAlias {
  const char* fonte;  // the declaring file, under src/
  const vx::TvxTipo& tipo;
  std::function<void(platform::db::Connection&)> idaEVolta;
};

// Property by property, what the entity holds as text (the drawn key aside).
std::vector<std::string> Valores(const vx::TvxTipo& tipo, const vx::TvxEntidade& e) {
  std::vector<std::string> v;
  for (const auto& p : tipo.Propriedades) {
    if (!vx::IsInsertable(p, true, false) || vx::IsPKPg(p)) continue;
    v.push_back(vx::ColumnName(p, true) + "=" + vx::GetValueUnwrapped(p, &e).ToText());
  }
  return v;
}

// Saves a new entity filled by preenche(e, 1), then the same row filled by
// preenche(e, 2); after each save a fresh read by the key finds every value.
template <class T>
EntidadeComAlias Caso(const char* fonte, std::function<void(T&, int)> preenche) {
  return {fonte, T::VxTipo(), [preenche](platform::db::Connection& c) {
            const vx::TPropriedade* chave = nullptr;
            for (const auto& p : T::VxTipo().Propriedades)
              if (vx::IsKey(p, true)) chave = &p;
            ASSERT_NE(chave, nullptr);
            T e;
            for (int versao : {1, 2}) {
              preenche(e, versao);
              const std::vector<std::string> esperado = Valores(T::VxTipo(), e);
              vx::TvxDAO<T>::New(c, true)->InsertOrUpdate(e, 0);
              const int32_t id = vx::GetValueUnwrapped(*chave, &e).ToInt32();
              ASSERT_GT(id, 0) << "version " << versao;
              auto lido = vx::TvxDAO<T>::New(c, true)
                              ->AddWhere(vx::ResultColumnName(*chave, true), id, vx::twIgual)
                              ->Find(0)
                              ->First();
              EXPECT_EQ(Valores(T::VxTipo(), *lido), esperado) << "version " << versao;
              EXPECT_EQ(vx::TvxDAO<T>::New(c, true)->Count(), 1) << "version " << versao;
            }
          }};
}

std::vector<EntidadeComAlias> Entidades() {
  return {
      Caso<tax::rt::TRT_Anexo>("tax/rt/TRT_Anexo.cpp", [](tax::rt::TRT_Anexo& a, int versao) {
        a.Nroanexo = versao;
        a.Codncmnbs = versao == 1 ? "01012100" : "1.0101";
        a.Tipoanexo = versao == 1 ? "NCM" : "NBS";
        a.Dthinivig = vx::TDate::Encode(2026, versao, 1);
        a.Descranexo = "Anexo " + std::to_string(versao);
        a.Descritemanexo = "Item";
      }),
  };
}

// Entities whose aliased columns come from a joined table only: the object reads
// them and never writes them, so there is no round trip to make; the test below
// holds them to that.
struct EntidadeSoLeitura {
  const char* fonte;
  const vx::TvxTipo& tipo;
};

std::vector<EntidadeSoLeitura> EntidadesSoLeitura() {
  return {{"cte/management/core/TEmitenteDFe.cpp", cte::gestao::TEmitenteDFe::VxTipo()}};
}

TEST(EntidadesComAliasLista, ReadOnlyAliasesAreNeverWritten) {
  for (const auto& e : EntidadesSoLeitura()) {
    SCOPED_TRACE(e.tipo.NomeQualificado);
    int aliases = 0;
    for (const auto& p : e.tipo.Propriedades) {
      if (!vx::IsAliasCampo(p)) continue;
      ++aliases;
      EXPECT_FALSE(vx::IsInsertable(p, true, false)) << vx::ColumnName(p, true) << " would be written";
    }
    EXPECT_GT(aliases, 0) << "no alias declared: the case belongs elsewhere";
  }
}

// The program's schema on the suite's database.
class EntidadesComAlias : public rtteste::RTDb {};

TEST_F(EntidadesComAlias, InsertOrUpdateKeepsEveryAliasedColumn) {
  for (const auto& e : Entidades()) {
    SCOPED_TRACE(e.tipo.NomeQualificado);
    ASSERT_TRUE(std::any_of(e.tipo.Propriedades.begin(), e.tipo.Propriedades.end(),
                            [](const vx::TPropriedade& p) { return vx::IsAliasCampo(p); }))
        << "no alias declared: the case belongs elsewhere";
    e.idaEVolta(conn());
  }
}

TEST(EntidadesComAliasLista, CoversEveryFileThatDeclaresAnAlias) {
  const fs::path src = fs::path(FX_SOURCE_ROOT) / "src";
  std::set<std::string> declarantes;
  for (const auto& f : fs::recursive_directory_iterator(src)) {
    const fs::path relativo = fs::relative(f.path(), src);
    if (!f.is_regular_file() || f.path().extension() != ".cpp" || *relativo.begin() == "framework") continue;
    std::ifstream in(f.path(), std::ios::binary);
    const std::string texto{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (texto.find("AliasCampo(") != std::string::npos) declarantes.insert(relativo.generic_string());
  }
  std::set<std::string> cobertos;
  for (const auto& e : Entidades()) cobertos.insert(e.fonte);
  for (const auto& e : EntidadesSoLeitura()) cobertos.insert(e.fonte);
  EXPECT_EQ(cobertos, declarantes);
}

}  // namespace
