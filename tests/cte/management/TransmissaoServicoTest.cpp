// Transmission of stored CT-es through the service against the local authority
// peer: what xmlcte, the files, the message and the peer's request log hold
// after an authorisation, a rejection, and every way the answer can be lost
// between the request and the stored row. An authorised CT-e is never left
// recorded as failed, and a request whose outcome is unknown is never sent a
// second time before a query settles it.
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "FerramentasPdf.h"
#include "ServicoComPeer.h"
#include "app/shell/TRelogio.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/transmission/EZORoCTeExceptionResultadoIncerto.h"
#include "print/TZORoCTeDACTeRL.h"
#include "tax/rt/TCacheRT.h"

using namespace ctetest;
using cte::gestao::TvxCTe;
using cte::gestao::TvxCTeAcesso;

namespace {

// The file is read in binary, so the text compared is the bytes on disk. A file that cannot be
// opened yields an empty string, which makes a later find fail its expectation instead of throwing
// here.
std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Impressos(TvxCTe& s) {
  auto* g = dynamic_cast<cte::teste::TDACTEGravador*>(TvxCTeAcesso(s).DM().DACTERL());
  return g ? g->chamadas : std::vector<std::string>{};
}

class TransmissaoServico : public ServicoComPeer {
 protected:
  std::string Arquivo(TvxCTe& s, const std::string& chave) { return TvxCTeAcesso(s).CaminhoXmlCTe(chave); }
  // The column is cast to text and null becomes an empty string, so a test cannot tell the two
  // apart here: a cnf set to null reads as "". The name goes into the SQL as it stands, so pass
  // only column names written in the tests.
  std::string Coluna(int codcte, const std::string& coluna) {
    return conn().ExecuteRaw("select coalesce(" + coluna + "::text, '') from cte where codcte = " +
                             std::to_string(codcte)).field(0, 0).AsText();
  }
};

// One row per document model. The flag picks the stored CT-e and the reception address, pasta is
// the folder below the XML folder, raiz the root element of the processed document, and nome ends
// the test's name.
struct Forma {
  const char* nome;
  bool os;
  const char* pasta;
  const char* raiz;
  const char* schema;
};

class AutorizacaoServico : public TransmissaoServico, public ::testing::WithParamInterface<Forma> {};

TEST_P(AutorizacaoServico, GravaTransmitidaArquivoProcessadoEImprime) {
  const Forma& f = GetParam();
  const int c = f.os ? CTeOS() : CTeRodoviario();
  auto s = Servico();
  // The check before sending finds nothing: a CT-e OS is not asked for the
  // sender, recipient or RNTRC it does not have.
  std::vector<std::string> erros, avisos;
  EXPECT_TRUE(s->ValidarCTeAntesTransmissao(c, erros, avisos)) << ::testing::PrintToString(erros);
  std::string msg;
  ASSERT_TRUE(s->Transmitir(c, msg)) << msg;
  EXPECT_EQ(msg, "Autorizado o uso do CT-e");

  const Linha l = Xml(c);
  EXPECT_EQ(l.linhas, 1);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.chave.size(), 44u);
  EXPECT_EQ(l.protocolo.size(), 15u);
  EXPECT_NE(peer->Autorizados().find(l.protocolo), std::string::npos);

  const fs::path arquivo = Arquivo(*s, l.chave);
  EXPECT_EQ(arquivo, pastaXml / f.pasta / (l.chave + "-cte.xml"));
  const std::string texto = Ler(arquivo);
  // Only the start of the tag is searched, so attributes after the element's name do not matter.
  // On failure the first 200 characters of the file are shown.
  EXPECT_NE(texto.find("<" + std::string(f.raiz)), std::string::npos) << texto.substr(0, 200);
  EXPECT_NE(texto.find(l.protocolo), std::string::npos);
  EXPECT_EQ(cte::teste::ErrosSchema(arquivo.string(), f.schema), "");
  EXPECT_EQ(cte::teste::ErrosAssinatura(arquivo.string()), "");
  EXPECT_EQ(Impressos(*s), std::vector<std::string>{"DACTe todos"});
  // The count proves that the document went once and to the address of its own model.
  EXPECT_EQ(Pedidos(f.os ? "/ws/cte/recepcaoOS" : "/ws/cte/recepcao"), 1);
}

INSTANTIATE_TEST_SUITE_P(Modelos, AutorizacaoServico,
                         ::testing::Values(Forma{"cte", false, "CTe", "cteProc", "procCTe_v4.00.xsd"},
                                           Forma{"cteos", true, "CTeOS", "cteOSProc", "procCTeOS_v4.00.xsd"}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(TransmissaoServico, RejeicaoNaoDeixaLinhaEGuardaOCnf) {
  // A document of production sent to the peer of homologation is refused.
  conn().ExecuteRaw("update configuracaocte set tipoambiente = 'Produção'");
  const int c = CTeRodoviario(1234);
  std::string msg;
  ASSERT_FALSE(Servico()->Transmitir(c, msg));
  EXPECT_NE(msg.find("Rejeição: Ambiente informado diverge do Ambiente de recebimento"), std::string::npos) << msg;
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1);
  // A rejection is a settled outcome, so no row stays in xmlcte. That differs from a lost answer,
  // where the row must remain until a query settles it.
  EXPECT_FALSE(Xml(c).existe);
  const std::string cnf = Coluna(c, "cnf");
  const std::string emissao = Coluna(c, "datahoraemissao");
  EXPECT_FALSE(cnf.empty());

  // The clock is moved between the two attempts so that an emission time stamped anew can be told
  // from the first one. The cnf must survive the same second attempt.
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 3, 10, 11, 0, 0));
  ASSERT_FALSE(Servico()->Transmitir(c, msg));
  EXPECT_EQ(Coluna(c, "cnf"), cnf) << "the numeric code is drawn once";
  EXPECT_NE(Coluna(c, "datahoraemissao"), emissao) << "the emission time is stamped anew";
  EXPECT_FALSE(Xml(c).existe);
}

TEST_F(TransmissaoServico, ValoresInconsistentesNaoSaoEnviadosNemSorteiamONumero) {
  const int c = CTeRodoviario();
  // Two amounts are broken at once to show that the message lists both. The cnf is cleared so that
  // a number drawn too early would show up in the column.
  conn().ExecuteRaw("update cte set valortotal = 0, valorreceber = -1, cnf = null where codcte = " +
                    std::to_string(c));
  // Read after the update and before the attempt, so the comparison at the end sees only what
  // Transmitir itself changed.
  const std::string emissao = Coluna(c, "datahoraemissao");
  std::string msg;
  ASSERT_FALSE(Servico()->Transmitir(c, msg));
  EXPECT_EQ(msg,
            "Inconsistência nos valores do CT-e:\r\n"
            "- Valor total da prestação (vTPrest) deve ser maior que zero.\r\n"
            "- Valor a receber não pode ser negativo.\r\n"
            "\r\nCorrija os valores antes de transmitir.");
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 0);
  EXPECT_FALSE(Xml(c).existe);
  EXPECT_EQ(Coluna(c, "cnf"), "") << "nothing is drawn for a CT-e that is not sent";
  EXPECT_EQ(Coluna(c, "datahoraemissao"), emissao);
}

// With the reform rules on and the classification tables still empty (a new
// company), the sending refuses the CT-e before anything is drawn or built,
// naming the classification and the command that downloads the tables.
TEST_F(TransmissaoServico, ReformaSemTabelasNaoEEnviada) {
  // The table cache is shared by the whole process. Without clearing it, tables loaded by an
  // earlier test could still answer for the classification and the refusal would not happen.
  tax::rt::TCacheRT::Instancia().Limpar();
  conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = true");
  const int c = CTeRodoviario();
  conn().ExecuteRaw("update cte set ibscbs_cclasstrib = '000001', ibscbs_cst = '', cnf = null where codcte = " +
                    std::to_string(c));
  const std::string emissao = Coluna(c, "datahoraemissao");
  std::string msg;
  ASSERT_FALSE(Servico()->Transmitir(c, msg));
  EXPECT_EQ(msg, "Classificação Tributária 000001 não está nas tabelas da Reforma Tributária: baixe-as em "
                 "Configurações > Fiscais > Reforma Tributária > Atualizar Tabelas Oficiais.");
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 0);
  EXPECT_FALSE(Xml(c).existe);
  EXPECT_EQ(Coluna(c, "cnf"), "") << "nothing is drawn for a CT-e that is not sent";
  EXPECT_EQ(Coluna(c, "datahoraemissao"), emissao);
}

TEST_F(TransmissaoServico, AutorizadoForaDePrazoComoAutorizado) {
  const int c = CTeRodoviario();
  std::string msg;
  // This peer mode authorises with status 150 in place of the usual one. The program must treat it
  // as a success in full: row, protocol, processed file and print.
  auto s = Servico("fora-prazo");
  ASSERT_TRUE(s->Transmitir(c, msg)) << msg;
  EXPECT_EQ(msg, "Autorizado o uso do CT-e, concedido fora de prazo");
  const Linha l = Xml(c);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.protocolo.size(), 15u);
  EXPECT_NE(Ler(Arquivo(*s, l.chave)).find("<cStat>150</cStat>"), std::string::npos);
  EXPECT_EQ(Impressos(*s), std::vector<std::string>{"DACTe todos"});
}

// The three ways a lost answer can end. Registrado: the query found the authorisation and the row
// says so. Pendente: the query failed too, so the row keeps the key and the waiting status. Livre:
// the authority does not know the CT-e, so the row is removed.
enum class Fim { Registrado, Pendente, Livre };

constexpr const char* kHttp500 = "Falha na comunicação com a SEFAZ: HTTP 500.";
constexpr const char* kResetada = "Falha na comunicação com a SEFAZ: conexão encerrada pelo servidor sem resposta.";
// One text covers two cases of the table below: a reply with no body and a reply that is not XML.
constexpr const char* kVazia = "Resposta da SEFAZ vazia ou ilegível.";

// What goes wrong at the reception and at the query that follows it. A name ending in "antes"
// fails before the authority records the CT-e, one ending in "depois" after it, and an empty
// consulta lets the query answer normally.
struct Perda {
  const char* recepcao;
  const char* consulta;
  Fim fim;
  // What the message names first: the failure on the way, never the query's reply.
  const char* falha;
};

class PerdaDaResposta : public TransmissaoServico, public ::testing::WithParamInterface<Perda> {};

// One transmission is made with the faults of the row, then the stored state is checked against
// the expected end. The reception and row counts after the switch hold for all three ends.
TEST_P(PerdaDaResposta, ConciliadaPelaConsulta) {
  const Perda& p = GetParam();
  const int c = CTeRodoviario();
  std::string msg;
  const bool ok = Servico(p.recepcao, p.consulta)->Transmitir(c, msg);
  Linha l = Xml(c);
  switch (p.fim) {
    case Fim::Registrado:
      EXPECT_TRUE(ok) << msg;
      EXPECT_EQ(l.status, "Transmitida");
      EXPECT_EQ(l.protocolo.size(), 15u);
      break;
    case Fim::Livre:
      EXPECT_FALSE(ok);
      // Searching backwards from position 0 and expecting 0 means "starts with": the message must
      // open with the failure on the way, followed by the query's result on a new line.
      EXPECT_EQ(msg.rfind(std::string(p.falha) + "\r\nConsulta do CT-e ", 0), 0u) << msg;
      EXPECT_NE(msg.find("não consta"), std::string::npos) << msg;
      EXPECT_FALSE(l.existe) << "the CT-e is editable and sendable again";
      break;
    case Fim::Pendente: {
      EXPECT_FALSE(ok);
      EXPECT_EQ(l.status, TvxCTe::kEnviadaSemRetorno);
      EXPECT_EQ(l.chave.size(), 44u);
      // The key in the message is the one kept in the row. Without that key a later attempt could
      // not ask the authority about the same document.
      EXPECT_EQ(msg, std::string(p.falha) + "\r\n" + cte::EZORoCTeExceptionResultadoIncerto::Texto(l.chave));
      // Still no answer: the state stays and nothing is sent again.
      EXPECT_FALSE(Servico("", "fault-antes")->Transmitir(c, msg));
      // This second attempt only queries, so the message no longer starts with a reception failure
      // and holds the uncertain-result text alone.
      EXPECT_EQ(msg, cte::EZORoCTeExceptionResultadoIncerto::Texto(l.chave));
      EXPECT_EQ(Xml(c).status, TvxCTe::kEnviadaSemRetorno);
      // The query answers: recorded without a second reception.
      auto s = Servico();
      EXPECT_TRUE(s->Transmitir(c, msg)) << msg;
      l = Xml(c);
      EXPECT_EQ(l.status, "Transmitida");
      EXPECT_EQ(l.protocolo.size(), 15u);
      EXPECT_NE(Ler(Arquivo(*s, l.chave)).find("<cteProc"), std::string::npos);
      EXPECT_EQ(Impressos(*s), std::vector<std::string>{"DACTe todos"});
      break;
    }
  }
  // The Pendente case has called Transmitir three times by now, yet the reception was reached
  // once: the two later calls were queries.
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1);
  // The row count catches a second row for the same CT-e, which a check of the status alone could
  // miss.
  EXPECT_EQ(Xml(c).linhas, p.fim == Fim::Livre ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, PerdaDaResposta,
    ::testing::Values(
        Perda{"reset-antes", "", Fim::Livre, kResetada}, Perda{"fault-antes", "", Fim::Livre, kHttp500},
        Perda{"fault-depois", "", Fim::Registrado, kHttp500}, Perda{"vazio-depois", "", Fim::Registrado, kVazia},
        Perda{"naoxml-depois", "", Fim::Registrado, kVazia}, Perda{"reset-depois", "", Fim::Registrado, kResetada},
        Perda{"fault-depois", "fault-antes", Fim::Pendente, kHttp500},
        Perda{"reset-depois", "reset-antes", Fim::Pendente, kResetada},
        Perda{"vazio-depois", "naoxml-antes", Fim::Pendente, kVazia}),
    [](const auto& i) {
      // A test name accepts no hyphens, so they become underscores, and an empty consulta is
      // written as "consulta". For example "fault-depois" with "" becomes fault_depois_consulta,
      // and "reset-depois" with "reset-antes" becomes reset_depois_reset_antes.
      std::string n = std::string(i.param.recepcao) + "_" + (*i.param.consulta ? i.param.consulta : "consulta");
      for (char& ch : n)
        if (ch == '-') ch = '_';
      return n;
    });

TEST_F(TransmissaoServico, PendenteQueASefazNaoConheceEEnviadoDeNovo) {
  const int c = CTeRodoviario();
  std::string msg;
  // The request failed before the authority recorded it, and the query too.
  ASSERT_FALSE(Servico("fault-antes", "fault-antes")->Transmitir(c, msg));
  ASSERT_EQ(Xml(c).status, TvxCTe::kEnviadaSemRetorno);
  // The same call that only settles a recorded CT-e must send this one again, because the query
  // now answers that the authority does not have it.
  ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
  const Linha l = Xml(c);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.linhas, 1);
  // One failed request and one resend. The resend is allowed only because the query came between
  // them.
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 2);
}

TEST_F(TransmissaoServico, ErroDoBancoDepoisDaAutorizacaoAvisaEConsultarRegistra) {
  // The database refuses the authorisation's row, as a dropped connection would.
  conn().ExecuteRaw(
      "create function recusa_transmitida() returns trigger language plpgsql as $$ begin "
      "if new.status = 'Transmitida' then raise exception 'banco indisponível'; end if; return new; end $$");
  // The trigger fires on inserts and updates but raises only for the status "Transmitida". The row
  // written before sending, with its waiting status, still goes through, so just the final
  // recording fails.
  conn().ExecuteRaw("create trigger recusa before insert or update on xmlcte for each row execute function "
                    "recusa_transmitida()");
  const int c = CTeRodoviario();
  std::string msg;
  auto s = Servico();
  const bool ok = s->Transmitir(c, msg);
  // The trigger goes before the first assertion, so a failed one cannot leave it behind, and
  // before Consultar, which has to write the status the trigger refuses.
  conn().ExecuteRaw("drop trigger recusa on xmlcte; drop function recusa_transmitida()");
  ASSERT_TRUE(ok) << msg;
  EXPECT_EQ(msg.rfind("Autorizado o uso do CT-e\r\nCT-e autorizado, mas o resultado não foi gravado: ", 0), 0u) << msg;
  EXPECT_NE(msg.find("O banco de dados recusou a operação, que não foi concluída"), std::string::npos) << msg;
  // The database's own message is joined to a text that begins with a full stop, and this catches
  // a doubled one.
  EXPECT_EQ(msg.find(".."), std::string::npos) << msg;
  const std::string fim = ". Use Consultar para registrá-lo.";
  EXPECT_EQ(msg.substr(msg.size() - fim.size()), fim);
  Linha l = Xml(c);
  EXPECT_EQ(l.status, TvxCTe::kEnviadaSemRetorno) << "the key is kept: never a failure on record";
  EXPECT_NE(Ler(Arquivo(*s, l.chave)).find("<cteProc"), std::string::npos);
  EXPECT_EQ(Impressos(*s), std::vector<std::string>{"DACTe todos"});

  ASSERT_TRUE(Servico()->Consultar(c, "", msg)) << msg;
  l = Xml(c);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.protocolo.size(), 15u);
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1);
}

TEST_F(TransmissaoServico, ConexaoEncerradaDepoisDaAutorizacao) {
  const int c = CTeRodoviario();
  // The number of the server process behind the program's connection. It is read before the
  // transmission starts, because the watching thread needs it while this connection is in use.
  const std::string pid = conn().ExecuteRaw("select pg_backend_pid()::text").field(0, 0).AsText();
  // The authority records the authorisation and holds its reply until the
  // program's database connection is gone.
  std::thread vigia([&] {
    // Waits up to 2400 × 50 ms, or two minutes, for the authorisation to be recorded. The loop
    // also ends when the time runs out, so the held reply is released and Transmitir is not left
    // waiting.
    for (int i = 0; i < 2400 && peer->Autorizados().empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A second connection is needed: the first belongs to the transmission running in the other
    // thread, and it is the one to be cut.
    platform::db::Connection outra(database().params());
    (void)outra.ExecuteRaw("select pg_terminate_backend(" + pid + ")");
    peer->Liberar();
  });
  std::string msg;
  auto s = Servico("segurar");
  const bool ok = s->Transmitir(c, msg);
  // The thread is joined before any assertion, since leaving the test with it still joinable would
  // end the whole process.
  vigia.join();
  EXPECT_TRUE(ok) << msg;
  EXPECT_NE(msg.find("\r\nCT-e autorizado, mas o resultado não foi gravado: "), std::string::npos) << msg;

  // A new connection: the consultation records what the transmission could not.
  conn().Reopen(database().params());
  // The server may take a moment to end the cut session, and the lock on this CT-e is held until
  // then. Consulting earlier could find it still taken.
  EsperarTravaLivre(c);
  EXPECT_EQ(Xml(c).status, TvxCTe::kEnviadaSemRetorno);
  ASSERT_TRUE(Servico()->Consultar(c, "", msg)) << msg;
  const Linha l = Xml(c);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.protocolo.size(), 15u);
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1);
}

TEST_F(TransmissaoServico, ProcessoMortoDepoisDaAutorizacao) {
  const int c = CTeRodoviario();
  // The transmitting program, with a connection of its own.
  const auto estacao = EstacaoAguardandoResposta(c);
  ASSERT_GE(estacao->pid(), 0);
  // The station is killed while its reply is held, and the reply is released only afterwards, so
  // it can never reach the program. The wait status then shows that a signal ended the process and
  // that it did not finish by itself.
  const int estado = estacao->Matar();
  peer->Liberar();
  EXPECT_TRUE(WIFSIGNALED(estado));
  // The dead station's lock goes with its connection.
  EsperarTravaLivre(c);
  EXPECT_EQ(Xml(c).status, TvxCTe::kEnviadaSemRetorno) << "stored before the request left";

  std::string msg;
  auto s = Servico();
  ASSERT_TRUE(s->Transmitir(c, msg)) << msg;
  const Linha l = Xml(c);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.protocolo.size(), 15u);
  EXPECT_NE(Ler(Arquivo(*s, l.chave)).find("<cteProc"), std::string::npos);
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1) << "settled by query, never sent again";
}

TEST_F(TransmissaoServico, CTeAusenteEModeloNaoSuportado) {
  // The old text shows that Transmitir empties the message even when it ends by throwing. A CT-e
  // that does not exist throws, while an unsupported model returns false with a message.
  std::string msg = "antiga";
  EXPECT_THROW((void)Servico()->Transmitir(9999, msg), cte::gestao::EvxCTe);
  EXPECT_EQ(msg, "");
  const int serie = Id("insert into modeloserie (modelo, serie) values ('58', '1') returning codmodeloserie");
  const int c = NovoCTe({{"codmodeloserie", std::to_string(serie)}});
  EXPECT_FALSE(Servico()->Transmitir(c, msg));
  EXPECT_EQ(msg, "Modelo \"58\" não suportado (use 57 ou 67).");
  EXPECT_EQ(Pedidos("/ws/"), 0);
}

// The DACTE the transmission prints, drawn for real into a PDF file in place
// of the printer and read back as a person and a scanner read it.
class DACTeDaTransmissao : public TransmissaoServico {
 protected:
  void SetUp() override {
    fxtest::AppQt();
    TransmissaoServico::SetUp();
    // A skip or a fatal failure in the base SetUp leaves only that function, so it has to be
    // checked here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    // The factory is replaced after the base SetUp and before the test creates its service, so
    // that the service gets the real drawing class and not the recorder.
    cte::gestao::TDMvxCte::DefinirFabricaDACTE([] { return std::make_unique<print::TZORoCTeDACTeRL>(); });
  }
};

TEST_F(DACTeDaTransmissao, MostraChaveProtocoloECodigoDeBarras) {
  const int c = CTeRodoviario();
  auto s = Servico();
  print::TZORoCTeDACTEClass* dacte = TvxCTeAcesso(*s).DM().DACTERL();
  // Preview, setup and status are switched off so that the print runs without waiting for anyone,
  // and the output goes to the PDF file set below.
  dacte->MostraPreview = false;
  dacte->MostraSetup = false;
  dacte->MostraStatus = false;
  const std::string pasta = fxtest::PastaTeste("dacte-da-transmissao");
  const std::string pdf = pasta + "/dacte.pdf";
  dacte->ArquivoImpressao = pdf;

  std::string msg;
  ASSERT_TRUE(s->Transmitir(c, msg)) << msg;
  EXPECT_EQ(msg, "Autorizado o uso do CT-e") << "the print did not fail";
  const Linha l = Xml(c);
  ASSERT_EQ(l.chave.size(), 44u);
  ASSERT_EQ(l.protocolo.size(), 15u);
  ASSERT_TRUE(fs::is_regular_file(pdf));

  std::string texto = fxtest::PdfTexto(pdf, false);
  // The 44 digits of the key are printed in eleven groups of four, so the blanks are removed
  // before searching. The character is taken as unsigned because isspace is undefined for the
  // negative values that accented bytes can have.
  std::erase_if(texto, [](unsigned char ch) { return std::isspace(ch) != 0; });
  EXPECT_NE(texto.find(l.chave), std::string::npos) << "the key, in groups of four";
  EXPECT_NE(texto.find(l.protocolo), std::string::npos) << "the authority's protocol";
  const auto paginas = fxtest::PdfParaPng(pdf, pasta + "/pagina", 300);
  ASSERT_FALSE(paginas.empty());
  // The list must hold exactly one Code128 on the first page, and its content must be the key, so
  // a missing, extra or unreadable bar code fails.
  EXPECT_EQ(fxtest::LerCodigos(paginas[0], "Code128"), std::vector<std::string>{l.chave});
}

}  // namespace
