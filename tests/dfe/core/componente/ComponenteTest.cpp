// Component base: file saving, error funnel and log hook, mail.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "SmtpPeer.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/core/componente/DescargaEmDisco.h"
#include "dfe/core/componente/TZORoDFe.h"

namespace {

using namespace dfe;
namespace fs = std::filesystem;

std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

fs::path Raiz() {
  const fs::path r = fs::path(FX_TEST_TMP) / "componente" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(r);
  fs::create_directories(r);
  return r;
}

std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZORoDFeException& e) {
    return e.what();
  }
  return "";
}

const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

TEST(Componente, Gravar) {
  const fs::path raiz = Raiz();
  struct Caso {
    const char* nome;
    const char* conteudo;
    bool utf8;
    const char* arquivo;  // relative to raiz
    std::string esperado;
  } casos[] = {
      // No folder in the name, no path: the save folder, created when missing.
      {"a.xml", "<a>ação</a>", true, "salvar/a.xml", kDecl + "<a>ação</a>"},
      {"b.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><b/>", true, "salvar/b.xml", kDecl + "<b/>"},
      // Not UTF-8: the old declaration gives way and Latin-1 bytes are recoded.
      {"c.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><c>a\xe7\xe3o</c>", false, "salvar/c.xml",
       kDecl + "<c>ação</c>"},
      {"d.xml", "<d><-><-></d>", true, "salvar/d.xml", kDecl + "<d></d>"},
  };
  auto c = TZORoDFe::Criar();
  c->Configuracoes().Arquivos().SetPathSalvar((raiz / "salvar").string());
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    EXPECT_TRUE(c->Gravar(k.nome, k.conteudo, "", k.utf8));
    EXPECT_EQ(Ler(raiz / k.arquivo), k.esperado);
  }
  // A folder in the name wins over aPath, aPath over the save folder.
  EXPECT_TRUE(c->Gravar((raiz / "nome/e.xml").string(), "<e/>", (raiz / "apath").string()));
  EXPECT_TRUE(fs::exists(raiz / "nome/e.xml"));
  EXPECT_TRUE(c->Gravar("f.xml", "<f/>", (raiz / "apath").string()));
  EXPECT_TRUE(fs::exists(raiz / "apath/f.xml"));
  // A second save replaces the file whole.
  EXPECT_TRUE(c->Gravar("a.xml", "<z/>"));
  EXPECT_EQ(Ler(raiz / "salvar/a.xml"), kDecl + "<z/>");

  EXPECT_EQ(Erro([&] { c->Gravar("", "<a/>"); }), "Nome de arquivo não informado");
  EXPECT_EQ(Erro([&] { c->Gravar((raiz / "pasta/").string(), "<a/>"); }), "Nome de arquivo não informado");
  // A folder that cannot be made: a file stands in its place.
  std::ofstream(raiz / "arquivo") << "x";
  EXPECT_EQ(Erro([&] { c->Gravar((raiz / "arquivo/g.xml").string(), "<g/>"); }).rfind("Erro ao salvar.\r\n", 0), 0u);
}

TEST(Componente, GravarQueFalhaMantemOArquivoAnterior) {
  const fs::path raiz = Raiz();
  const fs::path alvo = raiz / "doc.xml";
  std::ofstream(alvo) << "<anterior/>";
  // The write is cut short by a file-size limit, in a child process so the
  // limit does not touch the test.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit lim{64, 64};
    setrlimit(RLIMIT_FSIZE, &lim);
    auto c = TZORoDFe::Criar();
    const std::string erro = Erro([&] { c->Gravar(alvo.string(), "<novo>" + std::string(4096, 'x') + "</novo>"); });
    _exit(erro.rfind("Erro ao salvar.\r\n", 0) == 0 ? 0 : 1);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  EXPECT_EQ(Ler(alvo), "<anterior/>");
  // No temporary file left behind.
  int arquivos = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(raiz)) ++arquivos;
  EXPECT_EQ(arquivos, 1);
}

TEST(Componente, GravarLeavesTheFlushToItsThreadAndReportsAFailedOne) {
  const fs::path raiz = Raiz();
  auto c = TZORoDFe::Criar();
  c->Configuracoes().Arquivos().SetPathSalvar(raiz.string());
  auto descritores = [] {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd")) ++n;
    return n;
  };
  TDescargaEmDisco::Instancia().Aguardar();
  const int antes = descritores();
  // A burst of saves, more than the flushing thread holds at once: each file is
  // whole at its place when its save returns, and no descriptor is left over.
  for (int i = 0; i < 150; ++i) {
    const std::string nome = "doc" + std::to_string(i) + ".xml";
    ASSERT_TRUE(c->Gravar(nome, "<d>" + std::to_string(i) + "</d>", "", true));
    ASSERT_EQ(Ler(raiz / nome), kDecl + "<d>" + std::to_string(i) + "</d>");
  }
  TDescargaEmDisco::Instancia().Aguardar();
  EXPECT_EQ(descritores(), antes);
  int arquivos = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(raiz)) ++arquivos;
  EXPECT_EQ(arquivos, 150);  // no temporary file left

  // A flush that failed is told by the next save, once; that save's file is in place.
  TDescargaEmDisco::Instancia().Agendar(-1, "perdido.xml");
  TDescargaEmDisco::Instancia().Aguardar();
  EXPECT_EQ(Erro([&] { c->Gravar("depois.xml", "<x/>", "", true); }),
            "Erro ao salvar.\r\nNão foi possível descarregar no disco:\r\nperdido.xml: " + std::string(std::strerror(EBADF)));
  EXPECT_EQ(Ler(raiz / "depois.xml"), kDecl + "<x/>");
  EXPECT_TRUE(c->Gravar("depois.xml", "<y/>", "", true));
}

TEST(Componente, GerarException) {
  auto c = TZORoDFe::Criar();
  std::vector<std::string> log;
  c->OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  const std::runtime_error causa("causa");
  struct Caso {
    const char* msg;
    const std::exception* e;
    const char* texto;
  } casos[] = {{"", &causa, "causa"}, {"Falhou", &causa, "Falhou\r\ncausa"}, {"Só texto", nullptr, "Só texto"}};
  for (const auto& k : casos) {
    EXPECT_EQ(Erro([&] { c->GerarException(k.msg, k.e); }), k.texto);
    EXPECT_EQ(log.back(), std::string("ERRO: ") + k.texto);
  }
}

TEST(Componente, GanchoDeLogNaoTransformaErroEmSucesso) {
  auto c = TZORoDFe::Criar();
  c->OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
  EXPECT_EQ(Erro([&] { c->GerarException("falha"); }), "falha");
  EXPECT_EQ(Erro([&] { c->Gravar("", "<a/>"); }), "Nome de arquivo não informado");
  bool tratado = false;
  c->FazerLog("linha", tratado);
  EXPECT_TRUE(tratado);
  c->FazerLog("", tratado);
  EXPECT_FALSE(tratado);
}

TEST(Componente, EmailSemComponenteDeMail) {
  auto c = TZORoDFe::Criar();
  EXPECT_EQ(Erro([&] { c->EnviarEmail("a@b.test", "x"); }), "Componente ZORoMail não associado");
  auto mail = std::make_shared<platform::mail::SmtpMail>();
  c->SetMAIL(mail);
  EXPECT_EQ(c->MAIL(), mail);
  mail.reset();  // destroyed elsewhere: forgotten
  EXPECT_EQ(Erro([&] { c->EnviarEmail("a@b.test", "x"); }), "Componente ZORoMail não associado");
}

TEST(Componente, EmailComDocumentoEAnexos) {
  fxtest::SmtpPeer peer;
  auto mail = std::make_shared<platform::mail::SmtpMail>();
  mail->Host = "127.0.0.1";
  mail->Port = peer.Port();
  mail->From = "cte@transportadora.test";
  mail->ExtraCaBundle = fxtest::TestCert("ca.pem");
  auto c = TZORoDFe::Criar();
  c->SetMAIL(mail);
  const std::vector<std::string> corpo{"<b>CT-e autorizado</b>", "Obrigado"};
  const std::vector<std::string> cc{"copia@empresa.test"};
  const std::string doc = "<cteProc versao=\"4.00\"/>";
  ASSERT_NO_THROW(c->EnviarEmail("cliente@empresa.test", "CT-e 123", &corpo, &cc, nullptr, &doc, "123-cte.xml"));
  const auto msgs = peer.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_NE(msgs[0].find("Subject: CT-e 123"), std::string::npos);
  EXPECT_NE(msgs[0].find("CT-e autorizado"), std::string::npos);
  EXPECT_NE(msgs[0].find("filename=\"123-cte.xml\""), std::string::npos);
  EXPECT_NE(peer.Log().find("copia@empresa.test"), std::string::npos);
}

}  // namespace
