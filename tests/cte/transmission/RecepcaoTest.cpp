// Reception and status against the local authority peer: authorised documents
// become schema-valid processed documents that still verify; every other
// answer either raises its reason and changes nothing, or, when the outcome is
// unknown, raises the distinct error and leaves the signed document intact.
#include <fstream>
#include <iterator>

#include "DACTEGravador.h"
#include "TransmissaoFixture.h"
#include "cte/transmission/CompressaoGzip.h"
#include "cte/transmission/EZORoCTeExceptionResultadoIncerto.h"
#include "cte/transmission/EZORoCTeExceptionTransporte.h"
#include "platform/crypto/Encoding.h"

namespace cte::teste {
namespace {

// Drives sending and the status query end to end over HTTPS against a peer on the local machine.
// The fixture holds the component (cte_), the peer (peer_) and a working folder (raiz_) shared by
// the steps of a test. ComPeer has to run before Tabela can be given the peer's port; Novo then
// adds a document, and Enviar or Envia transmits it. The outcome is checked in the document
// object, in its file, in the exchanges kept under trocas and in the requests the peer recorded.
// The helper Ler gives an empty text for a file it cannot open, so searches for required content
// then fail.
std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns what lies between the first a and the next b after it, both excluded, or an empty text
// if either is missing. For "k=12;" with "=" and ";", i is 1 and j is 4, so two characters are
// taken from index 2, giving 12.
std::string Entre(const std::string& s, const std::string& a, const std::string& b) {
  const size_t i = s.find(a);
  if (i == std::string::npos) return "";
  const size_t j = s.find(b, i + a.size());
  return j == std::string::npos ? "" : s.substr(i + a.size(), j - i - a.size());
}

// One row per document model: how to fill it and what the processed file, its schema and the SOAP
// action must then look like.
struct Forma {
  const char* nome;
  void (*preencher)(TCTe&);
  TModeloCTe modelo;
  const char* raizProc;
  const char* schemaProc;
  // A fragment of the SOAPAction header that ends with the closing quote. Without the quote,
  // cteRecepcao would also match a longer action name such as cteRecepcaoOS.
  const char* acao;
};

class Autorizacao : public Transmissao, public ::testing::WithParamInterface<Forma> {};

TEST_P(Autorizacao, DocumentoProcessadoValidoEAssinado) {
  const Forma& f = GetParam();
  ComPeer();
  cte_->Configuracoes().Geral().SetModeloDF(f.modelo);
  Conhecimento& c = Novo(f.preencher);
  // An assertion that stops the test, because the file, protocol and request examined below exist
  // only after a successful send.
  ASSERT_TRUE(cte_->Enviar(c.CTe().ide.nCT, false, true));

  EXPECT_EQ(c.cStat(), 100);
  EXPECT_TRUE(c.Confirmado());
  EXPECT_EQ(c.AvisoAutorizacao, "");
  EXPECT_EQ(c.CTe().procCTe.chCTe, c.NumID());
  EXPECT_EQ(c.CTe().procCTe.nProt.size(), 15u);
  // The protocol is held twice, by the service object and by the document, and both copies must
  // agree.
  EXPECT_EQ(cte_->WebServices().Enviar().Protocolo, c.CTe().procCTe.nProt);
  EXPECT_EQ(cte_->Status(), stCTeIdle);

  const fs::path arquivo = c.NomeArq;
  EXPECT_EQ(arquivo.filename().string(), c.NumID() + "-cte.xml");
  const std::string texto = Ler(arquivo);
  EXPECT_EQ(texto.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + std::string(f.raizProc), 0), 0u) << texto;
  EXPECT_EQ(ErrosSchema(arquivo.string(), f.schemaProc), "");
  EXPECT_EQ(ErrosAssinatura(arquivo.string()), "");
  // The text in memory and the bytes on disk are the same, so either may be used as the processed
  // document.
  EXPECT_EQ(c.XMLOriginal(), texto);

  // The request and the reply of the call under one timestamped name.
  const std::string resposta = UmaTroca("pro-lot");
  ASSERT_FALSE(resposta.empty());
  // Removing the reply's suffix leaves the part shared by both files: T-pro-lot.xml gives T, and
  // the request must then be T-env-lot.xml.
  const std::string prefixo = resposta.substr(0, resposta.size() - std::string("-pro-lot.xml").size());
  EXPECT_TRUE(fs::is_regular_file(raiz_ / "trocas" / (prefixo + "-env-lot.xml"))) << prefixo;
  EXPECT_NE(Ler(raiz_ / "trocas" / resposta).find(c.CTe().procCTe.nProt), std::string::npos);

  // What left: SOAP 1.2 without header, the action of the service, and a gzip
  // member of the signed element's exact UTF-8 bytes.
  const auto reqs = peer_->Requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].body.find("Header"), std::string::npos);
  EXPECT_NE(reqs[0].Header("SOAPAction").find(f.acao), std::string::npos);
  const std::string corpo = reqs[0].body.substr(reqs[0].body.find("<cteDadosMsg"));
  // The text starts at the cteDadosMsg tag, so the first closing bracket ends that tag whatever
  // attributes it has, and what follows up to the end tag is the Base64 payload.
  const std::string zip = platform::crypto::Encoding::FromBase64(Entre(corpo, ">", "</cteDadosMsg>"));
  ASSERT_GT(zip.size(), 10u);
  EXPECT_EQ(std::string(zip.data() + 3, 6), std::string(6, '\0')) << "flags, time and extra flags";
  EXPECT_EQ(static_cast<unsigned char>(zip[9]), 255u);
  // The second argument bounds the expanded size, here 4194304 bytes; a larger result would throw.
  const std::string enviado = CompressaoGzip::Descomprimir(zip, 1 << 22);
  EXPECT_EQ(enviado, cte_->WebServices().Enviar().MsgUnZip);
  // The signed part reaches the processed document byte for byte.
  const std::string infCte = "<infCte" + Entre(enviado, "<infCte", "</infCte>") + "</infCte>";
  // If Entre found nothing, only the two tags would be left, 16 characters, and the search below
  // could prove nothing. The size check rules that out.
  ASSERT_GT(infCte.size(), 100u);
  EXPECT_NE(texto.find(infCte), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Formas, Autorizacao,
    ::testing::Values(Forma{"cte", fixturas::Rodoviario, moCTe, "cteProc", "procCTe_v4.00.xsd",
                            "CTeRecepcaoSincV4/cteRecepcao\""},
                      Forma{"cteos", fixturas::RodoviarioOS, moCTeOS, "cteOSProc", "procCTeOS_v4.00.xsd",
                            "CTeRecepcaoOSV4/cteRecepcaoOS\""}),
    [](const auto& i) { return std::string(i.param.nome); });

// The three ways a disturbed reply may end: unknown, authorised but with a notice, or authorised
// because the follow-up query of the key said so.
enum class Desfecho { Incerto, AutorizadoComAviso, AutorizadoPelaConsulta };

// falha names the behaviour asked of the peer, desfecho selects the branch of checks, and texto
// stays empty in the rows whose branch does not use it.
struct Resposta {
  const char* falha;
  Desfecho desfecho;
  const char* texto;  // expected in the message or in AvisoAutorizacao
};

class RespostasDoPeer : public Transmissao, public ::testing::WithParamInterface<Resposta> {};

TEST_P(RespostasDoPeer, DesfechoEDocumento) {
  const Resposta& r = GetParam();
  ComPeer();
  // The address contains the port of the running peer, so the peer must have been started first.
  Tabela("https://127.0.0.1:" + std::to_string(peer_->Port()), r.falha);
  // Reception and query both stay silent: nothing but the limit ends them.
  if (std::string(r.falha).rfind("mudo", 0) == 0) LimiteCurto(1500);
  Conhecimento& c = Novo();
  std::string erro;
  bool incerto = false;
  bool autorizado = false;
  // Handlers are tried from top to bottom, so the specific exception has to stand before the
  // general one. The flag records which of them ran, since the message alone would not tell the
  // type.
  try {
    autorizado = cte_->Enviar(c.CTe().ide.nCT, false, true);
  } catch (const EZORoCTeExceptionResultadoIncerto& e) {
    incerto = true;
    erro = e.what();
    EXPECT_EQ(e.Chave, c.NumID());
  } catch (const std::exception& e) {
    erro = e.what();
  }
  // Worked out from the document instead of taken from NomeArq, so that the signed file can be
  // examined even when the send did not finish.
  const fs::path assinado = c.CalcularNomeArquivoCompleto();
  switch (r.desfecho) {
    case Desfecho::Incerto:
      // Whether the peer failed before or after dealing with the document, the sender sees no
      // answer, so both kinds of row expect the same error. Status 0 and the intact signed file
      // let the user query the key before sending again.
      EXPECT_TRUE(incerto) << erro;
      EXPECT_EQ(erro, "Situação do CT-e " + c.NumID() +
                          " desconhecida: a SEFAZ não respondeu. Consulte o CT-e antes de reenviar.");
      EXPECT_EQ(c.cStat(), 0);
      EXPECT_FALSE(c.XMLAssinado().empty());
      // Checked first because a missing file reads as empty, which would satisfy the next line
      // without proving anything.
      EXPECT_NE(Ler(assinado).find("<CTe xmlns"), std::string::npos);
      EXPECT_EQ(Ler(assinado).find("cteProc"), std::string::npos);
      break;
    case Desfecho::AutorizadoComAviso:
      // The authorisation stands and its protocol is kept, but a digest that does not match this
      // document must not be joined to it: the notice explains it and the signed file is not
      // replaced by a processed one.
      EXPECT_TRUE(autorizado) << erro;
      EXPECT_EQ(c.cStat(), 100);
      EXPECT_FALSE(c.CTe().procCTe.nProt.empty());
      EXPECT_NE(c.AvisoAutorizacao.find(r.texto), std::string::npos) << c.AvisoAutorizacao;
      EXPECT_EQ(Ler(assinado).find("cteProc"), std::string::npos);
      break;
    case Desfecho::AutorizadoPelaConsulta:
      // The reply spoke of another document; the query of this key settled it.
      EXPECT_TRUE(autorizado) << erro;
      EXPECT_EQ(c.cStat(), 100);
      EXPECT_EQ(c.CTe().procCTe.chCTe, c.NumID());
      EXPECT_EQ(c.AvisoAutorizacao, "");
      EXPECT_NE(Ler(c.NomeArq).find("<cteProc"), std::string::npos);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, RespostasDoPeer,
    ::testing::Values(Resposta{"fault-antes", Desfecho::Incerto, ""}, Resposta{"fault-depois", Desfecho::Incerto, ""},
                      Resposta{"vazio-antes", Desfecho::Incerto, ""}, Resposta{"vazio-depois", Desfecho::Incerto, ""},
                      Resposta{"naoxml-antes", Desfecho::Incerto, ""}, Resposta{"naoxml-depois", Desfecho::Incerto, ""},
                      Resposta{"mudo-antes", Desfecho::Incerto, ""}, Resposta{"mudo-depois", Desfecho::Incerto, ""},
                      Resposta{"reset-antes", Desfecho::Incerto, ""}, Resposta{"reset-depois", Desfecho::Incerto, ""},
                      Resposta{"digval", Desfecho::AutorizadoComAviso, "não confere."},
                      Resposta{"outra-chave", Desfecho::AutorizadoPelaConsulta, ""},
                      Resposta{"outro-ambiente", Desfecho::AutorizadoPelaConsulta, ""}),
    [](const auto& i) {
      // Test names accept letters, digits and underscores, so the hyphens are replaced:
      // outra-chave becomes outra_chave.
      std::string n = i.param.falha;
      std::replace(n.begin(), n.end(), '-', '_');
      return n;
    });

TEST_F(Transmissao, DigestDivergenteAvisaComOTextoDaRegra) {
  ComPeer();
  Tabela("https://127.0.0.1:" + std::to_string(peer_->Port()), "digval");
  Conhecimento& c = Novo();
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  // The table above looks only for the end of this sentence; here it is compared whole, key
  // included.
  EXPECT_EQ(c.AvisoAutorizacao, "DigestValue do documento " + c.NumID() + " não confere.");
}

TEST_F(Transmissao, RejeicoesLevantamOMotivoENadaMudam) {
  ComPeer();
  Conhecimento& primeiro = Novo();
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  // Protocol, path and file content are copied now because the loop clears the list that primeiro
  // refers to.
  const std::string nProt = primeiro.CTe().procCTe.nProt;
  const std::string autorizado = primeiro.NomeArq;
  const std::string processado = Ler(autorizado);
  // A query that answers would settle the duplicate as authorised.
  Tabela("https://127.0.0.1:" + std::to_string(peer_->Port()), "", "vazio-antes");

  // motivo is searched for inside the error, so any prefix or detail around it does not matter.
  struct Caso {
    const char* nome;
    std::function<void(TCTe&)> ajuste;
    const char* motivo;
    // The file of the key is the authorised document, and stays so.
    bool processado;
  };
  const Caso casos[] = {
      // Signing again over the authorised document is refused before anything leaves.
      {"mesma chave", [](TCTe&) {}, "já é o CT-e autorizado (com protocolo) e não será substituído", true},
      {"mesmo número, outra chave", [](TCTe& t) { t.ide.cCT = 87654321; },
       "Rejeição: Duplicidade de CT-e, com diferença na Chave de Acesso", false},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    // A lot accepts one document, so the one from the previous step must go before Novo adds
    // another.
    cte_->Conhecimentos().Clear();
    Conhecimento& c = Novo();
    k.ajuste(c.CTe());
    // Counted before the send, so that the unchanged total below proves the refusal happened
    // locally and nothing reached the peer.
    const size_t pedidos = peer_->Requests().size();
    const std::string erro = Erro([&] { (void)cte_->Enviar(2, false, true); });
    EXPECT_NE(erro.find(k.motivo), std::string::npos) << erro;
    EXPECT_EQ(c.cStat(), 0);
    EXPECT_TRUE(c.CTe().procCTe.nProt.empty());
    // With the same key the path is that of the authorised document and must still hold it. With
    // another cCT the key and the path change, and the file there must not have become a processed
    // document.
    EXPECT_EQ(Ler(c.CalcularNomeArquivoCompleto()).find("cteProc") != std::string::npos, k.processado);
    EXPECT_EQ(Ler(autorizado), processado) << "the authorised document stays as it was";
    if (k.processado) {
      EXPECT_EQ(c.CalcularNomeArquivoCompleto(), autorizado);
      EXPECT_EQ(peer_->Requests().size(), pedidos);
    }
  }
  // The peer's own record still has the first protocol after both refusals.
  EXPECT_NE(peer_->Autorizados().find(nProt), std::string::npos);
}

TEST_F(Transmissao, AmbienteDivergenteNoPeerERejeicao) {
  // The peer is started for environment 2 while the requests carry tpAmb 1, so it answers with a
  // rejection, which is a known outcome and not an uncertain one.
  ComPeer({"--tpamb", "2"});
  Conhecimento& c = Novo();
  const std::string erro = Erro([&] { (void)cte_->Enviar(1, false, true); });
  EXPECT_NE(erro.find("Ambiente informado diverge"), std::string::npos) << erro;
  EXPECT_EQ(c.cStat(), 0);
}

TEST_F(Transmissao, PastaInutilizavelDepoisDaAutorizacaoNaoEFalha) {
  ComPeer();
  // A regular file stands where the path set below needs a folder, so the directory cte cannot be
  // created under it and storing the document is bound to fail.
  std::ofstream(raiz_ / "arquivo-comum") << "x";
  auto& a = cte_->Configuracoes().Arquivos();
  a.SalvarApenasCTeProcessados = true;
  a.PathCTe = (raiz_ / "arquivo-comum" / "cte").string();
  Conhecimento& c = Novo();
  // Still true: once the authority has authorised, a local storage failure may only become a
  // notice. Reporting failure would invite a second send of an authorised document.
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  EXPECT_EQ(c.cStat(), 100);
  EXPECT_NE(c.AvisoAutorizacao.find("não gravado"), std::string::npos) << c.AvisoAutorizacao;
  EXPECT_NE(c.XMLOriginal().find("<cteProc"), std::string::npos) << "the processed document stays in memory";
  // The protocol itself was kept first.
  EXPECT_NE(Ler(raiz_ / "trocas" / UmaTroca("pro-lot")).find(c.CTe().procCTe.nProt), std::string::npos);
}

TEST_F(Transmissao, FalhaAntesDoEnvioEErroDeTransporte) {
  // Nothing listens on port 1: the request never leaves.
  Tabela("https://127.0.0.1:1");
  Conhecimento& c = Novo();
  // Set only by the transport handler. An exception of another type would leave the try block and
  // fail the test by itself.
  bool transporte = false;
  try {
    (void)cte_->Enviar(1, false, true);
  } catch (const EZORoCTeExceptionResultadoIncerto&) {
    ADD_FAILURE() << "a request that never left has no unknown outcome";
  } catch (const EZORoCTeExceptionTransporte&) {
    transporte = true;
  }
  EXPECT_TRUE(transporte);
  EXPECT_EQ(c.cStat(), 0);
}

TEST_F(Transmissao, StatusDoServico) {
  ComPeer();
  auto& s = cte_->WebServices().StatusServico();
  std::vector<TStatusZORoCTe> estados;
  // Records each status change, so the comparison below covers the whole sequence: one change to
  // the query state and one back to idle, with nothing between or after.
  cte_->OnStatusChange = [&] { estados.push_back(cte_->Status()); };
  ASSERT_TRUE(s.Executar()) << s.Msg;
  EXPECT_EQ(s.cStat, 107);
  EXPECT_EQ(s.xMotivo, "Serviço em Operação");
  EXPECT_EQ(s.cUF, 35);
  EXPECT_EQ(s.TMed, 1);
  EXPECT_FALSE(s.dhRecbto.IsZero());
  EXPECT_EQ(estados, (std::vector<TStatusZORoCTe>{stCTeStatusServico, stCTeIdle}));
  // at throws if the peer recorded no request, where plain indexing would be undefined.
  const auto r = peer_->Requests().at(0);
  // The message is matched as one literal, which fixes the order of its elements and the absence
  // of white space between them.
  EXPECT_NE(r.body.find("<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>1</tpAmb>"
                        "<cUF>35</cUF><xServ>STATUS</xServ></consStatServCTe>"),
            std::string::npos)
      << r.body;
  EXPECT_EQ(r.body.find("Header"), std::string::npos);
  const auto trocas = Arquivos(raiz_ / "trocas");
  // One file for the request and one for the reply.
  EXPECT_EQ(trocas.size(), 2u);
}

TEST_F(Transmissao, ErroRegistradoComPrefixoUmaVez) {
  std::vector<std::string> log;
  cte_->OnGerarLog = [&](const std::string& l, bool&) { log.push_back(l); };
  // Compared whole, so a prefix added a second time on the way up would show. With no document in
  // the list, the error arises before any peer is needed, and none is started.
  EXPECT_EQ(Erro([&] { (void)cte_->Enviar(1, false, true); }), "ERRO: Nenhum CT-e adicionado ao Lote");
  // Reading the last entry of an empty vector is undefined, so the test must stop here if nothing
  // was logged.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "ERRO: Nenhum CT-e adicionado ao Lote");
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

TEST_F(Transmissao, ImpressaoDosAutorizados) {
  ComPeer();
  TDACTEGravador impressora;
  // Set before linking, because a new document takes its tpImp from the linked printer.
  impressora.TipoDACTE = dfe::tiPaisagem;
  cte_->SetDACTE(&impressora);
  Conhecimento& c = Novo();
  EXPECT_EQ(cte_->Conhecimentos().Add().CTe().ide.tpImp, dfe::tiPaisagem) << "layout of the linked printer";
  // Index 1 is the extra document added only to look at its layout. It has to go, because a lot
  // with two documents would be refused.
  cte_->Conhecimentos().Delete(1);
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  EXPECT_TRUE(impressora.chamadas.empty()) << "Imprimir false prints nothing";
  cte_->Conhecimentos().Clear();
  Conhecimento& outro = Novo();
  // A new number keeps this document from repeating the one just authorised, and it is also what
  // the recorder writes down.
  outro.CTe().ide.nCT = 1235;
  ASSERT_TRUE(cte_->Enviar(2, true, true));
  // The list is compared whole, which shows that the document was printed exactly once.
  EXPECT_EQ(impressora.chamadas, std::vector<std::string>{"DACTe 1235"});
  cte_->Conhecimentos().Imprimir();
  EXPECT_EQ(impressora.chamadas.back(), "DACTe todos");
  (void)c;

  // A printer that fails after the authorisation does not undo it.
  struct ImpressoraQuebrada : TDACTEGravador {
    // Takes the place of the recording printer and throws from inside the send, after the
    // authorisation has been obtained.
    void ImprimirDACTe(TCTe*) override { throw std::runtime_error("sem papel"); }
  } quebrada;
  cte_->SetDACTE(&quebrada);
  cte_->Conhecimentos().Clear();
  Conhecimento& terceiro = Novo();
  terceiro.CTe().ide.nCT = 1236;
  EXPECT_TRUE(cte_->Enviar(3, true, true));
  EXPECT_TRUE(terceiro.Confirmado());
  EXPECT_EQ(terceiro.AvisoAutorizacao, "DACTE não impresso: sem papel");
  // Both printers are local objects, and quebrada is destroyed when this body ends. The component
  // outlives it in the fixture, so the link is cut to leave no dangling pointer.
  cte_->SetDACTE(nullptr);
}

TEST_F(Transmissao, RequisicaoRecusadaAntesDeSair) {
  // Neither a second document nor an oversized message leaves; no request file either.
  Novo();
  // A second document is enough to pass the limit of one per lot.
  Novo();
  auto& ws = cte_->WebServices();
  EXPECT_EQ(Erro([&] { (void)ws.Envia("7", false); }),
            "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: 2");
  // Index 1 is the second document; with one left, the count check passes and the size check is
  // reached.
  cte_->Conhecimentos().Delete(1);
  Conhecimento& c = cte_->Conhecimentos().Items(0);
  // Incompressible content: every character drawn at random.
  std::string enorme;
  // The seed is fixed, so each run produces the same text and the same size.
  unsigned x = 12345;
  // A letter out of 26 carries about 4.7 bits, so 750000 of them compress to about 440000 bytes at
  // best. Base64 adds a third, which gives roughly 587000 bytes, above 500 Kbytes. Repetitive text
  // of the same length would shrink far below the limit and test nothing.
  for (int i = 0; i < 750000; ++i) {
    // Unsigned arithmetic wraps without undefined behaviour. The letter is taken from the upper
    // bits because the low bits of such a generator repeat after short cycles.
    x = x * 1103515245u + 12345u;
    enorme += static_cast<char>('A' + (x >> 16) % 26);
  }
  // Replaces the signed text directly, and Envia is called below instead of Enviar, so this
  // shapeless document gets as far as the size check.
  c.SetXMLAssinado("<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><x>" + enorme + "</x></CTe>");
  const std::string erro = Erro([&] { (void)ws.Envia("7", false); });
  EXPECT_EQ(erro.rfind("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ", 0), 0u) << erro;
  // Whole division drops the fraction, so the size in the message is rounded down to full Kbytes.
  const size_t kb = ws.Enviar().DadosMsg.size() / 1024;
  EXPECT_EQ(erro, "Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: " + std::to_string(kb) + " Kbytes");
  // Both refusals come before the request is stored, so no file suggests that something was sent.
  EXPECT_TRUE(Arquivos(raiz_ / "trocas").empty());
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

// The peer refuses what the authority refuses; documents that never pass our
// own checks are handed to the reception directly.
TEST_F(Transmissao, PeerRecusaComoASefaz) {
  ComPeer();
  struct Caso {
    const char* nome;
    // Receives the signed XML and the key of the document and returns the altered text to
    // transmit.
    std::function<std::string(const std::string&, const std::string&)> adulterar;
    const char* motivo;
  };
  const Caso casos[] = {
      {"conteudo assinado alterado",
       [](const std::string& x, const std::string&) {
         std::string t = x;
         // The xObs start tag is 6 characters long, so this overwrites the first character of its
         // content. The length and the structure stay valid, and only the digest no longer
         // matches.
         t.replace(t.find("<xObs>") + 6, 1, "X");
         return t;
       },
       "Rejeição: Assinatura difere do calculado"},
      {"elemento fora do schema",
       [](const std::string& x, const std::string&) {
         std::string t = x;
         // This also breaks the signed content, yet the expected reason is the schema: the peer
         // checks the schema before the signature.
         t.insert(t.find("</ide>"), "<intruso>1</intruso>");
         return t;
       },
       "Rejeição: Falha no schema XML do CT-e"},
      {"digito verificador",
       [](const std::string& x, const std::string& chave) {
         std::string errada = chave;
         // Index 43 is the last of the 44 characters. The digit moves up by one and 9 wraps to 0,
         // so the result is always a digit and always wrong.
         errada[43] = errada[43] == '9' ? '0' : static_cast<char>(errada[43] + 1);
         std::string t = x;
         // Replaces the key wherever it occurs, so the document stays consistent and only the
         // check digit is at fault. The loop ends because the replacement differs from the key
         // being searched for.
         for (size_t i; (i = t.find(chave)) != std::string::npos;) t.replace(i, chave.size(), errada);
         return t;
       },
       "Rejeição: Digito Verificador da chave de acesso composta inválida"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    cte_->Conhecimentos().Clear();
    Conhecimento& c = Novo();
    // Signing comes first, so that the alteration is made to a finished signature; signing
    // afterwards would cover the change and hide it.
    c.Assinar();
    c.SetXMLAssinado(k.adulterar(c.XMLAssinado(), c.NumID()));
    const std::string erro = Erro([&] { (void)cte_->WebServices().Envia("9", true); });
    EXPECT_NE(erro.find(k.motivo), std::string::npos) << erro;
    EXPECT_EQ(c.cStat(), 0);
  }
  // After all three refusals the peer must not have recorded a single authorisation.
  EXPECT_EQ(peer_->Autorizados(), "");
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

TEST_F(Transmissao, GanchoDeLogQueFalhaNaoDesfazAAutorizacao) {
  ComPeer();
  // Throws only for lines that begin with Versão Layout; other log lines pass, so the failure
  // happens at that one point of the send.
  cte_->OnGerarLog = [](const std::string& l, bool&) {
    if (l.rfind("Versão Layout", 0) == 0) throw std::runtime_error("log indisponivel");
  };
  Conhecimento& c = Novo();
  EXPECT_TRUE(cte_->Enviar(1, false, true));
  EXPECT_TRUE(c.Confirmado());
  // The failing hook must not cut the work short either: the processed document is still written
  // to its file.
  EXPECT_NE(Ler(c.NomeArq).find("<cteProc"), std::string::npos);
}

}  // namespace
}  // namespace cte::teste
