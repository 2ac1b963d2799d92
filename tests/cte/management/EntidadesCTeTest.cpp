// What the CT-e entities compute: the IBS/CBS CST taken from the
// classification, the reform columns filled from a computed group and cleared,
// the issuer's key and state name; and the small conversions the builders use.
#include <gtest/gtest.h>

#include <string>

#include "cte/management/core/ConversoesCTe.h"
#include "cte/management/core/TCTE.h"
#include "cte/management/core/TEmitenteDFe.h"

using cte::gestao::TCTE;
using cte::gestao::TEmitenteDFe;

namespace {

// The reform columns of the CT-e: every property whose column is one of them.
bool ColunaDaReforma(const std::string& nome) {
  // rfind with position 0 tests for a prefix only. Vtotdfe belongs to the reform but has neither
  // prefix, so it is named in full.
  return nome.rfind("Ibscbs_", 0) == 0 || nome.rfind("Gcompragov_", 0) == 0 || nome == "Vtotdfe";
}

// Sets every numeric reform column to a distinct non-zero value and every text to "x".
void EncherReforma(TCTE& c) {
  // Starts at 1 and grows with each column, so no numeric column is left at 0, the value a cleared
  // one must have.
  double v = 1;
  // Walks the entity's own property list, so a reform column added to TCTE later is filled here
  // without touching the test.
  for (const auto& p : TCTE::VxTipo().Propriedades) {
    if (!ColunaDaReforma(p.Nome)) continue;
    switch (p.Tipo.Valor) {
      case vx::TValorTipo::Double: p.Ref<double>(c) = v++; break;
      case vx::TValorTipo::String: p.Ref<std::string>(c) = "x"; break;
      case vx::TValorTipo::NullableInteger: p.Ref<vx::Nullable<int32_t>>(c) = 2; break;
      // A reform column of a type not handled above fails by name; otherwise it would stay
      // unfilled and its clearing would go untested.
      default: ADD_FAILURE() << p.Nome;
    }
  }
}

}  // namespace

TEST(EntidadesCTe, CSTDoIBSCBSVemDaClassificacao) {
  // The CST is the first three characters of the classification: "200032" gives "200". A shorter
  // one is taken whole, so "41" stays "41", and one made only of spaces gives an empty CST.
  struct {
    const char* classificacao;
    const char* cst;
  } casos[] = {{"000001", "000"}, {"200032", "200"}, {"", ""}, {"   ", ""}, {"41", "41"}};
  for (const auto& c : casos) {
    TCTE cte;
    // A stale CST is set first, so the blank cases prove that an empty classification erases the
    // old value and does not merely leave it.
    cte.Ibscbs_cst = "999";
    cte.Ibscbs_cclasstrib = c.classificacao;
    cte.AjustaIbsCbs_CSTbyCclassTrib();
    EXPECT_EQ(cte.Ibscbs_cst, c.cst) << "\"" << c.classificacao << "\"";
  }
}

TEST(EntidadesCTe, GrupoCalculadoVaiParaAsColunasDaReforma) {
  cte::TIBSCBS t;
  t.CST = dfe::cst200;
  t.cClassTrib = "200032";
  auto& g = t.gIBSCBS;
  g.vBC = 1500;
  g.vIBS = 1.6;
  // The braces fill, in order, the rate, the deferral (percent, value), the returned tax, the
  // reduction (percent, effective rate) and the tax. On a base of 1500, 0.1% is 1.5, half of it
  // deferred is 0.75, and 0.1 less 10% is 0.09. Reordering the members of the struct would shift
  // these values without a compile error.
  g.gIBSUF = {0.1, {50, 0.75}, {0.11}, {10, 0.09}, 1.5};
  // Same order as the state group. The tax is set to 0.1 by hand, while 0.02% of 1500 would be
  // 0.3: the load copies what the group holds and computes nothing again.
  g.gIBSMun = {0.02, {20, 0.06}, {0.03}, {5, 0.019}, 0.1};
  g.gCBS.pCBS = 0.9;
  g.gCBS.gDif = {30, 4.05};
  g.gCBS.gDevTrib.vDevTrib = 0.2;
  g.gCBS.gRed = {15, 0.765};
  g.gCBS.vCBS = 13.5;
  // CST and classification first, then a rate and a value for the state, the municipality and the
  // CBS in turn: 0.9% of 1500 is 13.5.
  g.gTribRegular = {dfe::cst000, "000001", 0.1, 1.5, 0.02, 0.3, 0.9, 13.5};
  g.gTribCompraGov = {0.05, 0.75, 0.01, 0.15, 0.4, 6};

  TCTE c;
  c.Valortotal = 1500;
  // Deliberately different from the group's cst200 and "200032", so the checks can tell whether
  // the load overwrote them.
  c.Ibscbs_cst = "000";
  c.Ibscbs_cclasstrib = "000001";
  c.CarregaTributosRtCalculado(t);

  EXPECT_EQ(c.Ibscbs_cst, "000") << "the CST stays";
  EXPECT_EQ(c.Ibscbs_cclasstrib, "000001") << "the classification stays";
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_vbc, 1500);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_vibs, 1.6);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsuf_pibs, 0.1);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsuf_gdif_pdif, 50);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsuf_gdif_vdif, 0.75);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsuf_gdevtrib_vdevtrib, 0.11);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsuf_gred_predaliq, 10);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsuf_gred_paliqefet, 0.09);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsuf_vibs, 1.5);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsmun_pibs, 0.02);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsmun_gdif_pdif, 20);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsmun_gdif_vdif, 0.06);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsmun_gdevtrib_vdevtrib, 0.03);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsmun_gred_predaliq, 5);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsmun_gred_paliqefet, 0.019);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gibsmun_vibs, 0.1);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gcbs_pcbs, 0.9);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gcbs_gdif_pdif, 30);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gcbs_gdif_vdif, 4.05);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gcbs_gdevtrib_vdevtrib, 0.2);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gcbs_gred_predaliq, 15);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gcbs_gred_paliqefet, 0.765);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gcbs_vcbs, 13.5);
  // The group holds an enum value and the column a text, so the load also converts dfe::cst000 to
  // "000".
  EXPECT_EQ(c.Ibscbs_gibscbs_gtribregular_cstreg, "000");
  EXPECT_EQ(c.Ibscbs_gibscbs_gtribregular_cclasstribreg, "000001");
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribregular_paliqefetregibsuf, 0.1);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribregular_vtribregibsuf, 1.5);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribregular_paliqefetregibsmun, 0.02);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribregular_vtribregibsmun, 0.3);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribregular_paliqefetregcbs, 0.9);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribregular_vtribregcbs, 13.5);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribcompragov_paliqibsuf, 0.05);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribcompragov_vtribibsuf, 0.75);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribcompragov_paliqibsmun, 0.01);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribcompragov_vtribibsmun, 0.15);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribcompragov_paliqcbs, 0.4);
  EXPECT_DOUBLE_EQ(c.Ibscbs_gibscbs_gtribcompragov_vtribcbs, 6);
  EXPECT_DOUBLE_EQ(c.Vtotdfe, 1500) << "the document total is the CT-e's total";

  // The same CT-e is loaded again while its column holds "000", so the empty text must overwrite
  // the earlier one.
  t.gIBSCBS.gTribRegular.CSTReg = dfe::cstNenhum;
  c.CarregaTributosRtCalculado(t);
  EXPECT_EQ(c.Ibscbs_gibscbs_gtribregular_cstreg, "") << "no regular-regime CST, no text";
}

TEST(EntidadesCTe, LimparDadosRTZeraCadaColunaDaReforma) {
  TCTE c;
  // Every reform column starts filled, so one that LimparDadosRT forgets keeps its value and is
  // reported by name below.
  EncherReforma(c);
  c.Valortotal = 900;
  c.Valoricms = 108;
  c.LimparDadosRT();
  int colunas = 0;
  for (const auto& p : TCTE::VxTipo().Propriedades) {
    if (!ColunaDaReforma(p.Nome)) continue;
    ++colunas;
    switch (p.Tipo.Valor) {
      case vx::TValorTipo::Double: EXPECT_EQ(p.Ref<double>(c), 0.0) << p.Nome; break;
      case vx::TValorTipo::String: EXPECT_EQ(p.Ref<std::string>(c), "") << p.Nome; break;
      // A nullable integer is cleared to no value at all; a 0 would fail here.
      case vx::TValorTipo::NullableInteger: EXPECT_FALSE(p.Ref<vx::Nullable<int32_t>>(c).HasValue()) << p.Nome; break;
      default: ADD_FAILURE() << p.Nome;
    }
  }
  // Guards the loop itself: if the name filter matched too few columns, the checks above would
  // pass without having looked at them. Adding or removing a reform column means changing this
  // number.
  EXPECT_EQ(colunas, 42) << "every reform column of the table";
  EXPECT_DOUBLE_EQ(c.Valortotal, 900) << "the other columns stay";
  EXPECT_DOUBLE_EQ(c.Valoricms, 108);
}

TEST(EntidadesCTe, NomeDoEstadoDoEmitente) {
  // Letter case is ignored, but nothing is trimmed: " SP" with a leading space is as unknown as
  // "XX", and an unknown code gives an empty name without raising an error.
  struct {
    const char* uf;
    const char* nome;
  } casos[] = {{"sp", "São Paulo"}, {"SP", "São Paulo"}, {"AC", "Acre"}, {"to", "Tocantins"},
               {"DF", "Distrito Federal"}, {"RN", "Rio Grande do Norte"}, {"XX", ""}, {"", ""}, {" SP", ""}};
  for (const auto& c : casos) {
    TEmitenteDFe e;
    e.Uf = c.uf;
    EXPECT_EQ(e.UF_Extenso(), c.nome) << "\"" << c.uf << "\"";
  }
}

TEST(EntidadesCTe, ChaveDoEmitente) {
  TEmitenteDFe e;
  // Despite the method's name, letters are kept and raised to upper case; only the punctuation
  // goes, which leaves fourteen characters.
  e.Cnpjcpf = "12.abc.345/01de-35";
  EXPECT_EQ(e.CnpjCpf_OnlyNumber(), "12ABC34501DE35");
  e.Cnpjcpf = "33.000.167/0001-01";
  EXPECT_EQ(e.CnpjCpf_OnlyNumber(), "33000167000101");
}

TEST(ConversoesCTe, RNTRCComoAAutoridadeRecebe) {
  // Punctuation goes first, then nine digits lose one leading zero: "0123-4567-8" becomes
  // "012345678" and then "12345678". Only one zero is dropped, so "001234567" keeps its second,
  // and eight digits are left alone even when all are zeros.
  struct {
    const char* armazenado;
    const char* enviado;
  } casos[] = {{"012345678", "12345678"}, {"0123-4567-8", "12345678"}, {"1234567", "1234567"},
               {"12345678", "12345678"}, {"001234567", "01234567"}, {"", ""}, {"00000000", "00000000"}};
  for (const auto& c : casos) EXPECT_EQ(cte::gestao::NormalizarRNTRC(c.armazenado), c.enviado) << c.armazenado;
}

TEST(ConversoesCTe, ObservacaoDoSimplesNacionalEmFormatoBrasileiro) {
  using cte::gestao::ObservacaoSimplesNacional;
  // The second argument is the rate in percent and the third the base: 3.5% of 1000 is 35, written
  // with a decimal comma.
  EXPECT_EQ(ObservacaoSimplesNacional("ICMS [alisn]% = R$ [vlsn]", 3.5, 1000),
            "ICMS 3,50% = R$ 35,00");
  // Each occurrence of a mark is replaced, not just the first: 2% of 1234.5 is 24.69, twice.
  EXPECT_EQ(ObservacaoSimplesNacional("[vlsn] [vlsn] [alisn]", 2, 1234.5), "24,69 24,69 2,00");
  // Cents rounded half to even: 5.005 -> 5,00; 5.015 -> 5,02.
  EXPECT_EQ(ObservacaoSimplesNacional("[vlsn]", 0.5, 1001), "5,00");
  EXPECT_EQ(ObservacaoSimplesNacional("[vlsn]", 0.5, 1003), "5,02");
  // As a binary double 1.255 lies slightly below the half, so a plain two-decimal print would give
  // 1,25; the rate has to be rounded as the decimal number it shows.
  EXPECT_EQ(ObservacaoSimplesNacional("[alisn]", 1.255, 0), "1,26") << "the rate as a 0.00 format writes it";
  EXPECT_EQ(ObservacaoSimplesNacional("sem marcas", 3.5, 1000), "sem marcas");
  EXPECT_EQ(ObservacaoSimplesNacional("[ALISN]", 3.5, 1000), "[ALISN]") << "marks are matched as written";
}

TEST(ConversoesCTe, TextosDeExibicaoSemDiferencaDeCaixa) {
  using cte::gestao::MesmoTexto;
  // Only letter case is forgiven, in accented letters too; a missing accent or a trailing space
  // makes the texts differ.
  EXPECT_TRUE(MesmoTexto("Outros", "OUTROS"));
  EXPECT_TRUE(MesmoTexto("Com Destinatário", "com destinatário"));
  EXPECT_FALSE(MesmoTexto("Com Destinatário", "Com Destinatario"));
  EXPECT_FALSE(MesmoTexto("Outros ", "Outros"));
  // The digits are joined across the hyphen and read as one number, so the leading zero is lost; a
  // text without digits gives 0.
  EXPECT_EQ(cte::gestao::InteiroDosDigitos("04571-000"), 4571000);
  EXPECT_EQ(cte::gestao::InteiroDosDigitos("sem"), 0);
}
