/*
 * Reads a distribution reply and unpacks the documents it carries. LerXml takes the general
 * fields, then handles every docZip in turn: schema name, Base64, decompression under a size
 * budget, and LerResumo for a summary when the schema is known. Errors have two levels: a failure
 * in the outer reply makes the result false, while a failure in one document is noted in that
 * document and the loop goes on. A true result therefore does not mean that every document could
 * be read, and callers must look at Erro too.
 */
#include "cte/transmission/TRetDistDFeInt.h"

#include <exception>

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/transmission/CompressaoGzip.h"
#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/codes/Conversao.h"
#include "dfe/codes/ConversaoLegada.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNode.h"
#include "dfe/xml/XmlBase.h"
#include "platform/crypto/Encoding.h"

namespace cte {

using namespace dfe;

namespace {

// Fills the summary fields of one unpacked document from d.XML. It relies on d.schema, so it may
// be called only after the schema was recognised. Events and CT-e documents fill different fields;
// exceptions go to the caller, which records them in the entry.
void LerResumo(TDocZip& d) {
  // Parsed by the XML layer directly (no DTD, no entities, no network, nodes
  // bounded), as every outside document.
  TZORoXmlDocument doc;
  doc.LoadFromXml(d.XML);
  TZORoXmlNode* raiz = doc.Root();
  if (raiz == nullptr) return;
  if (d.schema == schprocEventoCTe) {
    TZORoXmlNode* inf = xmlcte::Procurar(raiz, "infEvento");
    d.Id = xmlcte::Atributo(inf, "Id");
    d.CNPJ = ObterCNPJCPFNo(inf);
    d.dhEvento = resposta::DataHora(xmlcte::TextoFilho(inf, "dhEvento"));
    bool ok = true;
    const std::string tipo = xmlcte::TextoFilho(inf, "tpEvento");
    d.tpEvento = TextoParaCodigoTipoEventoCTe(ok, tipo);
    // An event code outside the table is no failure: the entry stays usable and carries an alert
    // with the text that was read.
    if (d.tpEvento.Desconhecido()) d.Alertas.push_back(AlertaCodigoDesconhecido("tpEvento", tipo));
    return;
  }
  TZORoXmlNode* infCte = xmlcte::Procurar(raiz, "infCte");
  // The group name is accepted in either spelling; the second search runs only when the first
  // finds nothing.
  if (infCte == nullptr) infCte = xmlcte::Procurar(raiz, "infCTe");
  std::string id = xmlcte::Atributo(infCte, "Id");
  // Removes the three-letter prefix, so "CTe3524" would become "3524"; an Id without the prefix is
  // taken as it is.
  if (id.rfind("CTe", 0) == 0) id = id.substr(3);
  d.chDFe = id;
  TZORoXmlNode* emit = xmlcte::Filho(infCte, "emit");
  d.CNPJCPF = ObterCNPJCPFNo(emit);
  d.xNome = xmlcte::TextoFilho(emit, "xNome");
  d.IE = xmlcte::TextoFilho(emit, "IE");
  d.dhEmi = resposta::DataHora(xmlcte::TextoFilho(xmlcte::Filho(infCte, "ide"), "dhEmi"));
}

}  // namespace

bool TRetDistDFeInt::LerXml() {
  if (XmlRetorno.empty()) return false;
  try {
    auto doc = xmlcte::LerDocumento(XmlRetorno, "Retorno da distribuição");
    const TZORoXmlNode* raiz = doc->Root();
    versao = xmlcte::Atributo(raiz, "versao");
    bool ok = true;
    tpAmb = TextoParaTpAmb(ok, xmlcte::TextoFilho(raiz, "tpAmb"));
    verAplic = xmlcte::TextoFilho(raiz, "verAplic");
    cStat = resposta::Inteiro(xmlcte::TextoFilho(raiz, "cStat"));
    xMotivo = xmlcte::TextoFilho(raiz, "xMotivo");
    dhResp = resposta::DataHora(xmlcte::TextoFilho(raiz, "dhResp"));
    ultNSU = xmlcte::TextoFilho(raiz, "ultNSU");
    maxNSU = xmlcte::TextoFilho(raiz, "maxNSU");
    const TZORoXmlNode* lote = xmlcte::Filho(raiz, "loteDistDFeInt");
    // A reply without a batch is complete in itself, so the read succeeds with no documents added.
    if (lote == nullptr) return true;
    size_t total = 0;
    for (const TZORoXmlNode* z : lote->Childrens().FindAllAnyNs("docZip")) {
      TDocZip d;
      d.NSU = xmlcte::Atributo(z, "NSU");
      d.schemaTexto = xmlcte::Atributo(z, "schema");
      // An unknown schema name does not reject the document: it is still unpacked and listed, but
      // gets no summary.
      try {
        d.schema = TextoParaSchemaDFe(d.schemaTexto);
        d.schemaConhecido = true;
      } catch (const std::exception&) {
        d.schemaConhecido = false;
      }
      try {
        const std::string gz = platform::crypto::Encoding::FromBase64(resposta::Aparar(z->Content()));
        // What is left of the budget shared by all documents of the reply. The comparison comes
        // first because size_t is unsigned and the subtraction would wrap round to a huge
        // allowance once the total passed the limit.
        const size_t resta = total < kLimiteTotal ? kLimiteTotal - total : 0;
        // The smaller limit applies: with 100 in total, 40 per entry and 80 already used, this
        // document may unpack to 20.
        d.XML = CompressaoGzip::Descomprimir(gz, resta < kLimiteEntrada ? resta : kLimiteEntrada);
        total += d.XML.size();
        if (d.schemaConhecido) LerResumo(d);
      } catch (const std::exception& e) {
        // Also reached when LerResumo fails after a good decompression; the text is dropped then
        // too, though its size stays counted in total.
        d.XML.clear();
        d.Erro = e.what();
      }
      // Failed documents are listed as well, so their NSU is not lost and the reply order is kept.
      docZip.push_back(std::move(d));
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace cte
