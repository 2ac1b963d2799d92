/*
 * Finds the one rate row that applies to a day, state and municipality with hand-written SQL and
 * copies its rates into a new entity. GetDao opens general access to the same table and plays no
 * part in that search.
 */
#include "tax/rt/TController_RT_Aliquota.h"

#include "framework/controllers/TConexaoDAO.h"
#include "framework/dao/TvxDAO.h"
#include "platform/db/Params.h"

namespace tax::rt {

namespace {

// Both ends of the period are inclusive and a null end leaves it open. True sorts after false, so
// "desc" puts the rows that name a place ahead of those with an empty one.
const char* const kSqlVigente =
    "select pcbs, pibsuf, pibsmun, pis from rt_aliquota where dtinivig <= :data1 and (dtfimvig is null or dtfimvig "
    ">= :data2)   and (uf = '' or uf = :uf)   and (codmunicipio = '' or codmunicipio = :mun) order by "
    "(codmunicipio <> '') desc, (uf <> '') desc, dtinivig desc limit 1";

}  // namespace

vx::ivxDAO<TRT_Aliquota>::Ptr TController_RT_Aliquota::GetDao() {
  return vx::TvxDAO<TRT_Aliquota>::New(vx::TConexaoDAO::GetConn(), true);
}

std::unique_ptr<TRT_Aliquota> TController_RT_Aliquota::ObterVigente(vx::TDateTime AData, const std::string& AUF,
                                                                    const std::string& AMun) {
  const vx::TDateParts p = AData.Parts();
  // The time of day is dropped: 18:00 on the last day of a period would otherwise compare as later
  // than dtfimvig.
  const vx::TDate dia = vx::TDate::Encode(p.year, p.month, p.day);
  platform::db::Params params;
  params.Set("data1", dia).Set("data2", dia).Set("uf", AUF).Set("mun", AMun);
  const platform::db::Result r = vx::TConexaoDAO::GetConn().Execute(kSqlVigente, params);
  if (r.rowCount() == 0) return nullptr;
  // Only the rates are filled; the key, period and place keep their defaults, so this object does
  // not identify its row.
  auto a = std::make_unique<TRT_Aliquota>();
  // numeric(7,4) read from its exact text: no double on the way.
  a->Pcbs = vx::Currency::Parse(r.field(0, "pcbs").AsText());
  a->Pibsuf = vx::Currency::Parse(r.field(0, "pibsuf").AsText());
  a->Pibsmun = vx::Currency::Parse(r.field(0, "pibsmun").AsText());
  a->Pis = vx::Currency::Parse(r.field(0, "pis").AsText());
  return a;
}

}  // namespace tax::rt
