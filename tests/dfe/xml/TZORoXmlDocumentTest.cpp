/*
 * Exercises an XML tree built over libxml2, in which a document holds the tree, node objects stand
 * for parts of it, and lists give access to children, attributes and namespaces. The tests build
 * or load a tree, change it through these objects and compare the serialised text byte for byte.
 * Ownership decides much of what is checked: adding a node takes over the object and hands back a
 * plain pointer, which is the one to use from then on. Loading either replaces the whole tree or,
 * when it fails, leaves the old one with its objects in place. Mensagem turns an expected failure
 * into a text that can be compared.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "XmlLint.h"
#include "dfe/util/EConvertError.h"
#include "dfe/xml/EZORoXmlException.h"
#include "dfe/xml/TZORoXmlAttribute.h"
#include "dfe/xml/TZORoXmlDocument.h"
#include "dfe/xml/TZORoXmlNamespace.h"
#include "dfe/xml/TZORoXmlNode.h"
#include "platform/xml/LeituraXml.h"

using namespace dfe;

namespace {

const std::string kNsCTe = "http://www.portalfiscal.inf.br/cte";
// Leaves out the XML declaration and writes empty elements as a pair of tags, so expected texts
// stay short and show "<ide></ide>".
constexpr TSaveOptions kOpcoesWriter = XmlSaveNoDecl | XmlSaveNoEmpty;

// Gives the text of the XML exception raised by f, or "<nada>" when none came. Other exception
// types pass through and fail the test.
std::string Mensagem(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZORoXmlException& e) {
    return e.what();
  }
  return "<nada>";
}

}  // namespace

TEST(TZORoXmlDocument, EmptyDocumentHasNoRootAndSerialisesTheDeclarationOnly) {
  TZORoXmlDocument d("", "", "");
  EXPECT_EQ(d.Root(), nullptr);
  EXPECT_EQ(d.SaveOptions(), 33u);
  EXPECT_EQ(d.Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  d.SetSaveOptions(kOpcoesWriter);
  // With the declaration switched off, a document without a root has nothing left to write.
  EXPECT_EQ(d.Xml(), "");
}

TEST(TZORoXmlDocument, DefaultNamespaceOnTheElementOnlyChildrenCarryNoDeclaration) {
  TZORoXmlDocument d;
  d.SetSaveOptions(kOpcoesWriter);
  // SetRoot takes over the created element and returns a plain pointer to it, which lives as long
  // as the document keeps that tree.
  TZORoXmlNode* cte = d.SetRoot(d.CreateElement("CTe", kNsCTe));
  TZORoXmlNode* inf = cte->AddChild("infCte");
  inf->SetAttribute("versao", "4.00");
  inf->AddChild("ide");
  // In element text the ampersand and the angle brackets are escaped, while double quotes stay as
  // they are.
  inf->AddChild("xObs")->SetContent("Frete & carga <urgente> \"ok\"");
  const std::string esperado =
      "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\"><ide></ide>"
      "<xObs>Frete &amp; carga &lt;urgente&gt; \"ok\"</xObs></infCte></CTe>\n";
  EXPECT_EQ(d.Xml(), esperado);
  EXPECT_TRUE(XmllintAceita(d.Xml()));

  // The options act when the text is produced: the same tree now comes out indented, with "<ide/>"
  // closed in itself, and nothing is rebuilt.
  d.SetSaveOptions(XmlSaveFormat | XmlSaveAsXml);
  const std::string indentado =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">\n"
      "  <infCte versao=\"4.00\">\n"
      "    <ide/>\n"
      "    <xObs>Frete &amp; carga &lt;urgente&gt; \"ok\"</xObs>\n"
      "  </infCte>\n"
      "</CTe>\n";
  EXPECT_EQ(d.Xml(), indentado);
  EXPECT_TRUE(XmllintAceita(d.Xml()));
}

TEST(TZORoXmlDocument, RootCreatedByTheConstructorWithPrefix) {
  // The prefix is given both in the name and as an argument, and still appears just once in the
  // tag.
  TZORoXmlDocument d("ns2:retCons", kNsCTe, "ns2");
  d.SetSaveOptions(kOpcoesWriter);
  EXPECT_EQ(d.Xml(), "<ns2:retCons xmlns:ns2=\"http://www.portalfiscal.inf.br/cte\"></ns2:retCons>\n");
  EXPECT_TRUE(XmllintAceita(d.Xml()));
}

TEST(TZORoXmlDocument, Utf8TextStaysUtf8InEveryOutput) {
  TZORoXmlDocument d("a");
  d.SetSaveOptions(kOpcoesWriter);
  d.Root()->AddChild("x")->SetContent("Ação São Paulo €");
  d.Root()->SetAttribute("n", "Coração");
  EXPECT_EQ(d.Xml(), "<a n=\"Coração\"><x>Ação São Paulo €</x></a>\n");
  // OuterXml covers the element alone and lacks the line break that ends the text of the whole
  // document.
  EXPECT_EQ(d.Root()->OuterXml(), "<a n=\"Coração\"><x>Ação São Paulo €</x></a>");
  EXPECT_EQ(d.Root()->InnerXml(), "<x>Ação São Paulo €</x>");
  EXPECT_EQ(d.Root()->Childrens()[0]->Content(), "Ação São Paulo €");
  EXPECT_EQ(d.Root()->Attributes().Items("n")->Content(), "Coração");
}

TEST(TZORoXmlNode, ContentWithCDataMarkersBecomesOneCDataChild) {
  TZORoXmlDocument d("a");
  d.SetSaveOptions(kOpcoesWriter);
  TZORoXmlNode* q = d.Root()->AddChild("qrCodCTe");
  // The markers do not stay in the text: they make the content a CDATA section, and Content gives
  // back what was between them.
  q->SetContent("<![CDATA[abc]]>");
  ASSERT_EQ(q->Childrens().Count(), 1);
  EXPECT_EQ(q->Childrens()[0]->NodeType(), ntCData);
  EXPECT_EQ(q->Content(), "abc");
  TZORoXmlNode* semFim = d.Root()->AddChild("b");
  semFim->SetContent("x<![CDATA[abc");
  EXPECT_EQ(d.Xml(), "<a><qrCodCTe><![CDATA[abc]]></qrCodCTe><b><![CDATA[]]></b></a>\n");
  EXPECT_TRUE(XmllintAceita(d.Xml()));
}

TEST(TZORoXmlNode, CDataTextHoldingTheEndMarkerReadsBackWhole) {
  struct Caso {
    const char* texto;
    // A section ends at the first "]]>", so the text is split inside that marker: for "a]]>b" the
    // first section holds "a]]" and the second ">b". Neither half contains the marker, and joined
    // they give the text again.
    const char* xml;
  } casos[] = {
      {"a]]>b", "<![CDATA[a]]]]><![CDATA[>b]]>"},
      {"a]]>b]]>c", "<![CDATA[a]]]]><![CDATA[>b]]]]><![CDATA[>c]]>"},
      {"abc]]>", "<![CDATA[abc]]]]><![CDATA[>]]>"},
      {"]]>]]>", "<![CDATA[]]]]><![CDATA[>]]]]><![CDATA[>]]>"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    TZORoXmlDocument d("a");
    d.SetSaveOptions(kOpcoesWriter);
    // The added outer markers surround a text that has end markers of its own, so the last one
    // closes the content, not the first.
    d.Root()->AddChild("q")->SetContent(std::string("<![CDATA[") + c.texto + "]]>");
    const std::string xml = d.Xml();
    EXPECT_EQ(xml, std::string("<a><q>") + c.xml + "</q></a>\n");
    EXPECT_TRUE(XmllintAceita(xml));
    TZORoXmlDocument lido;
    lido.LoadFromXml(xml);
    // Content joins the sections that the parser reads back as separate nodes.
    EXPECT_EQ(lido.Root()->Childrens()[0]->Content(), c.texto);
  }
}

TEST(TZORoXmlNode, ContentWrittenTwiceAppendsAndPlainTextHasNoObject) {
  TZORoXmlDocument d("a");
  d.Root()->SetContent("um");
  d.Root()->SetContent(" dois");
  EXPECT_EQ(d.Root()->Content(), "um dois");
  // Text written through SetContent goes straight into the libxml2 tree without a node object, so
  // the list of children stays empty. Text that comes from a loaded document does get objects.
  EXPECT_EQ(d.Root()->Childrens().Count(), 0);
}

TEST(TZORoXmlNode, AdjacentTextNodesMergeIntoOneObject) {
  // libxml2 frees the second text node and keeps the first: the object handed
  // back must be the survivor, or the freed node would be freed again.
  TZORoXmlDocument d("a");
  d.SetSaveOptions(kOpcoesWriter);
  // The raw text node is made for the same libxml2 document that will hold it, and the object
  // around it is handed over by its unique_ptr.
  TZORoXmlNode* t1 = d.Root()->AppendChild(std::make_unique<TZORoXmlNode>(&d, xmlNewDocText(d.xmlDocInternal(), reinterpret_cast<const xmlChar*>("um"))));
  TZORoXmlNode* t2 = d.Root()->AppendChild(std::make_unique<TZORoXmlNode>(&d, xmlNewDocText(d.xmlDocInternal(), reinterpret_cast<const xmlChar*>("dois"))));
  // Both calls give the same object: the text "dois" now lives in the first node, and the second
  // object no longer exists.
  EXPECT_EQ(t1, t2);
  EXPECT_EQ(d.Root()->Childrens().Count(), 1);
  EXPECT_EQ(d.Xml(), "<a>umdois</a>\n");

  // Text written through SetContent has no object; SetText then merges into it
  // and the new object takes over the surviving node.
  TZORoXmlNode* b = d.Root()->AddChild("b");
  b->SetContent("x");
  b->SetText("y");
  EXPECT_EQ(b->Childrens().Count(), 1);
  EXPECT_EQ(b->Content(), "xy");
  // The text has an object by now, so SetText replaces its content; the earlier call met text
  // without one and merged with it.
  b->SetText("z");
  EXPECT_EQ(b->Content(), "z");
  EXPECT_EQ(d.Xml(), "<a>umdois<b>z</b></a>\n");
}

TEST(TZORoXmlNode, SetAttributeTwiceKeepsOneEntry) {
  TZORoXmlDocument d("infCte");
  d.SetSaveOptions(kOpcoesWriter);
  d.Root()->SetAttribute("versao", "3.00");
  d.Root()->SetAttribute("versao", "4.00");
  // The second call changes the value of the entry that is there, since XML does not allow the
  // same attribute name twice on an element.
  EXPECT_EQ(d.Root()->Attributes().Count(), 1);
  EXPECT_EQ(d.Root()->Attributes().Items("versao")->Content(), "4.00");
  EXPECT_EQ(d.Xml(), "<infCte versao=\"4.00\"></infCte>\n");
}

TEST(TZORoXmlAttribute, RenameMovesLastAndRenamingOntoAnotherNameLeavesOne) {
  TZORoXmlDocument d("e");
  d.SetSaveOptions(kOpcoesWriter);
  d.Root()->SetAttribute("a", "1");
  d.Root()->SetAttribute("b", "2");
  // The renamed attribute goes to the end, so the output order changes from a, b to b, c.
  d.Root()->Attributes().Items("a")->SetName("c");
  EXPECT_EQ(d.Xml(), "<e b=\"2\" c=\"1\"></e>\n");
  // The name b is taken: the old entry with value 2 gives way, and the renamed one keeps its value
  // 1.
  d.Root()->Attributes().Items("c")->SetName("b");
  EXPECT_EQ(d.Root()->Attributes().Count(), 1);
  EXPECT_EQ(d.Xml(), "<e b=\"1\"></e>\n");
  d.Root()->Attributes().Items("b")->SetContent("3 & 4");
  EXPECT_EQ(d.Xml(), "<e b=\"3 &amp; 4\"></e>\n");
  d.Root()->Attributes().Remove(d.Root()->Attributes().Items("b"));
  EXPECT_EQ(d.Xml(), "<e></e>\n");
}

TEST(TZORoXmlNodeList, FindMatchesThePrefixedNameFindAnyNsTheLocalName) {
  TZORoXmlDocument d;
  // Two children share the local name infProt, one with the prefix and one without, so each kind
  // of lookup has a different right answer.
  d.LoadFromXml(
      "<ns2:retConsReciCTe xmlns:ns2=\"http://www.portalfiscal.inf.br/cte\"><ns2:infProt><ns2:cStat>100</ns2:cStat>"
      "</ns2:infProt><infProt>2</infProt></ns2:retConsReciCTe>");
  TZORoXmlNode* r = d.Root();
  EXPECT_EQ(r->Name(), "ns2:retConsReciCTe");
  EXPECT_EQ(r->LocalName(), "retConsReciCTe");
  // Without regard to the prefix the first child matches, while Find with the bare name skips it
  // and stops at the second.
  EXPECT_EQ(r->Childrens().FindAnyNs("infProt"), r->Childrens()[0]);
  EXPECT_EQ(r->Childrens().Find("infProt"), r->Childrens()[1]);
  EXPECT_EQ(r->Childrens().Find("ns2:infProt"), r->Childrens()[0]);
  EXPECT_EQ(r->Childrens().FindAllAnyNs("infProt").size(), 2u);
  EXPECT_EQ(r->Childrens().FindAll("infProt").size(), 1u);
  EXPECT_EQ(r->Childrens().Find("nada"), nullptr);
  EXPECT_TRUE(r->Childrens().FindAll("nada").empty());
  EXPECT_EQ(r->Childrens()[0]->Childrens().FindAnyNs("cStat")->AsInteger(), 100);
}

// The lookups compare libxml2's bytes in the usual case; these are the names
// where that shortcut could part from Name()/LocalName(): an undeclared prefix
// (kept in the name itself), non-ASCII names, a prefix longer than the name,
// and searched names holding ':'.
TEST(TZORoXmlNodeList, LookupsAgreeWithNameAndLocalNameForEveryKindOfName) {
  TZORoXmlDocument d;
  // The prefix x is declared nowhere, and the document loads all the same. The children are
  // x:cStat at 0, pfx:b at 1, the accented name at 2, b at 3 and cStatX at 4.
  d.LoadFromXml(
      "<r xmlns:pfx=\"urn:a\"><x:cStat>1</x:cStat><pfx:b>2</pfx:b><A\xc3\xa7\xc3\xa3o>3</A\xc3\xa7\xc3\xa3o><b>4</b>"
      "<cStatX>5</cStatX></r>");
  const TZORoXMLNodeList& c = d.Root()->Childrens();
  const struct {
    const char* nome;
    int anyNs;  // index FindAnyNs gives, -1 for none
    // For "b" the two columns differ: FindAnyNs stops at pfx:b, index 1, and Find goes on to the
    // plain b, index 3. "cSta" and "cStatX" guard against comparing just the beginning of a name.
    int exato;  // index Find gives
  } casos[] = {
      {"cStat", 0, -1},       {"x:cStat", -1, 0}, {"b", 1, 3},  {"pfx:b", -1, 1}, {"pf", -1, -1},
      {"A\xc3\xa7\xc3\xa3o", 2, 2}, {"cStatX", 4, 4},    {"cSta", -1, -1}, {"", -1, -1},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    TZORoXmlNode* esperadoAny = k.anyNs < 0 ? nullptr : c[k.anyNs];
    TZORoXmlNode* esperadoExato = k.exato < 0 ? nullptr : c[k.exato];
    EXPECT_EQ(c.FindAnyNs(k.nome), esperadoAny);
    EXPECT_EQ(c.Find(k.nome), esperadoExato);
    // Agreement with the texts the lookups stand for.
    for (TZORoXmlNode* n : c) {
      const auto locais = c.FindAllAnyNs(k.nome);
      // Compares both ways for every child: a match that is missing from the list fails, and so
      // does an entry that should not be there.
      EXPECT_EQ(n->LocalName() == k.nome, std::find(locais.begin(), locais.end(), n) != locais.end());
      const auto todos = c.FindAll(k.nome);
      EXPECT_EQ(n->Name() == k.nome, std::find(todos.begin(), todos.end(), n) != todos.end());
    }
  }
}

TEST(TZORoXmlDocument, LoadedIndentedDocumentKeepsBlanksAsTextNodes) {
  TZORoXmlDocument d;
  d.LoadFromXml("<a>\n  <b>1</b>\n  <!-- c -->\n  <c><![CDATA[x]]></c>\n</a>");
  const TZORoXMLNodeList& filhos = d.Root()->Childrens();
  // Four blanks surround and separate b, the comment and c, which makes seven; code that reaches
  // children by index has to allow for them in indented documents.
  ASSERT_EQ(filhos.Count(), 7);
  const TZORoXmlNodeType tipos[] = {ntText, ntElement, ntText, ntComment, ntText, ntElement, ntText};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(filhos[i]->NodeType(), tipos[i]) << i;
  EXPECT_EQ(d.Root()->Childrens().Find("c")->Childrens()[0]->NodeType(), ntCData);
}

TEST(TZORoXmlNode, ImportXmlAppendsElementsOnlyAndRefusesBrokenFragments) {
  TZORoXmlDocument d("a");
  d.SetSaveOptions(kOpcoesWriter);
  d.Root()->ImportXml("<x>1</x><y/>texto");
  // The loose "texto" after the elements is not taken over.
  ASSERT_EQ(d.Root()->Childrens().Count(), 2);
  EXPECT_EQ(d.Root()->Childrens()[0]->Name(), "x");
  EXPECT_EQ(d.Root()->Childrens()[1]->Name(), "y");
  EXPECT_EQ(d.Xml(), "<a><x>1</x><y></y></a>\n");
  d.Root()->ImportXml("");
  EXPECT_EQ(d.Root()->Childrens().Count(), 2);
  EXPECT_NE(Mensagem([&] { d.Root()->ImportXml("<x>1</y>"); }), "<nada>");
  // The fragment begins with a complete opening tag, yet nothing of it was added: it is parsed as
  // a whole before the tree changes.
  EXPECT_EQ(d.Xml(), "<a><x>1</x><y></y></a>\n");
}

TEST(TZORoXmlDocument, FailedLoadRaisesLibxmlMessageAndKeepsThePreviousTree) {
  TZORoXmlDocument d;
  d.LoadFromXml("<a><b>1</b></a>");
  TZORoXmlNode* antes = d.Root();
  const std::string msg = Mensagem([&] { d.LoadFromXml("<a><b>1</c></a>"); });
  EXPECT_NE(msg.find("Opening and ending tag mismatch"), std::string::npos) << msg;
  // The pointer itself is compared, so node objects taken before a failed load are still the ones
  // in use afterwards.
  EXPECT_EQ(d.Root(), antes);
  EXPECT_EQ(d.Root()->Childrens()[0]->Content(), "1");
  // Empty text and an unreadable file end in the same exception type as malformed XML, and the old
  // tree outlasts these failures too.
  EXPECT_NE(Mensagem([&] { d.LoadFromXml(""); }), "<nada>");
  EXPECT_NE(Mensagem([&] { d.LoadFromFile("/nonexistent/dir/x.xml"); }), "<nada>");
  EXPECT_EQ(d.Root()->Name(), "a");
}

// Nested entities: ten levels of ten references each, 10^10 "a" when expanded.
std::string BilhaoDeRisadas() {
  std::string bomba = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">";
  std::string anterior = "a";
  // Each entity refers ten times to the one before it: b stands for 10 times a, c for 100, and k,
  // the tenth step, for 10^10.
  for (char c = 'b'; c <= 'k'; ++c) {
    bomba += std::string("<!ENTITY ") + c + " \"";
    for (int i = 0; i < 10; ++i) bomba += "&" + anterior + ";";
    bomba += "\">";
    anterior = std::string(1, c);
  }
  return bomba + "]><r>&k;</r>";
}

// One flat entity of 100 kB referenced 5,000 times: no nesting for libxml2's
// amplification check to catch, 500 MB of text on every read of the content.
std::string EntidadeGrandeRepetida() {
  std::string xml = "<!DOCTYPE r [<!ENTITY e \"" + std::string(100000, 'x') + "\">]><r>";
  for (int i = 0; i < 5000; ++i) xml += "&e;";
  return xml + "</r>";
}

TEST(TZORoXmlDocument, DocumentsCarryingADtdAreRefusedAtLoad) {
  // Documents of this system never carry a DTD; one that does is refused
  // whole, before any declaration in it is read, and the tree stays as it was.
  const std::string kDtd = "Documento com DTD (<!DOCTYPE>) não é aceito";
  struct Caso {
    const char* nome;
    std::string xml;
  } casos[] = {
      {"external entity", "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r><v>&x;</v></r>"},
      {"external DTD", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/none.dtd\"><r>ok</r>"},
      {"internal entity", "<!DOCTYPE r [<!ENTITY e \"Fretix\">]><r>&e;</r>"},
      {"DOCTYPE only", "<!DOCTYPE r><r>ok</r>"},
      {"after the declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE r []>\n<r>ok</r>"},
      {"ID attribute declared", "<!DOCTYPE r [<!ATTLIST r Id ID #IMPLIED>]><r Id=\"a\">ok</r>"},
      {"billion laughs", BilhaoDeRisadas()},
      {"large entity repeated", EntidadeGrandeRepetida()},
  };
  for (const auto& c : casos) {
    TZORoXmlDocument d;
    // A tree loaded beforehand makes it visible whether a refused document disturbs it.
    d.LoadFromXml("<anterior/>");
    // The rows expect the same text, whether the DTD is a bare DOCTYPE, stands after the XML
    // declaration or holds entities; what it contains makes no difference.
    EXPECT_EQ(Mensagem([&] { d.LoadFromXml(c.xml); }), kDtd) << c.nome;
    EXPECT_EQ(d.Root()->Name(), "anterior") << c.nome;
  }
}

// Elements, attributes, texts and comments all count toward the nodes one
// parse may create; a long text counts once, however many pieces the parser
// reads it in.
TEST(TZORoXmlDocument, NodesOfOneParseAreBounded) {
  // The bound comes from the parser's own constant, so the rows move with it when it changes.
  const size_t n = platform::xml::LeituraXml::kMaximoNos;
  auto repetido = [](size_t vezes, const std::string& um) {
    std::string s = "<r>";
    s.reserve(vezes * um.size() + 8);
    for (size_t i = 0; i < vezes; ++i) s += um;
    return s + "</r>";
  };
  const std::string recusa = "Documento com mais de " + std::to_string(n) + " nós não é aceito";
  struct Caso {
    const char* nome;
    // The root r counts as well: n - 1 elements and r make exactly n and are accepted, one more is
    // refused. Pairs of element and blank reach n + 1 when n is even. Element, attribute and
    // attribute text count three, so n / 3 + 1 of them pass the bound.
    std::string xml;
    bool aceito;
  } casos[] = {
      {"elements up to the bound", repetido(n - 1, "<a/>"), true},
      {"one element past it", repetido(n, "<a/>"), false},
      {"blanks between elements count", repetido(n / 2, "<a/> "), false},
      {"attributes count with their text", repetido(n / 3 + 1, "<a b=\"1\"/>"), false},
      {"comments count", repetido(n, "<!---->"), false},
      {"processing instructions count", repetido(n, "<?p?>"), false},
      {"a long text is one node", "<r>" + std::string(5000000, 'x') + "</r>", true},
      {"a long CDATA section is one node", "<r><![CDATA[" + std::string(5000000, 'y') + "]]></r>", true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    TZORoXmlDocument d;
    d.LoadFromXml("<anterior/>");
    const std::string msg = Mensagem([&] { d.LoadFromXml(c.xml); });
    if (c.aceito) {
      EXPECT_EQ(msg, "<nada>");
      // An accepted document has replaced the earlier tree, while a refused one leaves it
      // standing.
      EXPECT_EQ(d.Root()->Name(), "r");
    } else {
      EXPECT_EQ(msg, recusa);
      EXPECT_EQ(d.Root()->Name(), "anterior");
    }
  }
}

TEST(TZORoXmlDocument, ProcessWideParserSwitchesDoNotReachOurParses) {
  // Another part of the program may turn libxml2's global defaults on; each
  // parse here sets its own options and must not start loading DTDs, expanding
  // entities or dropping blanks.
  const int substituir = xmlSubstituteEntitiesDefault(1);
  const int brancos = xmlKeepBlanksDefault(0);
  const int dtd = xmlLoadExtDtdDefaultValue;
  const int validar = xmlDoValidityCheckingDefaultValue;
  // These two are plain global variables of libxml2, so they are saved and set by hand.
  xmlLoadExtDtdDefaultValue = XML_DETECT_IDS | XML_COMPLETE_ATTRS;
  xmlDoValidityCheckingDefaultValue = 1;
  TZORoXmlDocument d, e;
  d.LoadFromXml("<r> <v>&amp;</v></r>");
  const std::string msg =
      Mensagem([&] { e.LoadFromXml("<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"); });
  // The switches go back before the first check: ASSERT_EQ leaves the test on failure, and later
  // tests would otherwise run with the changed defaults.
  xmlSubstituteEntitiesDefault(substituir);
  xmlKeepBlanksDefault(brancos);
  xmlLoadExtDtdDefaultValue = dtd;
  xmlDoValidityCheckingDefaultValue = validar;
  // The blank before v is still a node of its own, although the global default asked for blanks to
  // be dropped.
  ASSERT_EQ(d.Root()->Childrens().Count(), 2);
  // "&amp;" belongs to XML itself and is decoded without any DTD.
  EXPECT_EQ(d.Root()->Childrens()[1]->Content(), "&");
  EXPECT_EQ(msg, "Documento com DTD (<!DOCTYPE>) não é aceito");
  EXPECT_EQ(e.Root(), nullptr);
}

TEST(TZORoXmlNode, EnumeratorsStartOverAfterTheEnd) {
  TZORoXmlDocument d;
  d.LoadFromXml("<a x=\"1\" xmlns:p=\"urn:p\"><b/><c/></a>");
  TZORoXmlNode* r = d.Root();
  TZORoXmlNode* n = nullptr;
  std::string vistos;
  while (r->GetNextChild(n)) vistos += n->Name();
  // The end is marked by a null pointer, and a null pointer is also what starts a walk, so the
  // same variable can be used for the next round.
  EXPECT_EQ(n, nullptr);
  EXPECT_EQ(vistos, "bc");
  ASSERT_TRUE(r->GetNextChild(n));
  EXPECT_EQ(n->Name(), "b");
  TZORoXmlAttribute* a = nullptr;
  ASSERT_TRUE(r->GetNextAttribute(a));
  EXPECT_EQ(a->Name(), "x");
  // The xmlns declaration is no attribute here, so x is the only one; the declaration is reached
  // through GetNextNamespace.
  EXPECT_FALSE(r->GetNextAttribute(a));
  TZORoXmlNamespace* ns = nullptr;
  ASSERT_TRUE(r->GetNextNamespace(ns));
  EXPECT_EQ(ns->Prefixo(), "p");
  EXPECT_EQ(ns->Content(), "urn:p");
  auto e = r->Childrens().GetEnumerator();
  int k = 0;
  while (e.MoveNext()) ++k;
  EXPECT_EQ(k, 2);
}

TEST(TZORoXmlNodeList, RemoveFreesTheItemAndRefusesAForeignOne) {
  TZORoXmlDocument d("a");
  d.SetSaveOptions(kOpcoesWriter);
  d.Root()->AddChild("b");
  TZORoXmlNode* c = d.Root()->AddChild("c");
  c->AddChild("d")->SetContent("1");
  d.Root()->AddChild("e");
  // The item is freed with everything below it, so c must not be used after this call.
  d.Root()->Childrens().Remove(c);
  EXPECT_EQ(d.Xml(), "<a><b></b><e></e></a>\n");
  // The items behind the removed one move up: e goes from index 2 to 1.
  EXPECT_EQ(d.Root()->Childrens()[1]->Name(), "e");
  auto solto = d.CreateElement("x");
  // The list frees what it removes, so it first makes sure that the item is its own; a detached
  // element is refused and stays with its unique_ptr.
  EXPECT_EQ(Mensagem([&] { d.Root()->Childrens().Remove(solto.get()); }), "Item não se encontra na lista.");
  // A null pointer is answered with the same message instead of being followed.
  EXPECT_EQ(Mensagem([&] { d.Root()->Attributes().Remove(nullptr); }), "Item não se encontra na lista.");
  EXPECT_EQ(Mensagem([&] { d.Root()->Namespaces().Remove(nullptr); }), "Item não se encontra na lista.");
}

TEST(TZORoXmlNamespace, ChangingAndRemovingADeclarationInUse) {
  TZORoXmlDocument d("a");
  d.SetSaveOptions(kOpcoesWriter);
  // Adding the declaration also puts the element itself into that namespace, so a becomes p:a,
  // while the child added later gets no prefix.
  TZORoXmlNamespace* ns = d.Root()->Namespaces().Add("urn:x", "p");
  d.Root()->AddChild("b");
  EXPECT_EQ(d.Xml(), "<p:a xmlns:p=\"urn:x\"><b></b></p:a>\n");
  // The change shows in the declaration and in the element name together; changing just one of
  // them would leave a prefix that is not declared.
  ns->SetPrefixo("q");
  EXPECT_EQ(d.Xml(), "<q:a xmlns:q=\"urn:x\"><b></b></q:a>\n");
  ns->SetContent("urn:y");
  EXPECT_EQ(d.Xml(), "<q:a xmlns:q=\"urn:y\"><b></b></q:a>\n");
  EXPECT_EQ(d.Root()->Name(), "q:a");
  d.Root()->Namespaces().Remove(ns);
  // With its declaration gone the element loses the prefix as well, so the text stays well-formed.
  EXPECT_EQ(d.Xml(), "<a><b></b></a>\n");
  EXPECT_TRUE(XmllintAceita(d.Xml()));
}

TEST(TZORoXmlDocument, StructuralErrorsRaiseTheirTexts) {
  TZORoXmlDocument d("a");
  struct Caso {
    const char* nome;
    // The rows run in order on the one document d, so what a row sets, such as the namespace urn:a
    // or the attribute x, is still there for the rows after it.
    std::function<void()> f;
    const char* msg;
  } casos[] = {
      {"null document", [&] { TZORoXmlNode n(nullptr, d.Root()->xmlNode()); }, "XmlDocument não pode ser nulo."},
      {"null node", [&] { TZORoXmlNode n(&d, nullptr); }, "XmlNode não pode ser nulo."},
      {"empty node name", [&] { d.Root()->SetName(""); }, "O nome do nó não pode ser vazio."},
      {"blank namespace", [&] { d.Root()->SetNamespace("  ", "p"); }, "Erro Namespace não pode ser vazio ou nulo"},
      {"second default namespace",
       [&] {
         // The first call succeeds and sets the default namespace; the second has to fail, because
         // one element can declare only one.
         d.Root()->SetNamespace("urn:a", "");
         d.Root()->SetNamespace("urn:b", "");
       },
       "Erro ao adicionar namespace"},
      {"empty attribute name",
       [&] {
         d.Root()->SetAttribute("x", "1");
         d.Root()->Attributes().Items("x")->SetName("");
       },
       "O nome do atributo não pode ser vazio."},
  };
  for (auto& c : casos) EXPECT_EQ(Mensagem(c.f), c.msg) << c.nome;
}

TEST(TZORoXmlDocument, DetachedNodeMayOutliveItsDocumentOrMoveToAnother) {
  // Declared outside the block, so that the node is still alive when its document is destroyed at
  // the closing brace.
  std::unique_ptr<TZORoXmlNode> solto;
  {
    TZORoXmlDocument d;
    d.LoadFromXml("<a><b>1</b></a>");
    solto = d.CreateElement("x");
    solto->AddChild("y")->SetContent("v");
  }
  solto.reset();  // must not touch the freed document

  TZORoXmlDocument d1("a");
  TZORoXmlDocument d2("b");
  d2.SetSaveOptions(kOpcoesWriter);
  auto n = d1.CreateElement("x");
  n->AddChild("y")->SetContent("v");
  // The element and its child were made for the tree that this load replaces, so they must not
  // depend on it when they are moved.
  d1.LoadFromXml("<z/>");  // the node's document is replaced under it
  TZORoXmlNode* movido = d2.Root()->AppendChild(std::move(n));
  // The move changes the document the node belongs to, and the child y with its text comes along.
  EXPECT_EQ(movido->Document(), &d2);
  EXPECT_EQ(d2.Xml(), "<b><x><y>v</y></x></b>\n");
}

TEST(TZORoXmlDocument, SaveAndLoadThroughFilesAndStreams) {
  const auto dir = std::filesystem::path(FX_TEST_TMP) / "dfe_xml";
  std::filesystem::create_directories(dir);
  const std::string arq = (dir / "doc.xml").string();
  TZORoXmlDocument d("CTe", kNsCTe);
  d.Root()->AddChild("x")->SetContent("Ação");
  d.SaveToFile(arq);
  // Read as raw bytes, so the comparison with the serialised text is exact on any platform.
  std::ifstream in(arq, std::ios::binary);
  std::stringstream lido;
  lido << in.rdbuf();
  EXPECT_EQ(lido.str(), d.Xml());

  TZORoXmlDocument e;
  e.LoadFromFile(arq);
  EXPECT_EQ(e.Root()->Childrens().FindAnyNs("x")->Content(), "Ação");
  std::stringstream s;
  e.SaveToStream(s);
  TZORoXmlDocument f;
  f.LoadFromStream(s);
  // The indentation was read back as text nodes and is written once: saving and loading again does
  // not add a second layer of blanks.
  EXPECT_EQ(f.Xml(), d.Xml());
  EXPECT_NE(Mensagem([&] { d.SaveToFile((dir / "no" / "such" / "dir.xml").string()); }), "<nada>");
}

TEST(TZORoXmlNode, NumericReadings) {
  TZORoXmlDocument d;
  d.LoadFromXml("<a><i> 42 </i><n>-7</n><f>1.25</f><x>abc</x><v>1,5</v></a>");
  const TZORoXMLNodeList& c = d.Root()->Childrens();
  // Blanks around the number are ignored.
  EXPECT_EQ(c.Find("i")->AsInteger(), 42);
  EXPECT_EQ(c.Find("n")->AsInteger(), -7);
  EXPECT_DOUBLE_EQ(c.Find("f")->AsDouble(), 1.25);
  EXPECT_EQ(c.Find("f")->AsString(), "1.25");
  EXPECT_THROW((void)c.Find("x")->AsInteger(), EConvertError);
  // A number with decimals is refused as an integer and not cut to 1.
  EXPECT_THROW((void)c.Find("f")->AsInteger(), EConvertError);
  // The decimal sign here is the point; a comma raises an error, while the text reader TLeitor
  // accepts it for its decimal fields.
  EXPECT_THROW((void)c.Find("v")->AsDouble(), EConvertError);
}

TEST(TZORoXmlNode, DateReadingsAndBytesThatAreNotUtf8) {
  TZORoXmlDocument d;
  d.LoadFromXml("<a><d>10/05/2024 14:03:07</d><x>abc</x></a>");
  // The caller gives the layout of the text, here day before month, and the result is compared to
  // within a millisecond.
  EXPECT_NEAR(d.Root()->Childrens().Find("d")->AsDateTime("DD/MM/YYYY hh:nn:ss").value,
              vx::TDateTime::Encode(2024, 5, 10, 14, 3, 7).value, 1e-8);
  EXPECT_THROW((void)d.Root()->Childrens().Find("x")->AsDate("DD/MM/YYYY"), EConvertError);
  // Text handed in as Windows-1252 bytes reads back as the same letters.
  TZORoXmlNode* n = d.Root()->AddChild("n");
  n->SetContent("Cora\xE7\xE3o");
  EXPECT_EQ(n->Content(), "Coração");
}

TEST(TZORoXmlNode, SettersNeverWriteCharactersXmlDoesNotAllow) {
  // Whatever a caller hands the node, the serialised document stays
  // well-formed: the characters XML 1.0 has no way to write are left out.
  const std::string sujo = std::string("a\bb\vc\fd\0e\x1B" "f\xEF\xBF\xBEg\xED\xA0\x80h\ti", 21);
  // The text in sujo is built with an explicit length of 21 bytes because it holds a NUL, which
  // would otherwise end it after "d".
  struct Caso {
    const char* nome;
    // Receives the document as well as its root, since CreateCDATA is a method of the document and
    // the other setters belong to the node.
    std::function<void(TZORoXmlDocument&, TZORoXmlNode*)> escrever;
    std::function<std::string(TZORoXmlNode*)> ler;
  } casos[] = {
      {"SetContent", [&](TZORoXmlDocument&, TZORoXmlNode* n) { n->SetContent(sujo); },
       [](TZORoXmlNode* n) { return n->Content(); }},
      {"SetText", [&](TZORoXmlDocument&, TZORoXmlNode* n) { n->SetText(sujo); },
       [](TZORoXmlNode* n) { return n->Content(); }},
      {"SetContent with CDATA", [&](TZORoXmlDocument&, TZORoXmlNode* n) { n->SetContent("<![CDATA[" + sujo + "]]>"); },
       [](TZORoXmlNode* n) { return n->Content(); }},
      {"CreateCDATA", [&](TZORoXmlDocument& d, TZORoXmlNode* n) { n->AppendChild(d.CreateCDATA(sujo)); },
       [](TZORoXmlNode* n) { return n->Content(); }},
      {"SetAttribute", [&](TZORoXmlDocument&, TZORoXmlNode* n) { n->SetAttribute("v", sujo); },
       [](TZORoXmlNode* n) { return n->Attributes().Items("v")->Content(); }},
  };
  for (const auto& c : casos) {
    TZORoXmlDocument d("r");
    c.escrever(d, d.Root());
    const std::string xml = d.Xml();
    EXPECT_TRUE(XmllintAceita(xml)) << c.nome << ": " << xml;
    TZORoXmlDocument lido;
    // Loading the text again gives the values that a reader would see, beyond the check that the
    // syntax is accepted.
    ASSERT_NO_THROW(lido.LoadFromXml(xml)) << c.nome << ": " << xml;
    // The tab stays because XML allows it. Backspace, vertical tab, form feed, NUL, escape, U+FFFE
    // and the encoded surrogate are gone, and the letters next to them close up.
    EXPECT_EQ(c.ler(lido.Root()), "abcdefgh\ti") << c.nome;
  }
}
