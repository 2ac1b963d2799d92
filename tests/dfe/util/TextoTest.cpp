/*
 * Checks the text helpers by feeding them literal inputs and comparing exact results, from padding
 * and counting through filters and code pages to wrapping and splitting. Lengths and positions are
 * expected in characters, so UTF-8 literals and raw single bytes stand side by side as inputs. The
 * cases do not depend on one another, except in the splitting test, where two vectors are carried
 * from call to call to show which function appends and which one replaces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dfe/util/Texto.h"

using namespace dfe;

TEST(Texto, PaddingAndCuttingCountCharacters) {
  // A text longer than the width is cut, and even the function that pads on the left keeps the
  // first characters: "123456" at 4 gives "1234", not "3456".
  EXPECT_EQ(CompletarEsquerda("123456", 4, U'0'), "1234");
  // The blanks around "12" go before the zeros are counted: two digits and a width of 5 leave
  // three zeros.
  EXPECT_EQ(ZerosAEsquerda(" 12 ", 5), "00012");
  EXPECT_EQ(CompletarDireita("AB", 4, U'*'), "AB**");
  EXPECT_EQ(CompletarDireita("ABCDE", 3, U'*'), "ABC");
  // Accented letters are one character each, not two bytes.
  EXPECT_EQ(CompletarDireita("São", 5, U'.'), "São..");
  EXPECT_EQ(CompletarEsquerda("ação", 3), "açã");
  EXPECT_EQ(TamanhoTexto("ação"), 4);
  // Bytes that form no character count one each, as they read (Windows-1252).
  struct Contagem {
    std::string texto;
    int caracteres;
  } contagens[] = {
      {"", 0},
      {"\xF0\x9F\x98\x80!", 2},        // a four-byte character
      {"a\xe7\xe3o", 4},                 // Latin-1 bytes
      {"\xC0\x80", 2},                   // an overlong form
      {"\xED\xA0\x80", 3},              // an encoded surrogate
      {"ab\xE2\x82", 4},                 // a sequence cut at the end
      {"\xF4\x90\x80\x80", 4},         // past U+10FFFF
  };
  for (const auto& c : contagens) EXPECT_EQ(TamanhoTexto(c.texto), c.caracteres) << c.texto.size();
  EXPECT_EQ(TextoParaAnsi("abc 123"), "abc 123");
  // C3 A7 is one letter and E2 82 AC is the euro sign, so six UTF-8 bytes shrink to three
  // Windows-1252 bytes.
  EXPECT_EQ(TextoParaAnsi("a\xC3\xA7\xE2\x82\xAC"), "a\xE7\x80");
  EXPECT_EQ(TextoAEsquerda("Jõao", 2), "Jõ");
  // The start of a long text is read alone: four-byte characters, Latin-1
  // bytes read as Windows-1252 and a sequence cut at the end of the text
  // count as they do in the whole text.
  struct Corte {
    std::string texto;
    int n;
    // The result is UTF-8 even where the input is not: the Latin-1 byte E7 comes back as C3 A7.
    std::string esperado;
  } cortes[] = {
      {std::string(5, 'a') + "\xF0\x9F\x98\x80" + std::string(100, 'b'), 6, "aaaaa\xF0\x9F\x98\x80"},
      {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80" + std::string(100, 'c'), 3,
       "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"},
      {"a\xe7\xe3o" + std::string(100, 'd'), 4, "a\xC3\xA7\xC3\xA3o"},
      {"\x80\x80" + std::string(100, 'e'), 2, "\xE2\x82\xAC\xE2\x82\xAC"},
      {"ab\xE2\x82", 3, "ab\xC3\xA2"},
      {std::string(200, 'f'), 0, ""},
      {std::string(200, 'f'), -1, ""},
  };
  for (const auto& c : cortes) EXPECT_EQ(TextoAEsquerda(c.texto, c.n), c.esperado) << c.n;
  EXPECT_EQ(InteiroParaTextoComZeros(42, 6), "000042");
  // A text made of zeros keeps one of them, so the number zero does not turn into an empty text.
  EXPECT_EQ(RemoverZerosAEsquerda("000"), "0");
  EXPECT_EQ(RemoverZerosAEsquerda("00120"), "120");
  EXPECT_EQ(Espacos(3), "   ");
  EXPECT_EQ(Espacos(-1), "");
  EXPECT_EQ(RemoverEspacosDuplos("  a   b  c "), "a b c");
  // The last argument decides whether blanks count as empty; a text that is kept comes back with
  // its own blanks, as " a " shows.
  EXPECT_EQ(SeVazioEntao("  ", "x", true), "x");
  EXPECT_EQ(SeVazioEntao("  ", "x", false), "  ");
  EXPECT_EQ(SeVazioEntao(" a ", "x", true), " a ");
}

TEST(Texto, SearchingAndCuttingOut) {
  EXPECT_EQ(ExtrairTextoEntre("<a><b>x</b></a>", "<b>", "</b>"), "x");
  EXPECT_EQ(ExtrairTextoEntre("<a><b>x</b></a>", "<c>", "</b>"), "");
  EXPECT_EQ(ExtrairTextoEntre("</b><a><b>x", "<b>", "</b>"), "");  // the end marker never follows
  EXPECT_EQ(ExtrairTextoEntre("<a><b>x</b></a>", "<b>", "</b>", true), "<b>x</b>");
  // Occurrences may overlap: "aa" starts at the first and at the second character of "aaa", so the
  // count is 2 where a search that skips each match would give 1.
  EXPECT_EQ(ContarOcorrencias("aaa", "aa"), 2);
  EXPECT_EQ(ContarOcorrencias("aaa", ""), 0);
  // Positions start at 1, which leaves 0 free to mean not found.
  EXPECT_EQ(PosicaoUltima("aa", "aaa"), 2);
  EXPECT_EQ(PosicaoUltima("x", "ãbx"), 3);
  EXPECT_EQ(PosicaoUltima("z", "abc"), 0);
  EXPECT_EQ(RemoverOcorrencias("ab", "xabyab"), "xy");
  EXPECT_TRUE(TextoNaLista("b", {"a", "b"}));
  EXPECT_FALSE(TextoNaLista("c", {"a", "b"}));
  EXPECT_TRUE(IniciaComItemDaLista("1234", "|12|99|"));
  // An item needs a bar on both sides: 99 is the last text in "|12|99" but nothing closes it, so
  // it does not match.
  EXPECT_FALSE(IniciaComItemDaLista("99", "|12|99"));
  EXPECT_FALSE(IniciaComItemDaLista("3412", "|12|"));
  // The semicolon wins although the comma comes first in the text, so the choice follows a rank of
  // delimiters and not their position.
  EXPECT_EQ(DetectarDelimitador("a,b;c"), U';');
  EXPECT_EQ(DetectarDelimitador("a|b"), U'|');
  EXPECT_EQ(DetectarDelimitador("ab"), U' ');
  EXPECT_EQ(DetectarDelimitador("a\tb", "\t"), U'\t');
}

TEST(Texto, ClassesAndFilters) {
  EXPECT_EQ(FiltrarLetrasDigitosMaiusculas("ab12-cd.3"), "AB12CD3");
  EXPECT_EQ(FiltrarDigitos(""), "");
  EXPECT_EQ(FiltrarDigitos("11.222.333/0001-81"), "11222333000181");
  EXPECT_EQ(FiltrarLetras("a1çb"), "ab");  // letters of the ASCII classes only
  EXPECT_EQ(FiltrarCaracteres("a1b2", "12"), "12");
  EXPECT_TRUE(TextoSoDigitos("0123"));
  EXPECT_FALSE(TextoSoDigitos(""));
  EXPECT_FALSE(TextoSoDigitos("12a"));
  // Empty text passes here but fails in TextoSoDigitos, so the two tests cannot be swapped without
  // a check for empty input.
  EXPECT_TRUE(TextoSoLetrasDigitos(""));
  EXPECT_FALSE(TextoSoLetrasDigitos("a b"));
  EXPECT_TRUE(TextoSoHexa("0aF9"));
  EXPECT_FALSE(TextoSoHexa("0g"));
  struct Caso {
    const char* texto;
    // True needs a length that is a multiple of four, and at most two "=" which stand at the end:
    // "QUI=" and "QQ==" pass, "Q===" and "QU=D" do not.
    bool base64;
  } casos[] = {{"QUJD", true}, {"QUI=", true}, {"QQ==", true}, {"Q===", false},
               {"QUJ", false}, {"", false},    {"QU-D", false}, {"QU=D", false}};
  for (const auto& c : casos) EXPECT_EQ(TextoEhBase64(c.texto), c.base64) << c.texto;
}

TEST(Texto, AccentsAndAnsiCodePage) {
  EXPECT_EQ(RemoverAcentos("ÁÉÍÓÚ àèìòù ãõ âê ç Ç"), "AEIOU aeiou ao ae c C");
  // The ordinal indicator becomes a blank, so a text with it between blanks has three.
  EXPECT_EQ(RemoverAcentos("Nº 5"), "N  5");
  EXPECT_EQ(RemoverAcentos("a º b"), "a   b");
  // The tab becomes a blank while carriage return and line feed stay, so line structure survives
  // the removal of accents.
  EXPECT_EQ(RemoverAcentos("a\tb\r\nc"), "a b\r\nc");
  EXPECT_EQ(CaractereSemAcento(0xD7), 'x');
  EXPECT_EQ(CaractereSemAcento('q'), 'q');
  EXPECT_EQ(TextoParaAnsi("ção€"), "\xE7\xE3o\x80");
  EXPECT_EQ(AnsiParaTexto("\xE7\xE3o\x80"), "ção€");
  // A character with no place in the code page comes out as a question mark, so this conversion
  // can lose text.
  EXPECT_EQ(TextoPelaPaginaAnsi("a\u4E2Db"), "a?b");
  // Bytes that are not UTF-8 are read by the ANSI code page.
  EXPECT_EQ(UTF8BrutoParaTexto("S\xE3o"), "São");
  EXPECT_EQ(UTF8BrutoParaTexto("São"), "São");
  EXPECT_EQ(BytesParaTexto("\xE9", false), "é");
}

TEST(Texto, LineBreaks) {
  // The pair of carriage return and line feed is one break; taken as two, it would be doubled in
  // the result.
  EXPECT_EQ(NormalizarQuebrasDeLinha("a\r\nb\rc", "\r\n"), "a\r\nb\r\nc");
  EXPECT_EQ(NormalizarQuebrasDeLinha("a\r\nb\rc", ""), "abc");
  EXPECT_EQ(NormalizarQuebrasDeLinha("a\nb", "|"), "a|b");
  EXPECT_EQ(NormalizarQuebrasDeLinha("   ", "|"), "   ");
  EXPECT_EQ(RemoverQuebraFinal("ab\r\n", ""), "ab");
  // One break is removed per call, so the first of the two stays.
  EXPECT_EQ(RemoverQuebraFinal("ab\r\n\r\n", "\r\n"), "ab\r\n");
  EXPECT_EQ(RemoverQuebraFinal("ab", "\r\n"), "ab");
}

TEST(Texto, Justification) {
  // Three letters in a width of 9 leave six blanks for two gaps, three in each.
  EXPECT_EQ(JustificarTexto("A B C", 9, " ", U' ', true), "A   B   C");
  // Seven blanks do not divide by two gaps: the first gets three and the last takes the remaining
  // four.
  EXPECT_EQ(JustificarTexto("A B C", 10, " ", U' ', true), "A   B    C");
  EXPECT_EQ(JustificarTexto("ABC", 5, " ", U'.', true), "ABC..");
  // The separator itself is not kept: two letters in a width of 5 leave three fill characters in
  // its place.
  EXPECT_EQ(JustificarTexto("A;B", 5, ";", U'-', true), "A---B");
  // Each result is exactly the width, accented letters counting once.
  EXPECT_EQ(TamanhoTexto(JustificarTexto("São Paulo é", 20)), 20);
}

TEST(Texto, LineWrapping) {
  EXPECT_EQ(QuebrarLinhas("abcdef", 3), "abc\ndef\n");
  EXPECT_EQ(QuebrarLinhas("ab\r\ncd", 5), "ab\ncd\n");
  EXPECT_EQ(QuebrarLinhas("ab\ncd", 4, 0, true), "ab  \ncd  \n");
  // The third argument limits the number of lines and the rest, "ghi", is dropped; the 0 used in
  // other calls sets no limit.
  EXPECT_EQ(QuebrarLinhas("abcdefghi", 3, 2), "abc\ndef\n");
  EXPECT_EQ(QuebrarLinhas("", 3), "\n");
  EXPECT_EQ(QuebrarLinhas("", 3, 0, true), "   \n");
  // A line never ends inside a tag opener.
  EXPECT_EQ(QuebrarLinhas("ab<cdef", 3), "ab<cd\nef\n");
}

TEST(Texto, Splitting) {
  std::vector<std::string> lista{"keep"};
  // The result counts the fields added by this call, not the size of the list, which already holds
  // "keep". A delimiter inside quotes does not split, and a doubled quote stands for one.
  EXPECT_EQ(DividirTextoDelimitado("a;\"b;c\";\"d\"\"e\"", U';', lista, U'"'), 3);
  EXPECT_EQ(lista, (std::vector<std::string>{"keep", "a", "b;c", "d\"e"}));
  EXPECT_EQ(DividirTextoDelimitado("", U';', lista, U'"'), 0);
  EXPECT_EQ(lista.size(), 4u);
  EXPECT_EQ(DividirTexto(U',', "x,,y"), (std::vector<std::string>{"x", "", "y"}));

  std::vector<std::string> campos{"old"};
  DividirTextoComAspas("\"a,b\", c,\"d\"\"e\",", campos, U'"', U',');
  // The old entry is gone, the blank before "c" is dropped, and the final comma opens one more
  // field, which is empty.
  EXPECT_EQ(campos, (std::vector<std::string>{"a,b", "c", "d\"e", ""}));
  DividirTextoComAspas("", campos);
  EXPECT_TRUE(campos.empty());
}
