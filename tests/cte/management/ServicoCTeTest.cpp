// The CT-e service's configuration of its component: from an empty or a full
// configuration row, the certificate serial of configcte.ini and the run's
// password, the model of a CT-e, the folders, the status display, the secrets,
// and the multi-company certificate table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AcessoServico.h"
#include "BancoCTe.h"
#include "app/shell/TChaveSegredos.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TArquivoConfigCTe.h"
#include "cte/management/core/TController_CTE.h"
#include "cte/management/core/TFuncoesModuloCTE.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TWebServices.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/SecretCipher.h"
#include "print/TZORoCTeDACTeRL.h"

using namespace cte::gestao;
namespace fs = std::filesystem;

namespace {

// Counts the moments the handler lets window messages run.
class AlertaContador : public testsupport::AlertaGravador {
 public:
  // Kept apart from Eventos(): a status without a text of its own adds no event there, and only
  // this counter shows that messages ran.
  void ProcessarEventos() override { ++processados; }
  int processados = 0;
};

// Read in binary, so the bytes are searched as they lie on disk. A file that cannot be opened
// reads as empty, and a search for a text in it then finds nothing.
std::string LerArquivo(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A service takes its settings while it is being constructed, many of them from process-wide
// state: the print factory, the secrets key, the ini files. A test therefore prepares these and
// the configuration row first and builds TvxCTe last; a change made afterwards needs a new service
// to be seen.
class ServicoCTe : public ctetest::BancoCTe {
 protected:
  void SetUp() override {
    BancoCTe::SetUp();
    // Without a factory the data module has no DACTE at all, and the tests that read DACTERL()
    // would dereference null.
    TDMvxCte::DefinirFabricaDACTE([] { return std::make_unique<print::TZORoCTeDACTeRL>(); });
    // An empty store of the test's own, never the user's.
    platform::crypto::CertStore::SetRoot(platform::crypto::StoreLocation::CurrentUser, programa.pasta() / "certs");
  }
  void TearDown() override {
    // The factory, the password callback and the key outlive the test object, so they are cleared
    // here; a callback left behind could refer to the locals of a test that has ended.
    TDMvxCte::DefinirFabricaDACTE(nullptr);
    TvxCTe::DefinirSenhaCertificado(nullptr);
    ::unsetenv("FX_CHAVE_SEGREDOS");
    app::TChaveSegredos::Esquecer();
    BancoCTe::TearDown();
  }
  // The program's secrets key: 32 times `c`, or none for 0.
  void DefinirChaveSegredos(char c) {
    // The variable carries the 32 raw bytes in Base64, 44 characters. A test that builds its own
    // SecretCipher from 32 times the same character thus holds the same key as the program.
    // Esquecer comes after the change, so that the next use reads the variable again.
    if (c == 0)
      ::unsetenv("FX_CHAVE_SEGREDOS");
    else
      ::setenv("FX_CHAVE_SEGREDOS", platform::crypto::Encoding::Base64(std::string(32, c)).c_str(), 1);
    app::TChaveSegredos::Esquecer();
  }
  // Returns the key of the new row. The number is 1 on each call, so a test calls it at most once
  // for a series.
  int NovoCTe(int serie) {
    return Id("insert into cte (codmodeloserie, numerocte) values (" + std::to_string(serie) + ", 1) returning codcte");
  }
};

}  // namespace

TEST_F(ServicoCTe, SemLinhaDeConfiguracaoOComponenteAindaEhConfigurado) {
  // The fixture's database comes with a configuration row; without it the constructor must still
  // complete and leave the values checked below.
  conn().ExecuteRaw("delete from configuracaocte");
  TvxCTe s(0, false);
  TvxCTeAcesso a(s);
  auto& conf = a.Componente().Configuracoes();
  EXPECT_EQ(conf.Geral().FormaEmissao, dfe::teNormal);
  EXPECT_EQ(conf.Geral().VersaoDF, cte::ve400);
  EXPECT_EQ(conf.Geral().ModeloDF(), cte::moCTe);
  EXPECT_EQ(conf.Geral().SSLLib(), dfe::libWinCrypt);
  EXPECT_EQ(conf.Geral().SSLHttpLib(), dfe::httpWinHttp);
  EXPECT_EQ(conf.Geral().SSLXmlSignLib(), dfe::xsLibXml2);
  EXPECT_EQ(conf.Geral().FormatoAlerta(), "%DESCRICAO%: %MSG%");
  EXPECT_EQ(conf.WebServices().SSLType(), dfe::LT_TLSv1_2);
  // With no row the environment is production, not the test one: a lost configuration does not
  // quietly turn real documents into trial ones.
  EXPECT_EQ(conf.WebServices().Ambiente, dfe::taProducao);
  EXPECT_EQ(conf.WebServices().UF(), "SP") << "an empty state is no state: the module's stays";
  EXPECT_EQ(conf.Certificados().NumeroSerie(), "");
  EXPECT_EQ(a.Modelo(), "57");
  // No folder configured: the data folder's, never one relative to where the
  // program was started.
  const std::string docs = (app::TShell::PastaDados() / "Docs").string();
  EXPECT_EQ(conf.Arquivos().PathCTe, docs);
  EXPECT_EQ(conf.Arquivos().PathEvento, docs);
  ASSERT_NE(a.DM().DACTERL(), nullptr);
  // The PDF folder hangs from the XML folder and ends in a slash, while PathCTe and PathEvento
  // have none.
  EXPECT_EQ(a.DM().DACTERL()->PathPDF(), docs + "/PDF_CTE/");
  EXPECT_EQ(a.DM().DACTERL()->Logo, "");
  EXPECT_EQ(a.DM().ZORoMail1().Host, "");
  EXPECT_EQ(a.DM().ZORoMail1().Port, 0);
}

TEST_F(ServicoCTe, ConfiguracaoCompletaChegaAoComponente) {
  const fs::path pasta = programa.pasta() / "xml";
  // The form of emission and the environment are stored as the screen's texts, accents included,
  // and turned into enumerators by the service. A change to one of these texts has to be made on
  // both sides.
  conn().ExecuteRaw("update configuracaocte set formaemissao = 'Autorização pela SVC-SP', tipoambiente = "
                    "'Homologação', ufambiente = 'RJ', caminhoxml = '" + pasta.string() +
                    "', logodanfe = '/logos/fretix.png', proxyhost = '10.0.0.1', proxyporta = '3128', proxyusuario = "
                    "'proxy', proxysenha = 'segredo-proxy', emailservidor = 'smtp.fretix.example', emailporta = 465, "
                    "emailusuario = 'cte@fretix.example', emailsenha = 'segredo-mail', emailconseg = true");
  TvxCTe s(0, false);
  TvxCTeAcesso a(s);
  auto& conf = a.Componente().Configuracoes();
  EXPECT_EQ(conf.Geral().FormaEmissao, dfe::teSVCSP);
  EXPECT_EQ(conf.WebServices().Ambiente, dfe::taHomologacao);
  EXPECT_EQ(conf.WebServices().UF(), "RJ");
  EXPECT_EQ(conf.WebServices().ProxyHost(), "10.0.0.1");
  EXPECT_EQ(conf.WebServices().ProxyPort(), "3128");
  EXPECT_EQ(conf.WebServices().ProxyUser(), "proxy");
  // This test sets no secrets key, so the plain value must pass without one.
  EXPECT_EQ(conf.WebServices().ProxyPass(), "segredo-proxy") << "a value stored before the cipher passes as it is";
  EXPECT_EQ(conf.Arquivos().PathCTe, pasta.string());
  EXPECT_TRUE(conf.Arquivos().Salvar);
  EXPECT_TRUE(conf.Arquivos().SalvarEvento);
  EXPECT_TRUE(conf.Arquivos().AdicionarLiteral);
  EXPECT_EQ(conf.Arquivos().PathSchemas(), (app::TShell::PastaPrograma() / "Schemas" / "CTe").string() + "/");
  EXPECT_EQ(a.DM().DACTERL()->Logo, "/logos/fretix.png");
  EXPECT_EQ(a.DM().DACTERL()->PathPDF(), pasta.string() + "/PDF_CTE/");
  const auto& mail = a.DM().ZORoMail1();
  EXPECT_EQ(mail.Host, "smtp.fretix.example");
  EXPECT_EQ(mail.Port, 465);
  EXPECT_EQ(mail.Username, "cte@fretix.example");
  // The row has a single address for mail: the user name also serves as the sender.
  EXPECT_EQ(mail.From, "cte@fretix.example");
  // The sender's name is not part of the update above, and the spaces around it are kept as they
  // are stored.
  EXPECT_EQ(mail.FromName, " TRANSPORTES FRETIX LTDA ");
  EXPECT_TRUE(mail.Password.Equals("segredo-mail"));
  EXPECT_EQ(mail.Tls, platform::mail::SmtpTls::Implicit);
  // Compared by address: the component works on the data module's own mail and print objects, so a
  // setting changed on either side is seen by the other, and the data module must outlive their
  // use.
  EXPECT_EQ(a.Componente().MAIL().get(), &a.DM().ZORoMail1());
  EXPECT_EQ(a.Componente().DACTE(), a.DM().DACTERL());
}

TEST_F(ServicoCTe, SegredosArmazenadosChegamDecifradosAoComponente) {
  DefinirChaveSegredos('k');
  // The same 32 bytes that DefinirChaveSegredos put in the environment; with other bytes the
  // service could not read what is stored below.
  const platform::crypto::SecretCipher cifra(platform::crypto::SecretText(std::string(32, 'k')));
  conn().ExecuteRaw("update configuracaocte set proxysenha = '" + cifra.Encrypt(platform::crypto::SecretText("senha do proxy")) +
                    "', emailsenha = '" + cifra.Encrypt(platform::crypto::SecretText("senha do email")) + "'");
  TvxCTe s(0, false);
  TvxCTeAcesso a(s);
  EXPECT_EQ(a.Componente().Configuracoes().WebServices().ProxyPass(), "senha do proxy");
  EXPECT_TRUE(a.DM().ZORoMail1().Password.Equals("senha do email"));
}

TEST_F(ServicoCTe, SegredoCifradoIlegivelNomeiaOCampoSemOValor) {
  const platform::crypto::SecretCipher cifra(platform::crypto::SecretText(std::string(32, 'k')));
  const std::string proxy = cifra.Encrypt(platform::crypto::SecretText("Proxy#Segredo1"));
  std::string alterado = proxy;
  // The third character from the end becomes 'B' if it was 'A' and 'A' otherwise, so the text
  // keeps its length and is certain to differ from the original.
  alterado[alterado.size() - 3] = alterado[alterado.size() - 3] == 'A' ? 'B' : 'A';
  struct Caso {
    const char* nome;
    char chave;  // 0: no key configured
    std::string proxysenha, emailsenha;
    const char* campo;
  };
  // The rows share one ciphertext made under 'k'. The altered one runs with the right key, so only
  // the alteration can make it fail. Each row fills just one of the two columns, so the field
  // named in the message has to be that one.
  const Caso casos[] = {
      {"no key", 0, proxy, "", "senha do proxy"},
      {"another key", 'z', proxy, "", "senha do proxy"},
      {"altered text", 'k', alterado, "", "senha do proxy"},
      {"mail password under another key", 'z', "", proxy, "senha do e-mail"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    DefinirChaveSegredos(c.chave);
    conn().ExecuteRaw("update configuracaocte set proxysenha = '" + c.proxysenha + "', emailsenha = '" + c.emailsenha +
                      "'");
    // The constructor itself must throw. Only EvxCTe is caught: an error of the cipher that came
    // through unconverted would fail the test.
    try {
      TvxCTe s(0, false);
      ADD_FAILURE() << "an unreadable secret must not configure the component";
    } catch (const EvxCTe& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find(c.campo), std::string::npos) << m;
      // Twelve characters from inside the stored text: the message may not quote the ciphertext
      // either, not just the password behind it.
      EXPECT_EQ(m.find(proxy.substr(5, 12)), std::string::npos) << m;
      EXPECT_EQ(m.find("Proxy#Segredo1"), std::string::npos) << m;
    }
  }
}

TEST_F(ServicoCTe, NumeroDeSerieDoConfigcteIniESenhaDaSessao) {
  {
    TvxCTe s(0, false);
    EXPECT_EQ(TvxCTeAcesso(s).Componente().Configuracoes().Certificados().NumeroSerie(), "") << "no configcte.ini";
  }
  // The serial is filed under a CNPJ. This one is not the issuer's, so the service must go on
  // finding nothing rather than take whatever serial the file has.
  TArquivoConfigCTe::GravarNumeroSerie("99999999000191", "ABCD");
  {
    TvxCTe s(0, false);
    EXPECT_EQ(TvxCTeAcesso(s).Componente().Configuracoes().Certificados().NumeroSerie(), "") << "no key of the issuer";
  }
  int perguntas = 0;
  // Counts how often the user would be asked, which shows when the question comes and that it
  // comes once.
  TvxCTe::DefinirSenhaCertificado([&perguntas] {
    ++perguntas;
    return std::optional<platform::crypto::SecretText>(platform::crypto::SecretText("1234"));
  });
  // Typed with spaces and in small letters, as copied from a certificate's window; it must arrive
  // as 8F1A2B.
  TArquivoConfigCTe::GravarNumeroSerie("11222333000181", "8f 1a 2b");
  TvxCTe s(0, false);
  TvxCTeAcesso a(s);
  // A reference into the component: the password that ConfigurarZORo sets further down is seen
  // through it without fetching it again.
  const auto& cert = a.Componente().Configuracoes().Certificados();
  EXPECT_EQ(cert.NumeroSerie(), "8F1A2B");
  EXPECT_EQ(perguntas, 0) << "creating the service signs nothing";
  EXPECT_TRUE(cert.Senha().Equals(""));
  a.ConfigurarZORo("57");
  EXPECT_TRUE(cert.Senha().Equals("1234")) << "asked by what signs";
  // With a serial number the certificate is one of the store, so neither a file nor its bytes may
  // be set beside it.
  EXPECT_EQ(cert.ArquivoPFX(), "");
  EXPECT_EQ(cert.DadosPFX(), "");
  EXPECT_EQ(perguntas, 1);
  EXPECT_FALSE(fs::exists(programa.pasta() / "arquivo.ini")) << "the password is written nowhere";
  // The ini holds the serial, and the password given in this run must not have been saved next to
  // it.
  EXPECT_EQ(LerArquivo(TArquivoConfigCTe::Caminho()).find("1234"), std::string::npos);
}

// The model is found through the CT-e's series: Codmodeloserie leads to a row of modeloserie, and
// its modelo is the answer. Where that path breaks, the answer is 57; a model that is there but
// unknown is returned as it stands and refused later, by ConfigurarZORo.
TEST_F(ServicoCTe, ModeloDoCTe) {
  TvxCTe s(0, false);
  TvxCTeAcesso a(s);
  EXPECT_EQ(a.ModeloDoCTe(nullptr), "57");
  auto c = a.CarregarCTe(NovoCTe(codSerie67));
  EXPECT_EQ(a.ModeloDoCTe(c.get()), "67");
  a.ConfigurarZORo(a.ModeloDoCTe(c.get()));
  EXPECT_EQ(a.Componente().Configuracoes().Geral().ModeloDF(), cte::moCTeOS);
  EXPECT_EQ(a.Modelo(), "67");

  // Only the object in memory is changed, not its row: ModeloDoCTe must go by the object it is
  // given, which may not have been saved yet.
  c->Codmodeloserie = 0;
  EXPECT_EQ(a.ModeloDoCTe(c.get()), "57") << "no series";
  c->Codmodeloserie = 9999;
  EXPECT_EQ(a.ModeloDoCTe(c.get()), "57") << "a series that is gone";
  // Two spaces, not an empty text: a blank model must count as none.
  c->Codmodeloserie = Id("insert into modeloserie (modelo, serie) values ('  ', '3') returning codmodeloserie");
  EXPECT_EQ(a.ModeloDoCTe(c.get()), "57") << "an empty model";
  c->Codmodeloserie = Id("insert into modeloserie (modelo, serie) values ('58', '4') returning codmodeloserie");
  ASSERT_EQ(a.ModeloDoCTe(c.get()), "58");
  try {
    a.ConfigurarZORo("58");
    ADD_FAILURE() << "model 58 configured";
  } catch (const EvxCTe& e) {
    EXPECT_STREQ(e.what(), "Modelo \"58\" não suportado (use 57 ou 67).");
  }
}

// The key is in no row. The text is checked as well as the type, since it has to name the CT-e
// that was asked for.
TEST_F(ServicoCTe, CTeInexistente) {
  TvxCTe s(0, false);
  try {
    (void)TvxCTeAcesso(s).CarregarCTe(4242);
    ADD_FAILURE();
  } catch (const EvxCTe& e) {
    EXPECT_STREQ(e.what(), "CT-e 4242 não encontrado.");
  }
}

TEST_F(ServicoCTe, ArquivosDoCTe) {
  const fs::path pasta = programa.pasta() / "xml";
  conn().ExecuteRaw("update configuracaocte set caminhoxml = '" + pasta.string() + "'");
  TvxCTe s(0, false);
  TvxCTeAcesso a(s);
  const std::string chave(44, '5');
  // The path is worked out from the configured folder and the key alone; nothing has been written
  // there, as the failing load below shows.
  EXPECT_EQ(a.CaminhoXmlCTe(chave), (pasta / "CTe" / (chave + "-cte.xml")).string());
  try {
    a.CarregarXmlCTe(chave);
    ADD_FAILURE();
  } catch (const EvxCTe& e) {
    EXPECT_EQ(std::string(e.what()), "XML do CT-e não encontrado em \"" + a.CaminhoXmlCTe(chave) + "\".");
  }
  // The name is 110111, the 44 digits of the key and 001, then the suffix, in a folder by kind of
  // event.
  EXPECT_EQ(a.CaminhoEventoCancelamento(chave),
            (pasta / "Evento" / "Cancelamento" / ("110111" + chave + "001-procEventoCTe.xml")).string());

  const int c = NovoCTe(codSerie57);
  // With no row yet a fresh object comes back instead of null: its own key is 0, but it already
  // knows its CT-e, so a caller can fill it in and save it.
  auto nova = a.ObterXmlCTe(c);
  EXPECT_EQ(nova->Codxmlcte, 0);
  EXPECT_EQ(nova->Codcte, c);
  conn().ExecuteRaw("insert into xmlcte (codcte, chaveacesso, status) values (" + std::to_string(c) + ", '" + chave +
                    "', 'Transmitida')");
  EXPECT_EQ(a.ObterXmlCTe(c)->Chaveacesso, chave);
}

TEST_F(ServicoCTe, CanceladaMarcaOImpressoEODocumento) {
  TvxCTe s(0, false);
  TvxCTeAcesso a(s);
  // The mark goes to the loaded document as well as to the printer, so there has to be one.
  a.Componente().Conhecimentos().Add();
  a.MarcarCancelada("cancelada");
  EXPECT_TRUE(a.DM().DACTERL()->Cancelada);
  EXPECT_EQ(a.Componente().Conhecimentos().Items(0).CTe().procCTe.cStat, 101);
  // Any earlier mark must be taken back: the same print object serves the next CT-e, which would
  // otherwise come out as cancelled.
  a.MarcarCancelada("Transmitida");
  EXPECT_FALSE(a.DM().DACTERL()->Cancelada);
}

TEST_F(ServicoCTe, JanelaDeAndamento) {
  AlertaContador alerta;
  // The shell keeps a pointer to this local object. The block below ends the service first, and
  // the program's own alert is put back before this one goes out of scope.
  app::TShell::DefinirAlerta(&alerta);
  {
    TvxCTe s(0, false);
    TvxCTeAcesso a(s);
    a.Componente().SetStatus(cte::stCTeRecepcao);
    a.Componente().SetStatus(cte::stCTeIdle);
    EXPECT_TRUE(alerta.Eventos().empty());
    EXPECT_EQ(alerta.processados, 0) << "without the display no messages run either";

    // The same service from here on: the display can be switched on after construction.
    s.ExibeStatus(true);
    const std::pair<cte::TStatusZORoCTe, const char*> casos[] = {
        {cte::stCTeStatusServico, "Verificando status do serviço..."},
        {cte::stCTeRecepcao, "Enviando CT-e..."},
        {cte::stCTeRetRecepcao, "Recebendo resposta da SEFAZ..."},
        {cte::stCTeConsulta, "Consultando CT-e..."},
        {cte::stCTeRecibo, "Consultando recibo de lote..."},
        {cte::stCTeEmail, "Enviando email..."},
        {cte::stCTeEvento, "Enviando evento de CT-e..."}};
    for (const auto& [status, texto] : casos) {
      alerta.Limpar();
      a.Componente().SetStatus(status);
      // Two entries for each status: the window opens, then takes its text.
      EXPECT_EQ(alerta.Eventos(), (std::vector<std::string>{"carregando", std::string("carregando: ") + texto}))
          << texto;
      // Idle closes the window, so the next status has to open it again. The event this leaves is
      // dropped by Limpar at the top of the loop.
      a.Componente().SetStatus(cte::stCTeIdle);
    }
    // Both records are emptied, because the loop above left a closing event and a count of its
    // own.
    alerta.Limpar();
    alerta.processados = 0;
    // Six statuses without a text: each lets messages run once, hence the 6 expected below, and
    // none touches the window.
    for (auto status : {cte::stCTeCancelamento, cte::stCTeInutilizacao, cte::stCTeCadastro, cte::stCTeCCe,
                        cte::stCTeDistDFeInt, cte::stCTeEnvioWebService})
      a.Componente().SetStatus(status);
    EXPECT_TRUE(alerta.Eventos().empty()) << "no window change";
    EXPECT_EQ(alerta.processados, 6) << "but messages run";
    // Idle announces the end even though no window was opened since the last one.
    a.Componente().SetStatus(cte::stCTeIdle);
    EXPECT_EQ(alerta.Eventos(), (std::vector<std::string>{"carregado"}));
  }
  app::TShell::DefinirAlerta(&programa.alerta);
}

TEST_F(ServicoCTe, RodapeDoDACTEDaInstalacao) {
  {
    TvxCTe s(0, false);
    EXPECT_EQ(TvxCTeAcesso(s).DM().DACTERL()->Sistema, print::TZORoDFeReport::SistemaPadrao);
  }
  // Written between two services: the first found no file and kept the standard footer, the second
  // reads this one while being constructed.
  std::ofstream(programa.pasta() / "arquivo.ini") << "[CTe]\r\nSistema=Transportes Fretix - emitido pelo sistema\r\n";
  TvxCTe s(0, false);
  TvxCTeAcesso a(s);
  EXPECT_EQ(a.DM().DACTERL()->Sistema, "Transportes Fretix - emitido pelo sistema");
  // These three are not in the ini, which holds only the footer; they are the service's own
  // settings and must hold beside it.
  EXPECT_DOUBLE_EQ(a.DM().DACTERL()->MargemDireita, 5.1);
  EXPECT_EQ(a.DM().DACTERL()->TipoDACTE, dfe::tiSemGeracao);
  EXPECT_EQ(a.Componente().Configuracoes().WebServices().QuebradeLinha, "|");
}

TEST_F(ServicoCTe, SemImpressoraOComponenteNaoTemDACTE) {
  // Undoes what SetUp installed. The service must still be constructed, with null on both sides,
  // so code that prints has to allow for it.
  TDMvxCte::DefinirFabricaDACTE(nullptr);
  TvxCTe s(0, false);
  TvxCTeAcesso a(s);
  EXPECT_EQ(a.DM().DACTERL(), nullptr);
  EXPECT_EQ(a.Componente().DACTE(), nullptr);
}

// A company number other than 0 takes the certificate from the table instead of the serial in
// configcte.ini. The test goes through no row, a row with an empty file and a complete row; the
// first two stop the constructor, each with a message telling the user what to do.
TEST_F(ServicoCTe, VariasEmpresasLeOCertificadoDaTabela) {
  conn().ExecuteRaw("create table if not exists certificados (empresa_id integer, arquivo bytea, senha varchar)");
  conn().ExecuteRaw("delete from certificados");
  try {
    TvxCTe s(7, false);
    ADD_FAILURE();
  } catch (const EvxCTe& e) {
    EXPECT_STREQ(e.what(), "Certificado digital não configurado para a empresa 7. Cadastre o certificado A1 (arquivo "
                           ".pfx e senha) antes de emitir o CT-e.");
  }
  conn().ExecuteRaw("insert into certificados values (7, ''::bytea, 'x')");
  try {
    TvxCTe s(7, false);
    ADD_FAILURE();
  } catch (const EvxCTe& e) {
    EXPECT_STREQ(e.what(), "Certificado digital da empresa 7 está cadastrado sem o arquivo .pfx. Reenvie o certificado "
                           "A1 antes de emitir o CT-e.");
  }
  // The database reads this as hexadecimal, three bytes: 30, 82 and aa. They must come out
  // unchanged, not as the text that was written here.
  conn().ExecuteRaw("update certificados set arquivo = '\\x3082aa'::bytea, senha = 'senha-a1'");
  const fs::path servidor = programa.pasta() / "servidor";
  fs::create_directories(servidor / "logos");
  std::ofstream(servidor / "logos" / "fretix.png") << "png";
  std::ofstream(programa.pasta() / "arquivo.ini")
      << "[CTe]\r\nPastaServidorXml=" << (servidor / "xml").string() << "\r\nPastaServidorLogo="
      << (servidor / "logos").string() << "\r\n";
  // The spaces are trimmed, and the bare name is then looked for in the server's logo folder.
  conn().ExecuteRaw("update configuracaocte set logodanfe = ' fretix.png '");
  {
    TvxCTe s(7, false);
    TvxCTeAcesso a(s);
    const auto& cert = a.Componente().Configuracoes().Certificados();
    EXPECT_EQ(cert.DadosPFX(), std::string("\x30\x82\xaa"));
    EXPECT_TRUE(cert.Senha().Equals("senha-a1"));
    EXPECT_EQ(cert.NumeroSerie(), "");
    // Each issuer has a folder of its own, named by the digits of its CNPJ, under the server's XML
    // folder. The test made only the logo folder, so this one has to come from the service.
    const fs::path pasta = servidor / "xml" / "11222333000181";
    EXPECT_TRUE(fs::is_directory(pasta)) << "created when missing";
    EXPECT_EQ(a.Componente().Configuracoes().Arquivos().PathCTe, pasta.string());
    EXPECT_EQ(a.DM().DACTERL()->Logo, (servidor / "logos" / "fretix.png").string());
  }
  conn().ExecuteRaw("update configuracaocte set logodanfe = 'outro.png'");
  TvxCTe s(7, false);
  EXPECT_EQ(TvxCTeAcesso(s).DM().DACTERL()->Logo, "") << "a logo file that is not there is not used";
}

TEST_F(ServicoCTe, SegredosNuncaVaoParaOLog) {
  const fs::path pasta = programa.pasta() / "xml";
  // The proxy password stored enciphered, the mail password as stored before the cipher.
  DefinirChaveSegredos('k');
  const platform::crypto::SecretCipher cifra(platform::crypto::SecretText(std::string(32, 'k')));
  // The proxy is a port of this machine where nothing is expected to answer, so the request fails
  // at once and without a network, and its error text is what gets searched.
  conn().ExecuteRaw("update configuracaocte set caminhoxml = '" + pasta.string() +
                    "', ufambiente = 'SP', tipoambiente = 'Homologação', proxyhost = '127.0.0.1', proxyporta = '1', "
                    "proxyusuario = 'usuario-proxy', proxysenha = '" +
                    cifra.Encrypt(platform::crypto::SecretText("Proxy#Segredo1")) + "', emailsenha = 'Mail#Segredo2'");
  TvxCTe::DefinirSenhaCertificado(
      [] { return std::optional<platform::crypto::SecretText>(platform::crypto::SecretText("Cert#Segredo3")); });
  TArquivoConfigCTe::GravarNumeroSerie("11222333000181", "0BADC0DE");
  std::string mensagens;
  {
    TvxCTe s(0, false);
    TvxCTeAcesso a(s);
    a.ConfigurarZORo("57");
    auto& zoro = a.Componente();
    // Collects what the component reports. Setting tratado to false leaves the line for the
    // component to log itself, so the files searched below get their share too.
    zoro.OnGerarLog = [&mensagens](const std::string& linha, bool& tratado) {
      mensagens += linha + "\n";
      tratado = false;
    };
    // The section is the one for the state SP in the test environment, matching the row above;
    // otherwise the status request would not find this local address.
    zoro.Configuracoes().WebServices().SetParams(
        {"[CTe_SP_H]", "CTeStatusServico_4.00=https://127.0.0.1:1/ws/cte/status"});
    zoro.CarregarTabelaServicos(false);
    // Two steps that must fail in different places: signing, because the store has no certificate
    // with that serial, and the status request, because nothing answers. Each error text is logged
    // as the program would do it.
    for (auto passo : std::initializer_list<std::function<void()>>{
             [&] { zoro.Conhecimentos().Add(); zoro.Conhecimentos().Assinar(); },
             [&] { zoro.WebServices().StatusServico().Executar(); }}) {
      try {
        passo();
        ADD_FAILURE() << "the step should have failed";
      } catch (const std::exception& e) {
        mensagens += std::string(e.what()) + "\n";
        app::TLogErro::GravaLog("CTE", "cte", "Transmitir", e.what(), false, false);
      }
    }
  }
  // Everything written to disk is gathered, the log and any XML folder files, since a request
  // saved there could carry a secret just as well.
  std::string gravado = programa.LerLog();
  if (fs::exists(pasta))
    for (const auto& f : fs::recursive_directory_iterator(pasta))
      if (f.is_regular_file()) gravado += LerArquivo(f.path());
  // An empty log would pass the search below without proving anything.
  ASSERT_FALSE(programa.LerLog().empty());
  for (const char* segredo : {"Proxy#Segredo1", "Mail#Segredo2", "Cert#Segredo3"}) {
    EXPECT_EQ(gravado.find(segredo), std::string::npos) << segredo;
    EXPECT_EQ(mensagens.find(segredo), std::string::npos) << segredo;
  }
}

TEST_F(ServicoCTe, SerieGravadaPeloModuloEhAQueOServicoLe) {
  auto& principal = app::TConexaoPrincipal::Instancia();
  principal.Conectar(database().params());
  // The module files the serial under the CNPJ of the issuer's current record, so the table has to
  // be open before the first read.
  principal.TabEmitente().Open();
  EXPECT_EQ(TFuncoesModuloCTE::LerNumeroSerieCertificado(), "") << "nothing written yet";
  TFuncoesModuloCTE::GravarNumeroSerieCertificado("0A1B2C");
  EXPECT_EQ(TFuncoesModuloCTE::LerNumeroSerieCertificado(), "0A1B2C");
  EXPECT_EQ(TArquivoConfigCTe::LerNumeroSerie("11222333000181"), "0A1B2C") << "the issuer's CNPJ without its mask";
  {
    // The DAO connection is a global one; it is pointed at the test's own connection before the
    // service reads through it.
    vx::TConexaoDAO::Define(&conn());
    TvxCTe s(0, false);
    EXPECT_EQ(TvxCTeAcesso(s).Componente().Configuracoes().Certificados().NumeroSerie(), "0A1B2C");
  }
  // Writing an empty serial clears the choice, and the next read gives nothing again.
  TFuncoesModuloCTE::GravarNumeroSerieCertificado("");
  EXPECT_EQ(TFuncoesModuloCTE::LerNumeroSerieCertificado(), "");
  principal.Desconectar();
  // Set again after the main connection is closed, so that TearDown does not depend on one that is
  // gone.
  vx::TConexaoDAO::Define(&conn());
}
