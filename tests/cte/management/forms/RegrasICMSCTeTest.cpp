// The CST's rules on the ICMS fields of the entry form whenever the CT-e's
// CST is set, not only when the clerk leaves its combo: a new CT-e with the
// configured CST, one opened without a rate, another CFOP or taker state
// under a rate taken from the CFOP; and the save that refuses a taxed CT-e
// without a rate.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <optional>

#include "CadastroCTeTeste.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "cte/management/forms/TGanchosModuloCTE.h"
#include "ui_TFCadastroCTE.h"
#include "ui_TFCadastroPadrao.h"

namespace {

using cte::gestao::telas::TFCadastroCTE;
using namespace cadastrocte;
using namespace registrostest;

class RegrasICMSCTe : public CadastroCTeTeste {
 protected:
  // Enabled and required flags of "% Redução", the three ICMS edits and the credit, as one text.
  static std::string Campos(TFCadastroCTE& f) {
    auto& p = f.painel();
    std::string r;
    for (app::kit::TDBEditC* e : {p.edReducao, p.dbBaseICMS, p.dbAliquotaICMS, p.dbValorICMS, p.edCreditoPresumido})
      r += std::string(e->isEnabled() ? "E" : "-") + (e->Obrigatorio() ? "R" : "-") + " ";
    return r;
  }
  // A CT-e of a new series "57 / 1" (whose CT-e 7 makes the next save number 8)
  // with everything a save asks for, and further columns by SQL text.
  int CTeParaGravar(const std::string& colunas = "", const std::string& valores = "") {
    if (serie == 0) {
      serie = Id("insert into modeloserie (modelo, serie) values ('57', '1') returning codmodeloserie");
      (void)Cte("codmodeloserie, numerocte", std::to_string(serie) + ", 7");
    }
    return Cte("codmodeloserie, codcidadeinicioprestacao, codcidadefimprestacao, rntrc, indicadordepagamento, "
               "valordacarga, produtopredominante, codremetente, coddestinatario, valorcte" + colunas,
               std::to_string(serie) + ", " + std::to_string(codSP) + ", " + std::to_string(codRJ) +
                   ", '12345678', 'A Pagar', 100, 'PECAS', " + std::to_string(remetenteSP) + ", " +
                   std::to_string(destinatarioRJ) + ", 1000" + valores);
  }
  int serie = 0;
  std::optional<double> Aliquota() {
    return Nulo("aliquotaicms") ? std::nullopt : std::optional<double>(Numero("aliquotaicms"));
  }
};

// Opened for editing: a CST with no rate takes the CST's rate (the default,
// 0 without ICMS) and fields; a rate already there is kept.
TEST_F(RegrasICMSCTe, CSTDefinidoAoAbrir) {
  Configurar("aliquotaicmspadra = 12");
  struct Caso {
    const char* cst;
    const char* aliquota;  // as stored
    std::optional<double> esperada;
    const char* campos;
    double base, valor;
  };
  const Caso casos[] = {
      // Taxed: the default rate, and base and value computed with it.
      {"00 - Tributação Normal ICMS", "null", 12.0, "-- ER ER ER -- ", 1000, 120},
      {"20 - Tributação Com BC Reduzida do ICMS", "null", 12.0, "ER ER ER ER -- ", 1000, 120},
      // The other-state group carries no credit: "Credito Presumido" closed.
      {"90 - ICMS Outra UF", "null", 12.0, "E- ER ER ER -- ", 1000, 120},
      // CST 60's retained base and value are typed: kept.
      {"60 - ICMS Cobrado por Substituição Tributária", "null", 12.0, "-- ER ER ER E- ", 800, 96},
      // Without ICMS: rate 0, every field closed; the stored values wait for the save.
      {"40 - ICMS Isenção", "null", 0.0, "-- -- -- -- -- ", 800, 96},
      // Stored with its own rate: kept, and the fields follow the CST all the same.
      {"00 - Tributação Normal ICMS", "7", 7.0, "-- ER ER ER -- ", 800, 96},
      // None of the form's CSTs: nothing changes.
      {"", "null", std::nullopt, "E- E- E- E- E- ", 800, 96},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.cst) + " / " + c.aliquota);
    auto& f = Abrir(Cte("cst, valortotal, aliquotaicms, baseicms, valoricms",
                        "'" + std::string(c.cst) + "', 1000, " + c.aliquota + ", 800, 96"),
                    "57");
    EXPECT_EQ(Aliquota(), c.esperada);
    EXPECT_EQ(Campos(f), c.campos);
    EXPECT_DOUBLE_EQ(Numero("baseicms"), c.base);
    EXPECT_DOUBLE_EQ(Numero("valoricms"), c.valor);
    f.done(0);
    form.reset();
  }
}

// A new CT-e from "Novo" takes the configured CST and, with it, the configured rate.
TEST_F(RegrasICMSCTe, NovoCTeComOCSTPadrao) {
  const int serie = Id("insert into modeloserie (modelo, serie) values ('57', '1') returning codmodeloserie");
  Configurar("aliquotaicmspadra = 12, cstpadrao = '00 - Tributação Normal ICMS', ultcodmodeloseriecte = '" +
             std::to_string(serie) + "'");
  bool aberto = false;
  cte::gestao::telas::TGanchosModuloCTE::CriarCadastro = [](app::forms::TModuloRegistro& m, const std::string& modelo) {
    return std::unique_ptr<app::forms::TFCadastroRegistro>(std::make_unique<TFCadastroCTE>(m, modelo));
  };
  cte::gestao::telas::TFuncoesModuloCTE::aoCriarJanela = [&](QWidget& w) {
    auto& f = dynamic_cast<TFCadastroCTE&>(w);
    QTimer::singleShot(0, &f, [&f, &aberto] {
      aberto = true;
      EXPECT_EQ(f.painel().dbcTipoCST->currentText().toStdString(), "00 - Tributação Normal ICMS");
      EXPECT_EQ(f.painel().dbAliquotaICMS->text().toStdString(), "12");
      EXPECT_EQ(Campos(f), "-- ER ER ER -- ");
      f.resize(1180, 760);
      f.painel().pcPrincipal->setCurrentWidget(f.painel().tabServicosImpostos);
      Foto(f, "cte_novo_cst_padrao");
      f.ui().BtnCancelar->click();
      if (f.isVisible()) f.done(QDialog::Rejected);
    });
  };
  EXPECT_TRUE(cte::gestao::telas::TFuncoesModuloCTE::Novo("57", nullptr));
  cte::gestao::telas::TFuncoesModuloCTE::aoCriarJanela = nullptr;
  cte::gestao::telas::TGanchosModuloCTE::CriarCadastro = nullptr;
  EXPECT_TRUE(aberto);
}

// The rate taken from the CFOP for the taker's state follows another taker
// and another CFOP; a rate typed by hand stays while the default does not move.
TEST_F(RegrasICMSCTe, CFOPETomadorMudamAAliquota) {
  Configurar("aliquotaicmspadra = 17, aliquotaporcfop = true");
  const int semTaxas = Id("insert into cfop (codigo, nomecfop) values (6353, 'SEM TAXAS') returning codcfop");
  auto& f = Abrir(Cte("valortotal, tipotomador, codremetente", "1000, 'Remetente', " + std::to_string(remetenteSP)),
                  "57");
  auto& p = f.painel();
  EXPECT_EQ(Aliquota(), 12.0) << "the CFOP's rate for the sender's SP";
  EXPECT_DOUBLE_EQ(Numero("valoricms"), 120);
  // Typed by hand: kept while nothing changes the default.
  modulo->Tab().FieldByName("aliquotaicms").SetValue(db::Value(10.0));
  EscolherItem(*p.dbcTipoTomador, "Remetente");
  EXPECT_EQ(Aliquota(), 10.0);
  // The taker becomes one in Tocantins.
  EscolherItem(*p.dbcTipoTomador, "Outros");
  p.dblTomador->SetKeyValue(QString::number(tomadorTO));
  emit p.dblTomador->activated(p.dblTomador->currentIndex());
  ASSERT_EQ(p.edCidadeTomador->text(), "Palmas - TO");
  EXPECT_EQ(Aliquota(), 7.0) << "the CFOP's rate for TO (column to_2)";
  EXPECT_DOUBLE_EQ(Numero("valoricms"), 70);
  // A CFOP without rates: the configured one.
  p.dblCFOP->SetKeyValue(QString::number(semTaxas));
  emit p.dblCFOP->activated(p.dblCFOP->currentIndex());
  EXPECT_EQ(Aliquota(), 17.0);
  EXPECT_DOUBLE_EQ(Numero("valoricms"), 170);
  // Without ICMS the rate stays 0 whatever the CFOP.
  p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
  modulo->Tab().FieldByName("cst").SetValue(db::Value(std::string("41 - ICMS Não Tributada")));
  p.dbcTipoCST->LerDoCampo();
  f.dbcTipoCSTExit();
  p.dblCFOP->SetKeyValue(QString::number(codCfop));
  emit p.dblCFOP->activated(p.dblCFOP->currentIndex());
  EXPECT_EQ(Aliquota(), 0.0);
}

// The save refuses a taxed CST without a rate, naming "% ICMS", and stores nothing.
TEST_F(RegrasICMSCTe, GravarSemAliquotaRecusado) {
  const int cod = CTeParaGravar();
  auto& f = Abrir(cod, "57");
  f.painel().pcPrincipal->setCurrentWidget(f.painel().tabServicosImpostos);
  // The clerk erases the rate the CST gave.
  auto& aliquota = *f.painel().dbAliquotaICMS;
  Focar(aliquota);
  aliquota.selectAll();
  QTest::keyClick(&aliquota, Qt::Key_Backspace);
  ASSERT_TRUE(aliquota.text().isEmpty());
  programa.alerta.Limpar();
  f.ui().BtnConfirmar->click();
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"% ICMS Não Informado"});
  EXPECT_EQ(conn().ExecuteRaw("select numerocte from cte where codcte = " + std::to_string(cod)).field(0, 0).AsInt32(),
            0)
      << "nothing stored";
  // With the rate the same save goes through.
  Digitar(*f.painel().dbAliquotaICMS, "12");
  programa.alerta.Limpar();
  f.ui().BtnConfirmar->click();
  EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Operação realizada com sucesso!"});
  const auto r = conn().ExecuteRaw("select numerocte, aliquotaicms, valoricms from cte where codcte = " +
                                   std::to_string(cod));
  EXPECT_EQ(r.field(0, 0).AsInt32(), 8);
  EXPECT_DOUBLE_EQ(r.field(0, 1).AsDouble(), 12);
  EXPECT_DOUBLE_EQ(r.field(0, 2).AsDouble(), 120);
  form->DSTabela->SetDataSet(nullptr);
  form.reset();
}

// "Credito Presumido" only where the document's ICMS group carries a credit:
// under "90 - ICMS Outra UF" (no vCred) a credit stored before is closed and
// not stored again; under "90 - ICMS Outros" it stays.
TEST_F(RegrasICMSCTe, CreditoSoOndeOGrupoOLeva) {
  for (const auto& [cst, aberto, guardado] :
       {std::tuple{"90 - ICMS Outra UF", false, 0.0}, std::tuple{"90 - ICMS Outros", true, 5.0}}) {
    SCOPED_TRACE(cst);
    const int cod = CTeParaGravar(", cst, aliquotaicms, creditopresumido", ", '" + std::string(cst) + "', 12, 5");
    auto& f = Abrir(cod, "57");
    EXPECT_EQ(f.painel().edCreditoPresumido->isEnabled(), aberto);
    programa.alerta.Limpar();
    f.ui().BtnConfirmar->click();
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Operação realizada com sucesso!"});
    const auto r = conn().ExecuteRaw("select numerocte, creditopresumido, valoricms from cte where codcte = " +
                                     std::to_string(cod));
    EXPECT_GT(r.field(0, 0).AsInt32(), 7) << "saved";
    EXPECT_DOUBLE_EQ(r.field(0, 1).AsDouble(), guardado);
    EXPECT_DOUBLE_EQ(r.field(0, 2).AsDouble(), 120);
    form->DSTabela->SetDataSet(nullptr);
    form.reset();
  }
}

}  // namespace
