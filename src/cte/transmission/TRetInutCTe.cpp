/*
 * Fills the voiding result from XmlRetorno in a single pass: the text is parsed, the request's Id
 * is taken, and one infInut group is chosen to supply the status fields. Values are assigned as
 * they are read, so an exception midway leaves the earlier ones set.
 */
#include "cte/transmission/TRetInutCTe.h"

#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/XmlCTe.h"

namespace cte {

bool TRetInutCTe::LerXml() {
  try {
    auto doc = xmlcte::LerDocumento(XmlRetorno, "Retorno da inutilização");
    dfe::TZORoXmlNode* raiz = doc->Root();
    if (const dfe::TZORoXmlNode* pedido = xmlcte::Procurar(raiz, "inutCTe"))
      Id = xmlcte::Atributo(xmlcte::Filho(pedido, "infInut"), "Id");
    const dfe::TZORoXmlNode* ret = xmlcte::Procurar(raiz, "retInutCTe");
    // Once a retInutCTe is found, only its own infInut will do: a reply without one gives false
    // and does not fall back to the request's.
    const dfe::TZORoXmlNode* grupo = ret ? xmlcte::Filho(ret, "infInut") : xmlcte::Procurar(raiz, "infInut");
    if (!grupo) return false;
    versao = xmlcte::Atributo(ret ? ret : grupo, "versao");
    tpAmb = xmlcte::TextoFilho(grupo, "tpAmb") == "2" ? dfe::taHomologacao : dfe::taProducao;
    verAplic = xmlcte::TextoFilho(grupo, "verAplic");
    cStat = resposta::Inteiro(xmlcte::TextoFilho(grupo, "cStat"));
    xMotivo = xmlcte::TextoFilho(grupo, "xMotivo");
    cUF = resposta::Inteiro(xmlcte::TextoFilho(grupo, "cUF"));
    // With another status these fields keep what they held before the call.
    if (cStat == 102) {
      ano = resposta::Inteiro(xmlcte::TextoFilho(grupo, "ano"));
      CNPJ = xmlcte::TextoFilho(grupo, "CNPJ");
      Modelo = resposta::Inteiro(xmlcte::TextoFilho(grupo, "mod"));
      Serie = resposta::Inteiro(xmlcte::TextoFilho(grupo, "serie"));
      nCTIni = resposta::Inteiro(xmlcte::TextoFilho(grupo, "nCTIni"));
      nCTFin = resposta::Inteiro(xmlcte::TextoFilho(grupo, "nCTFin"));
      dhRecbto = resposta::DataHora(xmlcte::TextoFilho(grupo, "dhRecbto"));
      nProt = xmlcte::TextoFilho(grupo, "nProt");
    }
    // The justification is the request's: the first infInut of the text.
    xJust = xmlcte::TextoFilho(xmlcte::Procurar(raiz, "infInut"), "xJust");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cte
