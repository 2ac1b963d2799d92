/*
 * Turns a reply text into fields in a fixed order: general values, protocol, cancellation group,
 * processed events. The cStat read in the first step decides whether the protocol and the
 * cancellation group are looked at, so it must be read before them. Nested groups are filled
 * straight into the member objects, and events are collected as texts for a later reader.
 */
#include "cte/transmission/TRetConsSitCTe.h"

#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/XmlCTe.h"

namespace cte {

namespace {
const char* const kNamespace = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";

// Everything but "2" counts as production, an absent value included. Where an unknown environment
// matters, the caller has to test the text first, as the protocol step does.
dfe::TZORoTipoAmbiente Ambiente(const std::string& s) { return s == "2" ? dfe::taHomologacao : dfe::taProducao; }
}  // namespace

// The second argument is the whole xmlns attribute, not just the namespace address.
TRetConsSitCTe::TRetConsSitCTe(const std::string& v) : protCTe(v, kNamespace, "cteProc", "CTe") {}

bool TRetConsSitCTe::LerXml() {
  using xmlcte::Atributo;
  using xmlcte::Filho;
  using xmlcte::LerDocumento;
  using xmlcte::TextoFilho;
  if (XmlRetorno.empty()) return false;
  try {
    auto doc = LerDocumento(XmlRetorno, "Retorno da SEFAZ");
    const dfe::TZORoXmlNode* r = doc->Root();
    versao = resposta::Aparar(Atributo(r, "versao"));
    verAplic = TextoFilho(r, "verAplic");
    tpAmb = Ambiente(TextoFilho(r, "tpAmb"));
    cUF = resposta::Inteiro(TextoFilho(r, "cUF"));
    nRec = TextoFilho(r, "nRec");
    cStat = resposta::Inteiro(TextoFilho(r, "cStat"));
    xMotivo = TextoFilho(r, "xMotivo");
    dhRecbto = resposta::DataHora(TextoFilho(r, "dhRecbto"));
    chCTe = TextoFilho(r, "chCTe");

    // A protocol is taken over just for these reply statuses. With cStat 100 a protCTe child is
    // read; with a status outside the list it is ignored even when present.
    static const int kComProtocolo[] = {100, 101, 104, 150, 151, 155};
    bool comProtocolo = false;
    for (int s : kComProtocolo) comProtocolo = comProtocolo || cStat == s;
    if (const dfe::TZORoXmlNode* prot = Filho(r, "protCTe"); prot && comProtocolo) {
      // The element text is taken before infProt is examined, so it is available even when the
      // environment test below ends the read.
      XMLprotCTe = prot->OuterXmlAutonomo();
      if (const dfe::TZORoXmlNode* inf = Filho(prot, "infProt")) {
        const std::string amb = TextoFilho(inf, "tpAmb");
        // A protocol without a known environment cannot be matched to a document.
        if (amb != "1" && amb != "2") return false;
        protCTe.tpAmb = Ambiente(amb);
        protCTe.verAplic = TextoFilho(inf, "verAplic");
        protCTe.chDFe = TextoFilho(inf, "chCTe");
        protCTe.dhRecbto = resposta::DataHora(TextoFilho(inf, "dhRecbto"));
        protCTe.nProt = TextoFilho(inf, "nProt");
        protCTe.digVal = TextoFilho(inf, "digVal");
        protCTe.cStat = resposta::Inteiro(TextoFilho(inf, "cStat"));
        protCTe.xMotivo = TextoFilho(inf, "xMotivo");
        // The authority's extra message is optional; without infFisco, cMsg and xMsg are left as
        // they are.
        if (const dfe::TZORoXmlNode* fisco = Filho(inf, "infFisco")) {
          protCTe.cMsg = resposta::Inteiro(TextoFilho(fisco, "cMsg"));
          protCTe.xMsg = TextoFilho(fisco, "xMsg");
        }
      }
    }
    // Zeroed first, so that a reply without a cancellation group does not show the status of an
    // earlier one.
    retCancCTe.cStat = 0;
    // The group needs both the element and a matching status: an infCanc under cStat 100 is
    // skipped. These three statuses are also in the protocol list, so one reply can fill both
    // groups.
    if (const dfe::TZORoXmlNode* canc = Filho(r, "infCanc");
        canc && (cStat == 101 || cStat == 151 || cStat == 155)) {
      retCancCTe.tpAmb = Ambiente(TextoFilho(canc, "tpAmb"));
      retCancCTe.verAplic = TextoFilho(canc, "verAplic");
      retCancCTe.cStat = resposta::Inteiro(TextoFilho(canc, "cStat"));
      retCancCTe.xMotivo = TextoFilho(canc, "xMotivo");
      retCancCTe.cUF = resposta::Inteiro(TextoFilho(canc, "cUF"));
      retCancCTe.chCTe = TextoFilho(canc, "chCTe");
      retCancCTe.dhRecbto = resposta::DataHora(TextoFilho(canc, "dhRecbto"));
      retCancCTe.nProt = TextoFilho(canc, "nProt");
    }
    // Emptied before collecting, so that reading again replaces the events instead of doubling
    // them.
    procEventoCTe.clear();
    for (int i = 0; i < r->Childrens().Count(); ++i) {
      const dfe::TZORoXmlNode* c = r->Childrens().Items(i);
      // Text nodes and other elements between the events are passed over.
      if (c->NodeType() == dfe::ntElement && c->LocalName() == "procEventoCTe")
        procEventoCTe.push_back(c->OuterXmlAutonomo());
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cte
