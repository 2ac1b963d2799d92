/*
 * Fills both halves of an event item, the request and the registration reply, with the same key
 * and kind so that they agree.
 */
#include "FixturasEvento.h"

#include <cstdio>

namespace fxtest {

void PreencherEvento(cte::TInfEventoCollectionItem& ev, dfe::TZORoTipoEvento tipo, const std::string& chave, int seq) {
  cte::TInfEvento& inf = ev.InfEvento;
  inf.tpEvento = tipo;
  inf.chCTe = chave;
  inf.CNPJ = "11222333000181";
  inf.tpAmb = dfe::taProducao;
  inf.nSeqEvento = seq;
  inf.dhEvento = vx::TDateTime::Encode(2026, 12, 11, 9, 10, 0);
  // A kind without a code gets six zeros in the Id.
  const std::string codigo = inf.TipoEvento().empty() ? "000000" : inf.TipoEvento();
  // Room for three digits and the terminator: 1 gives "001", while 1000 would be cut to "100".
  char sequencia[4];
  std::snprintf(sequencia, sizeof sequencia, "%03d", seq);
  inf.Id = "ID" + codigo + chave + sequencia;
  cte::TRetInfEvento& ret = ev.RetInfEvento;
  ret.cStat = 135;
  ret.xMotivo = "Evento registrado e vinculado a CT-e";
  ret.nProt = "342260000099999";
  ret.dhRegEvento = vx::TDateTime::Encode(2026, 12, 11, 9, 15, 30);
  ret.chCTe = chave;
  ret.tpEvento = tipo;
}

}  // namespace fxtest
