// The totals, ICMS and IBS/CBS of the CT-e being edited, through the real
// engine and the table-backed rule provider: when each calculation runs and
// what it leaves in the row.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "CadastroCTeTeste.h"
#include "app/kit/TAplicacao.h"
#include "app/shell/TErroBanco.h"
#include "cte/management/core/TCalculoIBSCBSCTe.h"
#include "cte/management/core/TGeracaoCTeSubstituto.h"
#include "cte/management/forms/TCalculosCTe.h"
#include "cte/management/forms/TDMCadastroCTE.h"
#include "tax/TMotorFiscal.h"
#include "tax/rt/TProvedorRegrasRT_ORM.h"

namespace {

using cte::gestao::telas::TCalculosCTe;
using cte::gestao::telas::TDMCadastroCTE;
using cte::gestao::telas::TFuncoesModuloCTE;
using namespace cadastrocte;

class CalculosCTe : public CadastroCTeTeste {
 protected:
  TCalculosCTe& Calculos(int codcte, bool editar = true) {
    (void)Tab(codcte, editar);
    if (!consultas_) consultas_ = std::make_unique<TDMCadastroCTE>();
    calculos = std::make_unique<TCalculosCTe>(modulo->Tab(), TFuncoesModuloCTE::CriarDM(), *consultas_);
    return *calculos;
  }
  void Definir(const char* campo, db::Value v) { modulo->Tab().FieldByName(campo).SetValue(std::move(v)); }
  std::unique_ptr<TDMCadastroCTE> consultas_;
  std::unique_ptr<TCalculosCTe> calculos;
};

TEST_F(CalculosCTe, TotaisComESemInss) {
  struct Caso {
    bool subtrai;
    double inss, receber;
  };
  const Caso casos[] = {{true, 50, 1100}, {false, 50, 1150}, {true, 0, 1150}, {true, -10, 1150}};
  for (const auto& c : casos) {
    Configurar(std::string("subtrairinssdovalorareceber = ") + (c.subtrai ? "true" : "false"));
    TCalculosCTe& k = Calculos(Cte("valorcte, outrosvalores, vinss", "1000, 150, " + std::to_string(c.inss)));
    k.CalcularTotais();
    EXPECT_DOUBLE_EQ(Numero("valortotal"), 1150) << c.inss;
    EXPECT_DOUBLE_EQ(Numero("valorreceber"), c.receber) << c.subtrai << " " << c.inss;
    EXPECT_DOUBLE_EQ(Numero("vtotdfe"), 1150);
  }
}

TEST_F(CalculosCTe, SoRecalculaQuandoUmValorDifereDoLido) {
  TCalculosCTe& k = Calculos(Cte("valorcte, outrosvalores, vinss", "1000, 150, 0"));
  EXPECT_FALSE(k.AlteradoDesdeLeitura("outrosvalores"));
  Definir("valorcte", 2000.0);
  EXPECT_TRUE(k.AlteradoDesdeLeitura("outrosvalores"));
  EXPECT_TRUE(k.AlteradoDesdeLeitura("vinss"));
  // Typed back to what was stored: nothing differs any more.
  Definir("valorcte", 1000.0);
  EXPECT_FALSE(k.AlteradoDesdeLeitura("outrosvalores"));
  Definir("vinss", 5.0);
  EXPECT_TRUE(k.AlteradoDesdeLeitura("vinss"));
  EXPECT_FALSE(k.AlteradoDesdeLeitura("outrosvalores"));
}

TEST_F(CalculosCTe, IbsCbsPelaTabelaComRegimeNormal) {
  Reforma(true);
  // A Simples Nacional company: the reform calculation treats it as normal all the same.
  conn().ExecuteRaw("update emitente set codregime = 1");
  TCalculosCTe& k = Calculos(Cte("valorcte, outrosvalores, ibscbs_cclasstrib", "1000, 150, '000001'"));
  k.CalcularTotais();
  EXPECT_EQ(Valor("ibscbs_cst"), "000");
  const struct {
    const char* coluna;
    double valor;
  } esperado[] = {
      {"ibscbs_gibscbs_vbc", 1150},          {"ibscbs_gibscbs_gibsuf_pibs", 0.1},  {"ibscbs_gibscbs_gibsuf_vibs", 1.15},
      {"ibscbs_gibscbs_gibsmun_pibs", 0.2}, {"ibscbs_gibscbs_gibsmun_vibs", 2.3}, {"ibscbs_gibscbs_vibs", 3.45},
      {"ibscbs_gibscbs_gcbs_pcbs", 0.9},    {"ibscbs_gibscbs_gcbs_vcbs", 10.35},  {"ibscbs_gibscbs_gcbs_gred_predaliq", 0},
      {"ibscbs_gibscbs_gibsuf_gdevtrib_vdevtrib", 0},
  };
  for (const auto& e : esperado) EXPECT_NEAR(Numero(e.coluna), e.valor, 1e-9) << e.coluna;
  EXPECT_EQ(Valor("ibscbs_gibscbs_gtribregular_cstreg"), "");
  EXPECT_DOUBLE_EQ(Numero("ibscbs_gibscbs_gtribcompragov_vtribcbs"), 0);
}

TEST_F(CalculosCTe, ColunasIguaisAoMotorParaCadaClassificacao) {
  Reforma(true);
  for (const char* classe : {"000001", "200001", "000002"}) {
    TCalculosCTe& k = Calculos(Cte("valortotal, ibscbs_cclasstrib", std::string("1234.56, '") + classe + "'"));
    k.CalcularIBSCBS();
    tax::TItemFiscal item;
    item.VProd = vx::Currency::FromDouble(1234.56);
    item.Reforma.CClassTrib = classe;
    tax::TOperacaoFiscal op;
    op.TipoDocumento = tax::tdCTe;
    op.DataEmissao = vx::TDateTime(vx::TDayCount::Now());
    op.Tributos = tax::TTributos{tax::tiIBSCBS};
    const auto r = tax::TMotorFiscal(std::make_shared<tax::rt::TProvedorRegrasRT_ORM>())
                       .Calcular(item, tax::TPerfilFiscal{}, tax::TPerfilFiscal{}, op);
    const struct {
      const char* coluna;
      vx::Currency valor;
    } esperado[] = {
        {"ibscbs_gibscbs_gibsuf_gred_predaliq", r->IBSUF.PRedAliq},
        {"ibscbs_gibscbs_gibsuf_gred_paliqefet", r->IBSUF.PAliqEfet},
        {"ibscbs_gibscbs_gibsuf_vibs", r->IBSUF.VTrib},
        {"ibscbs_gibscbs_gibsmun_gred_paliqefet", r->IBSMun.PAliqEfet},
        {"ibscbs_gibscbs_gibsmun_vibs", r->IBSMun.VTrib},
        {"ibscbs_gibscbs_vibs", r->IBSUF.VTrib + r->IBSMun.VTrib},
        {"ibscbs_gibscbs_gcbs_gred_predaliq", r->CBS.PRedAliq},
        {"ibscbs_gibscbs_gcbs_vcbs", r->CBS.VTrib},
        {"ibscbs_gibscbs_gtribregular_vtribregcbs", r->TribRegular.Aplicavel ? r->TribRegular.VTribRegCBS : vx::Currency()},
    };
    for (const auto& e : esperado) EXPECT_NEAR(Numero(e.coluna), e.valor.ToDouble(), 1e-9) << classe << " " << e.coluna;
    EXPECT_EQ(Valor("ibscbs_gibscbs_gtribregular_cstreg"), r->TribRegular.Aplicavel ? r->TribRegular.CstReg : "")
        << classe;
  }
}

TEST_F(CalculosCTe, ReducaoReduzAliquotas) {
  Reforma(true);
  TCalculosCTe& k = Calculos(Cte("valortotal, ibscbs_cclasstrib", "1150, '200001'"));
  k.CalcularIBSCBS();
  EXPECT_EQ(Valor("ibscbs_cst"), "200");
  EXPECT_NEAR(Numero("ibscbs_gibscbs_gibsuf_gred_predaliq"), 60, 1e-9);
  EXPECT_NEAR(Numero("ibscbs_gibscbs_gibsuf_gred_paliqefet"), 0.04, 1e-9);
  EXPECT_NEAR(Numero("ibscbs_gibscbs_gibsuf_vibs"), 0.46, 1e-9);
  EXPECT_NEAR(Numero("ibscbs_gibscbs_gcbs_gred_paliqefet"), 0.54, 1e-9);
  EXPECT_NEAR(Numero("ibscbs_gibscbs_gcbs_vcbs"), 6.21, 1e-9);
}

// A substitution and a complement generated from a transmitted CT-e carry the
// IBS/CBS the entry form computes for their values: the form, run again on
// each, finds every column as it was stored.
TEST_F(CalculosCTe, SubstitutoEComplementoComOIBSCBSDoFormulario) {
  Reforma(true);
  const int serie = Id("insert into modeloserie (modelo, serie) values ('57', '1') returning codmodeloserie");
  Configurar("cclasstribpadraocte = '200001'");
  const int ref = Cte("codmodeloserie, numerocte, valorcte, outrosvalores, valortotal",
                      std::to_string(serie) + ", 41, 1000, 234.56, 1234.56");
  conn().ExecuteRaw("insert into xmlcte (codcte, status) values (" + std::to_string(ref) + ", 'Transmitida')");
  for (const bool substituicao : {true, false}) {
    SCOPED_TRACE(substituicao ? "substitution" : "complement");
    const int novo = cte::gestao::TGeracaoCTeSubstituto::Gerar(ref, substituicao, 1);
    ASSERT_GT(novo, 0);
    TCalculosCTe& k = Calculos(novo);
    EXPECT_EQ(Valor("ibscbs_cclasstrib"), "200001");
    EXPECT_EQ(Valor("ibscbs_cst"), "200");
    EXPECT_NEAR(Numero("ibscbs_gibscbs_gcbs_vcbs"), 6.67, 1e-9) << "1234.56 at 0.54 %";
    const auto colunas = cte::gestao::TCalculoIBSCBSCTe::Calcular(1234.56, "200001");
    std::map<std::string, std::string> textos;
    std::map<std::string, double> numeros;
    for (const auto& [coluna, valor] : colunas) {
      if (valor.text() != nullptr) textos[coluna] = Valor(coluna.c_str());
      else numeros[coluna] = Numero(coluna.c_str());
    }
    k.CalcularTotais();
    for (const auto& [coluna, texto] : textos) EXPECT_EQ(Valor(coluna.c_str()), texto) << coluna;
    // Stored at the column's scale (cents for amounts), computed by the form at 4 places.
    for (const auto& [coluna, numero] : numeros) EXPECT_NEAR(Numero(coluna.c_str()), numero, 0.005) << coluna;
  }
}

// A CT-e whose totals add up but whose IBS/CBS were never computed for its
// classification (generated before generation computed them) is saved with
// them: the save does not wait for the clerk to leave "Valor CTE".
TEST_F(CalculosCTe, GravarCalculaIBSCBSMesmoComTotaisCertos) {
  Reforma(true);
  TCalculosCTe& k = Calculos(Cte("valorcte, outrosvalores, valortotal, vtotdfe, ibscbs_cclasstrib",
                                 "1000, 150, 1150, 1150, '200001'"));
  k.RecalcularParaGravar();
  EXPECT_EQ(Valor("ibscbs_cst"), "200");
  EXPECT_NEAR(Numero("ibscbs_gibscbs_gcbs_vcbs"), 6.21, 1e-9);
  EXPECT_NEAR(Numero("ibscbs_gibscbs_vibs"), 1.38, 1e-9);
  // Switched off, the columns are left as they are.
  Reforma(false);
  TCalculosCTe& d = Calculos(Cte("valorcte, outrosvalores, valortotal, vtotdfe, ibscbs_cclasstrib, ibscbs_cst",
                                 "1000, 150, 1150, 1150, '200001', '999'"));
  d.RecalcularParaGravar();
  EXPECT_EQ(Valor("ibscbs_cst"), "999");
}

// A classification the reform tables do not hold, or whose CST they do not
// hold, gets no values at all (null, the CST empty) where the engine would
// have given 0,00 of a full taxation, and the form's notice says which and
// where the tables are downloaded; with both rows the values are computed
// and there is no notice.
TEST_F(CalculosCTe, ClassificacaoForaDasTabelasNaoCalculaNada) {
  Reforma(true);
  const std::string fim = " não está nas tabelas da Reforma Tributária: baixe-as em Configurações > Fiscais > "
                          "Reforma Tributária > Atualizar Tabelas Oficiais.";
  const struct {
    const char* nome;
    const char* sql;  // run on the filled tables
    std::string aviso;
  } casos[] = {
      {"the tables empty", "truncate rt_cst, rt_cclasstrib", "Classificação Tributária 000001" + fim},
      {"no classification row", "delete from rt_cclasstrib where cclasstrib = '000001'",
       "Classificação Tributária 000001" + fim},
      {"no row of its CST", "delete from rt_cst where cst = '000'", "CST 000 da Classificação Tributária 000001" + fim},
      {"both rows", "select 1", ""},
  };
  const char* colunas[] = {"ibscbs_gibscbs_vbc",        "ibscbs_gibscbs_gibsuf_pibs",
                           "ibscbs_gibscbs_gibsuf_vibs", "ibscbs_gibscbs_vibs",
                           "ibscbs_gibscbs_gcbs_pcbs",   "ibscbs_gibscbs_gcbs_vcbs",
                           "ibscbs_gibscbs_gcbs_gred_predaliq", "ibscbs_gibscbs_gtribregular_vtribregcbs",
                           "ibscbs_gibscbs_gtribcompragov_vtribcbs"};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().ExecuteRaw("truncate rt_cst, rt_cclasstrib, rt_aliquota");
    ctetest::PreencherTabelasReforma(conn());
    conn().ExecuteRaw(c.sql);
    tax::rt::TCacheRT::Instancia().Limpar();
    TCalculosCTe& k = Calculos(Cte("valorcte, outrosvalores, ibscbs_cclasstrib, ibscbs_cst, ibscbs_gibscbs_vibs",
                                   "1000, 150, '000001', '999', 7"));
    k.CalcularTotais();
    EXPECT_EQ(k.AvisoReforma(), c.aviso);
    if (!c.aviso.empty()) {
      EXPECT_EQ(Valor("ibscbs_cst"), "");
      for (const char* coluna : colunas) EXPECT_TRUE(Nulo(coluna)) << coluna;
    } else {
      EXPECT_EQ(Valor("ibscbs_cst"), "000");
      EXPECT_NEAR(Numero("ibscbs_gibscbs_gcbs_vcbs"), 10.35, 1e-9);
    }
  }
  // The rules off: no notice, whatever the tables hold.
  Reforma(false);
  conn().ExecuteRaw("truncate rt_cst, rt_cclasstrib");
  tax::rt::TCacheRT::Instancia().Limpar();
  EXPECT_EQ(Calculos(Cte("ibscbs_cclasstrib", "'000001'")).AvisoReforma(), "");
}

TEST_F(CalculosCTe, ReformaDesligadaNavegandoOuSemClassificacao) {
  const std::string colunas = "valortotal, ibscbs_cclasstrib, ibscbs_cst, ibscbs_gibscbs_vibs, "
                              "ibscbs_gibscbs_gcbs_vcbs, ibscbs_gibscbs_gtribregular_cstreg, "
                              "ibscbs_gibscbs_gtribregular_vtribregcbs, ibscbs_gibscbs_gtribcompragov_vtribcbs";
  const std::string valores = "1150, '000001', '999', 7, 8, '550', 9, 4";
  // Switch off: nothing touched.
  Reforma(false);
  Calculos(Cte(colunas, valores)).CalcularIBSCBS();
  EXPECT_EQ(Valor("ibscbs_cst"), "999");
  EXPECT_DOUBLE_EQ(Numero("ibscbs_gibscbs_vibs"), 7);
  // Browsing: nothing touched, nothing thrown.
  Reforma(true);
  EXPECT_NO_THROW(Calculos(Cte(colunas, valores), false).CalcularIBSCBS());
  EXPECT_EQ(Valor("ibscbs_cst"), "999");
  // A cleared classification: the main columns to 0, the CST and the regular CST
  // emptied; the regular values and the government purchase kept.
  TCalculosCTe& k = Calculos(Cte(colunas, valores));
  Definir("ibscbs_cclasstrib", std::string("  "));
  k.CalcularIBSCBS();
  EXPECT_EQ(Valor("ibscbs_cst"), "");
  EXPECT_DOUBLE_EQ(Numero("ibscbs_gibscbs_vibs"), 0);
  EXPECT_DOUBLE_EQ(Numero("ibscbs_gibscbs_gcbs_vcbs"), 0);
  EXPECT_EQ(Valor("ibscbs_gibscbs_gtribregular_cstreg"), "");
  EXPECT_DOUBLE_EQ(Numero("ibscbs_gibscbs_gtribregular_vtribregcbs"), 9);
  EXPECT_DOUBLE_EQ(Numero("ibscbs_gibscbs_gtribcompragov_vtribcbs"), 4);
}

// The ICMS of each CST in each regime of the company (1 Simples Nacional, 2
// Simples over the limit, 3 normal, 4 MEI): a taxed CST is that CST's tax of
// the total whatever the regime (the Simples calculator the engine takes for
// 1 and 4 gave a normal CST no base); CST 60's retained base is the total
// while nobody typed one; the Simples group and the CSTs without ICMS, at the
// rate 0 their choice gives them, carry nothing.
TEST_F(CalculosCTe, IcmsDoCSTEmCadaRegime) {
  struct Caso {
    const char* cst;
    double aliquota, reducao, base, valor;
  };
  const Caso casos[] = {
      {"00 - Tributação Normal ICMS", 12, 0, 1150, 138},
      {"20 - Tributação Com BC Reduzida do ICMS", 12, 10, 1035, 124.2},
      {"60 - ICMS Cobrado por Substituição Tributária", 12, 0, 1150, 138},
      {"90 - ICMS Outros", 12, 10, 1035, 124.2},
      {"90 - ICMS Outra UF", 12, 0, 1150, 138},
      {"90 - ICMS Simples Nacional", 0, 0, 0, 0},
      {"40 - ICMS Isenção", 0, 0, 0, 0},
  };
  conn().ExecuteRaw("insert into regimetributario (codregime, nomeregime) values (4, 'MEI') on conflict do nothing");
  for (const int regime : {1, 2, 3, 4}) {
    conn().ExecuteRaw("update emitente set codregime = " + std::to_string(regime));
    app::TConexaoPrincipal::Instancia().TabEmitente().Close();
    for (const auto& c : casos) {
      SCOPED_TRACE(std::to_string(regime) + " " + c.cst);
      TCalculosCTe& k = Calculos(Cte("cst, valortotal, aliquotaicms, reducao, baseicms, valoricms",
                                     std::string("'") + c.cst + "', 1150, " + std::to_string(c.aliquota) + ", " +
                                         std::to_string(c.reducao) + ", 0, 0"));
      EXPECT_EQ(k.RegimeEmitente(), regime == 1 || regime == 4 ? tax::rtSimplesNacional : tax::rtNormal);
      k.CalcularICMS();
      EXPECT_DOUBLE_EQ(Numero("baseicms"), c.base);
      EXPECT_DOUBLE_EQ(Numero("valoricms"), c.valor);
      EXPECT_DOUBLE_EQ(Numero("aliquotaicms"), c.aliquota);
    }
  }
  // Browsing computes nothing.
  Calculos(Cte("valortotal, aliquotaicms, baseicms", "1000, 12, 5"), false).CalcularICMS();
  EXPECT_DOUBLE_EQ(Numero("baseicms"), 5);
}

// CST 60's retained base follows the total to the cent until the clerk types
// one; a typed one, an empty one included, is kept, and so is a typed value.
TEST_F(CalculosCTe, BaseRetidaSegueOTotalAteSerDigitada) {
  const std::string st = "'60 - ICMS Cobrado por Substituição Tributária'";
  TCalculosCTe& k = Calculos(Cte("cst, valortotal, aliquotaicms, baseicms, valoricms", st + ", 1000, 12, 0, 0"));
  k.CalcularICMS();
  EXPECT_DOUBLE_EQ(Numero("baseicms"), 1000);
  EXPECT_DOUBLE_EQ(Numero("valoricms"), 120);
  Definir("valortotal", 1500.005);
  k.CalcularICMS();
  EXPECT_DOUBLE_EQ(Numero("baseicms"), 1500.01);
  EXPECT_DOUBLE_EQ(Numero("valoricms"), 180);
  k.BaseRetidaDigitada(true);
  Definir("baseicms", 2500.0);
  Definir("valortotal", 100.0);
  k.CalcularICMS();
  EXPECT_DOUBLE_EQ(Numero("baseicms"), 2500);
  EXPECT_DOUBLE_EQ(Numero("valoricms"), 300);
  Definir("baseicms", db::Value());
  k.CalcularICMS();
  EXPECT_TRUE(Nulo("baseicms")) << "an erased base is the clerk's: the save refuses it";
  EXPECT_DOUBLE_EQ(Numero("valoricms"), 0);
  k.BaseRetidaDigitada(false);
  k.ValorRetidoDigitado(true);
  Definir("valoricms", 12.01);
  k.CalcularICMS();
  EXPECT_DOUBLE_EQ(Numero("baseicms"), 100);
  EXPECT_DOUBLE_EQ(Numero("valoricms"), 12.01);
}

TEST_F(CalculosCTe, AliquotaPadraoPelaUfDoTomador) {
  struct Caso {
    const char* nome;
    bool porCfop;
    const char* tipotomador;
    int sp;
    double aliquota;
  };
  const Caso casos[] = {
      {"configured rate", false, "Remetente", 12, 17},
      {"taker in SP, CFOP at 12", true, "Remetente", 12, 12},
      {"taker in SP, CFOP at 0", true, "Remetente", 0, 17},
      {"taker in TO, read from to_2", true, "Outros", 12, 7},
      {"taker in RJ, no rate there", true, "Destinatário", 12, 17},
      {"taker type of no party", true, "Ninguém", 12, 17},
  };
  for (const auto& c : casos) {
    Configurar(std::string("aliquotaporcfop = ") + (c.porCfop ? "true" : "false"));
    conn().ExecuteRaw("update cfop set sp = " + std::to_string(c.sp));
    TCalculosCTe& k = Calculos(Cte("tipotomador, codremetente, coddestinatario, codtomador",
                                   std::string("'") + c.tipotomador + "', " + std::to_string(remetenteSP) + ", " +
                                       std::to_string(destinatarioRJ) + ", " + std::to_string(tomadorTO)));
    TDMCadastroCTE::AbrirParticipante(consultas_->QDadosRemetente(), remetenteSP);
    TDMCadastroCTE::AbrirParticipante(consultas_->QDadosDestinatario(), destinatarioRJ);
    TDMCadastroCTE::AbrirParticipante(consultas_->QDadosTomador(), tomadorTO);
    EXPECT_DOUBLE_EQ(k.AliquotaICMSPadrao(), c.aliquota) << c.nome;
  }
}

TEST_F(CalculosCTe, CodigoCST) {
  const std::pair<const char*, const char*> casos[] = {
      {"90 - ICMS Outra UF", "90"}, {"90 - ICMS Simples Nacional", "90"}, {"40", "40"}, {" 20 ", "20"},
      {"00 - Tributação Normal ICMS", "00"}, {"", ""}, {"5", "5"}, {"- 60", "- "},
  };
  for (const auto& [cst, codigo] : casos) EXPECT_EQ(TCalculosCTe::CodigoCST(cst), codigo) << cst;
}

TEST_F(CalculosCTe, TipoDeOperacaoComESemClassificacao) {
  Reforma(true);
  const int com = Id("insert into tipooperacao (descricao, cclasstrib, indcte) values ('Frete', '200001', true) "
                     "returning id");
  const int sem = Id("insert into tipooperacao (descricao, indcte) values ('Sem classe', true) returning id");
  TCalculosCTe& k = Calculos(Cte("valortotal, ibscbs_cclasstrib, ibscbs_cst", "1150, '000001', '000'"));
  Definir("codtipooperacao", db::Value(sem));
  k.AlterarTipoOperacao();
  EXPECT_EQ(Valor("ibscbs_cclasstrib"), "000001");
  EXPECT_TRUE(Nulo("ibscbs_gibscbs_vibs"));
  Definir("codtipooperacao", db::Value(com));
  k.AlterarTipoOperacao();
  EXPECT_EQ(Valor("ibscbs_cclasstrib"), "200001");
  EXPECT_EQ(Valor("ibscbs_cst"), "200");
  EXPECT_NEAR(Numero("ibscbs_gibscbs_gcbs_vcbs"), 6.21, 1e-9);
}

// An error of the provider (here the reform tables are gone) is not caught by
// the calculation: the handler that ran it lets it reach the application's
// handler, and the row stays in edit with what it held.
TEST_F(CalculosCTe, ErroDoProvedorChegaAoTratadorDaAplicacao) {
  Reforma(true);
  const int cod = Cte("valorcte, outrosvalores, ibscbs_cclasstrib", "1000, 150, '000001'");
  auto& f = Abrir(cod, "57");
  // Nothing of the tables known yet, as on a station that has not read them.
  tax::rt::TCacheRT::Instancia().Limpar();
  conn().ExecuteRaw("alter table rt_cclasstrib rename to rt_cclasstrib_fora");
  programa.alerta.Limpar();
  bool lancou = false;
  try {
    f.dblCClassTrib_OnChange();
  } catch (const std::exception& e) {
    lancou = true;
    app::kit::TAplicacao::TratarExcecao(e);
  }
  conn().ExecuteRaw("alter table rt_cclasstrib_fora rename to rt_cclasstrib");
  EXPECT_TRUE(lancou);
  // The clerk reads Portuguese; the log keeps the server's words.
  ASSERT_FALSE(programa.alerta.Mensagens().empty());
  EXPECT_EQ(programa.alerta.Mensagens().back(), app::TErroBanco::kRecusado);
  EXPECT_NE(programa.LerLog().find("rt_cclasstrib"), std::string::npos);
  EXPECT_TRUE(modulo->Tab().Editing());
  EXPECT_EQ(Valor("ibscbs_cclasstrib"), "000001");
  // Typed on, the row computes again once the tables are back.
  modulo->Tab().FieldByName("valortotal").SetValue(db::Value(1150.0));
  f.dblCClassTrib_OnChange();
  EXPECT_NEAR(Numero("ibscbs_gibscbs_vibs"), 3.45, 1e-9);
}

}  // namespace
