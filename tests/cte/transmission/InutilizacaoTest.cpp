// Number voiding of the layouts before 4.00 against the local authority peer
// (mutual TLS, the request's fields and signature checked there), the
// processed file it leaves, the file read back, and its print through
// pdftotext. Under layout 4.00 voiding stays refused (DistribuicaoTest).
#include <algorithm>
#include <fstream>
#include <iterator>

#include "FerramentasPdf.h"
#include "TransmissaoFixture.h"
#include "cte/transmission/TCTeInutilizacao.h"
#include "cte/transmission/TRetInutCTe.h"
#include "cte/transmission/TinutCTe.h"
#include "print/TZORoCTeDACTeRL.h"

namespace cte::teste {
namespace {

// Digits only, as the number appears in the Id and in the file; the first test passes it with
// punctuation and expects this form back.
const char* const kCNPJ = "11222333000181";
// Accented on purpose: the configuration strips accents, so the request and the file must hold
// "Numeracao".
const char* const kJustificativa = "Numeração pulada por falha do sistema";

std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Inutilizacao : public Transmissao {
 protected:
  void SetUp() override {
    Transmissao::SetUp();
    // Set after the base SetUp, which creates the component. Voiding is refused under 4.00, so
    // these tests need the older layout.
    cte_->Configuracoes().Geral().VersaoDF = ve300;
    // A folder apart from that of the exchanges, so Processados looks only at what voiding leaves.
    cte_->Configuracoes().Arquivos().PathInu = (raiz_ / "inu").string();
    cte_->Configuracoes().Arquivos().Salvar = true;
  }
  // Counts only the requests that reached the voiding address, which is how the tests tell a
  // refusal by the authority from one made before sending.
  int Pedidos() const {
    int n = 0;
    for (const auto& r : peer_->Requests())
      if (r.path == "/ws/cte/inutilizacao") ++n;
    return n;
  }
  std::vector<std::string> Processados() const {
    std::vector<std::string> r;
    // 16 is the length of "-procInutCTe.xml". The size test comes first so that a.size() - 16
    // cannot wrap around on a shorter name.
    for (const auto& a : Arquivos(raiz_ / "inu"))
      if (a.size() > 16 && a.compare(a.size() - 16, 16, "-procInutCTe.xml") == 0) r.push_back(a);
    return r;
  }
};

TEST_F(Inutilizacao, FaixaAceitaDeixaOArquivoProcessadoAssinado) {
  ComPeer();
  ASSERT_TRUE(cte_->Inutilizar("11.222.333/0001-81", kJustificativa, 2024, 1, 10, 12));
  const TCTeInutilizacao& s = cte_->Inutilizacao();
  EXPECT_EQ(s.cStat, 102);
  EXPECT_EQ(s.xMotivo, "Inutilização de número homologado");
  EXPECT_EQ(s.Protocolo.size(), 15u);
  // State, issuer, model, series in three digits and both ends of the range in nine: 10 becomes
  // 000000010. The year is not part of the Id.
  EXPECT_EQ(s.ID, std::string("ID35") + kCNPJ + "57" + "001" + "000000010" + "000000012");
  EXPECT_EQ(s.versao, "3.00");
  EXPECT_FALSE(s.dhRecbto.IsZero());
  EXPECT_EQ(s.AvisoArquivo, "");
  EXPECT_EQ(cte_->Status(), stCTeIdle);

  // What left: the older layouts' header with state and data version, the
  // action of the voiding service, the year with two digits.
  const auto reqs = peer_->Requests();
  // Stops the test here if nothing arrived, since reqs[0] is read next.
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].Header("SOAPAction"),
            "\"http://www.portalfiscal.inf.br/cte/wsdl/CteInutilizacao/cteInutilizacaoCT\"");
  EXPECT_NE(reqs[0].body.find("<cUF>35</cUF><versaoDados>3.00</versaoDados>"), std::string::npos) << reqs[0].body;
  EXPECT_NE(reqs[0].body.find("<ano>24</ano>"), std::string::npos);
  EXPECT_NE(reqs[0].body.find("<xJust>Numeracao pulada por falha do sistema</xJust>"), std::string::npos)
      << "accents removed as configured";

  // The processed file: request and reply together, named by the Id's digits.
  const std::vector<std::string> arquivos = Processados();
  ASSERT_EQ(arquivos.size(), 1u);
  // Dropping the first two characters, "ID", leaves the digits that name the file.
  const std::string nome = s.ID.substr(2) + "-procInutCTe.xml";
  EXPECT_EQ(fs::path(arquivos[0]).filename().string(), nome);
  EXPECT_EQ(fs::path(s.NomeArquivo).filename().string(), nome);
  const std::string texto = Ler(s.NomeArquivo);
  // The text kept in memory and the file must be the same bytes, so the checks on the text below
  // hold for both.
  EXPECT_EQ(texto, s.XML_procInutCTe);
  EXPECT_EQ(texto.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutCTe versao=\"3.00\" "
                        "xmlns=\"http://www.portalfiscal.inf.br/cte\"><inutCTe",
                        0),
            0u)
      << texto.substr(0, 200);
  EXPECT_NE(texto.find("<retInutCTe"), std::string::npos);
  EXPECT_NE(texto.find("<nProt>" + s.Protocolo + "</nProt>"), std::string::npos);
  // An outside tool checks the signature against the test authority. It must be told that Id on
  // infInut is an identifier, or the reference "#ID..." would find nothing. Its error output is
  // joined in so that a failure shows the reason.
  int rc = 0;
  const std::string verificacao = Executar("xmlsec1 --verify --trusted-pem '" + fxtest::TestCert("ca.pem") +
                                               "' --id-attr:Id infInut '" + s.NomeArquivo + "' 2>&1",
                                           &rc);
  EXPECT_EQ(rc, 0) << verificacao;
  // The exchange of the call is saved as any other.
  const auto trocas = Arquivos(raiz_ / "trocas");
  EXPECT_EQ(std::count_if(trocas.begin(), trocas.end(), [](const std::string& a) { return a.ends_with("-ped-inu.xml"); }),
            1);
  // "-ped-inu.xml" also ends in "-inu.xml", so the request has to be excluded for the reply to be
  // counted alone.
  EXPECT_EQ(std::count_if(trocas.begin(), trocas.end(),
                          [](const std::string& a) { return a.ends_with("-inu.xml") && !a.ends_with("-ped-inu.xml"); }),
            1);

  // Read back as the printer needs it.
  TinutCTe& lido = cte_->InutCTe();
  // Read into the component's own object, because the print call further down takes no argument
  // and relies on what was loaded here.
  ASSERT_TRUE(lido.LerXML(s.NomeArquivo));
  EXPECT_EQ(lido.ID, s.ID);
  EXPECT_EQ(lido.Versao, "3.00");
  // The file holds the year in two digits; the printed page is expected to show 2024.
  EXPECT_EQ(lido.ano, 24);
  EXPECT_EQ(lido.CNPJ, kCNPJ);
  EXPECT_EQ(lido.modelo, 57);
  EXPECT_EQ(lido.serie, 1);
  EXPECT_EQ(lido.nCTIni, 10);
  EXPECT_EQ(lido.nCTFin, 12);
  EXPECT_EQ(lido.xJust, "Numeracao pulada por falha do sistema");
  EXPECT_EQ(lido.signature.URI, "#" + s.ID);
  EXPECT_FALSE(lido.signature.X509Certificate.empty());
  EXPECT_EQ(lido.RetInutCTe.cStat, 102);
  EXPECT_EQ(lido.RetInutCTe.nProt, s.Protocolo);
  EXPECT_EQ(lido.RetInutCTe.Id, s.ID);

  // Its page, through the DACTE printer linked to the component.
  fxtest::AppQt();
  print::TZORoCTeDACTeRL dacte;
  dacte.MostraStatus = false;
  dacte.Usuario = "MARIA";
  dacte.SetPathPDF((raiz_ / "pdf").string());
  // The printer has to be linked before the print call, and its file name can be asked for only
  // after it.
  cte_->SetDACTE(&dacte);
  cte_->ImprimirInutilizacaoPDF();
  const std::string pdf = dacte.ArquivoPDF();
  EXPECT_EQ(fs::path(pdf).filename().string(), s.ID.substr(2) + "-procInutCTe.pdf");
  // Spacing is compacted in the page and in each expected text, so the line breaks and gaps
  // pdftotext produces do not matter.
  const std::string pagina = fxtest::CompactarEspacos(fxtest::PdfTexto(pdf));
  for (const std::string& t :
       {std::string("INUTILIZAÇÃO DE NUMERAÇÃO DO CT-e"), std::string("11.222.333/0001-81"), std::string("SP"),
        std::string("PRODUÇÃO"), std::string("2024"), std::string("57 - CT-e"), std::string("000.000.010"),
        std::string("000.000.012"), std::string("102 - Inutilização de número homologado"), s.Protocolo,
        std::string("Numeracao pulada por falha do sistema"), std::string("MARIA")})
    EXPECT_NE(pagina.find(fxtest::CompactarEspacos(t)), std::string::npos) << t << "\n" << pagina;
  // The voiding was made in production, so the page must not carry the mark of the test
  // environment.
  EXPECT_EQ(pagina.find("HOMOLOGAÇÃO"), std::string::npos);
  // The printer is local to this test while the component belongs to the fixture and outlives it,
  // so the link is cut before the printer is destroyed.
  cte_->SetDACTE(nullptr);
}

TEST_F(Inutilizacao, FaixaJaInutilizadaNaoSubstituiOArquivoDaAceita) {
  ComPeer();
  ASSERT_TRUE(cte_->Inutilizar(kCNPJ, kJustificativa, 2024, 1, 20, 20));
  // Both are copied as strings because the second call writes its own result into the same object.
  const std::string protocolo = cte_->Inutilizacao().Protocolo;
  const std::string arquivo = cte_->Inutilizacao().NomeArquivo;
  // The same range again: the authority answers 682, the call fails with its
  // reason, and the file of the accepted voiding keeps its protocol.
  EXPECT_EQ(Erro([&] { (void)cte_->Inutilizar(kCNPJ, kJustificativa, 2024, 1, 20, 20); }),
            "Rejeição: Faixa de numeração já inutilizada");
  EXPECT_EQ(cte_->Inutilizacao().cStat, 682);
  EXPECT_NE(Ler(arquivo).find("<nProt>" + protocolo + "</nProt>"), std::string::npos);
  // The rejected repeat neither replaced the accepted file nor left a second one beside it.
  EXPECT_EQ(Processados().size(), 1u);
  // A 682 for a range whose file this station lacks is kept as its record.
  fs::remove(arquivo);
  EXPECT_NE(Erro([&] { (void)cte_->Inutilizar(kCNPJ, kJustificativa, 2024, 1, 20, 20); }), "");
  // The call still fails, but with no file in place its reply is written under the same name, so
  // the path saved earlier can be read again.
  EXPECT_NE(Ler(arquivo).find("<cStat>682</cStat>"), std::string::npos);
}

TEST_F(Inutilizacao, RejeicoesEPedidosRecusadosAntesDeSair) {
  ComPeer();
  // A final number below the first: an alert only, the authority refuses it.
  EXPECT_EQ(Erro([&] { (void)cte_->Inutilizar(kCNPJ, kJustificativa, 24, 1, 30, 29); }),
            "Rejeição: Número final menor que o número inicial");
  // The reversed range did go out: this one request is the baseline for the count after the
  // refused cases.
  EXPECT_EQ(Pedidos(), 1);
  EXPECT_EQ(cte_->Inutilizacao().cStat, 241);
  EXPECT_TRUE(Processados().empty()) << "nothing accepted, nothing kept";

  // Refused before anything leaves.
  struct Caso {
    const char* nome;
    std::function<void()> acao;
    const char* erro;
  };
  // The 14-character text is 16 long with its outer spaces, so it is refused only because they are
  // trimmed before counting. The 4.00 case stays last, as it changes the configuration for
  // whatever follows.
  const Caso casos[] = {
      {"justificativa de 14", [&] { (void)cte_->Inutilizar(kCNPJ, " catorze caract ", 2024, 1, 1, 1); },
       "A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 caracteres"},
      {"modelo 55",
       [&] {
         // Inutilizar takes no model, so the object is set and run directly to reach this check.
         TCTeInutilizacao& s = cte_->Inutilizacao();
         s.Modelo = 55;
         (void)s.Executar();
       },
       "Modelo Inválido: 55"},
      {"leiaute 4.00",
       [&] {
         cte_->Configuracoes().Geral().VersaoDF = ve400;
         (void)cte_->Inutilizar(kCNPJ, kJustificativa, 2024, 1, 1, 1);
       },
       TCTeInutilizacao::kDescontinuado},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(Erro(c.acao), c.erro);
  }
  // Still the single request of the reversed range: none of the three cases reached the authority.
  EXPECT_EQ(Pedidos(), 1);
  // A justification of exactly 15 characters is taken.
  cte_->Configuracoes().Geral().VersaoDF = ve300;
  // Trimmed, "quinze caracter" is 6 + 1 + 8 = 15 characters, exactly the minimum.
  EXPECT_TRUE(cte_->Inutilizar(kCNPJ, "  quinze caracter  ", 2024, 1, 40, 41));
}

TEST(LeituraInutilizacao, TextosHostisOuAlheiosNaoSaoLidos) {
  // The inner block closes the stream, so the whole file is on disk before it is read. The spaces
  // alone reach the size limit and the two tags push it past.
  const std::string grande = std::string(FX_TEST_TMP) + "/inutilizacao-grande.xml";
  {
    std::ofstream f(grande, std::ios::binary);
    f << "<ProcInutCTe>" << std::string(TinutCTe::kTamanhoMaximoArquivo, ' ') << "</ProcInutCTe>";
  }
  // The same texts go through the reader of the reply and the reader of the processed file. The
  // one with a DTD holds a well-formed 102 reply, so only its DOCTYPE can be the reason to refuse
  // it.
  struct Caso {
    const char* nome;
    std::string texto;
  } casos[] = {
      {"vazio", ""},
      {"não XML", "Servico indisponivel"},
      {"com DTD", "<!DOCTYPE r [<!ENTITY e \"x\">]><retInutCTe><infInut><cStat>102</cStat></infInut></retInutCTe>"},
      {"outro documento", "<retConsStatServCTe><cStat>107</cStat></retConsStatServCTe>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TRetInutCTe r;
    r.XmlRetorno = c.texto;
    EXPECT_FALSE(r.LerXml());
    // The readers are new in each case, so a zero status and an empty Id show that a refused text
    // left nothing behind.
    EXPECT_EQ(r.cStat, 0);
    TinutCTe i;
    EXPECT_FALSE(i.LerXMLFromString(c.texto));
    EXPECT_EQ(i.ID, "");
  }
  TinutCTe i;
  EXPECT_FALSE(i.LerXML(grande)) << "refused before it is read";
  // A file that does not exist gives false like the others, with no exception for the caller to
  // catch.
  EXPECT_FALSE(i.LerXML(std::string(FX_TEST_TMP) + "/nao-existe-procInutCTe.xml"));
}

}  // namespace
}  // namespace cte::teste
