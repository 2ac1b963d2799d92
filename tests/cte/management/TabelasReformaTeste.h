#pragma once
// The reform tables as a download leaves them for three classifications of
// CT-e, for the tests of the CT-e's IBS/CBS: a plain (000001), a reduced
// (200001, 60 % off the IBS rates and 40 % off the CBS's) and a
// regular-regime (000002) one, with one national rate row (CBS 0.9 %, IBS
// 0.1 % state and 0.2 % municipal) in force long before any test runs.
#include "platform/db/Connection.h"

namespace ctetest {

inline void PreencherTabelasReforma(platform::db::Connection& c) {
  c.ExecuteRaw("insert into rt_cst (cst, indibscbs, indredaliq) values ('000', true, false), ('200', true, true)");
  c.ExecuteRaw("insert into rt_cclasstrib (cst, cclasstrib, predibs, predcbs, indtribregular, indcte, indcteos) "
               "values ('000', '000001', 0, 0, false, true, true), ('200', '200001', 60, 40, false, true, true), "
               "('000', '000002', 0, 0, true, true, true)");
  c.ExecuteRaw("insert into rt_aliquota (dtinivig, uf, codmunicipio, pcbs, pibsuf, pibsmun, pis, descricao) "
               "values ('2000-01-01', '', '', 0.9, 0.1, 0.2, 0, 'teste nacional')");
}

}  // namespace ctetest
