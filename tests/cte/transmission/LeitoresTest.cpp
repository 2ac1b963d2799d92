// The processed-document builder and the reply readers, on small texts: the
// choice of wrapper, the copy of the signed element, the reading rules of the
// replies whatever their root, and hostile replies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cte/model/TProcCTe.h"
#include "cte/transmission/Conhecimento.h"
#include "cte/transmission/LeituraResposta.h"
#include "cte/transmission/CompressaoGzip.h"
#include "cte/transmission/TCTeWebService.h"
#include "cte/transmission/TRetConsSitCTe.h"
#include "cte/transmission/TRetConsStatServ.h"

namespace cte {
namespace {

// Feeds short hand-written texts to the processed-document builder, the two reply readers, the
// SOAP body extractor, the gzip helper, the failure wording and the root check, and compares the
// results exactly. Documento and kProt supply the usual document and protocol, and kNs ties them
// to one namespace. Most tests walk a table of cases, building a new object for each row so that
// nothing read in one case can leak into the next. Text goes in through a public field such as
// XML_CTe or XmlRetorno, one call parses it, and the result is read from other fields of the same
// object.
const std::string kNs = "http://www.portalfiscal.inf.br/cte";

// With no prefix the namespace is the default one; with a prefix it is bound to that prefix, and
// the root and infCte both carry it. Documento("CTe", "1", "c") yields a root c:CTe holding
// c:infCte with Id CTe1. The inner x element is never prefixed, so in the prefixed form it belongs
// to no namespace. No signature is added, so these texts suit the builder but would not verify.
std::string Documento(const std::string& raiz, const std::string& chave, const std::string& prefixo = "") {
  const std::string nome = prefixo.empty() ? raiz : prefixo + ":" + raiz;
  const std::string decl = prefixo.empty() ? " xmlns=\"" + kNs + "\"" : " xmlns:" + prefixo + "=\"" + kNs + "\"";
  const std::string inf = prefixo.empty() ? "infCte" : prefixo + ":infCte";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + nome + decl + "><" + inf + " Id=\"CTe" + chave +
         "\" versao=\"4.00\"><x>Ação</x></" + inf + "></" + nome + ">";
}

// Declares no namespace of its own and takes the one of whatever element it is pasted into. Its
// chCTe is just K, which matches no document key used here, so a key found in a result cannot have
// come from this protocol.
const std::string kProt = "<protCTe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>A</verAplic><chCTe>K</chCTe>"
                          "<dhRecbto>2025-03-01T10:30:00-03:00</dhRecbto><nProt>135250000000001</nProt>"
                          "<digVal>abc=</digVal><cStat>100</cStat><xMotivo>Autorizado</xMotivo></infProt></protCTe>";

TEST(Processado, EnvoltorioPeloElementoAssinado) {
  // 20 + 2 + 22 characters make a key of 44, with 57 at indexes 20 and 21.
  const std::string chave57 = std::string(20, '3') + "57" + std::string(22, '1');
  const struct {
    std::string doc;
    const char* raiz;
    const char* elemento;
  } casos[] = {{Documento("CTe", chave57), "cteProc", "<CTe xmlns"},
               {Documento("CTeOS", chave57), "cteOSProc", "<CTeOS xmlns"},
               {Documento("GTVe", chave57), "GTVeProc", "<GTVe xmlns"},
               {Documento("CTeSimp", chave57), "cteSimpProc", "<CTeSimp xmlns"},
               // A prefixed element is still the document it is.
               {Documento("CTe", chave57, "c"), "cteProc", "<c:CTe xmlns:c"}};
  for (const auto& k : casos) {
    TProcCTe p;
    p.XML_CTe = k.doc;
    // The protocol sits inside a reply that holds the namespace declaration, so the builder has to
    // find protCTe below the root and carry the namespace along when it lifts the element out.
    p.XML_prot = "<retCTe xmlns=\"" + kNs + "\">" + kProt + "</retCTe>";
    p.Versao = "4.00";
    ASSERT_TRUE(p.GerarXML()) << k.raiz;
    const std::string& r = p.Gerador->ArquivoFormatoXML;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It also shows that the document's own XML declaration and the line break after it are
    // gone: the signed element follows the wrapper's start tag directly, and a second declaration
    // in the middle would make the result ill-formed.
    EXPECT_EQ(r.rfind(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><") + k.raiz + " versao=\"4.00\" xmlns=\"" +
                          kNs + "\">" + k.elemento,
                      0),
              0u)
        << r;
    EXPECT_NE(r.find("<x>Ação</x>"), std::string::npos) << "characters kept";
    // The protocol taken out of its reply declares its namespace itself.
    EXPECT_NE(r.find("<protCTe xmlns=\"" + kNs + "\" versao=\"4.00\">"), std::string::npos) << r;
    // The key comes from the Id of the document, without its leading CTe, and not from the
    // protocol, whose chCTe is K.
    EXPECT_EQ(p.chCTe, chave57);
  }
}

// A missing half is not an error: GerarXML returns true and produces nothing. False is kept for
// input that is present but cannot be used, such as unreadable XML, a root that is no known
// document, a reply without protCTe, or a version that would close its attribute and add markup to
// the wrapper.
TEST(Processado, EntradasIncompletasOuHostis) {
  const struct {
    const char* nome;
    std::string cte, prot, versao;
    bool resultado;
  } casos[] = {
      {"sem protocolo", Documento("CTe", "1"), "", "4.00", true},
      {"sem documento", "", kProt, "4.00", true},
      {"documento ilegivel", "<CTe", kProt, "4.00", false},
      {"protocolo ilegivel", Documento("CTe", "1"), "<protCTe>", "4.00", false},
      {"sem elemento do documento", "<outro/>", kProt, "4.00", false},
      {"sem protCTe", Documento("CTe", "1"), "<retCTe/>", "4.00", false},
      {"versao com marcacao", Documento("CTe", "1"), kProt, "4.00\"><x", false},
      {"entidade externa", "<!DOCTYPE CTe [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><CTe xmlns=\"" + kNs +
                               "\"><infCte Id=\"CTe1\">&e;</infCte></CTe>",
       kProt, "4.00", false},  // a document carrying a DTD is refused at parse
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    TProcCTe p;
    p.XML_CTe = k.cte;
    p.XML_prot = k.prot;
    p.Versao = k.versao;
    EXPECT_EQ(p.GerarXML(), k.resultado);
    // The return value alone does not tell a caller that there is a document to store; with an
    // empty half it is true while the output is empty.
    if (!k.resultado || k.cte.empty() || k.prot.empty()) {
      EXPECT_EQ(p.Gerador->ArquivoFormatoXML, "");
    }
    // The passwd file named by the external entity normally has a line starting with root:, so
    // finding that text would mean the entity had been read.
    EXPECT_EQ(p.Gerador->ArquivoFormatoXML.find("root:"), std::string::npos);
  }
}

TEST(RespostaSituacao, RegrasDeLeitura) {
  const std::string cab = "<tpAmb>2</tpAmb><verAplic>V</verAplic><cUF>35</cUF>";
  // Present in two rows with different status: with cStat 101 it must fill retCancCTe, with cStat
  // 100 it must be left alone.
  const std::string canc = "<infCanc><tpAmb>2</tpAmb><cStat>101</cStat><nProt>2</nProt></infCanc>";
  const std::string ev = "<procEventoCTe versao=\"4.00\"><eventoCTe/></procEventoCTe>";
  const struct {
    const char* nome;
    std::string corpo;
    bool resultado;
    int cStat;
    std::string nProt;
    // Zero stands for a cancellation block that was not read.
    int cancStat;
    size_t eventos;
  } casos[] = {
      {"sem protocolo", cab + "<cStat>217</cStat><xMotivo>Nao consta</xMotivo>", true, 217, "", 0, 0},
      {"cancelado com protocolo e infCanc", cab + "<cStat>101</cStat>" + kProt + canc, true, 101, "135250000000001", 101,
       0},
      {"autorizado ignora infCanc", cab + "<cStat>100</cStat>" + kProt + canc, true, 100, "135250000000001", 0, 0},
      {"status fora da lista ignora protocolo", cab + "<cStat>204</cStat>" + kProt, true, 204, "", 0, 0},
      {"dois eventos", cab + "<cStat>100</cStat>" + kProt + ev + ev + "<x>" + ev + "</x>", true, 100,
       "135250000000001", 0, 2},
      {"protocolo sem ambiente", cab + "<cStat>100</cStat><protCTe><infProt><nProt>9</nProt></infProt></protCTe>",
       false, 100, "", 0, 0},
      {"status gigante", cab + "<cStat>99999999999999999999</cStat>", true, 999999999, "", 0, 0},
  };
  // Three roots by seven bodies give 21 reads. The results are the same under each root, so the
  // reader must not depend on the root's name.
  for (const char* raiz : {"retConsSitCTe", "retCTe", "retCTeOS"}) {
    for (const auto& k : casos) {
      SCOPED_TRACE(std::string(raiz) + ": " + k.nome);
      TRetConsSitCTe r("4.00");
      // The blanks around the version are deliberate input: the reader has to trim them to give
      // 4.00.
      r.XmlRetorno = "<" + std::string(raiz) + " xmlns=\"" + kNs + "\" versao=\" 4.00 \">" + k.corpo + "</" + raiz + ">";
      // False does not mean that nothing was read. When the protocol lacks its tpAmb the call
      // fails, yet cStat is already 100 and the header fields are filled.
      EXPECT_EQ(r.LerXml(), k.resultado);
      EXPECT_EQ(r.versao, "4.00");
      EXPECT_EQ(r.tpAmb, dfe::taHomologacao);
      EXPECT_EQ(r.cUF, 35);
      // A status of twenty nines comes back as 999999999, which still fits an int, and the read
      // succeeds instead of overflowing or throwing.
      EXPECT_EQ(r.cStat, k.cStat);
      // The protocol is taken for status 100 and 101 but skipped for 204, even though the reply
      // carries one. In the failing row the number 9 is not exposed either.
      EXPECT_EQ(r.protCTe.nProt, k.nProt);
      EXPECT_EQ(r.retCancCTe.cStat, k.cancStat);
      // Events count only as direct children of the root: the row with two events holds a third
      // inside an x element, and the expected size stays 2.
      EXPECT_EQ(r.procEventoCTe.size(), k.eventos);
      if (!k.nProt.empty()) {
        EXPECT_EQ(r.protCTe.digVal, "abc=");
        EXPECT_EQ(r.protCTe.xMotivo, "Autorizado");
        // kProt has no declaration, so the reader must add the inherited namespace for the
        // extracted text to stand alone.
        EXPECT_NE(r.XMLprotCTe.find("xmlns=\"" + kNs + "\""), std::string::npos);
      }
    }
  }
}

TEST(RespostaSituacao, TextosHostis) {
  // Five thousand start tags with no end tag: very deep nesting and ill-formed at once, a strain
  // on a parser that recurses for each level.
  std::string fundo;
  for (int i = 0; i < 5000; ++i) fundo += "<a>";
  // Each entity repeats the one before it ten times, so d holds 1000 copies of a and the cStat
  // element 10000. The DTD must be refused before that expansion reaches a field.
  const std::string bomba = "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                            "<r><cStat>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</cStat></r>";
  const std::string externa = "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><r><tpAmb>1</tpAmb>"
                              "<xMotivo>&e;</xMotivo></r>";
  // Three MiB in a single text node. It is well formed but has no cStat, so the status must keep
  // its initial zero.
  const std::string enorme = "<r><xMotivo>" + std::string(3 * 1024 * 1024, 'x') + "</xMotivo></r>";
  for (const std::string& t : {std::string(""), std::string("nao e xml"), fundo, bomba, externa, enorme}) {
    TRetConsSitCTe r("4.00");
    r.XmlRetorno = t;
    (void)r.LerXml();  // never raises
    // A caller may look at the fields after a failed read, so they must still hold their initial
    // values and no half-read status.
    EXPECT_EQ(r.cStat, 0);
    EXPECT_EQ(r.xMotivo.find("root:"), std::string::npos);
    TRetConsStatServ s("CTe");
    s.XmlRetorno = t;
    (void)s.LerXml();
    EXPECT_EQ(s.cStat, 0);
    EXPECT_EQ(s.xMotivo.find("root:"), std::string::npos) << "no external entity is read";
    // None of these texts has a SOAP body, and the extractor reports that as an empty string, not
    // as an exception.
    EXPECT_EQ(TCTeWebService::MensagemResposta(t), "");
  }
}

TEST(RespostaStatus, RegrasDeLeitura) {
  const struct {
    const char* nome;
    std::string xml;
    bool resultado;
    int cStat;
  } casos[] = {
      {"em operacao", "<retConsStatServCTe versao=\"4.00\"><tpAmb>1</tpAmb><verAplic>A</verAplic><cStat>107</cStat>"
                      "<xMotivo>Servico em Operacao</xMotivo><cUF>35</cUF><tMed>3</tMed></retConsStatServCTe>",
       true, 107},
      {"sem tpAmb", "<outraRaiz versao=\"4.00\"><cStat>107</cStat></outraRaiz>", false, 0},
  };
  for (const auto& k : casos) {
    TRetConsStatServ r("CTe");
    r.XmlRetorno = k.xml;
    EXPECT_EQ(r.LerXml(), k.resultado) << k.nome;
    EXPECT_EQ(r.versao, "4.00");
    // Without tpAmb this reader leaves cStat at 0 although the text says 107, while versao has
    // already been read from the root. The situation reader differs: it keeps its status when the
    // protocol is incomplete.
    EXPECT_EQ(r.cStat, k.cStat) << k.nome;
  }
}

TEST(RespostaSoap, MensagemDoCorpo) {
  const std::string env = "<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\"><s:Body>";
  const std::string fim = "</s:Body></s:Envelope>";
  const std::string ret = "<retCTe xmlns=\"" + kNs + "\"><cStat>100</cStat></retCTe>";
  const struct {
    const char* nome;
    std::string soap;
    std::string esperado;
  } casos[] = {
      {"com resultado", env + "<cteRecepcaoResult xmlns=\"w\">" + ret + "</cteRecepcaoResult>" + fim, ret},
      {"sem resultado", env + ret + fim, ret},
      {"prefixos do resultado", env + "<r:cteResultMsg xmlns:r=\"w\"><c:retCTe xmlns:c=\"" + kNs +
                                    "\"><c:cStat>1</c:cStat></c:retCTe></r:cteResultMsg>" + fim,
       "<c:retCTe xmlns:c=\"" + kNs + "\"><c:cStat>1</c:cStat></c:retCTe>"},
      {"fault", env + "<s:Fault><s:Code/></s:Fault>" + fim, ""},
      {"corpo vazio", env + fim, ""},
      {"sem envelope", "<html><body>erro</body></html>", ""},
  };
  // The wrapper around the reply is optional and may carry any prefix. What comes back is the
  // inner element exactly as written, prefixes included. A fault, an empty body and a text that is
  // no envelope all give an empty string, so the result alone does not tell them apart.
  for (const auto& k : casos) EXPECT_EQ(TCTeWebService::MensagemResposta(k.soap), k.esperado) << k.nome;
}

TEST(Gzip, MembroEPoucoEspaco) {
  const std::string texto = "<CTe>Ação ç</CTe>";
  const std::string z = CompressaoGzip::Comprimir(texto);
  // A gzip member has a 10-byte header and an 8-byte trailer, so more than 18 bytes means there is
  // compressed data between them.
  ASSERT_GT(z.size(), 18u);
  EXPECT_EQ(static_cast<unsigned char>(z[0]), 0x1fu);
  EXPECT_EQ(static_cast<unsigned char>(z[1]), 0x8bu);
  // Bytes 3 to 8 are the flags (1), the modification time (4) and the extra flags (1). Keeping
  // them zero means the header carries no clock value that would differ between runs.
  EXPECT_EQ(std::string(z.data() + 3, 6), std::string(6, '\0'));
  // 255 is the gzip code for an unknown operating system, so the header does not depend on the
  // platform.
  EXPECT_EQ(static_cast<unsigned char>(z[9]), 255u);
  EXPECT_EQ(CompressaoGzip::Descomprimir(z, 100), texto);
  // Expansion beyond the bound and damaged members are refused.
  EXPECT_ANY_THROW((void)CompressaoGzip::Descomprimir(CompressaoGzip::Comprimir(std::string(100000, 'a')), 1000));
  // Cutting 6 of the 8 trailer bytes leaves the compressed data whole but the checksum and length
  // incomplete, and that must be enough to refuse it.
  EXPECT_ANY_THROW((void)CompressaoGzip::Descomprimir(z.substr(0, z.size() - 6), 100));
}

// A failed call is named by what the transport saw, before any query's reply.
TEST(FalhaTransporte, NomeiaOQueFalhou) {
  // The rows fix an order of precedence. An HTTP error status wins over the text, so the 500 row
  // ignores its four lines. With status 200 the internal code decides, as in the 12030 row. The
  // time-out flag gives the same words as code 12002, and only when neither code nor flag speaks
  // is the first line of the text used.
  struct Caso {
    int http, interno;
    bool tempo;
    const char* texto;
    const char* esperado;
  } casos[] = {
      {500, 0, false, "Erro Interno: 0\r\nErro HTTP: 500\r\nURL: x\r\n<soap:Fault>", "HTTP 500"},
      {503, 0, false, "", "HTTP 503"},
      {0, 12002, false, "", "tempo de espera esgotado sem resposta (time-out)"},
      {0, 0, true, "Connection Time Out", "tempo de espera esgotado sem resposta (time-out)"},
      {200, 12030, false, "", "conexão encerrada pelo servidor sem resposta"},
      {0, 12029, false, "", "Erro: 12029 - Conexão com o Servidor falhou"},
      {0, 0, false, "primeira linha\r\nsegunda", "primeira linha"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(resposta::FalhaTransporte(c.http, c.interno, c.tempo, c.texto),
              std::string("Falha na comunicação com a SEFAZ: ") + c.esperado + ".")
        << c.esperado;
}

// A processed document is told from a signed one by its root element alone,
// whatever comes before it; a file that is not there, or not XML, is neither.
TEST(ArquivoProcessado, PelaRaiz) {
  // ArquivoProcessado takes a path, so each text has to exist on disk; the folder may remain from
  // an earlier run, which create_directories accepts.
  const std::filesystem::path pasta = std::filesystem::path(FX_TEST_TMP) / "arquivo-processado";
  std::filesystem::create_directories(pasta);
  struct Caso {
    const char* nome;
    std::string texto;
    bool processado;
  } casos[] = {
      {"proc", "<?xml version=\"1.0\"?><cteProc versao=\"4.00\"><CTe/></cteProc>", true},
      {"proc-os", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- x --><cteOSProc><CTeOS/></cteOSProc>", true},
      {"prefixo", "<c:cteProc xmlns:c=\"" + kNs + "\"/>", true},
      {"assinado", "<?xml version=\"1.0\"?><CTe xmlns=\"" + kNs + "\"><infCte/></CTe>", false},
      {"parecido", "<cteProcX/>", false},
      {"vazio", "", false},
      {"texto", "cteProc", false},
  };
  for (const Caso& c : casos) {
    const auto arquivo = pasta / (std::string(c.nome) + ".xml");
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before it is read. Binary mode keeps the byte order mark and line breaks as given,
    // and truncation removes what a previous run left.
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << c.texto;
    // The local name is compared whole and without its prefix: c:cteProc counts, cteProcX does
    // not, and the bare word cteProc is text with no root.
    EXPECT_EQ(Conhecimento::ArquivoProcessado(arquivo.string()), c.processado) << c.nome;
  }
  EXPECT_FALSE(Conhecimento::ArquivoProcessado((pasta / "ausente.xml").string()));
}

}  // namespace
}  // namespace cte
