// The ICMS of a road CT-e typed into the entry form in tab order where it must
// follow what the CT-e itself is worth: the complement and the substitute of
// an authorised CT-e under each taxed CST, CST 60's retained base left to the
// program or emptied, a normal CST chosen by a Simples or MEI issuer, and
// amounts typed with fractions of a cent. What the form stores is built into
// its document, checked against the official schemas, run through the check
// before sending and authorised by the local authority.
#include <gtest/gtest.h>

#include <algorithm>

#include "CTeDigitado.h"
#include "ServicoComPeer.h"
#include "cte/management/forms/TSubstituicaoCTe.h"
#include "platform/dataset/Query.h"

namespace {

using namespace ctedigitado;
using cte::gestao::TvxCTe;

const char* const kNormal = "00 - Tributação Normal ICMS";
const char* const kReduzida = "20 - Tributação Com BC Reduzida do ICMS";
const char* const kRetida = "60 - ICMS Cobrado por Substituição Tributária";
const char* const kOutros = "90 - ICMS Outros";
const char* const kOutraUF = "90 - ICMS Outra UF";
const char* const kSimples = "90 - ICMS Simples Nacional";

// Types into the edit and leaves it with Tab, as the clerk goes from field to field.
void Tecla(QWidget& campo, const QString& texto) {
  Digitar(campo, texto);
  QTest::keyClick(&campo, Qt::Key_Tab);
  QApplication::processEvents();
}

// Erases what the edit shows and leaves it with Tab.
void Apagar(QLineEdit& campo) {
  Focar(campo);
  campo.selectAll();
  QTest::keyClick(&campo, Qt::Key_Backspace);
  QTest::keyClick(&campo, Qt::Key_Tab);
  QApplication::processEvents();
}

class ICMSValores : public CTeDigitado {
 protected:
  void SetUp() override {
    CTeDigitado::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    peer = ctetest::AutoridadeLocal(programa.pasta());
    conn().ExecuteRaw("insert into regimetributario (codregime, nomeregime) values (4, 'MEI') on conflict do nothing");
  }
  void TearDown() override {
    if (peer) {
      EXPECT_EQ(peer->RespostasInvalidas(), "");
    }
    cte::gestao::TDMvxCte::DefinirFabricaDACTE(nullptr);
    t::TFuncoesModuloCTE::aoCriarJanela = nullptr;
    CTeDigitado::TearDown();
  }

  // What a session of the entry form left: the save's messages, the field
  // focused after it, what "Base ICMS" and "Valor ICMS" showed before it.
  struct Sessao {
    std::vector<std::string> mensagens;
    std::string foco, baseMostrada, valorMostrado;
    bool aberto = false;
  };
  // The entry form `abrir` opens goes through `digitar` and is saved with its
  // "Confirmar" (questions answered from the queue, "Não" when it is empty);
  // a form the save left open is cancelled.
  Sessao Cadastro(const std::function<void()>& abrir, const std::function<void(t::TFCadastroCTE&)>& digitar,
                  const std::string& foto = "") {
    Sessao s;
    t::TFuncoesModuloCTE::aoCriarJanela = [&](QWidget& w) {
      auto* f = dynamic_cast<t::TFCadastroCTE*>(&w);
      if (f == nullptr) return;
      QTimer::singleShot(0, f, [&, f] {
        s.aberto = true;
        f->resize(1180, 760);
        digitar(*f);
        auto& p = f->painel();
        p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
        s.baseMostrada = p.dbBaseICMS->text().toStdString();
        s.valorMostrado = p.dbValorICMS->text().toStdString();
        if (!foto.empty()) Foto(*f, foto);
        programa.alerta.Limpar();
        f->ui().BtnConfirmar->click();
        s.mensagens = programa.alerta.Mensagens();
        if (QWidget* focado = QApplication::focusWidget()) s.foco = focado->objectName().toStdString();
        if (f->isVisible()) f->ui().BtnCancelar->click();
        if (f->isVisible()) f->done(QDialog::Rejected);
      });
    };
    abrir();
    t::TFuncoesModuloCTE::aoCriarJanela = nullptr;
    EXPECT_TRUE(s.aberto);
    return s;
  }
  Sessao Novo(const std::function<void(t::TFCadastroCTE&)>& digitar, const std::string& foto = "") {
    return Cadastro([] { EXPECT_TRUE(t::TFuncoesModuloCTE::Novo("57", nullptr)); }, digitar, foto);
  }
  // "Gerar CT-e de Substituição" or "... de Complemento de Valores" of the
  // list on the CT-e `ref`, answered "Sim", and the new CT-e's session.
  Sessao Vinculado(int ref, bool substituicao, const std::function<void(t::TFCadastroCTE&)>& digitar,
                   int& novo) {
    platform::dataset::Query lista(app::GetConn());
    lista.SetSQL("select c.codcte, c.numerocte from cte c order by c.codcte");
    lista.Open();
    EXPECT_TRUE(lista.Locate("codcte", {db::Value(ref)}));
    programa.alerta.Responder(true);
    const Sessao s = Cadastro(
        [&] { t::TSubstituicaoCTe::GerarCTeSubstitutoComplementar("57", &lista, substituicao); }, digitar);
    novo = Id("select coalesce(max(codcte), 0) from cte where codctesubistituido = " + std::to_string(ref) +
              " and finalidade = '" + (substituicao ? "Substituição" : "Complemento de Valores") + "'");
    return s;
  }
  // Header and parties, then on "Serviços e Impostos" "Valor CTE" and the CST,
  // left with Tab (the form moves on to the first ICMS field it opens).
  void ValorECST(t::TFCadastroCTE& f, const char* valorcte, const char* cst) {
    auto& p = f.painel();
    PreencherCabecalhoEPartes(f);
    if (tipoOperacao > 0) Escolher(*p.dblTipoOperacaoCTe, tipoOperacao);
    p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
    Tecla(*p.DBEditC11, valorcte);
    EscolherItem(*p.dbcTipoCST, QString::fromUtf8(cst));
    QTest::keyClick(p.dbcTipoCST, Qt::Key_Tab);
    QApplication::processEvents();
  }
  // The ICMS fields typed in tab order after the CST; nullptr leaves what the program set.
  static void ICMS(t::TFCadastroCTE& f, const char* reducao, const char* base, const char* aliquota,
                   const char* credito) {
    auto& p = f.painel();
    for (const auto& [edicao, texto] : {std::pair{p.edReducao, reducao}, std::pair{p.dbBaseICMS, base},
                                        std::pair{p.dbAliquotaICMS, aliquota}, std::pair{p.edCreditoPresumido, credito}})
      if (texto != nullptr) Tecla(*edicao, QString::fromUtf8(texto));
  }
  void Regime(int codregime) {
    conn().ExecuteRaw("update emitente set codregime = " + std::to_string(codregime));
    app::TConexaoPrincipal::Instancia().TabEmitente().Close();
  }
  // The reform rules on, with a CT-e operation type of a plain classification.
  void ReformaLigada() {
    Reforma(true);
    Configurar("cclasstribpadraocte = '000001'");
    tipoOperacao = Id("insert into tipooperacao (descricao, cclasstrib, indcte) values ('Frete', '000001', true) "
                      "returning id");
  }
  int UltimoNumero() { return Id("select max(numerocte) from cte"); }
  int CodigoDoNumero(int numero) { return Id("select codcte from cte where numerocte = " + std::to_string(numero)); }
  std::string Texto(const std::string& sql) { return conn().ExecuteRaw(sql).field(0, 0).AsText(); }

  // The stored CT-e: passes the check before sending, its signed document the
  // schemas; the document's text.
  std::string Documento(int cod, const std::string& nome) {
    std::vector<std::string> erros, avisos;
    EXPECT_TRUE(TvxCTe(0, false).ValidarCTeAntesTransmissao(cod, erros, avisos)) << ::testing::PrintToString(erros);
    auto doc = ctetest::Construir(cod);
    return ctetest::AssinarEValidar(doc, programa.pasta(), nome);
  }
  void Transmitir(int cod) {
    std::string msg;
    EXPECT_TRUE(ctetest::ServicoNoPeer(*peer)->Transmitir(cod, msg)) << msg;
    EXPECT_EQ(Texto("select coalesce(status, '') from xmlcte where codcte = " + std::to_string(cod)), "Transmitida");
  }
  static void Contem(const std::string& xml, const std::vector<const char*>& trechos) {
    for (const char* trecho : trechos)
      EXPECT_NE(xml.find(trecho), std::string::npos)
          << trecho << "\n" << xml.substr(std::min(xml.find("<vPrest>"), xml.size()), 900);
  }

  std::unique_ptr<fxtest::HttpsPeer> peer;
  int tipoOperacao = 0;
};

// An authorised CT-e of 1.000,00 under each taxed CST; its substitute keeps
// its ICMS, its complement of 100,00 carries the ICMS of 100,00 (at 12 %) by
// the same rules as a new CT-e: under CST 60 neither the original's retained
// base (typed 1.000,00 or 2.500,00) nor its presumed credit. Each of the three
// authorised by the local authority.
TEST_F(ICMSValores, ComplementoESubstitutoSeguemOProprioValor) {
  struct Caso {
    const char* nome;
    const char* cst;
    bool reforma;
    const char *reducao, *base, *credito;  // typed on the original, nullptr: the program's
    std::vector<const char*> original;     // what the original's and the substitute's documents hold
    const char *baseComplemento, *valorComplemento;  // shown on the complement of 100,00
    std::vector<const char*> complemento;            // and what its document holds
  };
  const std::vector<Caso> casos = {
      {"normal", kNormal, false, nullptr, nullptr, nullptr,
       {"<ICMS00><CST>00</CST><vBC>1000.00</vBC><pICMS>12.00</pICMS><vICMS>120.00</vICMS></ICMS00>"}, "100,00",
       "12,00", {"<ICMS00><CST>00</CST><vBC>100.00</vBC><pICMS>12.00</pICMS><vICMS>12.00</vICMS></ICMS00>"}},
      {"reduzida", kReduzida, false, "33,33", nullptr, nullptr,
       {"<ICMS20><CST>20</CST><pRedBC>33.33</pRedBC><vBC>666.70</vBC><pICMS>12.00</pICMS><vICMS>80.00</vICMS>"},
       "66,67", "8,00",
       {"<ICMS20><CST>20</CST><pRedBC>33.33</pRedBC><vBC>66.67</vBC><pICMS>12.00</pICMS><vICMS>8.00</vICMS>"}},
      {"retida", kRetida, false, nullptr, "1000", "10",
       {"<ICMS60><CST>60</CST><vBCSTRet>1000.00</vBCSTRet><vICMSSTRet>120.00</vICMSSTRet><pICMSSTRet>12.00"
        "</pICMSSTRet><vCred>10.00</vCred></ICMS60>"},
       "100,00", "12,00",
       {"<ICMS60><CST>60</CST><vBCSTRet>100.00</vBCSTRet><vICMSSTRet>12.00</vICMSSTRet><pICMSSTRet>12.00"
        "</pICMSSTRet></ICMS60>"}},
      {"outros", kOutros, false, nullptr, nullptr, nullptr,
       {"<ICMS90><CST>90</CST><vBC>1000.00</vBC><pICMS>12.00</pICMS><vICMS>120.00</vICMS></ICMS90>"}, "100,00",
       "12,00", {"<ICMS90><CST>90</CST><vBC>100.00</vBC><pICMS>12.00</pICMS><vICMS>12.00</vICMS></ICMS90>"}},
      {"outra_uf", kOutraUF, false, nullptr, nullptr, nullptr,
       {"<ICMSOutraUF><CST>90</CST><vBCOutraUF>1000.00</vBCOutraUF><pICMSOutraUF>12.00</pICMSOutraUF>"
        "<vICMSOutraUF>120.00</vICMSOutraUF></ICMSOutraUF>"},
       "100,00", "12,00",
       {"<ICMSOutraUF><CST>90</CST><vBCOutraUF>100.00</vBCOutraUF><pICMSOutraUF>12.00</pICMSOutraUF>"
        "<vICMSOutraUF>12.00</vICMSOutraUF></ICMSOutraUF>"}},
      // The reform rules on, last: the rows after it would run with them.
      {"retida_reforma", kRetida, true, nullptr, "2500", "10",
       {"<ICMS60><CST>60</CST><vBCSTRet>2500.00</vBCSTRet><vICMSSTRet>300.00</vICMSSTRet><pICMSSTRet>12.00"
        "</pICMSSTRet><vCred>10.00</vCred></ICMS60>",
        "<vTotDFe>1000.00</vTotDFe>"},
       "100,00", "12,00",
       {"<ICMS60><CST>60</CST><vBCSTRet>100.00</vBCSTRet><vICMSSTRet>12.00</vICMSSTRet><pICMSSTRet>12.00"
        "</pICMSSTRet></ICMS60>",
        "<vTotDFe>100.00</vTotDFe>"}},
  };
  int autorizados = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    if (c.reforma) ReformaLigada();
    const int antes = UltimoNumero();
    const Sessao original = Novo([&](t::TFCadastroCTE& f) {
      ValorECST(f, "1000", c.cst);
      ICMS(f, c.reducao, c.base, "12", c.credito);
      PreencherCargaEDocumentos(f);
    });
    ASSERT_EQ(UltimoNumero(), antes + 1) << ::testing::PrintToString(original.mensagens);
    const int ref = CodigoDoNumero(antes + 1);
    Contem(Documento(ref, std::string("vinculo-") + c.nome), c.original);
    Transmitir(ref);

    // The substitute, saved as it opens: the original's figures.
    int substituto = 0;
    const Sessao sub = Vinculado(ref, true, [&](t::TFCadastroCTE& f) {
      if (tipoOperacao > 0) Escolher(*f.painel().dblTipoOperacaoCTe, tipoOperacao);
    }, substituto);
    ASSERT_GT(substituto, 0) << ::testing::PrintToString(sub.mensagens);
    Contem(Documento(substituto, std::string("substituto-") + c.nome), c.original);
    Transmitir(substituto);

    // The complement of 100,00, "Valor CTE" typed in its form.
    int complemento = 0;
    const Sessao comp = Vinculado(ref, false, [&](t::TFCadastroCTE& f) {
      auto& p = f.painel();
      if (tipoOperacao > 0) Escolher(*p.dblTipoOperacaoCTe, tipoOperacao);
      p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
      Tecla(*p.DBEditC11, "100");
    }, complemento);
    ASSERT_GT(complemento, 0) << ::testing::PrintToString(comp.mensagens);
    EXPECT_EQ(comp.baseMostrada, c.baseComplemento);
    EXPECT_EQ(comp.valorMostrado, c.valorComplemento);
    EXPECT_EQ(Texto("select valortotal || '|' || creditopresumido from cte where codcte = " +
                    std::to_string(complemento)),
              "100|0")
        << "no credit of the original's";
    const std::string xml = Documento(complemento, std::string("complemento-") + c.nome);
    Contem(xml, c.complemento);
    EXPECT_NE(xml.find("<infCteComp>"), std::string::npos);
    Transmitir(complemento);
    autorizados += 3;
  }
  const std::string lista = peer->Autorizados();
  EXPECT_EQ(std::count(lista.begin(), lista.end(), '\n'), autorizados) << lista;
}

// A taxed CST never goes out on a base of nothing. CST 60's retained base is
// the total while the clerk leaves it to the program, and what he types is
// kept; emptied or typed 0 it is refused by the save, naming the field, as is
// a computed CST on a "Valor CTE" of nothing. A normal CST chosen by a Simples
// (1) or MEI (4) issuer is computed as that CST, on the total, as in the other
// regimes; the Simples group carries no ICMS.
TEST_F(ICMSValores, BaseDoTotalNuncaZero) {
  struct Caso {
    const char* nome;
    int regime;
    const char* valorcte;
    const char* cst;
    const char *reducao, *base;  // typed ("" erases), nullptr: the program's
    const char *baseMostrada, *valorMostrado;
    const char* recusa;  // the save's refusal, nullptr when it stores
    const char* foco;    // the field focused after the refusal
    std::vector<const char*> documento;
  };
  const std::vector<Caso> casos = {
      {"retida_do_total", 3, "1000", kRetida, nullptr, nullptr, "1.000,00", "120,00", nullptr, nullptr,
       {"<vBCSTRet>1000.00</vBCSTRet><vICMSSTRet>120.00</vICMSSTRet><pICMSSTRet>12.00</pICMSSTRet>"}},
      {"retida_apagada", 3, "1000", kRetida, nullptr, "", "", "0,00", "Base ICMS Não Informado", "dbBaseICMS", {}},
      {"retida_zero", 3, "1000", kRetida, nullptr, "0", "0,00", "0,00", "Base ICMS Não Informado", "dbBaseICMS", {}},
      {"normal_sem_valor", 3, "0", kNormal, nullptr, nullptr, "0,00", "0,00", "Base ICMS Não Informado", "DBEditC11",
       {}},
      {"simples_normal", 1, "1000", kNormal, nullptr, nullptr, "1.000,00", "120,00", nullptr, nullptr,
       {"<ICMS00><CST>00</CST><vBC>1000.00</vBC><pICMS>12.00</pICMS><vICMS>120.00</vICMS></ICMS00>"}},
      {"simples_reduzida", 1, "1000", kReduzida, "33,33", nullptr, "666,70", "80,00", nullptr, nullptr,
       {"<ICMS20><CST>20</CST><pRedBC>33.33</pRedBC><vBC>666.70</vBC><pICMS>12.00</pICMS><vICMS>80.00</vICMS>"}},
      {"simples_retida", 1, "1000", kRetida, nullptr, nullptr, "1.000,00", "120,00", nullptr, nullptr,
       {"<vBCSTRet>1000.00</vBCSTRet><vICMSSTRet>120.00</vICMSSTRet>"}},
      {"mei_outros", 4, "1000", kOutros, nullptr, nullptr, "1.000,00", "120,00", nullptr, nullptr,
       {"<ICMS90><CST>90</CST><vBC>1000.00</vBC><pICMS>12.00</pICMS><vICMS>120.00</vICMS></ICMS90>"}},
      {"mei_outra_uf", 4, "1000", kOutraUF, nullptr, nullptr, "1.000,00", "120,00", nullptr, nullptr,
       {"<vBCOutraUF>1000.00</vBCOutraUF><pICMSOutraUF>12.00</pICMSOutraUF><vICMSOutraUF>120.00</vICMSOutraUF>"}},
      {"excesso_reduzida", 2, "1000", kReduzida, "10", nullptr, "900,00", "108,00", nullptr, nullptr,
       {"<vBC>900.00</vBC><pICMS>12.00</pICMS><vICMS>108.00</vICMS>"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    Regime(c.regime);
    const int antes = UltimoNumero();
    const Sessao s = Novo(
        [&](t::TFCadastroCTE& f) {
          auto& p = f.painel();
          ValorECST(f, c.valorcte, c.cst);
          if (c.reducao != nullptr) Tecla(*p.edReducao, QString::fromUtf8(c.reducao));
          if (c.base != nullptr && *c.base == '\0') Apagar(*p.dbBaseICMS);
          else if (c.base != nullptr) Tecla(*p.dbBaseICMS, QString::fromUtf8(c.base));
          Tecla(*p.dbAliquotaICMS, "12");
          PreencherCargaEDocumentos(f);
        },
        std::string("icms_base_") + c.nome);
    EXPECT_EQ(s.baseMostrada, c.baseMostrada);
    EXPECT_EQ(s.valorMostrado, c.valorMostrado);
    if (c.recusa != nullptr) {
      ASSERT_FALSE(s.mensagens.empty());
      EXPECT_EQ(s.mensagens.front(), c.recusa);
      EXPECT_EQ(s.foco, c.foco);
      EXPECT_EQ(UltimoNumero(), antes) << "nothing stored";
      continue;
    }
    ASSERT_EQ(UltimoNumero(), antes + 1) << ::testing::PrintToString(s.mensagens);
    const int cod = CodigoDoNumero(antes + 1);
    Contem(Documento(cod, std::string("base-") + c.nome), c.documento);
    Transmitir(cod);
  }
}

// A CT-e stored on a base of nothing, as the program stored CST 60 with
// nothing typed and a Simples issuer's CST 00 before: the check before
// sending lists it and the sending refuses it; nothing reaches the authority.
TEST_F(ICMSValores, BaseZeroGravadaRecusadaAntesDeEnviar) {
  for (const char* cst : {kRetida, kNormal}) {
    SCOPED_TRACE(cst);
    const int antes = UltimoNumero();
    const Sessao s = Novo([&](t::TFCadastroCTE& f) {
      ValorECST(f, "1000", cst);
      Tecla(*f.painel().dbAliquotaICMS, "12");
      PreencherCargaEDocumentos(f);
    });
    ASSERT_EQ(UltimoNumero(), antes + 1) << ::testing::PrintToString(s.mensagens);
    const int cod = CodigoDoNumero(antes + 1);
    conn().ExecuteRaw("update cte set baseicms = 0, valoricms = 0 where codcte = " + std::to_string(cod));
    std::vector<std::string> erros, avisos;
    EXPECT_FALSE(TvxCTe(0, false).ValidarCTeAntesTransmissao(cod, erros, avisos));
    EXPECT_EQ(erros, std::vector<std::string>{"Valores inconsistentes: \r\n- Base ICMS Não Informado.\r\n"});
    std::string msg;
    EXPECT_FALSE(ctetest::ServicoNoPeer(*peer)->Transmitir(cod, msg));
    EXPECT_EQ(msg, "Inconsistência nos valores do CT-e:\r\n- Base ICMS Não Informado.\r\n\r\nCorrija os valores antes "
                   "de transmitir.");
  }
  EXPECT_EQ(peer->Autorizados(), "");
}

// Amounts typed with fractions of a cent are stored as the cents the form
// shows them ("Valor CTE" 100,455 is 100,46, a component of 10,005 is 10,01,
// the cargo and the NF-e's 25.000,505 are 25.000,51, a retained base of
// 1.000,005 is 1.000,01), and every tax is that of the stored cents: the
// document's vICMS is round(vBC × pICMS).
TEST_F(ICMSValores, CentavosComoMostrados) {
  struct Caso {
    const char* nome;
    const char* cst;
    const char* base;  // typed, nullptr: the program's
    const char* valorMostrado;  // "Valor ICMS" before the save
    const char* armazenado;     // valorcte|outrosvalores|valortotal|baseicms|valoricms
    std::vector<const char*> documento;
  };
  const std::vector<Caso> casos = {
      {"normal", kNormal, nullptr, "13,26", "100.46|10.01|110.47|110.47|13.26",
       {"<vTPrest>110.47</vTPrest><vRec>110.47</vRec><Comp><xNome>PEDAGIO</xNome><vComp>10.01</vComp></Comp>",
        "<ICMS00><CST>00</CST><vBC>110.47</vBC><pICMS>12.00</pICMS><vICMS>13.26</vICMS></ICMS00>",
        "<vCarga>25000.51</vCarga>"}},
      {"retida", kRetida, "1000,005", "120,00", "100.46|10.01|110.47|1000.01|120",
       {"<vTPrest>110.47</vTPrest>",
        "<vBCSTRet>1000.01</vBCSTRet><vICMSSTRet>120.00</vICMSSTRet><pICMSSTRet>12.00</pICMSSTRet>"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const int antes = UltimoNumero();
    std::string valorMostrado, cargaMostrada;
    const Sessao s = Novo([&](t::TFCadastroCTE& f) {
      auto& p = f.painel();
      ValorECST(f, "100,455", c.cst);
      valorMostrado = p.DBEditC11->text().toStdString();
      if (c.base != nullptr) Tecla(*p.dbBaseICMS, c.base);
      Tecla(*p.dbAliquotaICMS, "12");
      NovaLinha(t::TFuncoesModuloCTE_Outros_Valores::CriarDM(), [](QWidget& d) {
        Digitar(Filho<QLineEdit>(d, "edDescricao"), "PEDAGIO");
        Digitar(Filho<QLineEdit>(d, "edValorTotal"), "10,005");
      });
      PreencherCargaEDocumentos(f);
      // The cargo and the NF-e typed again with a fraction of a cent.
      p.pcPrincipal->setCurrentWidget(p.tabCTeNormal);
      p.pcCTENormal->setCurrentWidget(p.tabInfoCarga);
      Tecla(*p.edValorCarga, "25000,505");
      cargaMostrada = p.edValorCarga->text().toStdString();
      p.pcCTENormal->setCurrentWidget(p.tabDocumentos);
      auto& nfs = t::TFuncoesModuloCTE_NF::CriarDM();
      ASSERT_NE(nfs.Lista(), nullptr);
      preencher.push_back([](QWidget& d) { Digitar(Filho<QLineEdit>(d, "edValorTotal"), "25000,505"); });
      nfs.Lista()->BtnAlterar->click();
      EXPECT_TRUE(preencher.empty());
    });
    EXPECT_EQ(valorMostrado, "100,46");
    EXPECT_EQ(cargaMostrada, "25.000,51");
    EXPECT_EQ(s.valorMostrado, c.valorMostrado) << "the ICMS shown is that of the cents";
    ASSERT_EQ(UltimoNumero(), antes + 1) << ::testing::PrintToString(s.mensagens);
    const std::string cod = std::to_string(CodigoDoNumero(antes + 1));
    EXPECT_EQ(Texto("select valorcte || '|' || outrosvalores || '|' || valortotal || '|' || baseicms || '|' || "
                    "valoricms from cte where codcte = " + cod),
              c.armazenado);
    EXPECT_EQ(Texto("select valordacarga || '|' || valorreceber || '|' || vtotdfe from cte where codcte = " + cod),
              "25000.51|110.47|110.47");
    EXPECT_EQ(Texto("select string_agg(valortotal::text, '|') from cteoutrosvalores where codcte = " + cod), "10.01");
    EXPECT_EQ(Texto("select string_agg(valortotal::text, '|') from ctenf where codcte = " + cod), "25000.51");
    Contem(Documento(std::stoi(cod), std::string("centavos-") + c.nome), c.documento);
    Transmitir(std::stoi(cod));
  }
}

// A CT-e stored by an older version with fractions of a cent, opened and
// saved as it stands: stored as the cents it shows, its ICMS that of them.
TEST_F(ICMSValores, GravadoComFracoesDeCentavoSalvoComoMostrado) {
  const int antes = UltimoNumero();
  const Sessao s = Novo([&](t::TFCadastroCTE& f) {
    ValorECST(f, "1000", kNormal);
    Tecla(*f.painel().dbAliquotaICMS, "12");
    PreencherCargaEDocumentos(f);
  });
  ASSERT_EQ(UltimoNumero(), antes + 1) << ::testing::PrintToString(s.mensagens);
  const int cod = CodigoDoNumero(antes + 1);
  conn().ExecuteRaw("update cte set valorcte = 100.455, valortotal = 100.455, valorreceber = 100.455, "
                    "baseicms = 100.455, valoricms = 12.05, valordacarga = 25000.505 where codcte = " +
                    std::to_string(cod));
  platform::dataset::Query lista(app::GetConn());
  lista.SetSQL("select c.codcte, c.numerocte from cte c where c.codcte = " + std::to_string(cod));
  lista.Open();
  const Sessao salvo = Cadastro([&] { EXPECT_TRUE(t::TFuncoesModuloCTE::Alterar("57", &lista)); },
                                [](t::TFCadastroCTE&) {});
  // As the form shows them before the save: the stored amounts to the cent.
  EXPECT_EQ(salvo.baseMostrada, "100,46");
  EXPECT_EQ(Texto("select valorcte || '|' || valortotal || '|' || valorreceber || '|' || baseicms || '|' || "
                  "valoricms || '|' || valordacarga from cte where codcte = " + std::to_string(cod)),
            "100.46|100.46|100.46|100.46|12.06|25000.51");
  Contem(Documento(cod, "centavos-gravado"), {"<vBC>100.46</vBC><pICMS>12.00</pICMS><vICMS>12.06</vICMS>"});
}

}  // namespace
