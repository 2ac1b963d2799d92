// Reading side of the event list: stored event documents and INI text.
#include "cte/transmission/TEventoCTe.h"

#include "cte/transmission/TRetEventoCTe.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Texto.h"
#include "dfe/xml/XmlHtml.h"

namespace cte {

using namespace dfe;

// The file text is read in full before parsing starts, so an exception from the file read leaves
// the event list untouched. The result and the alerts are those of LerXMLFromString.
bool TEventoCTe::LerXML(const std::string& caminhoArquivo) {
  return LerXMLFromString(LerArquivoTexto(caminhoArquivo));
}

// Parses with a local TRetEventoCTe and copies its fields one by one into a new item of evento_.
// The item is added even when parsing fails, so a caller must test the result and not the number
// of events. Repeated calls add further events; nothing here clears the list.
bool TEventoCTe::LerXMLFromString(const std::string& xml) {
  TRetEventoCTe leitor;
  // The reader gets the text without the byte order mark, while item.XML below keeps the text
  // exactly as it came in.
  leitor.XmlRetorno = RemoverBOMUTF8(xml);
  const bool ok = leitor.LerXml();
  for (const std::string& a : leitor.Alertas) ListaDeAlertas().push_back(a);

  TInfEventoCollectionItem& item = evento_.New();
  item.XML = xml;
  const TInfEvento& li = leitor.InfEvento;
  TInfEvento& ie = item.InfEvento;
  ie.Id = li.Id;
  // The getter already falls back to the key, so a document without cOrgao whose key starts with
  // "35" stores 35. From then on cOrgaoArmazenado no longer tells a derived code from one that was
  // read.
  ie.SetcOrgao(li.cOrgao());
  ie.tpAmb = li.tpAmb;
  ie.CNPJ = li.CNPJ;
  ie.chCTe = li.chCTe;
  ie.dhEvento = li.dhEvento;
  ie.tpEvento = li.tpEvento;
  ie.nSeqEvento = li.nSeqEvento;
  ie.versaoEvento = li.versaoEvento;

  const TDetEvento& ld = li.detEvento;
  TDetEvento& d = ie.detEvento;
  d.descEvento = ld.descEvento;
  d.nProt = ld.nProt;
  d.xJust = ld.xJust;
  d.vICMS = ld.vICMS;
  d.vICMSST = ld.vICMSST;
  d.vTPrest = ld.vTPrest;
  d.vCarga = ld.vCarga;
  d.toma = ld.toma;
  d.UF = ld.UF;
  d.CNPJCPF = ld.CNPJCPF;
  d.IE = ld.IE;
  d.modal = ld.modal;
  d.UFIni = ld.UFIni;
  d.UFFim = ld.UFFim;
  d.SetxCondUso("");
  d.xOBS = ld.xOBS;
  d.dhEntrega = ld.dhEntrega;
  d.nDoc = ld.nDoc;
  d.xNome = ld.xNome;
  d.latitude = ld.latitude;
  d.longitude = ld.longitude;
  d.hashEntrega = ld.hashEntrega;
  d.dhHashEntrega = ld.dhHashEntrega;
  d.nProtCE = ld.nProtCE;
  d.nProtIE = ld.nProtIE;
  d.dhTentativaEntrega = ld.dhTentativaEntrega;
  d.nTentativa = ld.nTentativa;
  d.tpMotivo = ld.tpMotivo;
  d.xJustMotivo = ld.xJustMotivo;
  d.hashTentativaEntrega = ld.hashTentativaEntrega;
  d.dhHashTentativaEntrega = ld.dhHashTentativaEntrega;
  d.pgto.nPag = ld.pgto.nPag;
  d.pgto.idTransacao = ld.pgto.idTransacao;
  d.pgto.tpMeioPgto = ld.pgto.tpMeioPgto;
  // The two payment identifiers pass through the letter and digit filter, unlike CNPJ and CNPJCPF
  // above, which are copied as read.
  d.pgto.CNPJReceb = FiltrarLetrasDigitosMaiusculas(ld.pgto.CNPJReceb);
  d.pgto.CNPJBasePSP = FiltrarLetrasDigitosMaiusculas(ld.pgto.CNPJBasePSP);
  d.nProtVincPgto = ld.nProtVincPgto;
  d.SetinfCorrecao(ld.infCorrecao());
  // Every guide gets a new item of its own, and its kinds of valuables are then added to that item
  // in the same order.
  for (int32_t g = 0; g < ld.infGTV.Count(); ++g) {
    const TInfGTVCollectionItem& o = ld.infGTV[g];
    TInfGTVCollectionItem& n = d.infGTV.New();
    n.nDoc = o.nDoc; n.id = o.id; n.serie = o.serie; n.subserie = o.subserie; n.dEmi = o.dEmi; n.nDV = o.nDV;
    n.qCarga = o.qCarga; n.rem = o.rem; n.dest = o.dest; n.placa = o.placa; n.UF = o.UF; n.RNTRC = o.RNTRC;
    for (int32_t e = 0; e < o.infEspecie.Count(); ++e) n.infEspecie.New() = o.infEspecie[e];
  }
  // Just the first answer is kept, as an item has room for one. Without an answer RetInfEvento
  // stays at its defaults.
  if (leitor.retEvento.Count() > 0) {
    const TRetInfEvento& r = leitor.retEvento[0].RetInfEvento;
    TRetInfEvento& nr = item.RetInfEvento;
    nr.Id = r.Id; nr.tpAmb = r.tpAmb; nr.verAplic = r.verAplic; nr.cOrgao = r.cOrgao; nr.cStat = r.cStat;
    nr.xMotivo = r.xMotivo; nr.chCTe = r.chCTe; nr.tpEvento = r.tpEvento; nr.xEvento = r.xEvento;
    nr.nSeqEvento = r.nSeqEvento; nr.CNPJDest = r.CNPJDest; nr.emailDest = r.emailDest;
    nr.dhRegEvento = r.dhRegEvento; nr.nProt = r.nProt; nr.XML = r.XML;
  }
  for (int32_t e = 0; e < ld.infEntrega.Count(); ++e) d.infEntrega.New() = ld.infEntrega[e];
  item.signature.URI = leitor.signature.URI;
  item.signature.DigestValue = leitor.signature.DigestValue;
  item.signature.SignatureValue = leitor.signature.SignatureValue;
  item.signature.X509Certificate = leitor.signature.X509Certificate;
  return ok;
}

}  // namespace cte
