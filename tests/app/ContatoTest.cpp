// The contact message: the port and retry rules through a recording
// transport, the real SMTP peers (STARTTLS and implicit TLS, test CA), and the
// "Fale Conosco" form against a company database of the private cluster.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AplicacaoQt.h"
#include "DbTestSuite.h"
#include "ShellTestSupport.h"
#include "SmtpPeer.h"
#include "app/TFSugestao.h"
#include "app/contato/TEmailContato.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "platform/db/Connection.h"
#include "ui_TFSugestao.h"

namespace {

using app::TEmailContato;
using app::TMensagemEmail;
using app::TTentativaEmail;

// Must run before the first widget is built, because Qt needs its application object by then.
QApplication& Aplicacao() { return testsupport::AplicacaoQt(); }

// Subject and plain body of a received message, decoded by Python's mail parser.
std::pair<std::string, std::string> Decodificar(const std::string& eml, const std::string& pasta) {
  const std::string arquivo = pasta + "/recebida.eml";
  // The temporary stream closes at the end of this statement, so the whole message is on disk
  // before Python opens it.
  std::ofstream(arquivo, std::ios::binary) << eml;
  // The path goes to the shell between single quotes, so the folder name must not contain one.
  const std::string cmd =
      "/usr/bin/python3 -c \"import sys,email,email.policy;"
      "m=email.message_from_binary_file(open(sys.argv[1],'rb'),policy=email.policy.default);"
      "b=m.get_body(('plain',));sys.stdout.write(str(m['subject'])+'\\n--\\n'+b.get_content())\" '" + arquivo + "'";
  std::string saida;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 512> buf{};
  while (p != nullptr && fgets(buf.data(), buf.size(), p) != nullptr) saida += buf.data();
  if (p != nullptr) pclose(p);
  // The first separator line ends the subject, so a "--" line inside the body stays in the body.
  // Without a separator, as when Python fails, all output is returned as the subject with an empty
  // body, and the callers' comparisons fail.
  const auto sep = saida.find("\n--\n");
  if (sep == std::string::npos) return {saida, ""};
  return {saida.substr(0, sep), saida.substr(sep + 4)};
}

// Stands in for the mail transport while it lives and puts the previous one back on destruction.
// The hook is static, so recorders must end in the reverse order of their creation. The installed
// function keeps a pointer to this object, which therefore must not be copied or moved.
class TransporteGravador {
 public:
  TransporteGravador() {
    anterior_ = TEmailContato::Transporte;
    TEmailContato::Transporte = [this](const TTentativaEmail& t, const TMensagemEmail& m) {
      // Recorded before the possible throw, so failed attempts are listed too. With falhas = 1 the
      // first attempt throws, the second succeeds, and both are in the list.
      tentativas.push_back(t);
      mensagens.push_back(m);
      if (falhas > 0) {
        --falhas;
        throw std::runtime_error("Connection refused");
      }
    };
  }
  ~TransporteGravador() { TEmailContato::Transporte = anterior_; }
  int falhas = 0;
  std::vector<TTentativaEmail> tentativas;
  std::vector<TMensagemEmail> mensagens;

 private:
  std::function<void(const TTentativaEmail&, const TMensagemEmail&)> anterior_;
};

TEST(ContatoPortasTest, SecurityByPortAndOneRetryOnTheOtherPort) {
  testsupport::ProgramaTemporario programa("contato-portas");
  // Ports 587 and 465 decide the security flag themselves: "587" with ssl true is still tried with
  // false. Another port keeps the caller's flag, so 2525 with ssl true is tried as such and then
  // retried on 587 with false. The last case fails twice and expects no third attempt.
  struct Caso {
    const char* porta;
    bool ssl;
    int falhas;
    std::vector<TTentativaEmail> esperadas;
    bool enviado;
  } casos[] = {
      {"587", true, 0, {{"smtp.x", 587, false}}, true},
      {"587", false, 1, {{"smtp.x", 587, false}, {"smtp.x", 465, true}}, true},
      {" 465 ", false, 1, {{"smtp.x", 465, true}, {"smtp.x", 587, false}}, true},
      {"2525", false, 1, {{"smtp.x", 2525, false}, {"smtp.x", 587, false}}, true},
      {"2525", true, 1, {{"smtp.x", 2525, true}, {"smtp.x", 587, false}}, true},
      {"587", false, 2, {{"smtp.x", 587, false}, {"smtp.x", 465, true}}, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(std::string(caso.porta) + (caso.ssl ? " ssl" : "") + " falhas " + std::to_string(caso.falhas));
    programa.alerta.Limpar();
    TransporteGravador t;
    t.falhas = caso.falhas;
    EXPECT_EQ(TEmailContato::EnviarEmail("a@x", " ", "", "c@x", "assunto", "", "/nao/existe", "corpo", "smtp.x",
                                         caso.porta, "conta@x", "segredo", caso.ssl),
              caso.enviado);
    EXPECT_EQ(t.tentativas, caso.esperadas);
    // Stops here when nothing was recorded, as the next lines read the first message.
    ASSERT_FALSE(t.mensagens.empty());
    // The blank addresses passed above must be dropped, and the attachment path that does not
    // exist must leave the message without attachments.
    EXPECT_EQ(t.mensagens[0].para, std::vector<std::string>{"a@x"});
    EXPECT_EQ(t.mensagens[0].copias, std::vector<std::string>{"c@x"});
    EXPECT_TRUE(t.mensagens[0].anexos.empty());
    // A first failure cured by the retry stays silent, and two failures show one alert, not one
    // per attempt.
    if (caso.enviado) EXPECT_TRUE(programa.alerta.Mensagens().empty());
    else EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Erro ao enviar E-Mail:\r\nConnection refused"});
  }
}

// A port the settings write is read whole: "2525x" is no port 2525, and no
// other port stands in for one that is not a port. Nothing is attempted.
TEST(ContatoPortasTest, APortThatIsNoWholeNumberIsRefusedBeforeAnyAttempt) {
  testsupport::ProgramaTemporario programa("contato-porta-invalida");
  // "2525x", "25.5" and "2,525" begin with digits that a lenient conversion would accept as 2525,
  // 25 and 2. "0" and "65536" lie just outside the range 1 to 65535.
  for (const char* porta : {"2525x", "25.5", "2,525", "0", "65536", "-25", "porta"}) {
    SCOPED_TRACE(porta);
    programa.alerta.Limpar();
    // Without the recorder a wrongly accepted port would reach the real transport; with it the
    // attempt shows up in the list.
    TransporteGravador t;
    EXPECT_FALSE(TEmailContato::EnviarEmail("a@x", "", "", "", "assunto", "", "", "corpo", "smtp.x", porta, "conta@x",
                                            "segredo", false));
    EXPECT_TRUE(t.tentativas.empty());
    EXPECT_EQ(programa.alerta.Mensagens(),
              std::vector<std::string>{std::string("Erro ao enviar E-Mail:\r\nPorta do servidor de e-mail inválida: \"") +
                                       porta + "\" (um número de 1 a 65535)."});
  }
}

TEST(ContatoSmtpTest, StartTlsAndImplicitTlsPeersReceiveTheMessage) {
  testsupport::ProgramaTemporario programa("contato-smtp");
  // This setting is static and outlasts the call, so it is cleared at the end for the tests that
  // follow.
  TEmailContato::CaExtra = fxtest::TestCert("ca.pem");
  for (const bool implicito : {false, true}) {
    SCOPED_TRACE(implicito ? "implicit" : "starttls");
    // The peer expects the same account and password that are passed to EnviarEmail below, and its
    // port is read back from it, so no fixed port has to be free.
    fxtest::SmtpPeer peer(implicito, false, "contato@fretix.test:senha-app");
    ASSERT_TRUE(TEmailContato::EnviarEmail("suporte@fretix.test", "copia@fretix.test", "", "", "MSG: Sugestão",
                                           "", "", "Olá\r\nlinha 2", "127.0.0.1", std::to_string(peer.Port()),
                                           "contato@fretix.test", "senha-app", implicito))
        << (programa.alerta.Mensagens().empty() ? "" : programa.alerta.Mensagens().back());
    const auto recebidas = peer.Messages();
    ASSERT_EQ(recebidas.size(), 1u);
    const auto [assunto, corpo] = Decodificar(recebidas[0], programa.pasta().string());
    EXPECT_EQ(assunto, "MSG: Sugestão");
    // The text was sent with "\r\n" and is compared after decoding, where its lines end in "\n".
    EXPECT_NE(corpo.find("Olá\nlinha 2"), std::string::npos) << corpo;
    EXPECT_NE(recebidas[0].find("Fretix - Fale Conosco"), std::string::npos);
    // The password belongs to the SMTP login alone and must not appear anywhere in the raw
    // message.
    EXPECT_EQ(recebidas[0].find("senha-app"), std::string::npos);
  }
  TEmailContato::CaExtra.clear();
}

TEST(ContatoSmtpTest, UntrustedServerIsNotSentTo) {
  testsupport::ProgramaTemporario programa("contato-nao-confiavel");
  TEmailContato::CaExtra = fxtest::TestCert("ca.pem");
  // The second argument sets this peer apart from the one above. The account and password match
  // and the test CA is set, so a refusal cannot be put down to the login.
  fxtest::SmtpPeer peer(false, true, "contato@fretix.test:senha");
  EXPECT_FALSE(TEmailContato::EnviarEmail("suporte@fretix.test", "", "", "", "x", "", "", "y", "127.0.0.1",
                                          std::to_string(peer.Port()), "contato@fretix.test", "senha", false));
  EXPECT_TRUE(peer.Messages().empty());
  TEmailContato::CaExtra.clear();
}

class SugestaoTest : public testsupport::DbTestSuite {
 protected:
  // The order matters: the base class provides the database, the program folder must exist before
  // the ini file is written into it, and the file must be there before LerDoPrograma reads it. The
  // company is activated before its rows are changed through GetConn.
  void SetUp() override {
    DbTestSuite::SetUp();
    Aplicacao();
    programa_ = std::make_unique<testsupport::ProgramaTemporario>("sugestao");
    EscreverIni("587");
    auto& principal = app::TConexaoPrincipal::Instancia();
    principal.ConectarServidor(app::TConfiguracaoBanco::LerDoPrograma());
    ASSERT_TRUE(app::TAtivacaoEmpresa::AtivarDB(database().name()));
    auto& c = app::GetConn();
    (void)c.Execute("delete from emitente");
    (void)c.Execute("insert into emitente (razaosocial, cnpjcpf) values ('Transportes Serra Azul', '11.222.333/0001-81')");
    (void)c.Execute("update dadospaf set versao = '3.1'");
    app::TAtivacaoEmpresa::AbreConfiguracao();
    // Drops alerts raised during the set-up, so the tests compare only their own.
    programa_->alerta.Limpar();
  }
  // Undoes the set-up in reverse: the connection is closed before the program folder goes and
  // before the base class finishes with the database.
  void TearDown() override {
    app::TConexaoPrincipal::Instancia().Desconectar();
    programa_.reset();
    DbTestSuite::TearDown();
  }
  // Rewrites the whole file, so a second call changes the port and leaves nothing of the first.
  // The second recipient is left empty on purpose to sit between two filled ones.
  void EscreverIni(const std::string& porta) {
    std::ofstream(programa_->pasta() / "arquivo.ini")
        << "[bd]\nnome=" << database().name() << "\n[contato]\nservidor=127.0.0.1\nporta=" << porta
        << "\nconta=contato@fretix.test\nsenha=abcd efgh ijkl mnop\ndestinatario1=suporte@fretix.test\n"
        << "destinatario2=\ndestinatario3=copia@fretix.test\nca=" << fxtest::TestCert("ca.pem") << "\n";
  }
  // A tipo of -1 leaves no type selected. The telephone is filled each time, so it is never the
  // reason for a refusal.
  static void Preencher(app::TFSugestao& f, const QString& nome, int tipo, const QString& mensagem) {
    f.ui().Edit1->setText(nome);
    f.ui().Edit5->setText("(41)99999-8888");
    f.ui().ComboBox1->setCurrentIndex(tipo);
    f.ui().MSugestao->setPlainText(mensagem);
  }
  std::unique_ptr<testsupport::ProgramaTemporario> programa_;
};

TEST_F(SugestaoTest, EmptyFieldsAreRefusedBeforeAnythingIsSent) {
  struct Caso {
    const char* nome;
    int tipo;
    // The first three cases each spoil one field and the last spoils all three. Blanks, line
    // breaks and tabs count as empty.
    const char* mensagem;
  } casos[] = {{"  ", 0, "texto"}, {"Ana", -1, "texto"}, {"Ana", 1, " \n\t "}, {"", -1, ""}};
  TransporteGravador t;
  app::TFSugestao f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Fale Conosco ");
  EXPECT_EQ(f.ui().Edit2->text(), "Transportes Serra Azul");
  EXPECT_EQ(f.ui().Edit3->text(), "11.222.333/0001-81");
  EXPECT_EQ(f.ui().ComboBox1->currentIndex(), -1);
  // Typed as key events, the way a user would, so the field's own limit cuts the 30 characters to
  // 24.
  QTest::keyClicks(f.ui().Edit1, QString(30, 'n'));
  EXPECT_EQ(f.ui().Edit1->text(), QString(24, 'n')) << "the name takes 24 characters";
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome + std::string("|") + caso.mensagem);
    programa_->alerta.Limpar();
    Preencher(f, caso.nome, caso.tipo, caso.mensagem);
    f.ui().BitBtn1->click();
    EXPECT_EQ(programa_->alerta.Mensagens(),
              std::vector<std::string>{
                  "Favor preencher o campo Nome, Tipo Mensagem e o campo Sugestão para efetuar o envio!"});
  }
  EXPECT_TRUE(t.tentativas.empty());
}

TEST_F(SugestaoTest, SentMessageCarriesThePartsSubjectAndBody) {
  fxtest::SmtpPeer peer(false, false, "contato@fretix.test:abcd efgh ijkl mnop");
  // Replaces the port 587 written by the set-up with the peer's own, before the form is created.
  EscreverIni(std::to_string(peer.Port()));
  app::TFSugestao f;
  f.show();
  // Lets Qt handle pending events, so the window is laid out before its picture is taken below.
  QTest::qWait(10);
  const auto pasta = std::filesystem::path(FX_TEST_TMP) / "app";
  std::filesystem::create_directories(pasta);
  Preencher(f, "Ana Souza", 1, "A tela demora.");
  ASSERT_TRUE(f.grab().save(QString::fromStdString((pasta / "sugestao.png").string()), "PNG"));
  // The answer to the question that follows a successful send has to be set before the click,
  // since the click runs the whole dialogue.
  programa_->alerta.Responder(true);  // another message
  f.ui().BitBtn1->click();
  ASSERT_EQ(programa_->alerta.Mensagens().size(), 2u) << programa_->alerta.Mensagens()[0];
  EXPECT_EQ(programa_->alerta.Mensagens()[0], "Mensagem enviada com sucesso!");
  EXPECT_EQ(programa_->alerta.Mensagens()[1], "Você deseja enviar outra mensagem?");
  // Answering yes clears only the message; the name and the type stay for the next one.
  EXPECT_TRUE(f.ui().MSugestao->toPlainText().isEmpty());
  EXPECT_EQ(f.ui().Edit1->text(), "Ana Souza");
  EXPECT_EQ(f.ui().ComboBox1->currentText(), "Reclamação");
  const auto recebidas = peer.Messages();
  ASSERT_EQ(recebidas.size(), 1u);
  const auto [assunto, corpo] = Decodificar(recebidas[0], programa_->pasta().string());
  // Index 1 of the type list gives "Reclamação"; the company name and number come from the
  // emitente row inserted in the set-up.
  EXPECT_EQ(assunto, "MSG: Reclamação Transportes Serra Azul CNPJ: 11.222.333/0001-81 NOME: Ana Souza");
  // The telephone and version lines are appended to the typed text; 3.1 is the value the set-up
  // stored in dadospaf.
  EXPECT_NE(corpo.find("A tela demora.\nTelefone / WhatsApp: (41)99999-8888\nVersão Fretix: 47 Versão PDV: 3.1"),
            std::string::npos)
      << corpo;
  // The third recipient is looked up in the peer's log of the session, which shows that the
  // address reached the server despite the empty second one.
  EXPECT_NE(peer.Log().find("copia@fretix.test"), std::string::npos);
  // "Não" closes the form.
  Preencher(f, "Ana Souza", 1, "Outra.");
  // This second message is filled in completely, so the click gets past the field check and
  // reaches the question answered with no.
  programa_->alerta.Responder(false);
  f.ui().BitBtn1->click();
  EXPECT_FALSE(f.isVisible());
}

}  // namespace
