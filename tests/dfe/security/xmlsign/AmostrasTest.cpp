/*
 * Runs sample documents with published signatures through ssl_.VerificarAssinatura and compares
 * each verdict with a table. For a sample expected to pass, the xmlsec1 command line tool must
 * accept the file of the same name as well. For one expected to fail, the check must also leave a
 * reason in erro.
 */
#include <gtest/gtest.h>

#include "SecurityFixture.h"
#include "XmlTeste.h"

using namespace dfe;

namespace {
class AmostrasTest : public fxtest::SecurityFixture {};
}  // namespace

TEST_F(AmostrasTest, PublishedSignaturesAcceptedAndBrokenOnesRefused) {
  struct Caso {
    const char* arquivo;
    const char* infElement;
    bool valida;
  } casos[] = {
      {"01_cteProc_v200_rodo_signed_yadson18-Porto-Seguro.xml", "infCte", true},
      {"02_cteProc_v300_rodo_signed_andreLagacione-xml-manipulator-api.xml", "infCte", true},
      {"03_cteProc_v300_rodo_signed-reformatted_sped-da.xml", "infCte", false},
      {"04_cteOSProc_v300_rodoOS_signed-reformatted_sped-da.xml", "infCte", false},
      {"05_procEventoCTe_v300_cce110110_signature-elided_sped-da.xml", "infEvento", false},
      {"06_cteProc_v300_plus_retEvento110111_signed-reformatted_sped-da.xml", "infCte", false},
  };
  for (const auto& c : casos) {
    std::string erro;
    // Starting at false makes a thrown exception count as a refusal. The catch block puts its text
    // in erro, so both ways of refusing meet the same checks below.
    bool ok = false;
    try {
      ok = ssl_.VerificarAssinatura(fxtest::Amostra(c.arquivo), erro, c.infElement);
    } catch (const EZORoDFeException& e) {
      erro = e.what();
    }
    EXPECT_EQ(ok, c.valida) << c.arquivo << ": " << erro;
    if (!c.valida) {
      EXPECT_FALSE(erro.empty()) << c.arquivo;
    } else {
      // A second implementation agrees (the signer's chain is not ours to trust,
      // and our check does not judge it either).
      int rc = 0;
      // --id-attr:Id tells xmlsec1 that Id on this element is an identifier; without a DTD it
      // could not resolve the "#..." reference.
      const std::string log = fxtest::RunCapture("xmlsec1 --verify --insecure --id-attr:Id " +
                                                     std::string(c.infElement) + " '" + std::string(FX_SHARED_DIR) +
                                                     "/samples/cte/" + c.arquivo + "' 2>&1",
                                                 &rc);
      EXPECT_EQ(rc, 0) << c.arquivo << ": " << log;
    }
  }
}
