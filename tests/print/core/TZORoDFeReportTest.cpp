/*
 * Pins down the report base class on its own, with no component attached: its defaults, how
 * PathPDF and NomeDocumento feed each other, the limits on decimals and copies, and number
 * formatting. The table-driven cases build a new report per row, so no row depends on what an
 * earlier one stored.
 */
#include <gtest/gtest.h>

#include "dfe/util/Arquivos.h"
#include "print/core/TZORoDFeReport.h"

using print::TZORoDFeReport;

TEST(TZORoDFeReport, Padroes) {
  TZORoDFeReport r;
  EXPECT_EQ(r.NumCopias(), 1);
  EXPECT_TRUE(r.MostraPreview);
  EXPECT_FALSE(r.MostraSetup);
  EXPECT_TRUE(r.MostraStatus);
  EXPECT_DOUBLE_EQ(r.MargemSuperior, 8.0);
  EXPECT_DOUBLE_EQ(r.MargemInferior, 8.0);
  EXPECT_DOUBLE_EQ(r.MargemEsquerda, 6.0);
  EXPECT_DOUBLE_EQ(r.MargemDireita, 5.1);
  EXPECT_FALSE(r.Sistema.empty());
  EXPECT_EQ(r.CasasDecimais().qCom(), 2);
  EXPECT_EQ(r.CasasDecimais().MaskvUnCom, ",0.00");
  EXPECT_TRUE(r.ExpandeLogoMarcaConfig().Esticar);
  EXPECT_FALSE(r.ExpandeLogoMarcaConfig().Dimensionar);
  // With nothing written, the folder is derived from the program's data folder.
  EXPECT_EQ(r.PathPDF(), dfe::PastaDados() + "pdf/");
}

// Either setter may change both values. Surrounding blanks are trimmed, the stored folder ends in
// a separator, and an empty value leaves the default folder with no name. In a path, a last part
// with an extension counts as the file name, so "/srv/docs" is all folder while "relatorio.PDF" is
// only a name.
TEST(TZORoDFeReport, GravacaoDePathPDFENomeDocumento) {
  const std::string padrao = dfe::PastaDados() + "pdf/";
  struct Caso {
    const char* campo;  // "path" or "nome"
    const char* valor;
    std::string pathEsperado;
    const char* nomeEsperado;
  } casos[] = {
      // A full file path: the folder stays, the file name (extension included) moves.
      {"path", "/srv/docs/dacte.pdf", "/srv/docs/", "dacte.pdf"},
      {"path", "  /srv/docs  ", "/srv/docs/", ""},
      {"path", "/srv/docs/", "/srv/docs/", ""},
      {"path", "", padrao, ""},
      {"path", "relatorio.PDF", padrao, "relatorio.PDF"},
      // A bare name gains ".pdf"; a folder in the name replaces PathPDF.
      {"nome", "conhecimento", padrao, "conhecimento.pdf"},
      {"nome", "  outro.txt ", padrao, "outro.txt"},
      {"nome", "/srv/saida/arquivo", "/srv/saida/", "arquivo.pdf"},
      {"nome", "", padrao, ""},
  };
  for (const auto& c : casos) {
    TZORoDFeReport r;
    if (std::string(c.campo) == "path")
      r.SetPathPDF(c.valor);
    else
      r.SetNomeDocumento(c.valor);
    EXPECT_EQ(r.PathPDF(), c.pathEsperado) << c.campo << " " << c.valor;
    EXPECT_EQ(r.NomeDocumento(), c.nomeEsperado) << c.campo << " " << c.valor;
  }
}

TEST(TZORoDFeReport, MesmoValorNaoMudaNada) {
  TZORoDFeReport r;
  r.SetPathPDF("/srv/a/doc.pdf");
  // Replaces the "doc.pdf" taken from the path, so the later check can tell a kept name from a
  // cleared or restored one.
  r.SetNomeDocumento("outro");
  // Writing the stored folder again does not move anything.
  r.SetPathPDF("/srv/a/");
  EXPECT_EQ(r.NomeDocumento(), "outro.pdf");
  EXPECT_EQ(r.PathPDF(), "/srv/a/");
}

// Out-of-range decimals are clamped, not refused: quantity and rate to 0..4, unit value to 0..10.
// Writing 9 gives 4, 9 and 4; writing 12 gives 4, 10 and 4; -1 gives 0 for all three.
TEST(TZORoDFeReport, LimitesDeCasasECopias) {
  struct Caso {
    int valor, qCom, vUnCom, aliquota;
  } casos[] = {{7, 4, 7, 4}, {4, 4, 4, 4}, {3, 3, 3, 3}, {0, 0, 0, 0}, {-1, 0, 0, 0}, {9, 4, 9, 4}, {10, 4, 10, 4},
               {12, 4, 10, 4}};
  for (const auto& c : casos) {
    TZORoDFeReport r;
    r.CasasDecimais().SetqCom(c.valor);
    r.CasasDecimais().SetvUnCom(c.valor);
    r.CasasDecimais().SetAliquota(c.valor);
    EXPECT_EQ(r.CasasDecimais().qCom(), c.qCom) << c.valor;
    EXPECT_EQ(r.CasasDecimais().vUnCom(), c.vUnCom) << c.valor;
    EXPECT_EQ(r.CasasDecimais().Aliquota(), c.aliquota) << c.valor;
  }
  TZORoDFeReport r;
  r.SetNumCopias(3);
  // A negative count is ignored and keeps the 3 already set, while zero is accepted as a real
  // value.
  r.SetNumCopias(-1);
  EXPECT_EQ(r.NumCopias(), 3);
  r.SetNumCopias(0);
  EXPECT_EQ(r.NumCopias(), 0);
}

// Only quantities drop the decimals of a whole number, and only when not forced: 12 prints as
// "12", or "12,00" when forced, while a rate of 18 prints "18,00". Masks are written with comma
// for grouping and dot for decimals, but the output swaps them. Rounding applies in both formats:
// 0.5 with no decimals gives "1", and 3.14159 under ",0.0000" gives "3,1416".
TEST(TZORoDFeReport, Formatos) {
  struct Caso {
    const char* rotina;
    double valor;
    bool forcar;
    print::TDetFormato formato;
    int casas;
    const char* mascara;
    const char* esperado;
  } casos[] = {
      {"qCom", 12, false, print::tdetInteger, 2, "", "12"},
      {"qCom", 12.5, false, print::tdetInteger, 2, "", "12,50"},
      {"qCom", 1234.5, false, print::tdetInteger, 2, "", "1.234,50"},
      {"qCom", 12, true, print::tdetInteger, 2, "", "12,00"},
      {"qCom", 1234567.125, true, print::tdetInteger, 4, "", "1.234.567,1250"},
      {"qCom", 12, true, print::tdetMascara, 2, ",0.000", "12,000"},
      {"qCom", 0.5, false, print::tdetInteger, 0, "", "1"},
      {"vUnCom", 1234.5, false, print::tdetInteger, 10, "", "1.234,5000000000"},
      {"vUnCom", 3.14159, false, print::tdetMascara, 2, ",0.0000", "3,1416"},
      {"Aliquota", 18, false, print::tdetInteger, 2, "", "18,00"},
      {"Aliquota", 7.6, false, print::tdetMascara, 2, "0.0", "7,6"},
  };
  for (const auto& c : casos) {
    TZORoDFeReport r;
    auto& cd = r.CasasDecimais();
    cd.Formato = c.formato;
    cd.SetqCom(c.casas);
    cd.SetvUnCom(c.casas);
    cd.SetAliquota(c.casas);
    // All three masks get the row's text, but only the routine chosen below is exercised.
    cd.MaskqCom = cd.MaskvUnCom = cd.MaskAliquota = c.mascara;
    const std::string rotina = c.rotina;
    // The force flag reaches quantities alone; the other two routines take just the value.
    const std::string r1 = rotina == "qCom"     ? r.FormatarQuantidade(c.valor, c.forcar)
                           : rotina == "vUnCom" ? r.FormatarValorUnitario(c.valor)
                                                : r.FormatarAliquota(c.valor);
    EXPECT_EQ(r1, c.esperado) << c.rotina << " " << c.valor;
  }
}
