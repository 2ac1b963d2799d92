/*
 * Pins the behaviour of the XML and HTML text helpers with literal input and output pairs, chiefly
 * at the edges: double escaping, broken references, unclosed tags and partial byte order marks.
 * The helpers are called as plain functions and no state passes between tests. Several checks come
 * in pairs that differ in one argument or one character, so the pair shows what that difference
 * decides.
 */
#include <gtest/gtest.h>

#include "dfe/xml/XmlHtml.h"

using namespace dfe;

TEST(XmlHtml, EscapingAndDecodingEachReferenceOnce) {
  EXPECT_EQ(ConverterEntidadesXml("a & b < c > \"d\" 'e'", false), "a &amp; b &lt; c &gt; &quot;d&quot; &#39;e&#39;");
  // Encoding does not look for existing references: the ampersand of "&amp;" is escaped again, so
  // encoding a text twice changes it twice.
  EXPECT_EQ(ConverterEntidadesXml("&amp;", false), "&amp;amp;");
  struct Caso {
    const char* entrada;
    const char* saida;
  } casos[] = {
      {"&amp;lt;", "&lt;"},  // escaped twice comes back escaped once
      {"&lt;b&gt; &quot;x&quot; &#39;y&#39; &apos;z&apos; &#45;", "<b> \"x\" 'y' 'z' -"},
      {"&ccedil;&atilde;o &Aacute;gua &uuml;", "ção Água ü"},
      {"&foo; & ;", "&foo; & ;"},
      {"&amp;amp;", "&amp;"},
  };
  // Each input is decoded with the third argument left out and with it true, and both must agree.
  // Unknown names such as "&foo;" and a lone "&" pass through untouched.
  for (const auto& c : casos) {
    EXPECT_EQ(ConverterEntidadesXml(c.entrada, true), c.saida) << c.entrada;
    EXPECT_EQ(ConverterEntidadesXml(c.entrada, true, true), c.saida) << c.entrada;
  }
  // Bytes that are not UTF-8 are read as Windows-1252.
  EXPECT_EQ(ConverterEntidadesXml("a\xE7\xE3o", true, false), "ação");
}

TEST(XmlHtml, PrepararTextoXmlEscapesAndCleans) {
  // Accents go, the ends are trimmed, runs of spaces shrink to one, and the line break is replaced
  // by the last argument. That is empty here, so 'x' and y end up joined.
  EXPECT_EQ(PrepararTextoXml(true, " Ação  &  'x'\r\ny ", true, true, ""), "Acao &amp; &#39;x&#39;y");
  EXPECT_EQ(PrepararTextoXml(false, "a  b\nc", false, true, ";"), "a  b;c");
  EXPECT_EQ(PrepararTextoXml(false, "a\nb", false, false, ";"), "a\nb");
}

TEST(XmlHtml, DeclarationsAndByteOrderMarks) {
  const std::string utf8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ção</a>";
  const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE7\xE3o</a>";
  EXPECT_TRUE(XmlDeclaradoUTF8(utf8));
  EXPECT_FALSE(XmlDeclaradoUTF8(latin));
  // The words in the body do not count; the encoding has to be named in a declaration.
  EXPECT_FALSE(XmlDeclaradoUTF8("<a>utf-8 encoding</a>"));
  EXPECT_EQ(ConverterXmlParaUTF8(utf8), utf8);
  // The label and the bytes change together: E7 and E3 become two-byte sequences, and the
  // declaration now says UTF-8.
  EXPECT_EQ(ConverterXmlParaUTF8(latin), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>ção</a>");
  EXPECT_EQ(ConverterXmlParaUTF8("<a>x</a>"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>x</a>");
  EXPECT_EQ(DecodificarXmlUTF8(utf8), "<a>ção</a>");
  EXPECT_EQ(DecodificarXmlUTF8("<a/>"), "<a/>");

  EXPECT_EQ(RemoverBOMUTF8("\xEF\xBB\xBF<a/>"), "<a/>");
  EXPECT_EQ(RemoverBOMUTF8("\xEF\xBB"), "\xEF\xBB");

  EXPECT_EQ(ObterDeclaracaoXml("x<?xml v?>y"), "<?xml v?>");
  EXPECT_EQ(ObterDeclaracaoXml("<?xml v"), "");
  const std::string repetida = "<?xml a?><r><?xml a?><?xml b?></r>";
  // With true, later copies of the removed declaration go too, but only identical ones: "<?xml
  // b?>" stays.
  EXPECT_EQ(RemoverDeclaracaoXml(repetida, true), "<r><?xml b?></r>");
  EXPECT_EQ(RemoverDeclaracaoXml(repetida, false), "<r><?xml a?><?xml b?></r>");
  EXPECT_EQ(RemoverDeclaracaoXml("<r/>", true), "<r/>");
  EXPECT_EQ(InserirDeclaracaoXml("<r/>", "<?xml a?>"), "<?xml a?><r/>");
  EXPECT_EQ(InserirDeclaracaoXml("<?xml b?><r/>", "<?xml a?>"), "<?xml b?><r/>");
  // A text that is not itself a declaration is not inserted.
  EXPECT_EQ(InserirDeclaracaoXml("<r/>", "xml a"), "<r/>");
}

TEST(XmlHtml, ObterConteudoTagFindsElementsWithAndWithoutPrefix) {
  // The prefixed names share beginnings on purpose: asking for "cteRecepcao" must find nothing,
  // which proves that whole names are compared.
  const std::string soap =
      "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
      "<ns2:cteRecepcaoLoteResult>L</ns2:cteRecepcaoLoteResult>"
      "<ns2:cteRecepcaoResult xmlns:ns2=\"urn:x\"><retCTe><cStat>100</cStat></retCTe></ns2:cteRecepcaoResult>"
      "</soap:Body></soap:Envelope>";
  struct Caso {
    const char* tag;
    bool comTags, tentarNs, ignorarCaixa;
    const char* esperado;
  } casos[] = {
      {"cteRecepcaoResult", false, true, true, "<retCTe><cStat>100</cStat></retCTe>"},
      {"cteRecepcaoResult", false, false, true, ""},
      {"cStat", false, true, true, "100"},
      {"CSTAT", false, true, true, "100"},
      {"CSTAT", false, true, false, ""},
      {"retCTe", true, true, true, "<retCTe><cStat>100</cStat></retCTe>"},
      {"cteRecepcao", false, true, true, ""},
      {"nada", false, true, true, ""},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ObterConteudoTag(soap, c.tag, c.comTags, c.tentarNs, c.ignorarCaixa), c.esperado) << c.tag;
  EXPECT_EQ(ObterConteudoTag("<a x=\"1\">v</a>", "a", false, false, false), "v");
  EXPECT_EQ(ObterConteudoTag("<a>v", "a", false, false, false), "");
  // The order of the list decides, not the position in the text: retCTe opens before cStat, yet
  // cStat is listed first and wins.
  EXPECT_EQ(ObterConteudoPrimeiraTag(soap, {"nada", "cStat", "retCTe"}), "100");
  EXPECT_EQ(ObterConteudoPrimeiraTag(soap, {"nada"}), "");
}

TEST(XmlHtml, TagsEntitiesAndUrls) {
  // A "<" followed by a space is text and stays, while "<c>" is removed although it is never
  // closed.
  EXPECT_EQ(RemoverTags("<a>um <b>dois</b> < tres <c>x"), "um dois < tres x");
  EXPECT_EQ(RemoverTags("sem tags"), "sem tags");
  EXPECT_EQ(RemoverTags("a <b"), "a <b");

  EXPECT_EQ(DecodificarTextoXml("  &amp;lt; &lt;b&gt; &quot;q&quot; &#39;s&#39; "), "&lt; <b> \"q\" 's'");
  // A reference with no valid digits loses its markers and leaves "ZZ"; one cut off by the end of
  // the text still decodes, so "&#x41" gives A.
  EXPECT_EQ(DecodificarTextoXml("Coura&#xE7;a &#x20AC; &#xZZ; fim &#x41"), "Couraça € ZZ fim A");
  // CDATA content comes back as written, so its "&amp;" is not decoded.
  EXPECT_EQ(DecodificarTextoXml(" <![CDATA[a &amp; b]]> "), "a &amp; b");

  EXPECT_EQ(DecodificarEntidadesHtml("&#231;&#xE7;&#XE7; &foo; a&nbsp;b &euro; &copy; &Ouml; &#99999999; & x"),
            "ççç &foo; a b € © Ö &#99999999; & x");
  EXPECT_EQ(DecodificarEntidadesHtml("&amp;lt;"), "&lt;");

  EXPECT_EQ(CodificarURL("a b/ç-_.~€"), "a%20b%2F%E7-_.~%20AC");
  // Hex digits are accepted in either case; "%zz" and the cut "%4" are kept literally.
  EXPECT_EQ(DecodificarURL("a%20b%2f%E7%zz%4"), "a b/ç%zz%4");
}
