// Rules of the CT-e component and its configuration: folders, authority keys,
// QR-code URLs, schema names, status sets, the contingency key and the generic
// sender.
#include <fstream>

#include "TransmissaoFixture.h"
#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/EZORoCTeException.h"
#include "dfe/core/ChaveAcesso.h"
#include "platform/crypto/Encoding.h"

namespace cte::teste {
namespace {

using Regras = Transmissao;

// A new component is checked for its defaults, its model is switched through the table, and last
// its settings are copied over those of the fixture's component.
TEST_F(Regras, ConfiguracaoNovaEModelos) {
  auto& c = cte_->Configuracoes();
  EXPECT_EQ(c.SessaoIni, "CTe");
  EXPECT_EQ(c.WebServices().ResourceName, "ZORoCTeServicos");
  // The defaults need a second component: SetUp() has already filled PathCTe in cte_, so the check
  // for empty folders could not hold there.
  auto novo = dfe::TZORoDFe::Criar<TZORoCTe>();
  auto& n = novo->Configuracoes();
  EXPECT_EQ(n.Geral().ModeloDF(), moCTe);
  EXPECT_EQ(n.Geral().ModeloDFCodigo(), 57);
  EXPECT_EQ(n.Geral().VersaoDF, ve400);
  EXPECT_FALSE(n.Arquivos().EmissaoPathCTe || n.Arquivos().SalvarApenasCTeProcessados ||
               n.Arquivos().NormatizarMunicipios || n.Arquivos().SalvarEvento);
  EXPECT_TRUE(n.Arquivos().PathCTe.empty() && n.Arquivos().PathInu.empty() && n.Arquivos().PathEvento.empty());

  const struct {
    TModeloCTe modelo;
    int codigo;
    const char* nome;
  } casos[] = {{moCTe, 57, "CTe"}, {moGTVe, 64, "GTVe"}, {moCTeOS, 67, "CTeOS"}, {moCTeSimp, 57, "CTeSimp"}};
  // The code does not identify the model: moCTe and moCTeSimp both give 57 and differ in the name,
  // so the name has to follow the model.
  for (const auto& k : casos) {
    n.Geral().SetModeloDF(k.modelo);
    EXPECT_EQ(n.Geral().ModeloDFCodigo(), k.codigo);
    EXPECT_EQ(novo->GetNomeModeloDFe(), k.nome);
  }
  n.Geral().SetModeloDF(moCTeOS);
  n.Arquivos().PathCTe = "/x/cte";
  n.Arquivos().SalvarEvento = true;
  c.Assign(n);
  EXPECT_EQ(c.Geral().ModeloDF(), moCTeOS);
  EXPECT_EQ(c.Geral().ModeloDFCodigo(), 67);
  EXPECT_EQ(c.Arquivos().PathCTe, "/x/cte");
  EXPECT_TRUE(c.Arquivos().SalvarEvento);
}

TEST_F(Regras, PastasPorLiteral) {
  auto& a = cte_->Configuracoes().Arquivos();
  a.AdicionarLiteral = true;
  const vx::TDateTime d = fixturas::Emissao();
  // The closing bar is there for parent_path() to drop: "/a/CTe/" becomes "/a/CTe", whose filename
  // is CTe. Without the bar, parent_path() would drop CTe itself.
  const auto fim = [](const std::string& p) { return fs::path(dfe::IncluirBarraFinal(p)).parent_path().filename().string(); };
  EXPECT_EQ(fim(a.GetPathCTe(d, "", "", 64)), "GTVe");
  EXPECT_EQ(fim(a.GetPathCTe(d, "", "", 57)), "CTe");
  cte_->Configuracoes().Geral().SetModeloDF(moCTeOS);
  // Model code 0 falls back to the configured model, which is why moCTeOS is set first; a code
  // that is given, such as 64 above, wins over the configuration.
  EXPECT_EQ(fim(a.GetPathCTe(d, "", "", 0)), "CTeOS");
  EXPECT_EQ(fim(a.GetPathCTe(d, "", "", 65)), "cte") << "no literal: the base folder itself";
  a.PathEvento = (raiz_ / "ev").string();
  // The call also creates the folder. Its result must come without a closing bar, or filename()
  // below would be empty.
  const std::string ev = a.GetPathEvento(dfe::teCancelamento, "", "", d);
  EXPECT_TRUE(fs::is_directory(ev));
  EXPECT_EQ(fs::path(ev).filename().string(), "Cancelamento");
  EXPECT_EQ(fs::path(ev).parent_path().filename().string(), "Evento");
  a.AdicionarLiteral = false;
  a.OrdenacaoPath.clear();  // the order is taken from the switches once
  EXPECT_EQ(fs::path(dfe::IncluirBarraFinal(a.GetPathEvento(dfe::teCancelamento, "", "", d))).parent_path(),
            fs::path(dfe::IncluirBarraFinal(a.PathEvento)).parent_path());
}

// The normal and FS-DA forms use the state's own key, and each SVC form names its authority
// whatever the state. With teDPEC the state chooses: SP, MT and PE go to SVC-RS, while MG, GO and
// RR go to SVC-SP.
TEST_F(Regras, ChaveDoAutorizador) {
  const struct {
    dfe::TZORoTipoEmissao forma;
    const char* uf;
    const char* chave;
  } casos[] = {{dfe::teNormal, "SP", "SP"},  {dfe::teNormal, "MG", "MG"},    {dfe::teFSDA, "PR", "PR"},
               {dfe::teSVCAN, "SP", "SVC-AN"}, {dfe::teSVCRS, "SP", "SVC-RS"}, {dfe::teSVCSP, "MG", "SVC-SP"},
               {dfe::teDPEC, "SP", "SVC-RS"}, {dfe::teDPEC, "MG", "SVC-SP"},  {dfe::teDPEC, "MT", "SVC-RS"},
               {dfe::teDPEC, "GO", "SVC-SP"}, {dfe::teDPEC, "PE", "SVC-RS"},  {dfe::teDPEC, "RR", "SVC-SP"}};
  auto& c = cte_->Configuracoes();
  for (const auto& k : casos) {
    c.Geral().FormaEmissao = k.forma;
    c.WebServices().SetUF(k.uf);
    EXPECT_EQ(cte_->ObterUFServico(), k.chave) << k.uf;
  }
}

// Nothing is contacted here; the host just has to be recognised in the result. The normal form in
// SP reads section CTe_SP_P, and the version 4.0 comes from the "_4.00" at the end of the entry's
// name.
TEST_F(Regras, EnderecoPorLayoutEAutorizador) {
  Tabela("https://h");
  double v = 0;
  std::string url;
  cte_->LerServicoDeParams(LayCTeRecepcaoSinc, v, url);
  EXPECT_EQ(url, "https://h/ws/cte/recepcao");
  EXPECT_EQ(v, 4.0);
  // The section for SVC-RS holds a single "Usar=CTe_SVRS_P", so the address must be found by
  // following that reference to the other section.
  cte_->Configuracoes().Geral().FormaEmissao = dfe::teSVCRS;
  cte_->LerServicoDeParams(LayCTeRecepcaoSinc, v, url);
  EXPECT_EQ(url, "https://h/ws/svrs/recepcao");
  // The form is still teSVCRS, and neither of its two sections lists a status service, so the
  // version must not depend on finding an entry there.
  EXPECT_EQ(cte_->LerVersaoDeParams(LayCTeStatusServico), "4.00");
}

TEST_F(Regras, URLQRCode) {
  const std::string chave = "CTe" + fixturas::Chave(57, 10);
  // The key is passed with its "CTe" prefix, but the address and the signature must use the digits
  // alone.
  const std::string k = chave.substr(3);
  const struct {
    int uf;
    dfe::TZORoTipoAmbiente amb;
    const char* esperado;
  } casos[] = {
      {35, dfe::taProducao, "https://nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=%K&tpAmb=1"},
      {35, dfe::taHomologacao, "https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode?chCTe=%K&tpAmb=2"},
      // An address with parameters of its own keeps them apart from ours.
      {31, dfe::taProducao, "https://cte.fazenda.mg.gov.br/portalcte/sistema/qrcode.xhtml?x=1&chCTe=%K&tpAmb=1"},
  };
  for (const auto& c : casos) {
    std::string e = c.esperado;
    e.replace(e.find("%K"), 2, k);
    EXPECT_EQ(cte_->GetURLQRCode(c.uf, c.amb, dfe::teNormal, chave), e);
  }
  EXPECT_EQ(cte_->GetURLConsulta(35, dfe::taProducao), "https://nfe.fazenda.sp.gov.br/CTeConsulta");

  // FS-DA and EPEC sign the key with the company's key.
  for (auto forma : {dfe::teFSDA, dfe::teDPEC}) {
    const std::string url = cte_->GetURLQRCode(35, dfe::taProducao, forma, chave);
    const size_t i = url.find("&sign=");
    ASSERT_NE(i, std::string::npos) << url;
    // The signature has to be the last parameter, in plain Base64: everything after the six
    // characters of "&sign=" is decoded. The 256 bytes are the size of an RSA signature made with
    // a 2048-bit key.
    const std::string assinatura = platform::crypto::Encoding::FromBase64(url.substr(i + 6));
    ASSERT_EQ(assinatura.size(), 256u);
    // Both streams are temporaries, so each file is closed and complete at the end of its
    // statement, before openssl reads it.
    std::ofstream(raiz_ / "sig.bin", std::ios::binary) << assinatura;
    std::ofstream(raiz_ / "dados.txt", std::ios::binary) << k;
    int rc = 0;
    // The public key is taken out of the certificate and used to check a SHA-1 signature over the
    // bare digits. openssl exits with an error when they do not match, so a status of 0 is the
    // proof.
    Executar("openssl x509 -pubkey -noout -in '" + fxtest::TestCert("client.pem") + "' > '" +
                 (raiz_ / "pub.pem").string() + "' && openssl dgst -sha1 -verify '" + (raiz_ / "pub.pem").string() +
                 "' -signature '" + (raiz_ / "sig.bin").string() + "' '" + (raiz_ / "dados.txt").string() + "'",
             &rc);
    EXPECT_EQ(rc, 0);
  }
}

TEST_F(Regras, SchemasPorServicoEModal) {
  EXPECT_EQ(cte_->NomeSchemaDoServico("CTeRecepcaoSinc"), "CTe");
  EXPECT_EQ(cte_->NomeSchemaDoServico("CTeRecepcaoOS"), "CTeOS");
  // An unknown service gives an empty name and no exception.
  EXPECT_EQ(cte_->NomeSchemaDoServico("naoexiste"), "");
  EXPECT_EQ(fs::path(cte_->GerarNomeArqSchema(LayCTeRecepcaoSinc, 4.0)).filename(), "cte_v4.00.xsd");
  EXPECT_EQ(fs::path(cte_->GerarNomeArqSchema(LayCTeRecepcaoOS, 4.0)).filename(), "cteOS_v4.00.xsd");

  const struct {
    const char* modal;
    TSchemaCTe schema;
    const char* arquivo;
  } modais[] = {{"<rodo>", schcteModalRodoviario, "cteModalRodoviario_v4.00.xsd"},
                {"<rodoOS>", schcteModalRodoviarioOS, "cteModalRodoviarioOS_v4.00.xsd"},
                {"<aereo>", schcteModalAereo, "cteModalAereo_v4.00.xsd"},
                {"<aquav>", schcteModalAquaviario, "cteModalAquaviario_v4.00.xsd"},
                {"<duto>", schcteModalDutoviario, "cteModalDutoviario_v4.00.xsd"},
                {"<ferrov>", schcteModalFerroviario, "cteModalFerroviario_v4.00.xsd"},
                {"<multimodal>", schcteMultiModal, "cteMultiModal_v4.00.xsd"}};
  // The closing tag matches none of the openings, so the text is not well-formed XML: the modal
  // has to be recognised by its opening tag alone. The ">" belongs to the match and keeps <rodo>
  // apart from <rodoOS>.
  for (const auto& m : modais) {
    const std::string xml = std::string("<infModal versaoModal=\"4.00\">") + m.modal + "</x></infModal>";
    EXPECT_EQ(cte_->IdentificaSchemaModal(xml), m.schema) << m.modal;
    EXPECT_EQ(cte_->GerarNomeArqSchemaModal(xml, 4.0), PastaSchemas() + m.arquivo);
  }
  // With version 0 and no versaoModal in the text there is no version to build a name from, and
  // the result is empty.
  EXPECT_EQ(cte_->GerarNomeArqSchemaModal("<infModal><rodo></rodo></infModal>", 0), "");
  // An attribute inside the modal's tag is enough to make it unknown, since "<rodo>" no longer
  // occurs as such.
  EXPECT_EQ(cte_->IdentificaSchemaModal("<infModal><rodo xmlns=\"x\"></rodo></infModal>"), schErro);

  const struct {
    const char* xml;
    TModeloCTe modelo;
    TSchemaCTe schema;
  } textos[] = {{"<infCte><infEvento>", moCTe, schCTe},
                {"<infCte>", moCTeOS, schCTeOS},
                {"<infInut>", moCTe, schInutCTe},
                {"<outro/>", moCTe, schErro},
                {"<infEvento><tpEvento>110111</tpEvento>", moCTe, schEventoCTe},
                {"<infEvento><tpEvento> 110110 </tpEvento>", moCTe, schEventoCTe},
                {"<infEvento><tpEvento>999999</tpEvento>", moCTe, schErro},
                {"<infEvento><tpEvento>310610</tpEvento>", moCTe, schErro}};
  // infCte is looked at before infEvento, so the first text is a document although it holds both.
  // The model matters for infCte, which becomes schCTeOS under moCTeOS. For an event the type
  // decides: spaces around 110110 are ignored, and a type without a schema here gives schErro.
  for (const auto& t : textos) {
    cte_->Configuracoes().Geral().SetModeloDF(t.modelo);
    EXPECT_EQ(cte_->IdentificaSchema(t.xml), t.schema) << t.xml;
  }
}

TEST_F(Regras, ConjuntosDeStatus) {
  const struct {
    int cStat;
    bool confirmado, cancelado;
  } casos[] = {{100, true, false}, {150, true, false}, {101, false, true}, {151, false, true},
               {155, false, true}, {110, false, false}, {0, false, false}};
  // The confirmed and processed sets must agree on all these codes. 110 and 0 belong to no set, so
  // "not confirmed" must not be read as "cancelled".
  for (const auto& c : casos) {
    EXPECT_EQ(TZORoCTe::cStatConfirmado(c.cStat), c.confirmado) << c.cStat;
    EXPECT_EQ(TZORoCTe::cStatProcessado(c.cStat), c.confirmado) << c.cStat;
    EXPECT_EQ(TZORoCTe::cStatCancelado(c.cStat), c.cancelado) << c.cStat;
  }
}

TEST_F(Regras, OperacoesSemDocumentoNemChave) {
  // Nothing loaded and no key: each operation names what is missing, and
  // nothing is sent (the services table points nowhere).
  const struct {
    const char* nome;
    std::function<void()> acao;
    const char* erro;
  } casos[] = {
      {"consulta", [&] { (void)cte_->Consultar(""); }, "ERRO: Nenhum CT-e ou Chave Informada!"},
      {"cancelamento", [&] { (void)cte_->Cancelamento("Justificativa do cancelamento"); },
       "ERRO: Nenhum CT-e Informado!"},
  };
  // Erro() returns an empty string when nothing is thrown, so an operation that passed silently
  // would fail here, as would one that got as far as a connection error.
  for (const auto& c : casos) EXPECT_EQ(Erro(c.acao), c.erro) << c.nome;
}

// The key has 36 digits. Counting from 0, the state is at 0-1, the form of emission at 2, the
// taker's CNPJ at 3-16, the value at 17-30, the day at 33-34 and the check digit at 35. A taker
// abroad has state 99 and a CNPJ of zeros, and a filled toma4 takes the sender's place: its city
// 3106200 gives state 31.
TEST_F(Regras, ChaveDeContingencia) {
  struct Caso {
    const char* nome;
    std::function<void(TCTe&)> ajuste;
    const char* inicio;  // the first 35 characters' known head
  };
  const Caso casos[] = {
      {"remetente em SP", [](TCTe&) {}, "350" "33000167000101"},
      {"FS-DA", [](TCTe& c) { c.ide.tpEmis = dfe::teFSDA; }, "355" "33000167000101"},
      {"EPEC", [](TCTe& c) { c.ide.tpEmis = dfe::teDPEC; }, "352" "33000167000101"},
      {"tomador no exterior",
       [](TCTe& c) {
         c.rem.enderReme.UF = "EX";
         c.ide.tpEmis = dfe::teFSDA;
       },
       "995" "00000000000000"},
      {"toma4", [](TCTe& c) {
         c.ide.toma4.CNPJCPF = "07658708000183";
         c.ide.toma4.enderToma.cMun = 3106200;
         c.ide.toma4.enderToma.UF = "MG";
       },
       "310" "07658708000183"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    // Each case starts from a fresh document, so that one adjustment does not reach the next.
    TCTe c;
    fixturas::Rodoviario(c);
    k.ajuste(c);
    const std::string chave = cte_->GerarChaveContingencia(c);
    // The length is asserted first because the lines below index up to position 35.
    ASSERT_EQ(chave.size(), 36u);
    EXPECT_EQ(chave.rfind(k.inicio, 0), 0u) << chave;
    EXPECT_EQ(chave.substr(31, 4).substr(2), "01") << "day of emission";
    // The check digit: modulus 11 over the 35 digits, weights 2..9 from the right.
    int soma = 0, peso = 2;
    // Position 34 has weight 2, position 27 has weight 9, and position 26 starts again at 2.
    for (int i = 34; i >= 0; --i) {
      soma += (chave[static_cast<size_t>(i)] - '0') * peso;
      peso = peso == 9 ? 2 : peso + 1;
    }
    // Remainders 0 and 1 would give 11 and 10, which do not fit one digit, so they become 0. A
    // remainder of 4 gives 7.
    EXPECT_EQ(chave[35] - '0', soma % 11 <= 1 ? 0 : 11 - soma % 11);
  }
  TCTe c;
  fixturas::Rodoviario(c);
  // The value is written in cents without a separator and padded to 14 digits: 1234.50 becomes
  // 123450 with eight zeros before it. Zero keeps the full width, so the later fields do not move.
  c.vPrest.vTPrest = fixturas::Moeda(1234.50);
  EXPECT_EQ(cte_->GerarChaveContingencia(c).substr(17, 14), "00000000123450");
  c.vPrest.vTPrest = fixturas::Moeda(0);
  EXPECT_EQ(cte_->GerarChaveContingencia(c).substr(17, 14), "00000000000000");
  // A taker the key cannot name gives no key at all.
  c.ide.toma03.Toma = tmOutros;
  EXPECT_NE(Erro([&] { (void)cte_->GerarChaveContingencia(c); }).find("Chave de contingência incompleta"),
            std::string::npos);
  // The taker is valid again, so the next failure can come from the city alone: 5 is too short to
  // hold a state code.
  c.ide.toma03.Toma = tmRemetente;
  c.rem.enderReme.cMun = 5;
  EXPECT_THROW((void)cte_->GerarChaveContingencia(c), EZORoCTeException);
}

TEST_F(Regras, EnvioGenericoSemRespostaNaoESucesso) {
  fxtest::HttpsPeer peer;
  auto& e = cte_->WebServices().EnvioWebService();
  e.XMLEnvio = "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
               "<cUF>35</cUF><xServ>STATUS</xServ></consStatServCTe>";
  e.SoapActionEnvio = "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4/cteStatusServicoCT";
  e.URLEnvio = peer.Url("/ws/empty");
  // An empty reply is reported by the result and Msg, not by an exception.
  EXPECT_FALSE(e.Executar());
  EXPECT_EQ(e.Msg, "Erro ao obter resposta do webservice.");
  // The same sender is used again with just the address changed, so the earlier failure must not
  // affect the next call.
  e.URLEnvio = peer.Url("/ws/ok");
  ASSERT_TRUE(e.Executar());
  EXPECT_NE(e.RetWS.find("<cStat>107</cStat>"), std::string::npos) << e.RetWS;
  EXPECT_EQ(e.Versao(), "4.00");
  // This sender keeps the header of the older layouts.
  EXPECT_NE(peer.Requests().back().body.find("<versaoDados>4.00</versaoDados>"), std::string::npos);
}

}  // namespace
}  // namespace cte::teste
