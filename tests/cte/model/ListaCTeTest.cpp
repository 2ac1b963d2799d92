// The owning lists of the document tree: New/Add, access by position with the
// range error, Clear, SetItem and the Add alias.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "VerificaNovo.h"
#include "cte/model/TCTe.h"

namespace cte {
namespace {

// Turns the range error into text so a table can compare it. When nothing is thrown, the returned
// marker equals no expected message and the comparison fails; an exception of another type passes
// through and fails the test.
std::string MensagemDoErro(const TLacreCollection& lista, int32_t indice) {
  try {
    (void)lista.GetItem(indice);
  } catch (const EArgumentOutOfRangeException& e) {
    return e.what();
  }
  return "(nenhum erro)";
}

TEST(ListaCTe, IndiceForaDaFaixaLevantaErroComAMensagemDaLista) {
  TLacreCollection lista;
  struct Caso {
    int itens;
    int32_t indice;
    const char* mensagem;
  };
  // The range in the message ends at the count minus one: with 3 items it reads 0..2, so index 3
  // is the first one refused. An empty list has no range and says so instead. INT32_MIN checks
  // that the lowest index is refused and printed whole, sign included.
  const Caso casos[] = {
      {0, 0, "List index out of bounds (0).  TLacreCollection is empty"},
      {0, -1, "List index out of bounds (-1).  TLacreCollection is empty"},
      {3, 3, "List index out of bounds (3).  TLacreCollection range is 0..2"},
      {3, -1, "List index out of bounds (-1).  TLacreCollection range is 0..2"},
      {3, INT32_MIN, "List index out of bounds (-2147483648).  TLacreCollection range is 0..2"},
      {1, 1, "List index out of bounds (1).  TLacreCollection range is 0..0"},
  };
  for (const auto& c : casos) {
    // One list serves all the cases, so it is emptied first; otherwise items would pile up and the
    // printed ranges would be wrong.
    lista.Clear();
    // Each item carries its own position as text, which lets the last loop notice an item lost,
    // replaced or out of order.
    for (int i = 0; i < c.itens; ++i) lista.New().nLacre = std::to_string(i);
    EXPECT_EQ(MensagemDoErro(lista, c.indice), c.mensagem);
    // The item passed is a valid one, so the index alone can cause the exception; a null item
    // raises std::invalid_argument instead.
    EXPECT_THROW(lista.SetItem(c.indice, std::make_unique<TLacreCollectionItem>()),
                 EArgumentOutOfRangeException);
    // Nothing changed.
    ASSERT_EQ(lista.Count(), c.itens);
    for (int i = 0; i < c.itens; ++i) EXPECT_EQ(lista.GetItem(i).nLacre, std::to_string(i));
  }
}

TEST(ListaCTe, NewAcrescentaNoFimEDevolveOProprioItem) {
  TCompCollection lista;
  EXPECT_EQ(lista.Count(), 0);
  auto& primeiro = lista.New();
  EXPECT_EQ(lista.Count(), 1);
  // Addresses are compared, not contents: New must hand back the stored item itself, so that
  // filling the reference fills the list.
  EXPECT_EQ(&lista.GetItem(0), &primeiro);
  auto& segundo = lista.Add();
  EXPECT_EQ(lista.Count(), 2);
  EXPECT_EQ(&lista.Items(1), &segundo);
  EXPECT_EQ(&lista[0], &primeiro);
  // Appending does not move the items already there.
  for (int i = 0; i < 100; ++i) lista.New();
  EXPECT_EQ(&lista.GetItem(0), &primeiro);
}

TEST(ListaCTe, AddDeObjetoPassaAPosseEDevolveAPosicao) {
  TMotoCollection lista;
  // With one item already there, the position returned below is 1, which a result stuck at zero
  // could not match.
  lista.New();
  auto item = std::make_unique<TMotoCollectionItem>();
  item->CPF = "12345678909";
  // Taken before the move, because item is null afterwards.
  const TMotoCollectionItem* bruto = item.get();
  EXPECT_EQ(lista.Add(std::move(item)), 1);
  EXPECT_EQ(&lista.GetItem(1), bruto);
  EXPECT_THROW(lista.Add(std::unique_ptr<TMotoCollectionItem>()), std::invalid_argument);
  EXPECT_EQ(lista.Count(), 2);
}

TEST(ListaCTe, SetItemSubstituiELiberaOAnterior) {
  TInfNFeCollection lista;
  // The old item gets nested lists so that the zero count below proves a whole replacement, not a
  // copy of chave over the old contents.
  lista.New().infUnidTransp.New().lacUnidTransp.New();
  auto novo = std::make_unique<TInfNFeCollectionItem>();
  novo->chave = "nova";
  lista.SetItem(0, std::move(novo));
  EXPECT_EQ(lista.GetItem(0).chave, "nova");
  EXPECT_EQ(lista.GetItem(0).infUnidTransp.Count(), 0);
  // The index is valid here, so the null item is what is refused, and the stored item must survive
  // the attempt.
  EXPECT_THROW(lista.SetItem(0, nullptr), std::invalid_argument);
  EXPECT_EQ(lista.GetItem(0).chave, "nova");
}

TEST(ListaCTe, ClearLiberaItensESubListas) {
  TdetCollection lista;
  for (int i = 0; i < 4; ++i) {
    auto& det = lista.New();
    det.Comp.New();
    det.infNFe.New().infUnidTransp.New().infUnidCarga.New().lacUnidCarga.New();
    det.infdocAnt.New().infNFeTranspParcial.New();
  }
  lista.Clear();
  EXPECT_EQ(lista.Count(), 0);
  EXPECT_THROW((void)lista.GetItem(0), EArgumentOutOfRangeException);
  lista.New();
  EXPECT_EQ(lista.Count(), 1);
}

// Every list is created empty, names itself in its range error and creates
// items with their initial values; all but the government-purchase references
// also offer Add as the older name of New.
template <class L>
concept TemAddSemArgumentos = requires(L& l) { l.Add(); };

TEST(ListaCTe, CadaListaNasceVaziaENomeiaASuaClasse) {
// FX_CTE_LISTAS expands this block for its list types. #L is the type's own spelling, so ClassName
// must match it exactly. The last check works in both directions: it fails if a list loses Add
// without arguments or if TrefDFeCollection gains it.
#define FX_VERIFICA(L)                                                                  \
  {                                                                                     \
    L lista;                                                                            \
    EXPECT_EQ(lista.Count(), 0) << #L;                                                  \
    EXPECT_EQ(lista.ClassName(), std::string_view(#L));                                 \
    teste::VerificaNovo(lista.New(), #L);                                               \
    EXPECT_EQ(TemAddSemArgumentos<L>, std::string_view(#L) != "TrefDFeCollection") << #L; \
  }
  FX_CTE_LISTAS(FX_VERIFICA)
#undef FX_VERIFICA
}

}  // namespace
}  // namespace cte
