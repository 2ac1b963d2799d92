// The issuer's regime and the 2026 reform on a road CT-e typed into the entry
// form as a clerk does it, stored, run through the check before sending and
// sent to the local authority, every document checked against the official
// schemas. The CRT the document carries is the code of the issuer's regime,
// with the Simples remark where it is due. With the reform rules on and the
// classification tables still empty (a new company), nothing is computed and
// the form says why, and the check and the sending refuse the CT-e naming the
// classification and the command; once "Atualizar Tabelas Oficiais" has
// brought the tables from the authority's classification service, the CT-e
// saved again carries its IBS/CBS.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "CTeDigitado.h"
#include "ServicoComPeer.h"
#include "platform/crypto/CertStore.h"
#include "tax/rt/TCacheRT.h"
#include "tax/rt/TRequestConformidadeFacil.h"

namespace {

using namespace ctedigitado;
using cte::gestao::TvxCTe;

const char* const kSimples = "90 - ICMS Simples Nacional";
const char* const kNormal = "00 - Tributação Normal ICMS";

class RegimeEReformaDigitado : public CTeDigitado {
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

  // The entry form `abrir` opens goes through `digitar` and is saved with
  // F9's button (the receivables' question answered "Não"); a form the save
  // left open is cancelled. The messages of the save.
  std::vector<std::string> NoFormulario(const std::function<bool()>& abrir,
                                        const std::function<void(t::TFCadastroCTE&)>& digitar) {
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
    EXPECT_TRUE(abrir());
    t::TFuncoesModuloCTE::aoCriarJanela = nullptr;
    EXPECT_TRUE(aberto);
    return mensagens;
  }
  // "Novo" of the module, typed: the header and the parties, "Valor CTE" and
  // the CST on "Serviços e Impostos" (left with Tab), a toll, the cargo and
  // its NF-e. The new CT-e's key.
  int NovoCTe(const char* cst, const std::function<void(t::TFCadastroCTE&)>& depois = {}) {
    const int antes = Id("select max(numerocte) from cte");
    const auto mensagens = NoFormulario([] { return t::TFuncoesModuloCTE::Novo("57", nullptr); },
                                        [&](t::TFCadastroCTE& f) {
                                          auto& p = f.painel();
                                          PreencherCabecalhoEPartes(f);
                                          if (!p.caixaTipoOperacao->isHidden()) Escolher(*p.dblTipoOperacaoCTe, tipoOperacao);
                                          p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
                                          Digitar(*p.DBEditC11, "1500");
                                          QTest::keyClick(p.DBEditC11, Qt::Key_Tab);
                                          EscolherItem(*p.dbcTipoCST, QString::fromUtf8(cst));
                                          QTest::keyClick(p.dbcTipoCST, Qt::Key_Tab);
                                          QApplication::processEvents();
                                          NovaLinha(t::TFuncoesModuloCTE_Outros_Valores::CriarDM(), [](QWidget& d) {
                                            Digitar(Filho<QLineEdit>(d, "edDescricao"), "PEDAGIO");
                                            Digitar(Filho<QLineEdit>(d, "edValorTotal"), "35,5");
                                          });
                                          PreencherCargaEDocumentos(f);
                                          f.resize(1180, 760);
                                          p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
                                          if (depois) depois(f);
                                        });
    EXPECT_EQ(Id("select max(numerocte) from cte"), antes + 1) << ::testing::PrintToString(mensagens);
    return Id("select codcte from cte where numerocte = " + std::to_string(antes + 1));
  }
  // The stored CT-e in the entry form (the list's "Alterar"), typed by `digitar`, saved again.
  std::vector<std::string> Alterar(int codcte, const std::function<void(t::TFCadastroCTE&)>& digitar) {
    platform::dataset::Query lista(conn());
    lista.SetSQL("select c.codcte, c.numerocte from cte c where c.codcte = " + std::to_string(codcte));
    lista.Open();
    return NoFormulario([&] { return t::TFuncoesModuloCTE::Alterar("57", &lista); }, digitar);
  }
  std::vector<std::string> Erros(int codcte) {
    std::vector<std::string> erros, avisos;
    const bool ok = TvxCTe(0, false).ValidarCTeAntesTransmissao(codcte, erros, avisos);
    EXPECT_EQ(ok, erros.empty());
    return erros;
  }
  // Sent to the local authority: the authorised document's text.
  std::string Autorizado(int codcte) {
    auto s = ctetest::ServicoNoPeer(*peer);
    std::string msg;
    EXPECT_TRUE(s->Transmitir(codcte, msg)) << msg;
    const auto r = conn().ExecuteRaw("select coalesce(status, ''), coalesce(chaveacesso, '') from xmlcte where codcte = " +
                                     std::to_string(codcte));
    if (r.rowCount() != 1) return "";
    EXPECT_EQ(r.field(0, 0).AsText(), "Transmitida");
    const std::filesystem::path arquivo = cte::gestao::TvxCTeAcesso(*s).CaminhoXmlCTe(r.field(0, 1).AsText());
    EXPECT_EQ(cte::teste::ErrosSchema(arquivo.string(), "procCTe_v4.00.xsd"), "");
    EXPECT_EQ(cte::teste::ErrosAssinatura(arquivo.string()), "");
    std::ifstream in(arquivo, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int Recepcoes() {
    int n = 0;
    for (const auto& r : peer->Requests())
      if (r.path.rfind("/ws/cte/recepcao", 0) == 0) ++n;
    return n;
  }

  std::unique_ptr<fxtest::HttpsPeer> peer;
  int tipoOperacao = 0;
};

// Each regime as the office registers it: the CRT of the authorised document,
// and the Simples remark (its template with the rate and the amount) for 1 and 4.
TEST_F(RegimeEReformaDigitado, CRTPeloCodigoDoRegime) {
  Configurar("cte_aliqsn = 3.5, cte_obssn = 'ICMS SN [alisn]%: R$ [vlsn]'");
  const struct {
    const char* nome;
    const char* regime;  // SQL that registers the issuer's regime
    const char* cst;
    const char* crt;
    bool observacao;
  } casos[] = {
      {"mei", "insert into regimetributario (codregime, nomeregime) values (4, 'MEI') on conflict do nothing; "
              "update emitente set codregime = 4",
       kSimples, "<CRT>4</CRT>", true},
      {"simples", "update emitente set codregime = 1", kSimples, "<CRT>1</CRT>", true},
      {"simples_excesso_de_sublimite",
       "update regimetributario set nomeregime = 'Simples Nacional - Excesso de Sublimite' where codregime = 2; "
       "update emitente set codregime = 2",
       kNormal, "<CRT>2</CRT>", false},
      {"lucro_presumido", "update regimetributario set nomeregime = 'Lucro Presumido' where codregime = 2; "
                          "update emitente set codregime = 2",
       kNormal, "<CRT>3</CRT>", false},
      {"lucro_real", "update emitente set codregime = 3", kNormal, "<CRT>3</CRT>", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().ExecuteRaw(c.regime);
    app::TConexaoPrincipal::Instancia().TabEmitente().Close();
    const int cod = NovoCTe(c.cst, [&](t::TFCadastroCTE& f) { Foto(f, std::string("regime_") + c.nome); });
    EXPECT_EQ(Erros(cod), std::vector<std::string>{});
    const std::string xml = Autorizado(cod);
    EXPECT_NE(xml.find(c.crt), std::string::npos) << xml.substr(0, std::min<size_t>(xml.size(), 1500));
    // 1.535,50 at 3,5 %.
    const bool observacao = xml.find("ICMS SN 3,50%: R$ 53,74") != std::string::npos;
    EXPECT_EQ(observacao, c.observacao);
  }
  EXPECT_EQ(Recepcoes(), 5);
}

// A new company: the reform rules on, the rate row of 2026 there, the
// classification tables empty until "Atualizar Tabelas Oficiais".
TEST_F(RegimeEReformaDigitado, ReformaSemTabelasRecusadaAteBaixarAsTabelas) {
  conn().ExecuteRaw("truncate rt_cst, rt_cclasstrib");
  tax::rt::TCacheRT::Instancia().Limpar();
  tipoOperacao = Id("insert into tipooperacao (descricao, posicao, indcte) values ('Prestação de serviço de transporte', "
                    "15, true) returning id");
  Configurar("cclasstribpadraocte = '000001'");
  Reforma(true);

  // Typed as usual: the classification comes from the configuration, and the
  // form computes nothing from tables that are not there, saying why.
  const std::string aviso = "Classificação Tributária 000001 não está nas tabelas da Reforma Tributária: baixe-as em "
                            "Configurações > Fiscais > Reforma Tributária > Atualizar Tabelas Oficiais.";
  std::map<std::string, std::string> mostrado;
  std::string avisado;
  const int cod = NovoCTe(kNormal, [&](t::TFCadastroCTE& f) {
    auto& p = f.painel();
    for (QLineEdit* e : {static_cast<QLineEdit*>(p.edIbsCbsCst), static_cast<QLineEdit*>(p.edBaseCalculoRT), p.edPIbsUF,
                         static_cast<QLineEdit*>(p.edVIbsUF), static_cast<QLineEdit*>(p.edTotalIbs), p.edPCbs,
                         static_cast<QLineEdit*>(p.edVCbs)})
      mostrado[e->objectName().toStdString()] = e->text().toStdString();
    avisado = p.lbAvisoReforma->isVisible() ? p.lbAvisoReforma->text().toStdString() : std::string();
    Foto(f, "reforma_sem_tabelas");
  });
  for (const auto& [campo, texto] : mostrado) EXPECT_EQ(texto, "") << campo << ": no tax of 0,00 on screen";
  EXPECT_EQ(avisado, aviso);
  const std::string cd = std::to_string(cod);
  EXPECT_EQ(Id("select count(*) from cte where ibscbs_gibscbs_vbc is null and ibscbs_gibscbs_gcbs_vcbs is null and "
               "ibscbs_gibscbs_vibs is null and ibscbs_cclasstrib = '000001' and ibscbs_cst = '' and codcte = " + cd),
            1)
      << "stored without values";

  // The check and the sending refuse it; nothing reaches the authority.
  EXPECT_EQ(Erros(cod), std::vector<std::string>{aviso});
  std::string msg;
  EXPECT_FALSE(ctetest::ServicoNoPeer(*peer)->Transmitir(cod, msg));
  EXPECT_EQ(msg, aviso);
  EXPECT_EQ(Recepcoes(), 0);

  // The tables from the authority's classification service, as the main
  // menu's command downloads them with the company's certificate.
  const auto loja = platform::crypto::CertStore::OpenFolder(
      platform::crypto::CertStore::Folder(platform::crypto::StoreLocation::CurrentUser, "My"),
      {platform::crypto::SecretText("1234")});
  ASSERT_EQ(loja.Entries().size(), 1u);
  tax::rt::TRequestConformidadeFacil servico(loja.Entries()[0].serial, {platform::crypto::SecretText("1234")});
  servico.UrlBase = peer->Url("");
  servico.CaBundle = fxtest::TestCert("ca.pem");
  std::string erro;
  ASSERT_TRUE(servico.AtualizarTabelasReforma(erro)) << erro;
  EXPECT_EQ(Id("select count(*) from rt_cclasstrib where cclasstrib = '000001' and cst = '000'"), 1);

  // Stored before the tables: its values are no calculation, and it says so.
  EXPECT_EQ(Erros(cod), std::vector<std::string>{"IBS/CBS da Classificação Tributária 000001 não calculado (o CT-e "
                                                 "foi gravado sem as tabelas da Reforma Tributária): abra o CT-e e "
                                                 "grave-o novamente."});
  // Opened and saved again, it is computed; opened once more, the form shows
  // the IBS/CBS of 1.535,50 at the rates of the tables, and no notice.
  const auto salvo = Alterar(cod, [](t::TFCadastroCTE&) {});
  EXPECT_EQ(Id("select count(*) from cte where ibscbs_cst = '000' and ibscbs_gibscbs_vbc = 1535.5 and codcte = " + cd), 1)
      << ::testing::PrintToString(salvo);
  mostrado.clear();
  (void)Alterar(cod, [&](t::TFCadastroCTE& f) {
    auto& p = f.painel();
    f.resize(1180, 760);
    p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
    mostrado["cst"] = p.edIbsCbsCst->text().toStdString();
    mostrado["cbs"] = p.edVCbs->text().toStdString();
    mostrado["ibs"] = p.edTotalIbs->text().toStdString();
    avisado = p.lbAvisoReforma->isVisible() ? p.lbAvisoReforma->text().toStdString() : std::string();
    Foto(f, "reforma_com_tabelas");
  });
  EXPECT_EQ(mostrado, (std::map<std::string, std::string>{{"cst", "000"}, {"cbs", "13,82"}, {"ibs", "4,61"}}));
  EXPECT_EQ(avisado, "");
  EXPECT_EQ(Erros(cod), std::vector<std::string>{});
  const std::string xml = Autorizado(cod);
  const size_t a = xml.find("<IBSCBS>"), b = xml.find("</IBSCBS>");
  ASSERT_TRUE(a != std::string::npos && b != std::string::npos) << xml;
  const std::string grupo = xml.substr(a, b - a);
  // 0,1 % and 0,2 % of IBS, 0,9 % of CBS.
  for (const char* t : {"<CST>000</CST>", "<cClassTrib>000001</cClassTrib>", "<vBC>1535.50</vBC>",
                        "<vIBSUF>1.54</vIBSUF>", "<vIBSMun>3.07</vIBSMun>", "<vIBS>4.61</vIBS>", "<vCBS>13.82</vCBS>"})
    EXPECT_NE(grupo.find(t), std::string::npos) << t << "\n" << grupo;
  EXPECT_EQ(Recepcoes(), 1);
}

}  // namespace
