/*
 * Writes the status request as one line of XML, with tagGrupoMsg closing both the opening and the
 * ending element name.
 */
#include "cte/transmission/TConsStatServ.h"

#include "dfe/util/Datas.h"

namespace cte {

std::string TConsStatServ::GerarXML() const {
  std::string x = "<consStatServ" + tagGrupoMsg + " " + NameSpace + " versao=\"" + Versao + "\">";
  // Anything other than taProducao goes out as 2.
  x += std::string("<tpAmb>") + (tpAmb == dfe::taProducao ? "1" : "2") + "</tpAmb>";
  if (GerarcUF) x += "<cUF>" + std::to_string(cUF) + "</cUF>";
  x += "<xServ>STATUS</xServ></consStatServ" + tagGrupoMsg + ">";
  return x;
}

std::string TConsStatServ::ObterNomeArquivo() const {
  return dfe::DataHoraParaTextoCompacto(vx::TDateTime(vx::TDayCount::Now())) + "-ped-sta.xml";
}

}  // namespace cte
