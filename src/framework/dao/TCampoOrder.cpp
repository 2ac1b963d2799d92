/*
 * Builds the columns of ORDER BY and of aggregate selects, with names lower-cased on construction.
 */
#include "framework/dao/TCampoOrder.h"

#include "framework/TextoHelper.h"
#include "framework/dao/EvxDAO.h"
#include "framework/dao/TCampoAgrupado.h"

namespace vx {

TCampoOrder::TCampoOrder(const std::string& aNome, TCOType aTipo) : FNome(LowerCase(aNome)), FTipo(aTipo) {}

TCampoOrder TCampoOrder::New(const std::string& aNome, TCOType aTipo, bool aAdicionaAlias) {
  TCampoOrder o(aNome, aTipo);
  o.FAdicionaAlias = aAdicionaAlias;
  return o;
}

TCampoOrder TCampoOrder::NewRaw(const std::string& aNome, TCOType aTipo) {
  TCampoOrder o(aNome, aTipo);
  // An empty name is refused too, as the loop would find nothing wrong with it.
  bool ok = !o.FNome.empty();
  // Names are already lower case, so "P.Nome" passes as "p.nome", while "nome desc" fails on the
  // space.
  for (char c : o.FNome)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.')) ok = false;
  if (!ok) throw EvxColunaDesconhecida("ordem com texto que não é nome de coluna: \"" + aNome + "\"");
  o.FRaw = true;
  return o;
}

TCampoAgrupado::TCampoAgrupado(const std::string& aNome, TCAType aTipo) : FNome(LowerCase(aNome)), FTipo(aTipo) {}

}  // namespace vx
