// Mail through the local SMTP peer: what arrives, and servers refused.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "PastasAbertaESegura.h"
#include "SmtpPeer.h"
#include "platform/mail/SmtpMail.h"

namespace {

using platform::mail::SmtpMail;
using platform::mail::SmtpTls;

// Gives each case a sender and a server ready to use; recipients, subject and body are left to the
// case.
SmtpMail Configurado(int porta, SmtpTls tls) {
  SmtpMail m;
  m.Host = "127.0.0.1";
  m.Port = porta;
  m.Tls = tls;
  m.From = "cte@transportadora.test";
  m.FromName = "Transportadora Ação";
  // The peer's certificate is checked against this test authority, which the system's own list
  // does not hold.
  m.ExtraCaBundle = fxtest::TestCert("ca.pem");
  m.TimeoutMs = 10000;
  return m;
}

TEST(SmtpMail, MensagemChegaComAssuntoCorpoEAnexos) {
  // The same message goes through both ways of starting TLS: upgrading a plain connection, and TLS
  // from the first byte. The peer is told which to speak and must match the client.
  for (auto tls : {SmtpTls::StartTls, SmtpTls::Implicit}) {
    fxtest::SmtpPeer peer(tls == SmtpTls::Implicit);
    SmtpMail m = Configurado(peer.Port(), tls);
    m.AddAddress("cliente@empresa.test", "Cliente");
    m.AddCC("copia@empresa.test");
    m.AddBCC("oculta@empresa.test");
    m.AddReplyTo("resposta@transportadora.test");
    m.Subject = "CT-e nº 123";
    m.Body = "<p>Segue o CT-e</p>";
    m.AltBody = "Segue o CT-e";
    m.AddAttachmentData("<cteProc/>", "35260111222333000181570010000001231000001230-cte.xml");
    const std::string arquivo = std::string(FX_TEST_TMP) + "/dacte-anexo.pdf";
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // file is attached.
    std::ofstream(arquivo, std::ios::binary) << "%PDF-1.4 teste";
    m.AddAttachmentFile(arquivo);
    // An assertion that stops the case, since what follows reads the delivered message.
    ASSERT_NO_THROW(m.Send());

    const auto msgs = peer.Messages();
    ASSERT_EQ(msgs.size(), 1u);
    const std::string& t = msgs[0];
    // The º is not ASCII, so the subject must travel as a base64 encoded word in UTF-8.
    EXPECT_NE(t.find("Subject: =?UTF-8?B?Q1QtZSBuwrogMTIz?="), std::string::npos) << t;
    EXPECT_NE(t.find("To: \"Cliente\" <cliente@empresa.test>"), std::string::npos);
    EXPECT_NE(t.find("Cc: <copia@empresa.test>"), std::string::npos);
    EXPECT_NE(t.find("Reply-To: <resposta@transportadora.test>"), std::string::npos);
    EXPECT_EQ(t.find("oculta@"), std::string::npos);  // blind copy never in the headers
    EXPECT_NE(t.find("Segue o CT-e"), std::string::npos);
    // Setting both Body and AltBody makes the mail carry the HTML and the plain text as
    // alternatives.
    EXPECT_NE(t.find("multipart/alternative"), std::string::npos);
    EXPECT_NE(t.find("filename=\"35260111222333000181570010000001231000001230-cte.xml\""), std::string::npos);
    EXPECT_NE(t.find("PGN0ZVByb2MvPg=="), std::string::npos);  // the attached bytes, base64
    EXPECT_NE(t.find("filename=\"dacte-anexo.pdf\""), std::string::npos);
    const std::string log = peer.Log();
    // The blind copy must still be a recipient: it is missing from the headers but has to appear
    // in the peer's log of the session.
    for (const char* r : {"cliente@empresa.test", "copia@empresa.test", "oculta@empresa.test"})
      EXPECT_NE(log.find(r), std::string::npos) << log;
  }
}

TEST(SmtpMail, ServidorNaoConfiavelRecusado) {
  // The second argument gives the peer a certificate that the configured authority does not vouch
  // for.
  fxtest::SmtpPeer peer(false, true);
  SmtpMail m = Configurado(peer.Port(), SmtpTls::StartTls);
  m.AddAddress("cliente@empresa.test");
  m.Subject = "x";
  m.Body = "y";
  try {
    m.Send();
    FAIL() << "sent to an untrusted server";
  } catch (const platform::mail::MailError& e) {
    EXPECT_NE(std::string(e.what()).find("Falha ao enviar e-mail"), std::string::npos);
  }
  // The refusal has to come before the message is handed over, not after.
  EXPECT_TRUE(peer.Messages().empty());
}

// The extra authorities decide whom the server must prove to be: a bundle
// another account may have put or changed is refused before any connection,
// and the same bundle in a folder of this user's alone is used.
TEST(SmtpMail, AutoridadesQueOutrosPodemAlterarRecusadas) {
  namespace fs = std::filesystem;
  const fs::path raiz = fxtest::PastasAbertaESegura("smtp-autoridades");
  fs::copy_file(fxtest::TestCert("ca.pem"), raiz / "aberta" / "ca.pem");
  fs::copy_file(fxtest::TestCert("ca.pem"), raiz / "segura" / "ca.pem");
  fxtest::SmtpPeer peer(false);
  // One peer serves both turns, so the order matters: the open folder goes first, while the peer
  // must still have no message, and the private one then delivers the single message counted after
  // the loop.
  for (const char* pasta : {"aberta", "segura"}) {
    SCOPED_TRACE(pasta);
    SmtpMail m = Configurado(peer.Port(), SmtpTls::StartTls);
    // Both bundles have the same bytes; just the folder's permissions differ, so the outcome
    // depends on them alone.
    m.ExtraCaBundle = (raiz / pasta / "ca.pem").string();
    m.AddAddress("cliente@empresa.test");
    m.Subject = "x";
    m.Body = "y";
    if (std::string(pasta) == "segura") {
      EXPECT_NO_THROW(m.Send());
      continue;
    }
    try {
      m.Send();
      // Records the failure without leaving the case, so the second folder is still tried.
      ADD_FAILURE() << "sent trusting a bundle others may change";
    } catch (const platform::mail::MailError& e) {
      EXPECT_EQ(std::string(e.what()), "Arquivo de autoridades " + m.ExtraCaBundle +
                                           " recusado: a pasta pode ser alterada por outros usuários.");
    }
    EXPECT_TRUE(peer.Messages().empty());
  }
  EXPECT_EQ(peer.Messages().size(), 1u);
  fs::remove_all(raiz);
}

// A port nothing listens on: bound, read and closed again.
int PortaFechada() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, which asks the system to pick a free one.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t n = sizeof a;
  EXPECT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // Reads back the port the system chose, in network byte order, hence the ntohs on return.
  EXPECT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n), 0);
  ::close(s);
  return ntohs(a.sin_port);
}

TEST(SmtpMail, FalhasDitasEmPortuguesComOServidor) {
  struct Caso {
    const char* nome;
    bool naoConfiavel;
    bool semServidor;
    SmtpTls tls;  // the client's; the peer always offers STARTTLS
    const char* motivo;
  };
  // In the implicit TLS row the client opens with a handshake while the peer speaks plain SMTP
  // first, so no secure session can form. The certificate plays no part in that row.
  const Caso casos[] = {
      {"autoassinado", true, false, SmtpTls::StartTls, "o certificado do servidor é autoassinado e não é confiável"},
      {"TLS implícito num servidor STARTTLS", false, false, SmtpTls::Implicit,
       "a conexão segura (TLS) não pôde ser estabelecida"},
      {"ninguém escuta", false, true, SmtpTls::StartTls, "a conexão foi recusada ou o servidor não está acessível"},
  };
  for (const auto& c : casos) {
    // Stays null in the row without a server, where a closed port is used instead and there are no
    // messages to look at.
    std::unique_ptr<fxtest::SmtpPeer> peer;
    if (!c.semServidor) peer = std::make_unique<fxtest::SmtpPeer>(false, c.naoConfiavel);
    const int porta = peer ? peer->Port() : PortaFechada();
    SmtpMail m = Configurado(porta, c.tls);
    m.AddAddress("cliente@empresa.test");
    m.Subject = "x";
    m.Body = "y";
    try {
      m.Send();
      ADD_FAILURE() << c.nome << ": sent";
    } catch (const platform::mail::MailError& e) {
      // The whole text is compared, so host, port, reason and final full stop are all fixed; the
      // port changes on each run and is put in here.
      EXPECT_EQ(std::string(e.what()),
                "Falha ao enviar e-mail pelo servidor 127.0.0.1:" + std::to_string(porta) + ": " + c.motivo + ".")
          << c.nome;
    }
    if (peer) {
      EXPECT_TRUE(peer->Messages().empty()) << c.nome;
    }
  }
}

TEST(SmtpMail, CabecalhoNaoRecebeQuebraDeLinha) {
  fxtest::SmtpPeer peer;
  SmtpMail m = Configurado(peer.Port(), SmtpTls::StartTls);
  m.AddAddress("cliente@empresa.test");
  // Written out as it stands, the break would end the Subject line and turn the rest into a Bcc
  // header.
  m.Subject = "Assunto\r\nBcc: intruso@fora.test";
  m.Body = "corpo";
  // The mail is still sent: a break in the subject is neutralised, not treated as an error.
  ASSERT_NO_THROW(m.Send());
  const auto msgs = peer.Messages();
  ASSERT_EQ(msgs.size(), 1u);
  // The words may remain inside the subject; what must not appear is a line that starts with Bcc.
  EXPECT_EQ(msgs[0].find("\r\nBcc:"), std::string::npos);
  // Nor may the address become a recipient in the SMTP session.
  EXPECT_EQ(peer.Log().find("intruso"), std::string::npos);
}

TEST(SmtpMail, Erros) {
  // One object is filled in step by step, so each Send fails for the next thing that is missing.
  SmtpMail m;
  EXPECT_THROW(m.Send(), platform::mail::MailError);  // no server
  m.Host = "127.0.0.1";
  EXPECT_THROW(m.Send(), platform::mail::MailError);  // no recipient
  // A missing file is reported when it is attached, without waiting for Send.
  EXPECT_THROW(m.AddAttachmentFile("/nao/existe.pdf"), platform::mail::MailError);
}

}  // namespace
