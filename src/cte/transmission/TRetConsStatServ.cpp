/*
 * Copies the children of a service status reply into the fields, turning numbers and dates through
 * the shared converters. The environment is checked early and decides whether the rest is read at
 * all.
 */
#include "cte/transmission/TRetConsStatServ.h"

#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/XmlCTe.h"

namespace cte {

bool TRetConsStatServ::LerXml() {
  if (XmlRetorno.empty()) return false;
  try {
    auto doc = xmlcte::LerDocumento(XmlRetorno, "Retorno do status do serviço");
    const dfe::TZORoXmlNode* r = doc->Root();
    versao = resposta::Aparar(xmlcte::Atributo(r, "versao"));
    const std::string amb = xmlcte::TextoFilho(r, "tpAmb");
    // Unlike a lenient default, an absent or unknown environment ends the read. At this point just
    // versao has been assigned, so cStat and the later fields keep their earlier values.
    if (amb != "1" && amb != "2") return false;
    tpAmb = amb == "1" ? dfe::taProducao : dfe::taHomologacao;
    verAplic = xmlcte::TextoFilho(r, "verAplic");
    cStat = resposta::Inteiro(xmlcte::TextoFilho(r, "cStat"));
    xMotivo = xmlcte::TextoFilho(r, "xMotivo");
    cUF = resposta::Inteiro(xmlcte::TextoFilho(r, "cUF"));
    dhRecbto = resposta::DataHora(xmlcte::TextoFilho(r, "dhRecbto"));
    tMed = resposta::Inteiro(xmlcte::TextoFilho(r, "tMed"));
    dhRetorno = resposta::DataHora(xmlcte::TextoFilho(r, "dhRetorno"));
    xObs = xmlcte::TextoFilho(r, "xObs");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cte
