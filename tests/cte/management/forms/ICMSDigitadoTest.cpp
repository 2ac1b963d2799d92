// The ICMS of a road CT-e typed into the entry form as a clerk does it, field
// after field in tab order and left with Tab: what "Base ICMS" and "Valor
// ICMS" show before the save, what the save refuses (naming the field) or
// stores, and the document of what it stored, checked against the official
// schemas, run through the check before sending and, where the case says so,
// authorised by the local authority. Then a new company's configuration left
// without a rate: neither the configuration, nor the entry form, nor the
// check before sending lets a CT-e go at 0 %.
#include <gtest/gtest.h>

#include <algorithm>

#include "CTeDigitado.h"
#include "ServicoComPeer.h"
#include "app/kit/TDBComboBoxC.h"
#include "cte/management/forms/TFConfiguracaoCTe.h"

namespace {

using namespace ctedigitado;
using cte::gestao::TvxCTe;

// Types into the edit and leaves it with Tab, as the clerk goes from field to field.
void Tecla(QWidget& campo, const QString& texto) {
  Digitar(campo, texto);
  QTest::keyClick(&campo, Qt::Key_Tab);
  QApplication::processEvents();
}

class ICMSDigitado : public CTeDigitado {
 protected:
  void SetUp() override {
    CTeDigitado::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    peer = ctetest::AutoridadeLocal(programa.pasta());
  }
  void TearDown() override {
    if (peer) {
      EXPECT_EQ(peer->RespostasInvalidas(), "");
    }
    cte::gestao::TDMvxCte::DefinirFabricaDACTE(nullptr);
    t::TFuncoesModuloCTE::aoCriarJanela = nullptr;
    CTeDigitado::TearDown();
  }

  // "Novo" of the module; the form, once open, goes through `digitar`, is
  // photographed on its ICMS tab and saved with F9's button (the receivables'
  // question answered "Não"); a form the save left open is cancelled. The
  // messages of the save.
  std::vector<std::string> NovoCTe(const std::function<void(t::TFCadastroCTE&)>& digitar) {
    bool aberto = false;
    std::vector<std::string> mensagens;
    t::TFuncoesModuloCTE::aoCriarJanela = [&](QWidget& w) {
      auto* f = dynamic_cast<t::TFCadastroCTE*>(&w);
      if (f == nullptr) return;
      QTimer::singleShot(0, f, [&, f] {
        aberto = true;
        digitar(*f);
        programa.alerta.Limpar();
        f->ui().BtnConfirmar->click();
        mensagens = programa.alerta.Mensagens();
        if (f->isVisible()) f->ui().BtnCancelar->click();
        if (f->isVisible()) f->done(QDialog::Rejected);
      });
    };
    EXPECT_TRUE(t::TFuncoesModuloCTE::Novo("57", nullptr));
    t::TFuncoesModuloCTE::aoCriarJanela = nullptr;
    EXPECT_TRUE(aberto);
    return mensagens;
  }
  // The components of the price: a toll and a risk fee, through the list's dialog.
  void Componentes() {
    for (const auto& [descricao, valor] : {std::pair{"PEDAGIO", "35,50"}, std::pair{"GRIS", "14,49"}})
      NovaLinha(t::TFuncoesModuloCTE_Outros_Valores::CriarDM(), [descricao, valor](QWidget& d) {
        Digitar(Filho<QLineEdit>(d, "edDescricao"), descricao);
        Digitar(Filho<QLineEdit>(d, "edValorTotal"), valor);
      });
  }
  // Header and parties, then on "Serviços e Impostos" "Valor CTE" and the CST,
  // which is left with Tab (the form moves on to the first ICMS field it opens).
  void ValorECST(t::TFCadastroCTE& f, const char* valorcte, const char* cst) {
    auto& p = f.painel();
    PreencherCabecalhoEPartes(f);
    p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
    Tecla(*p.DBEditC11, valorcte);
    EscolherItem(*p.dbcTipoCST, QString::fromUtf8(cst));
    QTest::keyClick(p.dbcTipoCST, Qt::Key_Tab);
    QApplication::processEvents();
  }
  int UltimoNumero() { return Id("select max(numerocte) from cte"); }
  int CodigoDoNumero(int numero) { return Id("select codcte from cte where numerocte = " + std::to_string(numero)); }

  std::unique_ptr<fxtest::HttpsPeer> peer;
};

struct Caso {
  const char* nome;
  const char* cst;
  const char* valorcte;
  bool componentes;  // PEDAGIO 35,50 and GRIS 14,49
  // Typed in tab order after the CST; nullptr leaves what the program set.
  const char *reducao, *base, *aliquota, *valor, *credito;
  bool creditoAberto;
  // "Base ICMS" and "Valor ICMS" as shown before the save (nullptr: not looked at).
  const char *baseMostrada, *valorMostrado;
  // The save's message when it refuses; nullptr when it stores.
  const char* recusa;
  std::vector<const char*> documento;  // what the signed document holds
  bool transmitir;
};

TEST_F(ICMSDigitado, TabelaDigitadaEmOrdemDeTabulacao) {
  const char* st = "60 - ICMS Cobrado por Substituição Tributária";
  const char* normal = "00 - Tributação Normal ICMS";
  const char* reduzida = "20 - Tributação Com BC Reduzida do ICMS";
  const std::vector<Caso> casos = {
      // CST 60: the retained base, rate and value typed are kept, and the credit goes with them.
      {"st_digitado", st, "1000", false, nullptr, "1000", "12", "120", "10", true, "1.000,00", "120,00", nullptr,
       {"<ICMS60><CST>60</CST><vBCSTRet>1000.00</vBCSTRet><vICMSSTRet>120.00</vICMSSTRet><pICMSSTRet>12.00"
        "</pICMSSTRet><vCred>10.00</vCred></ICMS60>"},
       true},
      // Its value left to the program: base × rate.
      {"st_valor_do_programa", st, "1000", false, nullptr, "2500", "12", nullptr, nullptr, true, "2.500,00", "300,00",
       nullptr, {"<vBCSTRet>2500.00</vBCSTRet><vICMSSTRet>300.00</vICMSSTRet><pICMSSTRet>12.00</pICMSSTRet>"}, false},
      {"st_valor_divergente", st, "1000", false, nullptr, "1000", "12", "119", nullptr, true, "1.000,00", "119,00",
       "Valor ICMS (119,00) não confere com Base ICMS × % ICMS (120,00)", {}, false},
      // Rates: 0 is none, two decimals as the document writes them, within (0, 100].
      {"aliquota_zero", normal, "1000", false, nullptr, nullptr, "0", nullptr, nullptr, false, "1.000,00", "0,00",
       "% ICMS Não Informado", {}, false},
      {"aliquota_tres_casas", normal, "1000", false, nullptr, nullptr, "12,345", nullptr, nullptr, false, "1.000,00",
       "123,50", nullptr, {"<ICMS00><CST>00</CST><vBC>1000.00</vBC><pICMS>12.35</pICMS><vICMS>123.50</vICMS></ICMS00>"},
       false},
      {"aliquota_150", normal, "1000", false, nullptr, nullptr, "150", nullptr, nullptr, false, "1.000,00",
       "1.500,00", "% ICMS deve estar entre 0,01 e 100,00", {}, false},
      {"aliquota_negativa", normal, "1000", false, nullptr, nullptr, "-5", nullptr, nullptr, false, "1.000,00", nullptr,
       "% ICMS deve estar entre 0,01 e 100,00", {}, false},
      // Reductions: two decimals, within [0, 100).
      {"reducao_tres_casas", reduzida, "1000", false, "33,333", nullptr, "12", nullptr, nullptr, false, "666,70",
       "80,00", nullptr,
       {"<ICMS20><CST>20</CST><pRedBC>33.33</pRedBC><vBC>666.70</vBC><pICMS>12.00</pICMS><vICMS>80.00</vICMS>"
        "</ICMS20>"},
       false},
      {"reducao_100", reduzida, "1000", false, "100", nullptr, "12", nullptr, nullptr, false, "0,00", "0,00",
       "% Redução deve estar entre 0,00 e 99,99", {}, false},
      {"reducao_150", reduzida, "1000", false, "150", nullptr, "12", nullptr, nullptr, false, nullptr, nullptr,
       "% Redução deve estar entre 0,00 e 99,99", {}, false},
      // The other state's group carries no credit: the field is closed.
      {"outra_uf", "90 - ICMS Outra UF", "1000", false, nullptr, nullptr, "12", nullptr, nullptr, false, "1.000,00",
       "120,00", nullptr,
       {"<ICMSOutraUF><CST>90</CST><vBCOutraUF>1000.00</vBCOutraUF><pICMSOutraUF>12.00</pICMSOutraUF>"
        "<vICMSOutraUF>120.00</vICMSOutraUF></ICMSOutraUF>"},
       false},
      // A freight value with a toll and a risk fee: the total adds them, and the CT-e goes.
      {"valor_com_componentes", normal, "1000", true, nullptr, nullptr, "12", nullptr, nullptr, false, "1.049,99",
       "126,00", nullptr,
       {"<vTPrest>1049.99</vTPrest><vRec>1049.99</vRec><Comp><xNome>PEDAGIO</xNome><vComp>35.50</vComp></Comp>"
        "<Comp><xNome>GRIS</xNome><vComp>14.49</vComp></Comp>",
        "<vBC>1049.99</vBC><pICMS>12.00</pICMS><vICMS>126.00</vICMS>"},
       true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int antes = UltimoNumero();
    std::string baseMostrada, valorMostrado;
    bool creditoAberto = false;
    const auto mensagens = NovoCTe([&](t::TFCadastroCTE& f) {
      auto& p = f.painel();
      ValorECST(f, c.valorcte, c.cst);
      for (const auto& [edicao, texto] : {std::pair{p.edReducao, c.reducao}, std::pair{p.dbBaseICMS, c.base},
                                          std::pair{p.dbAliquotaICMS, c.aliquota}, std::pair{p.dbValorICMS, c.valor},
                                          std::pair{p.edCreditoPresumido, c.credito}})
        if (texto != nullptr) Tecla(*edicao, QString::fromUtf8(texto));
      if (c.componentes) Componentes();
      creditoAberto = p.edCreditoPresumido->isEnabled();
      PreencherCargaEDocumentos(f);
      // What the clerk checks before saving.
      f.resize(1180, 760);
      p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
      baseMostrada = p.dbBaseICMS->text().toStdString();
      valorMostrado = p.dbValorICMS->text().toStdString();
      Foto(f, std::string("icms_") + c.nome);
    });
    EXPECT_EQ(creditoAberto, c.creditoAberto);
    if (c.baseMostrada != nullptr) {
      EXPECT_EQ(baseMostrada, c.baseMostrada);
    }
    if (c.valorMostrado != nullptr) {
      EXPECT_EQ(valorMostrado, c.valorMostrado);
    }
    if (c.recusa != nullptr) {
      ASSERT_FALSE(mensagens.empty());
      EXPECT_EQ(mensagens.front(), c.recusa);
      EXPECT_EQ(UltimoNumero(), antes) << "nothing stored";
      continue;
    }
    ASSERT_EQ(UltimoNumero(), antes + 1) << ::testing::PrintToString(mensagens);
    const int cod = CodigoDoNumero(antes + 1);
    std::vector<std::string> erros, avisos;
    EXPECT_TRUE(TvxCTe(0, false).ValidarCTeAntesTransmissao(cod, erros, avisos)) << ::testing::PrintToString(erros);
    auto doc = ctetest::Construir(cod);
    const std::string xml = ctetest::AssinarEValidar(doc, programa.pasta(), std::string("icms-") + c.nome);
    for (const char* trecho : c.documento)
      EXPECT_NE(xml.find(trecho), std::string::npos)
          << trecho << "\n" << xml.substr(std::min(xml.find("<vPrest>"), xml.size()), 700);
    if (!c.transmitir) continue;
    std::string msg;
    EXPECT_TRUE(ctetest::ServicoNoPeer(*peer)->Transmitir(cod, msg)) << msg;
    EXPECT_EQ(conn()
                  .ExecuteRaw("select coalesce(status, '') from xmlcte where codcte = " + std::to_string(cod))
                  .field(0, 0)
                  .AsText(),
              "Transmitida");
  }
  const std::string autorizados = peer->Autorizados();
  EXPECT_EQ(std::count(autorizados.begin(), autorizados.end(), '\n'), 2) << autorizados;
}

// A new company's configuration row has no default CST and no rate. The
// configuration refuses a taxed default CST without its rate; a CT-e given
// CST 00 on it is refused at the save, and one stored at 0 % (as the program
// stored them before) is refused before sending and by the sending itself.
TEST_F(ICMSDigitado, EmpresaNovaSemAliquotaNaoEmiteAZero) {
  conn().ExecuteRaw("update configuracaocte set cstpadrao = null, aliquotaicmspadra = null");
  (void)t::TFuncoesModuloCTE::CriarDM();
  t::TFuncoesModuloCTE::aoCriarJanela = Condutor();
  acoes.push_back([&](QWidget& tela) {
    auto& aliquota = Filho<app::kit::TDBEditC>(tela, "edAliquotaIcms");
    EXPECT_FALSE(aliquota.Obrigatorio()) << "no default CST, no rate asked";
    EscolherItem(Filho<app::kit::TDBComboBoxC>(tela, "cbCstPadrao"), QString::fromUtf8("00 - Tributação Normal ICMS"));
    EXPECT_TRUE(aliquota.Obrigatorio());
    Foto(tela, "configuracao-cst-tributado-sem-aliquota");
    for (const auto& [digitado, recusa] :
         {std::pair{"", "% ICMS Padrão Não Informado"}, std::pair{"0", "% ICMS Padrão Não Informado"},
          std::pair{"150", "% ICMS Padrão deve estar entre 0,01 e 100,00"},
          std::pair{"-5", "% ICMS Padrão deve estar entre 0,01 e 100,00"}}) {
      Colar(aliquota, digitado);
      programa.alerta.Limpar();
      Filho<QPushButton>(tela, "BtnConfirmar").click();
      EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{recusa}) << digitado;
      ASSERT_TRUE(tela.isVisible()) << digitado;
      EXPECT_EQ(QApplication::focusWidget(), &aliquota) << digitado;
    }
    Filho<QPushButton>(tela, "BtnCancelar").click();
  });
  t::TFuncoesModuloCTE::ChamaConfiguracao();
  EXPECT_TRUE(acoes.empty());
  EXPECT_EQ(Contagem("select count(*) from configuracaocte where cstpadrao is null and aliquotaicmspadra is null"), 1)
      << "nothing stored";

  // The entry form on that configuration: CST 00 takes the default, none, and the save refuses it.
  const int antes = UltimoNumero();
  const auto mensagens = NovoCTe([&](t::TFCadastroCTE& f) {
    ValorECST(f, "1000", "00 - Tributação Normal ICMS");
    PreencherCargaEDocumentos(f);
  });
  ASSERT_FALSE(mensagens.empty());
  EXPECT_EQ(mensagens.front(), "% ICMS Não Informado");
  EXPECT_EQ(UltimoNumero(), antes);

  // A CT-e stored at 0 % under CST 00: the check lists it, the sending refuses it, nothing reaches the authority.
  const auto salvos = NovoCTe([&](t::TFCadastroCTE& f) {
    ValorECST(f, "1000", "00 - Tributação Normal ICMS");
    Tecla(*f.painel().dbAliquotaICMS, "12");
    PreencherCargaEDocumentos(f);
  });
  ASSERT_EQ(UltimoNumero(), antes + 1) << ::testing::PrintToString(salvos);
  const int cod = CodigoDoNumero(antes + 1);
  conn().ExecuteRaw("update cte set aliquotaicms = 0, valoricms = 0 where codcte = " + std::to_string(cod));
  std::vector<std::string> erros, avisos;
  EXPECT_FALSE(TvxCTe(0, false).ValidarCTeAntesTransmissao(cod, erros, avisos));
  EXPECT_EQ(erros, std::vector<std::string>{"Valores inconsistentes: \r\n- % ICMS Não Informado.\r\n"});
  std::string msg;
  EXPECT_FALSE(ctetest::ServicoNoPeer(*peer)->Transmitir(cod, msg));
  EXPECT_EQ(msg, "Inconsistência nos valores do CT-e:\r\n- % ICMS Não Informado.\r\n\r\nCorrija os valores antes de "
                 "transmitir.");
  EXPECT_EQ(peer->Autorizados(), "");
}

}  // namespace
