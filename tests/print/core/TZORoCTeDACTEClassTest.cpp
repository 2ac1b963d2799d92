/*
 * Checks the printer base class against the substitute component: the print entries that only
 * raise, the two-way link, and the settings the printer reads through that link. The link cases
 * change one side and then read both, covering reassignment, refusal and destruction in either
 * order. The folder cases compare the resulting path and also the arguments the component logged.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CTeSubstituto.h"
#include "cte/model/EZORoCTeException.h"
#include "dfe/util/Arquivos.h"
#include "print/core/TZORoCTeDACTEClass.h"

using fxtest::TCTeSubstituto;
using print::TZORoCTeDACTEClass;

namespace {

// A component that is not a CT-e component.
class TOutroComponente : public print::TZORoComponent {};

}  // namespace

// Each entry is expected to raise an exception whose text is the name paired with it. The file and
// stream overloads of a PDF entry share one name, and the text is compared exactly, so
// "ImprimirDACTE" differs in case from the method ImprimirDACTe.
TEST(TZORoCTeDACTEClass, EntradasDaClasseBaseLevantamOProprioNome) {
  TZORoCTeDACTEClass d;
  std::string fluxo;
  const std::pair<const char*, std::function<void()>> casos[] = {
      {"ImprimirDACTE", [&] { d.ImprimirDACTe(nullptr); }},
      {"ImprimirDACTEPDF", [&] { d.ImprimirDACTePDF(nullptr); }},
      {"ImprimirDACTEPDF", [&] { d.ImprimirDACTePDF(&fluxo, nullptr); }},
      {"ImprimirEVENTO", [&] { d.ImprimirEVENTO(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { d.ImprimirEVENTOPDF(nullptr); }},
      {"ImprimirEVENTOPDF", [&] { d.ImprimirEVENTOPDF(&fluxo, nullptr); }},
      {"ImprimirINUTILIZACAO", [&] { d.ImprimirINUTILIZACAO(nullptr); }},
      {"ImprimirINUTILIZACAOPDF", [&] { d.ImprimirINUTILIZACAOPDF(nullptr); }},
  };
  for (const auto& [nome, chamada] : casos) {
    try {
      chamada();
      // Reached only when nothing was raised. The failure is non-fatal, so the remaining entries
      // still run.
      ADD_FAILURE() << nome << " did not raise";
    } catch (const cte::EZORoCTeException& e) {
      EXPECT_STREQ(e.what(), nome);
    }
  }
}

TEST(TZORoCTeDACTEClass, LigacaoNosDoisSentidos) {
  TZORoCTeDACTEClass a, b;
  TCTeSubstituto c1, c2;
  a.SetZORoCTE(&c1);
  EXPECT_EQ(a.ZORoCTE(), &c1);
  EXPECT_EQ(c1.GetDACTE(), &a);
  a.SetZORoCTE(&c1);  // the same value changes nothing
  EXPECT_EQ(c1.GetDACTE(), &a);

  // Moving to another component unlinks the first one.
  a.SetZORoCTE(&c2);
  EXPECT_EQ(c1.GetDACTE(), nullptr);
  EXPECT_EQ(c2.GetDACTE(), &a);

  // Another printer taking the component leaves the first without one.
  b.SetZORoCTE(&c2);
  EXPECT_EQ(c2.GetDACTE(), &b);
  EXPECT_EQ(a.ZORoCTE(), nullptr);

  // The component's own write links back.
  c1.SetDACTE(&a);
  EXPECT_EQ(a.ZORoCTE(), &c1);

  // Unlinking from the printer's side must clear the component's pointer too.
  a.SetZORoCTE(nullptr);
  EXPECT_EQ(c1.GetDACTE(), nullptr);
}

TEST(TZORoCTeDACTEClass, ComponenteQueNaoECTeERecusado) {
  TZORoCTeDACTEClass d;
  TCTeSubstituto c;
  TOutroComponente outro;
  d.SetZORoCTE(&c);
  try {
    // The refusal has to come before the current link is touched; the checks after the catch
    // confirm that both sides still hold each other.
    d.SetZORoCTE(&outro);
    FAIL();
  } catch (const cte::EZORoCTeException& e) {
    EXPECT_STREQ(e.what(), "DACTE deve ser do tipo TZORoCTE");
  }
  EXPECT_EQ(d.ZORoCTE(), &c);
  EXPECT_EQ(c.GetDACTE(), &d);
}

TEST(TZORoCTeDACTEClass, DestruirUmLadoLimpaOOutro) {
  {
    // The component dies first here, so the printer must drop its pointer and fall back to its own
    // line break instead of asking a destroyed object. The second half reverses the order.
    TZORoCTeDACTEClass d;
    {
      TCTeSubstituto c;
      d.SetZORoCTE(&c);
    }
    EXPECT_EQ(d.ZORoCTE(), nullptr);
    EXPECT_EQ(d.CaractereQuebraDeLinha(), "|");
  }
  TCTeSubstituto c;
  {
    TZORoCTeDACTEClass d;
    d.SetZORoCTE(&c);
  }
  EXPECT_EQ(c.GetDACTE(), nullptr);
}

TEST(TZORoCTeDACTEClass, QuebraDeLinhaDoComponente) {
  TZORoCTeDACTEClass d;
  EXPECT_EQ(d.CaractereQuebraDeLinha(), "|");
  TCTeSubstituto c;
  // Differs from the printer's own "|", so the result proves that the component was asked.
  c.quebra = ";";
  d.SetZORoCTE(&c);
  EXPECT_EQ(d.CaractereQuebraDeLinha(), ";");
}

TEST(TZORoCTeDACTEClass, PastaDoDocumentoPelasRegrasDeArquivos) {
  // With the literal switched on, model 57 gives "CTe", 67 gives "CTeOS", 0 takes the component's
  // model name and another model such as 64 gives none. Switched off, even 57 gives none.
  struct Caso {
    int modelo;
    bool literal;
    bool emissao;
    const char* literalEsperado;
  } casos[] = {
      {57, false, false, ""},  {57, true, false, "CTe"}, {67, true, true, "CTeOS"},
      {0, true, false, "CTeModelo"}, {64, true, false, ""},
  };
  for (const auto& c : casos) {
    TZORoCTeDACTEClass d;
    TCTeSubstituto comp;
    comp.adicionarLiteral = c.literal;
    comp.emissaoPath = c.emissao;
    comp.nomeModelo = "CTeModelo";
    d.SetZORoCTE(&comp);
    // Without documents the folder stays as it is.
    EXPECT_EQ(d.PastaPDFDoDocumento("/srv/pdf/"), "/srv/pdf/");
    auto& doc = comp.Novo();
    doc.ide.modelo = c.modelo;
    doc.emit.CNPJ = "11222333000181";
    doc.emit.IE = "254789631";
    doc.ide.dhEmi = vx::TDateTime::Encode(2024, 3, 5, 10, 0, 0);
    d.UsaSeparadorPathPDF = true;
    d.SetPathPDF("/srv/pdf");
    // The printer closes the folder before passing it on and closes the answer again: "/srv/pdf"
    // with model 67 ends as "/srv/pdf/11222333000181/CTeOS/".
    const std::string esperado =
        std::string("/srv/pdf/11222333000181") + (*c.literalEsperado ? std::string("/") + c.literalEsperado : "") + "/";
    EXPECT_EQ(d.PathPDF(), esperado) << c.modelo;
    // One write and one read of the path must make a single request; the assertion also guards the
    // index below.
    ASSERT_EQ(comp.chamadasGetPath.size(), 1u);
    const auto& ch = comp.chamadasGetPath[0];
    EXPECT_EQ(ch.literal, c.literalEsperado);
    EXPECT_EQ(ch.ie, "254789631");
    // The emission setting picks the document's issue date; otherwise the current time is passed.
    // The document is dated 2024, so a value past the start of 2025 cannot have come from it.
    if (c.emissao)
      EXPECT_EQ(ch.data, doc.ide.dhEmi);
    else
      EXPECT_GT(ch.data.value, vx::TDateTime::Encode(2025, 1, 1).value);  // now
  }
  // Without the separator setting the component is not consulted.
  TZORoCTeDACTEClass d;
  TCTeSubstituto comp;
  comp.Novo();
  d.SetZORoCTE(&comp);
  d.SetPathPDF("/srv/pdf");
  EXPECT_EQ(d.PathPDF(), "/srv/pdf/");
  EXPECT_TRUE(comp.chamadasGetPath.empty());
}
