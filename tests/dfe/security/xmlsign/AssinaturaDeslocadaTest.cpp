// A signature proves something only about the element the document's readers
// read. Each case signs a real document, then moves, wraps, repeats or re-Ids
// the signed element so that another element (other carrier, other value)
// stands where readers look, and checks that the signature is refused.
#include <gtest/gtest.h>

#include <functional>

#include "SecurityFixture.h"
#include "XmlTeste.h"
#include "dfe/security/xmlsign/CanonicalizacaoXml.h"
#include "dfe/xml/LibXml.h"

using namespace dfe;

namespace {

const std::string kNs = "http://www.portalfiscal.inf.br/cte";

// A signed text cut into what comes before the signed element, the element,
// what lies between it and the signature, the signature and the rest.
struct Partes {
  // The five pieces cover the text without gap or overlap, so Juntar gives back the input exactly.
  // The tests build their variants by putting the same pieces together in another order.
  std::string antes, elemento, entre, assinatura, depois;
  std::string Juntar() const { return antes + elemento + entre + assinatura + depois; }
};

// Cuts by plain text search, not by parsing. The element's start tag must carry an attribute,
// since a space is expected after the name, and the signature must come after the element. The
// results of find are used unchecked, so pass only signed text that has this shape.
Partes Cortar(const std::string& assinado, const std::string& nome) {
  const size_t a = assinado.find("<" + nome + " ");
  // The 3 counts "</" and ">": for infCte the end tag has 6 + 3 = 9 characters, which puts b one
  // past the element.
  const size_t b = assinado.find("</" + nome + ">", a) + nome.size() + 3;
  const size_t c = assinado.find("<Signature ", b);
  // "</Signature>" has 12 characters, so d is one past the signature.
  const size_t d = assinado.find("</Signature>", c) + 12;
  // entre comes out empty when the signature follows the element directly, because b and c are
  // then equal.
  return {assinado.substr(0, a), assinado.substr(a, b - a), assinado.substr(b, c - b), assinado.substr(c, d - c),
          assinado.substr(d)};
}

class AssinaturaDeslocadaTest : public fxtest::SecurityFixture {
 protected:
  // The serial number and password are set again before each test, because the tests call
  // ssl_.Assinar without passing either.
  void SetUp() override {
    SecurityFixture::SetUp();
    ssl_.SetNumeroSerie("8F1A2B3C4D5E6F70");
    ssl_.SetSenha("1234");
  }
  // Returns the exit status of xmlsec1, where 0 means the signature verifies and its certificate
  // chains to the test CA. Each call writes the same file name, so only the latest text stays on
  // disk, and the tool's output is dropped.
  int XmlSecVerifica(const std::string& xml, const std::string& infElement) {
    int rc = 0;
    fxtest::RunCapture("xmlsec1 --verify --trusted-pem '" + fxtest::PkiFile("ca.pem") + "' --id-attr:Id " +
                           infElement + " '" + fxtest::Gravar("deslocada.xml", xml) + "' 2>&1",
                       &rc);
    return rc;
  }
  // Base64 SHA-1 of the canonical form of the first element named nome, as it
  // stands in xml (namespaces in scope included).
  std::string DigestDe(const std::string& xml, const std::string& nome) {
    // doc owns the nodes that achar returns, so it has to stay alive until Canonicalizar has
    // finished with them.
    libxml::DocPtr doc = libxml::LerMemoria(xml);
    xmlNode* n = xmlDocGetRootElement(doc.get());
    // Depth-first search: the loop walks the siblings, the recursion goes into the children, and a
    // node is tested before its children, which gives the first match in document order. The name
    // is compared without any prefix. A lambda that calls itself needs a declared type, hence
    // std::function and the capture by reference.
    std::function<xmlNode*(xmlNode*)> achar = [&](xmlNode* x) -> xmlNode* {
      for (; x; x = x->next) {
        if (x->type == XML_ELEMENT_NODE && nome == reinterpret_cast<const char*>(x->name)) return x;
        if (xmlNode* r = achar(x->children)) return r;
      }
      return nullptr;
    };
    // With no element of that name, achar gives null and that goes straight to Canonicalizar, so
    // callers pass text known to contain the element.
    return ssl_.CalcHash(CanonicalizacaoXml::Canonicalizar(doc.get(), achar(n), nullptr, false), dgstSHA1,
                         outBase64, false);
  }
};

}  // namespace

// The counterpart of the refusals below: the rules that reject a displaced element must still
// accept the normal layouts. Each kind of document is signed, then checked bare and inside its
// wrapper, by both implementations.
TEST_F(AssinaturaDeslocadaTest, GenuineDocumentsOfEveryKindStillVerify) {
  const std::string evento =
      "<eventoCTe xmlns=\"" + kNs + "\" versao=\"4.00\"><infEvento Id=\"ID1101113524078158305400012957001000000574"
      "104064589001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>81583054000129</CNPJ><tpEvento>110111</tpEvento>"
      "</infEvento></eventoCTe>";
  const std::string inutilizacao =
      "<inutCTe xmlns=\"" + kNs + "\" versao=\"4.00\"><infInut Id=\"ID35815830540001295700100000001000000010\">"
      "<tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ></infInut></inutCTe>";
  // In the event and inutilizacao rows the reply holds a second infEvento or infInut, without an
  // Id. Once wrapped, the document has two elements of the signed name, and the check must still
  // settle on the one inside docElement.
  struct Caso {
    std::string nome, xml, docElement, infElement, envelope, resposta;
  } casos[] = {
      {"CTe", fxtest::Amostra("09_CTe_v400_aereo_unsigned_BrazilFiscalReport.xml"), "CTe", "infCte", "cteProc",
       "<protCTe versao=\"4.00\"><infProt Id=\"ID135240000000001\"><cStat>100</cStat></infProt></protCTe>"},
      {"eventoCTe", evento, "eventoCTe", "infEvento", "procEventoCTe",
       "<retEventoCTe versao=\"4.00\"><infEvento><cStat>135</cStat></infEvento></retEventoCTe>"},
      {"inutCTe", inutilizacao, "inutCTe", "infInut", "procInutCTe",
       "<retInutCTe versao=\"4.00\"><infInut><cStat>102</cStat></infInut></retInutCTe>"},
  };
  for (const auto& c : casos) {
    const std::string assinado = ssl_.Assinar(c.xml, c.docElement, c.infElement);
    std::string erro;
    EXPECT_TRUE(ssl_.VerificarAssinatura(assinado, erro, c.infElement)) << c.nome << ": " << erro;
    EXPECT_EQ(XmlSecVerifica(assinado, c.infElement), 0) << c.nome;
    // The same document inside its processing wrapper, beside the authority's reply.
    const std::string semDeclaracao = assinado.substr(assinado.find("<" + c.docElement));
    // semDeclaracao starts at the document element because an XML declaration is legal only at the
    // very start of a text. The wrapper declares the same default namespace as the document, so it
    // brings no new namespace into the signed element's scope; under inclusive canonicalization an
    // extra one would change the digest.
    const std::string processado = "<" + c.envelope + " xmlns=\"" + kNs + "\" versao=\"4.00\">" + semDeclaracao +
                                   c.resposta + "</" + c.envelope + ">";
    EXPECT_TRUE(ssl_.VerificarAssinatura(processado, erro, c.infElement)) << c.nome << " processado: " << erro;
    EXPECT_EQ(XmlSecVerifica(processado, c.infElement), 0) << c.nome << " processado";
  }
}

// Each row reorders the pieces of one signed CTe and names the exact message expected. Comparing
// the whole text shows that the intended rule refused the document, not just that something did.
TEST_F(AssinaturaDeslocadaTest, SignedElementMovedWrappedRepeatedOrReIdIsRefused) {
  const std::string assinado =
      ssl_.Assinar(fxtest::Amostra("09_CTe_v400_aereo_unsigned_BrazilFiscalReport.xml"), "CTe", "infCte");
  const Partes p = Cortar(assinado, "infCte");
  // The Id the sample carries. It serves to derive the changed Id, to write the extra Reference
  // and to build the expected messages, so another sample would need another value here.
  const std::string id = "CTe35240781583054000129570010000057411040645890";
  // Another carrier and another value where readers look, Id kept or changed.
  std::string forjado = fxtest::TrocarPrimeira(p.elemento, "<CNPJ>81583054000129</CNPJ>", "<CNPJ>11222333000181</CNPJ>");
  forjado = fxtest::TrocarPrimeira(forjado, "<natOp>Venda", "<natOp>Vende");
  // If forjado were equal to the genuine element, the rows below would only shuffle unchanged
  // content, so the test stops here.
  ASSERT_NE(forjado, p.elemento);
  // Only 5741 becomes 9999 inside the Id. The signature's Reference therefore no longer names this
  // element, while forjado without this step still answers to it.
  const std::string outroId = fxtest::TrocarPrimeira(forjado, id, "CTe35240781583054000129570010000099991040645890");

  // A second Reference, with the forged element's digest, in an Object placed
  // before SignedInfo: the signature value covers SignedInfo only.
  const std::string comForjado = p.antes + forjado + p.entre + p.assinatura + p.depois;
  // The digest is taken from comForjado, where the forged element already stands in its final
  // place, so it matches that element as a verifier would canonicalize it. The refusal then has to
  // come from the structure of the signature, not from a digest that differs.
  const std::string objeto = "<Object><Reference URI=\"#" + id + "\"><DigestMethod Algorithm=\"http://www.w3.org/"
                             "2000/09/xmldsig#sha1\"/><DigestValue>" + DigestDe(comForjado, "infCte") +
                             "</DigestValue></Reference></Object>";
  // One past the ">" of the Signature start tag, so that the Object becomes the first child, ahead
  // of SignedInfo.
  const size_t fimInicio = p.assinatura.find('>') + 1;
  const std::string assinaturaComObjeto =
      p.assinatura.substr(0, fimInicio) + objeto + p.assinatura.substr(fimInicio);

  // Drops the 12 characters of "</Signature>", so a row can append an Object and close the
  // signature again.
  const std::string semFim = p.assinatura.substr(0, p.assinatura.size() - 12);
  // Which message applies follows from the layout. A forged element with a new Id in the proper
  // place gives kOutro, because the Reference names the displaced one. Keeping the Id gives
  // kRepetido, because two elements then answer to it. Two infCte side by side in the proper
  // place, or none there, give kLugar.
  const std::string kOutro = "Erro: A assinatura não se refere ao \"infCte\" lido do documento";
  const std::string kRepetido = "Erro: O Id \"" + id + "\" da assinatura se repete no documento";
  const std::string kLugar = "Erro: O documento deve ter um único \"infCte\" em seu lugar";
  struct Caso {
    const char* nome;
    std::string xml;
    std::string motivo;
  } casos[] = {
      {"genuine wrapped in an extra element placed first, forged re-Id'd where readers look",
       p.antes + "<extra>" + p.elemento + "</extra>" + outroId + p.entre + p.assinatura + p.depois, kOutro},
      {"genuine wrapped first, forged with the same Id where readers look",
       p.antes + "<extra>" + p.elemento + "</extra>" + forjado + p.entre + p.assinatura + p.depois, kRepetido},
      {"forged where readers look, genuine with the same Id after it",
       p.antes + forjado + p.entre + p.assinatura + "<extra>" + p.elemento + "</extra>" + p.depois, kRepetido},
      {"forged re-Id'd where readers look, genuine after the signature",
       p.antes + outroId + p.entre + p.assinatura + "<extra>" + p.elemento + "</extra>" + p.depois, kOutro},
      {"genuine then forged re-Id'd, both as the document's own",
       p.antes + p.elemento + outroId + p.entre + p.assinatura + p.depois, kLugar},
      {"forged re-Id'd then genuine, both as the document's own",
       p.antes + outroId + p.elemento + p.entre + p.assinatura + p.depois, kLugar},
      {"genuine moved into an Object of the signature, forged re-Id'd where readers look",
       p.antes + outroId + p.entre + semFim + "<Object>" + p.elemento + "</Object></Signature>" + p.depois, kOutro},
      {"signature and genuine moved before the forged one",
       p.antes + semFim + "<Object>" + p.elemento + "</Object></Signature>" + outroId + p.entre + p.depois, "Erro: Falha ao localizar o nó de Assinatura"},
      {"no element where readers look, genuine wrapped",
       p.antes + "<extra>" + p.elemento + "</extra>" + p.entre + p.assinatura + p.depois, kLugar},
      {"forged digest in a Reference before SignedInfo", p.antes + forjado + p.entre + assinaturaComObjeto + p.depois, "Erro: A assinatura deve ter SignedInfo como primeiro elemento, com uma única Reference"},
      {"a DTD declaring Id attributes",
       fxtest::TrocarPrimeira(assinado, "?>", "?><!DOCTYPE CTe [<!ATTLIST infCte Id ID #IMPLIED>]>"),
       "Erro: Falha ao interpretar o XML \"xmlParseDoc\" --> Documento com DTD (<!DOCTYPE>) não é aceito"},
      {"reference to a document outside",
       fxtest::TrocarPrimeira(assinado, "URI=\"#" + id + "\"", "URI=\"http://127.0.0.1:9/x.xml\""), "Erro: URI \"http://127.0.0.1:9/x.xml\" da assinatura não se refere a um elemento do documento"},
  };
  for (const auto& c : casos) {
    std::string erro;
    // Starts at true so that a call that throws, and so never assigns ok, also fails the
    // EXPECT_FALSE below.
    bool ok = true;
    // These refusals must come back as false with a text in erro. An unsupported signature
    // algorithm is reported differently, by an exception, as AssinaturaTest shows.
    EXPECT_NO_THROW(ok = ssl_.VerificarAssinatura(c.xml, erro, "infCte")) << c.nome;
    EXPECT_FALSE(ok) << c.nome;
    EXPECT_FALSE(erro.empty()) << c.nome;
    EXPECT_EQ(erro, c.motivo) << c.nome;
  }
  // The untouched text still verifies: the cuts above lose nothing.
  std::string erro;
  EXPECT_TRUE(ssl_.VerificarAssinatura(p.Juntar(), erro, "infCte")) << erro;
}

TEST_F(AssinaturaDeslocadaTest, PublishedProcessedDocumentWrappedIsRefused) {
  // A document the authority accepted, with its whole signed CTe moved into an
  // extra element and a forged CTe (signature copied along) where readers look.
  const std::string original = fxtest::Amostra("01_cteProc_v200_rodo_signed_yadson18-Porto-Seguro.xml");
  std::string erro;
  // The untouched sample must pass first; otherwise the refusals below could have a cause other
  // than the rearrangement.
  ASSERT_TRUE(ssl_.VerificarAssinatura(original, erro, "infCte")) << erro;
  const size_t a = original.find("<CTe ");
  // The 6 is the length of "</CTe>", so cte holds the whole element, signature included.
  const size_t b = original.find("</CTe>") + 6;
  const std::string cte = original.substr(a, b - a);
  std::string forjado = fxtest::TrocarPrimeira(cte, "<CNPJ>15572380000106</CNPJ>", "<CNPJ>11222333000181</CNPJ>");
  // Only the Id attribute changes. The pattern cannot match the URI of the copied signature, so
  // that Reference still names the genuine element, now standing elsewhere in the text.
  forjado = fxtest::TrocarPrimeira(forjado, "Id=\"CTe2617", "Id=\"CTe9917");
  ASSERT_NE(forjado, cte);
  // The first layout hides the genuine CTe in an extra element ahead of the forged one. The second
  // puts forged and genuine side by side in the wrapper.
  for (const std::string& xml :
       {original.substr(0, a) + "<extra>" + cte + "</extra>" + forjado + original.substr(b),
        original.substr(0, a) + forjado + cte + original.substr(b)}) {
    bool ok = true;
    EXPECT_NO_THROW(ok = ssl_.VerificarAssinatura(xml, erro, "infCte"));
    EXPECT_FALSE(ok) << erro;
  }
}
