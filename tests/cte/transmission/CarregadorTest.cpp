// The loader of files holding CT-e one after another: documents come apart
// whole whether bare or processed, in one pass over the text; with a limit
// only the first are read and the rest of the file is neither parsed nor
// kept, and the caller learns that more were there.
#include <fstream>

#include "TransmissaoFixture.h"

namespace cte::teste {
namespace {

using Carregador = Transmissao;

// A document of a few bytes that the reader refuses (no Id): reading it would
// raise, so a load that stays clear of it proves it was not parsed.
std::string Miudo(int n) {
  return "<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><infCte versao=\"4.00\" n=\"" + std::to_string(n) +
         "\"><ide><cUF>35</cUF><cCT>00000001</cCT><natOp>X</natOp></ide></infCte></CTe>\n";
}

std::string Processado(const Conhecimento& c) {
  return "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" +
         dfe::RemoverDeclaracaoXml(c.XMLOriginal()) + "<protCTe versao=\"4.00\"><infProt><tpAmb>1</tpAmb>"
         "<verAplic>X</verAplic><chCTe>" + c.NumID() + "</chCTe><dhRecbto>2025-03-01T10:30:00-03:00</dhRecbto>"
         "<nProt>135250000000001</nProt><cStat>100</cStat><xMotivo>Autorizado</xMotivo></infProt></protCTe></cteProc>";
}

TEST_F(Carregador, DocumentosSeparadosELimite) {
  Conhecimento& a = Novo();
  a.Assinar();
  Conhecimento& b = Novo();
  b.CTe().ide.nCT = 4444;
  b.Assinar();
  const std::string bareA = dfe::RemoverDeclaracaoXml(a.XMLOriginal());
  const std::string bareB = dfe::RemoverDeclaracaoXml(b.XMLOriginal());
  const std::string procA = Processado(a), procB = Processado(b);
  const std::string idA = a.NumID(), idB = b.NumID();
  const struct {
    const char* nome;
    std::string texto;
    int maximo;
    std::vector<std::string> chaves;
    bool restaram;
  } casos[] = {
      {"um, limite 1", procA, 1, {idA}, false},
      {"dois, limite 1", procA + "\n" + procB, 1, {idA}, true},
      {"dois, limite 2", bareA + bareB, 2, {idA, idB}, false},
      {"tres, limite 2", bareA + bareB + Miudo(1), 2, {idA, idB}, true},
      // What follows the first is not parsed: a document the reader refuses
      // after it changes nothing.
      {"o resto nao e lido", procA + Miudo(1) + "<CTe><x></CTe>", 1, {idA}, true},
      // Bare and processed documents mixed keep apart, in either order.
      {"nu e processado", bareA + "\n" + procB, 0, {idA, idB}, false},
      {"processado e nu", procA + "\r\n" + bareB, 0, {idA, idB}, false},
      {"processado, nu, processado", procA + bareB + procA, 0, {idA, idB, idA}, false},
      {"sem documento", "<nada/>", 1, {}, false},
  };
  for (const auto& t : casos) {
    SCOPED_TRACE(t.nome);
    auto comp = dfe::TZORoDFe::Criar<TZORoCTe>();
    EXPECT_EQ(comp->Conhecimentos().LoadFromString(t.texto, false, t.maximo), !t.chaves.empty());
    std::vector<std::string> chaves;
    for (int i = 0; i < comp->Conhecimentos().Count(); ++i) chaves.push_back(comp->Conhecimentos().Items(i).NumID());
    EXPECT_EQ(chaves, t.chaves);
    EXPECT_EQ(comp->Conhecimentos().RestaramDocumentos(), t.restaram);
  }
  // A later load without limit starts afresh.
  auto comp = dfe::TZORoDFe::Criar<TZORoCTe>();
  ASSERT_TRUE(comp->Conhecimentos().LoadFromString(procA + procB, false, 1));
  EXPECT_TRUE(comp->Conhecimentos().RestaramDocumentos());
  ASSERT_TRUE(comp->Conhecimentos().LoadFromString(procB));
  EXPECT_FALSE(comp->Conhecimentos().RestaramDocumentos());
  EXPECT_EQ(comp->Conhecimentos().Count(), 2);
}

// The largest file the loader takes (32 MiB), almost all of it tiny
// documents after a real one: the first is read and nothing else is kept.
// Copying the rest of the text once per document, as the loader once did,
// takes over half an hour on such a file; the bench cte_load measures it.
TEST_F(Carregador, ArquivoNoLimiteComMilharesDeDocumentos) {
  Conhecimento& a = Novo();
  a.Assinar();
  const std::string primeiro = Processado(a);
  const fs::path arquivo = raiz_ / "muitos.xml";
  std::size_t tamanho = 0;
  int documentos = 1;
  {
    std::ofstream out(arquivo, std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << primeiro << "\n";
    tamanho = primeiro.size() + 40;
    for (int n = 0;; ++n) {
      const std::string m = Miudo(n);
      if (tamanho + m.size() > 32u * 1024u * 1024u) break;
      out << m;
      tamanho += m.size();
      ++documentos;
    }
  }
  ASSERT_GT(documentos, 200000);
  auto comp = dfe::TZORoDFe::Criar<TZORoCTe>();
  ASSERT_TRUE(comp->Conhecimentos().LoadFromFile(arquivo.string(), false, 1));
  ASSERT_EQ(comp->Conhecimentos().Count(), 1);
  EXPECT_EQ(comp->Conhecimentos().Items(0).NumID(), a.NumID());
  EXPECT_EQ(comp->Conhecimentos().Items(0).NomeArq, arquivo.string());
  EXPECT_TRUE(comp->Conhecimentos().RestaramDocumentos());
  fs::remove(arquivo);
}

}  // namespace
}  // namespace cte::teste
