// Canonical bytes of an element's subtree: the namespaces and xml: attributes
// in scope from its ancestors come with it, nothing around it does, a subtree
// can be left out, and the document is the same afterwards.
#include <gtest/gtest.h>

#include <libxml/parser.h>

#include <memory>
#include <string>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/security/xmlsign/CanonicalizacaoXml.h"

using dfe::CanonicalizacaoXml;

namespace {

// Frees the whole tree when a test leaves its scope, also through a failed ASSERT. Node pointers
// found in the document point into that tree, so they must not outlive the DocPtr.
struct LiberarDoc {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, LiberarDoc>;

// Gives a null pointer when the text is not well formed, which is why callers assert on the result
// first. XML_PARSE_NONET keeps the parser from fetching anything over the network.
DocPtr Ler(const std::string& xml) {
  return DocPtr(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
}

// Depth-first search in document order over n, its following siblings and all their descendants;
// the first match wins and null means none. Names are compared without their prefix, so "f" would
// find p:f.
xmlNode* Achar(xmlNode* n, const std::string& nome) {
  for (; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && nome == reinterpret_cast<const char*>(n->name)) return n;
    if (xmlNode* r = Achar(n->children, nome)) return r;
  }
  return nullptr;
}

// Serialises the document for a before and after comparison. libxml2 allocates the buffer and
// gives its length in n, so it has to be released with xmlFree once copied.
std::string Texto(xmlDoc* doc) {
  xmlChar* t = nullptr;
  int n = 0;
  xmlDocDumpMemory(doc, &t, &n);
  std::string r(reinterpret_cast<const char*>(t), static_cast<size_t>(n));
  xmlFree(t);
  return r;
}

// Each oddity serves a check: b stands before a to show attribute sorting, p is used only deep
// inside alvo and q nowhere, which separates the inclusive form from the exclusive one, and a
// comment and an instruction lie outside the root.
const std::string kDoc =
    "<?xml version=\"1.0\"?>\n<!-- antes -->\n"
    "<raiz xmlns=\"urn:a\" xmlns:p=\"urn:p\" xml:lang=\"pt\"><antes>x</antes>\n"
    "  <meio xmlns:q=\"urn:q\" xml:space=\"preserve\"><irmao/><alvo b=\"2\" a=\"1\"><p:f>1 &amp; 2</p:f><vazio/>"
    "<fora xmlns=\"urn:d\"><z/></fora></alvo><depois>y</depois></meio>"
    "<Assinatura xmlns=\"urn:s\"><Info><Metodo Algorithm=\"m\"/></Info><Valor>v</Valor></Assinatura>"
    "</raiz>\n<?pi fim?>";

// In the inclusive form alvo receives p, q, xml:lang and xml:space from its ancestors even where
// unused. In the exclusive form q and the xml: attributes vanish and p is declared on p:f, where
// it is first needed. For z the nearest default namespace, urn:d, wins over urn:a.
TEST(CanonicalizacaoTest, SubtreeCarriesWhatIsInScopeAndNothingAround) {
  struct Caso {
    const char* apice;
    const char* excluir;
    bool exclusivo;
    std::string esperado;
  } casos[] = {
      {"alvo", nullptr, false,
       "<alvo xmlns=\"urn:a\" xmlns:p=\"urn:p\" xmlns:q=\"urn:q\" a=\"1\" b=\"2\" xml:lang=\"pt\" "
       "xml:space=\"preserve\"><p:f>1 &amp; 2</p:f><vazio></vazio><fora xmlns=\"urn:d\"><z></z></fora></alvo>"},
      {"alvo", nullptr, true,
       "<alvo xmlns=\"urn:a\" a=\"1\" b=\"2\"><p:f xmlns:p=\"urn:p\">1 &amp; 2</p:f><vazio></vazio>"
       "<fora xmlns=\"urn:d\"><z></z></fora></alvo>"},
      {"alvo", "fora", false,
       "<alvo xmlns=\"urn:a\" xmlns:p=\"urn:p\" xmlns:q=\"urn:q\" a=\"1\" b=\"2\" xml:lang=\"pt\" "
       "xml:space=\"preserve\"><p:f>1 &amp; 2</p:f><vazio></vazio></alvo>"},
      {"Info", nullptr, false,
       "<Info xmlns=\"urn:s\" xmlns:p=\"urn:p\" xml:lang=\"pt\"><Metodo Algorithm=\"m\"></Metodo></Info>"},
      {"Info", nullptr, true, "<Info xmlns=\"urn:s\"><Metodo Algorithm=\"m\"></Metodo></Info>"},
      {"z", nullptr, false, "<z xmlns=\"urn:d\" xmlns:p=\"urn:p\" xmlns:q=\"urn:q\" xml:lang=\"pt\" "
                            "xml:space=\"preserve\"></z>"},
      {"raiz", "Assinatura", false,
       "<raiz xmlns=\"urn:a\" xmlns:p=\"urn:p\" xml:lang=\"pt\"><antes>x</antes>\n  <meio xmlns:q=\"urn:q\" "
       "xml:space=\"preserve\"><irmao></irmao><alvo a=\"1\" b=\"2\"><p:f>1 &amp; 2</p:f><vazio></vazio>"
       "<fora xmlns=\"urn:d\"><z></z></fora></alvo><depois>y</depois></meio></raiz>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.apice) + (c.exclusivo ? " exclusive" : " inclusive") + (c.excluir ? " less " : "") +
                 (c.excluir ? c.excluir : ""));
    DocPtr doc = Ler(kDoc);
    ASSERT_TRUE(doc);
    const std::string antes = Texto(doc.get());
    xmlNode* raiz = xmlDocGetRootElement(doc.get());
    xmlNode* excluir = c.excluir ? Achar(raiz, c.excluir) : nullptr;
    EXPECT_EQ(CanonicalizacaoXml::Canonicalizar(doc.get(), Achar(raiz, c.apice), excluir, c.exclusivo), c.esperado);
    // The document is left as it was, every node in its place.
    EXPECT_EQ(Texto(doc.get()), antes);
    // Equal text alone would not notice a root replaced by a copy, so the pointer is compared too.
    EXPECT_EQ(xmlDocGetRootElement(doc.get()), raiz);
  }
}

// A null apex stands for the whole document. The comment before the root is dropped while the
// instruction after it stays, and the white space that preceded meio remains because only the
// element itself is left out.
TEST(CanonicalizacaoTest, WholeDocumentLessOneSubtree) {
  DocPtr doc = Ler(kDoc);
  ASSERT_TRUE(doc);
  xmlNode* raiz = xmlDocGetRootElement(doc.get());
  EXPECT_EQ(CanonicalizacaoXml::Canonicalizar(doc.get(), nullptr, Achar(raiz, "meio"), false),
            "<raiz xmlns=\"urn:a\" xmlns:p=\"urn:p\" xml:lang=\"pt\"><antes>x</antes>\n  "
            "<Assinatura xmlns=\"urn:s\"><Info><Metodo Algorithm=\"m\"></Metodo></Info><Valor>v</Valor></Assinatura>"
            "</raiz>\n<?pi fim?>");
}

TEST(CanonicalizacaoTest, NoDocumentIsAnError) {
  EXPECT_THROW((void)CanonicalizacaoXml::Canonicalizar(nullptr, nullptr, nullptr, false), dfe::EZORoDFeException);
}

}  // namespace
