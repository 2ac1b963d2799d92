// The read-only element view over a parsed document: the walk meets elements
// only, attributes and names are local, and an absent element reads as empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xml/ElementoXml.h"
#include "platform/xml/LeituraXml.h"

using platform::xml::DocumentoPtr;
using platform::xml::ElementoXml;
using platform::xml::LeituraXml;

namespace {

// EXPECT_TRUE rather than ASSERT_TRUE, since gtest's fatal assertions need a void function. On a
// failed parse the test is marked failed but goes on with the null document, whose root is an
// empty view.
DocumentoPtr Ler(const std::string& xml) {
  LeituraXml::Falha falha;
  DocumentoPtr d = LeituraXml::Ler(xml, falha);
  EXPECT_TRUE(d) << falha.mensagem;
  return d;
}

// Lists direct children only, in document order. The loop ends when Proximo() returns a view that
// converts to false, so an element without children gives an empty list.
std::vector<std::string> Filhos(const ElementoXml& e) {
  std::vector<std::string> nomes;
  for (ElementoXml c = e.PrimeiroFilho(); c; c = c.Proximo()) nomes.push_back(c.Nome());
  return nomes;
}

TEST(ElementoXml, TheWalkSkipsTextCommentsAndInstructions) {
  const auto d = Ler("<r> texto <!-- c --><a/>mais<?pi x?><b><c/></b><![CDATA[z]]><d/></r>");
  const ElementoXml raiz = ElementoXml::Raiz(d);
  ASSERT_TRUE(raiz);
  EXPECT_EQ(raiz.Nome(), "r");
  EXPECT_EQ(Filhos(raiz), (std::vector<std::string>{"a", "b", "d"}));
  EXPECT_EQ(Filhos(raiz.PrimeiroFilho()), std::vector<std::string>{});
  // The second child is b, whose own child c is missing from the root's list above.
  EXPECT_EQ(Filhos(raiz.PrimeiroFilho().Proximo()), std::vector<std::string>{"c"});
  EXPECT_FALSE(raiz.Proximo());
}

TEST(ElementoXml, NamesAttributesAndNamespacesAreLocal) {
  const auto d = Ler(R"(<x:planilha xmlns:x="urn:a" xmlns:r="urn:r"><x:c r:id="rId1" t="s" vazio=""/></x:planilha>)");
  const ElementoXml raiz = ElementoXml::Raiz(d);
  EXPECT_TRUE(raiz.E("planilha"));
  EXPECT_FALSE(raiz.E("x:planilha"));
  EXPECT_EQ(raiz.Namespace(), "urn:a");
  const ElementoXml c = raiz.PrimeiroFilho();
  const struct {
    const char* nome;
    // An attribute present but empty (vazio) and one not there (ausente) both read as "". The
    // prefixed r:id is found as "id" and not as "r:id".
    const char* valor;
  } casos[] = {{"id", "rId1"}, {"t", "s"}, {"vazio", ""}, {"ausente", ""}, {"r:id", ""}};
  for (const auto& k : casos) EXPECT_EQ(c.Atributo(k.nome), k.valor) << k.nome;
  EXPECT_EQ(ElementoXml::Raiz(Ler("<semns/>")).Namespace(), "");
}

TEST(ElementoXml, TextJoinsEveryElementInsideInOrder) {
  // Text from r, rPh and t is joined without separators: "Olá" + "x" + " mundo", the leading blank
  // kept.
  const auto d = Ler("<si><r><t>Olá</t></r><rPh><t>x</t></rPh><t xml:space=\"preserve\"> mundo</t></si>");
  EXPECT_EQ(ElementoXml::Raiz(d).Texto(), "Oláx mundo");
}

TEST(ElementoXml, AnEmptyViewAnswersEmpty) {
  const ElementoXml vazio;
  EXPECT_FALSE(vazio);
  EXPECT_FALSE(vazio.E("a"));
  EXPECT_EQ(vazio.Nome(), "");
  EXPECT_EQ(vazio.Namespace(), "");
  EXPECT_EQ(vazio.Atributo("a"), "");
  EXPECT_EQ(vazio.Texto(), "");
  EXPECT_FALSE(vazio.PrimeiroFilho());
  EXPECT_FALSE(vazio.Proximo());
  EXPECT_FALSE(ElementoXml::Raiz(DocumentoPtr()));
}

}  // namespace
