// Outside XML is bounded before libxml2's own work: libxml2 2.9 reads the
// attributes of one start tag in quadratic time (130,000 of them took over a
// minute, a file of 16 MiB twenty), so a start tag of more attributes, or of
// more namespace declarations in force, than any document of this system
// carries is refused by a linear pass first. The pass reads the text as
// libxml2 does; where the two could part (malformed markup, other encodings)
// it errs on the side of counting.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/xml/LeituraXml.h"

namespace {

namespace fs = std::filesystem;
using platform::xml::LeituraXml;

std::string Atributos(std::size_t n, const std::string& prefixo = "a") {
  std::string s;
  s.reserve(n * 12);
  for (std::size_t i = 0; i < n; ++i) s += " " + prefixo + std::to_string(i) + "=\"\"";
  return s;
}

// The reading's message: "<ok>" for a document.
std::string Ler(const std::string& xml) {
  LeituraXml::Falha falha;
  const auto doc = LeituraXml::Ler(xml, falha);
  return doc ? std::string("<ok>") : LeituraXml::Descricao(falha);
}

std::string Utf16(const std::string& ascii, bool le, bool marca) {
  std::string s;
  if (marca) s += le ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : ascii) {
    if (le) s += c, s += '\0';
    else s += '\0', s += c;
  }
  return s;
}

const std::string kAtributos = "Elemento com mais de 256 atributos não é aceito";
const std::string kNamespaces = "Elemento com mais de 64 declarações de namespace em vigor não é aceito";

TEST(LeituraXmlLimites, AttributesOfOneTagAreBoundedBeforeParsing) {
  struct Caso {
    const char* nome;
    std::string xml;
    std::string esperado;
  } casos[] = {
      {"256 attributes", "<r" + Atributos(256) + "/>", "<ok>"},
      {"257 attributes", "<r" + Atributos(257) + "/>", kAtributos + " (linha 1)"},
      {"the line of the tag", "<r>\n<a/>\n<b\n" + Atributos(300) + "/></r>", kAtributos + " (linha 3)"},
      {"namespace declarations count", "<r" + Atributos(200) + Atributos(57, "xmlns:p") + "/>", kAtributos + " (linha 1)"},
      {"blanks around =", "<r" + [] {
         std::string s;
         for (int i = 0; i < 300; ++i) s += " b" + std::to_string(i) + " =\n '1'";
         return s;
       }() + "/>",
       kAtributos + " (linha 1)"},
      {"many elements of 256 each", "<r>" + [] {
         std::string s;
         for (int i = 0; i < 100; ++i) s += "<e" + Atributos(256) + "/>";
         return s;
       }() + "</r>",
       "<ok>"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Ler(c.xml), c.esperado) << c.nome;
}

// What looks like attributes but is none: inside a value, a comment, a CDATA
// section, an instruction, text or an end tag. None counts.
TEST(LeituraXmlLimites, OnlyAttributesOfStartTagsCount) {
  const std::string muitos = Atributos(400);
  struct Caso {
    const char* nome;
    std::string xml;
  } casos[] = {
      {"inside a value", "<r v='" + muitos + "'/>"},
      {"= and > inside values", "<r" + [] {
         std::string s;
         for (int i = 0; i < 200; ++i) s += " v" + std::to_string(i) + "=\"a=b>c='d'\"";
         return s;
       }() + "/>"},
      {"comment", "<r><!-- <x" + muitos + "> --></r>"},
      {"comment before the root", "<!-- <x" + muitos + "> --><r/>"},
      {"CDATA", "<r><![CDATA[<x" + muitos + ">]]></r>"},
      {"instruction", "<r><?p <x" + muitos + "> ?></r>"},
      {"declaration and instruction", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?p" + muitos + "?><r/>"},
      {"text", "<r>" + muitos + "</r>"},
      {"a 5 MB comment", "<r><!--" + std::string(5000000, '=') + "--><e" + Atributos(10) + "/></r>"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Ler(c.xml), "<ok>") << c.nome;
}

// Markup libxml2 refuses but reads on past, from a place of its own, through
// a tag of many attributes (in quadratic time: each case was measured so): a
// pass that followed only well-formed markup would skip that tag as part of
// a comment, section or instruction. It is counted all the same.
TEST(LeituraXmlLimites, TagsLibxml2ReadsAfterAFaultAreCounted) {
  const std::string b = "<b" + Atributos(1000) + ">";
  struct Caso {
    const char* nome;
    std::string xml;
  } casos[] = {
      {"a comment libxml2 ends at <!-->", "<r><!-- a ---><!--> " + b + " --></r>"},
      {"<? without a name", "<r><? " + b + " ?></r>"},
      {"a control character in a comment", "<r><!-- \x01 " + b + " --></r>"},
      {"U+FFFF in a CDATA section", "<r><![CDATA[ \xEF\xBF\xBF " + b + " ]]></r>"},
      {"a control character in an instruction", "<r><?p \x02 " + b + " ?></r>"},
      {"a declaration cut by >", "<?xml version=\"1.0\" > " + b + " ?><r/>"},
  };
  for (const Caso& c : casos) EXPECT_NE(Ler(c.xml).find(kAtributos), std::string::npos) << c.nome << ": " << Ler(c.xml);
}

TEST(LeituraXmlLimites, TheEncodingIsReadAsLibxml2ReadsIt) {
  const std::string muitos = "<r" + Atributos(300) + "/>";
  const std::string poucos = "<r" + Atributos(3) + ">çã</r>";
  struct Caso {
    const char* nome;
    std::string xml;
    std::string esperado;
  } casos[] = {
      {"UTF-16LE with its mark", Utf16(muitos, true, true), kAtributos + " (linha 1)"},
      {"UTF-16BE with its mark", Utf16(muitos, false, true), kAtributos + " (linha 1)"},
      {"UTF-16LE without a mark", Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + muitos, true, false),
       kAtributos + " (linha 1)"},
      {"UTF-16 read", Utf16("<r a=\"1\"/>", true, true), "<ok>"},
      {"UTF-8 mark", "\xEF\xBB\xBF" + muitos, kAtributos + " (linha 1)"},
      {"ISO-8859-1 read", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE7\"/>", "<ok>"},
      {"windows-1252 read", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + poucos, "<ok>"},
      {"UTF-7 refused", "<?xml version=\"1.0\" encoding=\"UTF-7\"?><r/>",
       "Documento na codificação UTF-7 não é aceito (linha 1)"},
      {"UTF-16LE declared in single bytes", "<?xml version=\"1.0\" encoding=\"UTF-16LE\"?><r/>",
       "Documento na codificação UTF-16LE não é aceito (linha 1)"},
      {"UTF-16 declaring a single-byte encoding",
       Utf16("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", true, true),
       "Documento na codificação ISO-8859-1 não é aceito (linha 1)"},
      {"UCS-4", std::string("\0\0\0<\0\0\0r\0\0\0/\0\0\0>", 16), "Documento na codificação UCS-4 não é aceito (linha 1)"},
      {"EBCDIC", "\x4C\x6F\xA7\x94", "Documento na codificação EBCDIC não é aceito (linha 1)"},
  };
  for (const Caso& c : casos) EXPECT_EQ(Ler(c.xml), c.esperado) << c.nome;
}

// libxml2 looks each prefix up through every declaration in force: those are
// bounded too, and an element's leave them when it ends.
TEST(LeituraXmlLimites, NamespaceDeclarationsInForceAreBounded) {
  auto aninhados = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "<e" + std::to_string(i) + " xmlns:p" + std::to_string(i) + "=\"u\">";
    for (int i = n - 1; i >= 0; --i) s += "</e" + std::to_string(i) + ">";
    return s;
  };
  std::string irmaos = "<r xmlns=\"u\">";
  for (int i = 0; i < 2000; ++i) irmaos += "<s xmlns=\"v\" xmlns:q=\"w\"><t/></s><u xmlns:z=\"z\"/>";
  irmaos += "</r>";
  EXPECT_EQ(Ler(aninhados(64)), "<ok>");
  EXPECT_EQ(Ler(aninhados(65)), kNamespaces + " (linha 1)");
  EXPECT_EQ(Ler(irmaos), "<ok>") << "declarations of siblings are not in force together";
}

// 130,000 attributes on <dest> and a file at the NF-e reader's 16 MiB cap of
// one tag's attributes: refused by the bound (the message says which), long
// before libxml2 would have been through them; the CPU limit is generous.
TEST(LeituraXmlLimites, HugeTagsAreRefusedByTheBoundNotAfterTheParse) {
  std::string nfe = "<nfeProc><NFe><infNFe><dest" + Atributos(130000) + "/></infNFe></NFe></nfeProc>";
  std::string limite = "<nfeProc><NFe><infNFe><dest";
  limite.reserve(16u << 20);
  for (std::size_t i = 0; limite.size() < (16u << 20) - 64; ++i) limite += " a" + std::to_string(i) + "=\"\"";
  limite += "/></infNFe></NFe></nfeProc>";
  for (const std::string* xml : {&nfe, &limite}) {
    const std::clock_t antes = std::clock();
    EXPECT_EQ(Ler(*xml), kAtributos + " (linha 1)");
    EXPECT_LT(static_cast<double>(std::clock() - antes) / CLOCKS_PER_SEC, 30.0);
  }
}

// Every sample document at hand (CT-e of several layouts and modes, events,
// processed documents, signed and not) still reads.
TEST(LeituraXmlLimites, TheSampleDocumentsStillRead) {
  int lidos = 0;
  for (const auto& e : fs::directory_iterator(fs::path(FX_SHARED_DIR) / "samples" / "cte")) {
    if (e.path().extension() != ".xml") continue;
    std::ifstream in(e.path(), std::ios::binary);
    const std::string xml((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(Ler(xml), "<ok>") << e.path();
    ++lidos;
  }
  EXPECT_GE(lidos, 13);
}

}  // namespace
