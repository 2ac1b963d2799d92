// The document collection: new documents, signing and saving, the final
// signature check, schema validation, business rules, file names, the send
// limits and the loaders.
#include <fstream>
#include <iterator>
#include <regex>

#include "TransmissaoFixture.h"
#include "cte/model/EZORoCTeException.h"

namespace cte::teste {
namespace {

using Colecao = Transmissao;

// Binary mode keeps carriage returns and the byte order mark, so a comparison with the text in
// memory is byte for byte. A file that cannot be opened gives "", so equality with a document also
// proves the file exists.
std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Plain text search: the first "<tag>" without attributes, up to the next closing tag; "" when the
// tag is absent. With "<nCT>99</nCT>", a is 0 and b is 7, so the cut starts at 0+3+2=5 and takes
// 7-0-3-2=2 characters, "99".
std::string Conteudo(const std::string& xml, const std::string& tag) {
  const size_t a = xml.find("<" + tag + ">");
  if (a == std::string::npos) return "";
  const size_t b = xml.find("</" + tag + ">", a);
  return xml.substr(a + tag.size() + 2, b - a - tag.size() - 2);
}

TEST_F(Colecao, DocumentoNovoTomaAConfiguracao) {
  // Model and emission form are set before Add, since the new document is checked straight after
  // it, with no other step in between to bring them in.
  cte_->Configuracoes().Geral().SetModeloDF(moCTeOS);
  cte_->Configuracoes().Geral().FormaEmissao = dfe::teFSDA;
  Conhecimento& c = cte_->Conhecimentos().Add();
  EXPECT_EQ(c.CTe().ide.modelo, 67);
  EXPECT_EQ(c.CTe().ide.verProc, "ZORoCTe");
  EXPECT_EQ(c.CTe().ide.tpCTe, tcNormal);
  EXPECT_EQ(c.CTe().infCTe.versao, 4.0);
  EXPECT_EQ(c.CTe().ide.tpAmb, dfe::taProducao);
  EXPECT_EQ(c.CTe().ide.tpEmis, dfe::teFSDA);
  // One document was added, so 0 is the only valid index; the next one must raise instead of
  // handing back a reference past the end.
  EXPECT_THROW((void)cte_->Conhecimentos().Items(1), EZORoCTeException);
}

TEST_F(Colecao, LimitesDoEnvio) {
  // An empty collection is refused before either limit is looked at.
  EXPECT_EQ(Erro([&] { (void)cte_->Enviar(1, false, true); }), "ERRO: Nenhum CT-e adicionado ao Lote");
  Novo();
  Novo();
  // With the third argument true the limit is one document, so the two added here are already too
  // many.
  EXPECT_EQ(Erro([&] { (void)cte_->Enviar(1, false, true); }),
            "ERRO: Conjunto de CT-e transmitidos (máximo de 1 CT-e) excedido. Quantidade atual: 2");
  // 2 + 49 = 51, one above the limit of 50 that holds when the third argument is false.
  for (int i = 0; i < 49; ++i) cte_->Conhecimentos().Add();
  EXPECT_EQ(Erro([&] { (void)cte_->Enviar(1, false, false); }),
            "ERRO: Conjunto de CT-e transmitidos (máximo de 50 CT-e) excedido. Quantidade atual: 51");
  EXPECT_TRUE(Arquivos(raiz_).empty()) << "nothing signed or saved";
}

TEST_F(Colecao, AssinarGravaODocumentoFinalAssinado) {
  Conhecimento& c = Novo();
  c.Assinar();
  // Signing leaves one text under both accessors, so the checks below on the original text hold
  // for the signed one too.
  EXPECT_EQ(c.XMLAssinado(), c.XMLOriginal());
  const std::string xml = c.XMLOriginal();
  EXPECT_NE(xml.find("<Signature"), std::string::npos);
  // The address sits in a CDATA section, so it must appear there exactly as GetURLQRCode returns
  // it, with nothing escaped.
  EXPECT_EQ(Conteudo(xml, "qrCodCTe"), "<![CDATA[" + cte_->GetURLQRCode(c.CTe()) + "]]>");
  // Signing also fills the signature fields of the tree; these lines tie them to what the text
  // holds.
  EXPECT_EQ(Conteudo(xml, "DigestValue"), c.CTe().signature.DigestValue);
  EXPECT_EQ(Conteudo(xml, "SignatureValue"), c.CTe().signature.SignatureValue);
  EXPECT_EQ(Conteudo(xml, "X509Certificate"), c.CTe().signature.X509Certificate);
  EXPECT_EQ(c.CTe().signature.URI, "#" + c.CTe().infCTe.Id);
  // The path is asked for after signing because it needs the document's key, which a new document
  // does not have yet (see NomesDeArquivo).
  const fs::path arquivo = c.CalcularNomeArquivoCompleto();
  EXPECT_EQ(Ler(arquivo), xml);
  // Schema and signature are checked on the saved file, not on the string, so a change made while
  // writing would show.
  EXPECT_EQ(ErrosSchema(arquivo.string(), "cte_v4.00.xsd"), "");
  EXPECT_EQ(ErrosAssinatura(arquivo.string()), "");
  EXPECT_TRUE(c.VerificarAssinatura());
  EXPECT_NO_THROW(c.Validar());

  // The collection and the folder are emptied first: a file left by the first half would make the
  // last check fail whatever the option does.
  cte_->Conhecimentos().Clear();
  fs::remove_all(raiz_ / "cte");
  cte_->Configuracoes().Arquivos().SalvarApenasCTeProcessados = true;
  Novo().Assinar();
  EXPECT_TRUE(Arquivos(raiz_ / "cte").empty());
}

TEST_F(Colecao, AssinarDeNovoGuardaOArquivoAnteriorDiferente) {
  Conhecimento& c = Novo();
  c.Assinar();
  // Taken once for the whole test: the observation changed below is not part of the key, so all
  // three signings aim at this same path.
  const fs::path arquivo = c.CalcularNomeArquivoCompleto();
  const std::string primeiro = Ler(arquivo);
  c.Assinar();  // same content, same bytes: nothing to keep
  EXPECT_EQ(Arquivos(arquivo.parent_path()).size(), 1u);
  c.CTe().compl_.xObs = "Outra observacao";
  c.Assinar();
  const auto nomes = Arquivos(arquivo.parent_path());
  ASSERT_EQ(nomes.size(), 2u);
  // The kept copy's name is the usual one with 14 digits put between "-cte-" and ".xml".
  const std::regex guardado(c.NumID() + R"(-cte-\d{14}\.xml)");
  // Takes whichever of the two names is not the current one, so the test does not depend on the
  // order of the listing.
  const std::string outro = nomes[0] == arquivo.filename().string() ? nomes[1] : nomes[0];
  EXPECT_TRUE(std::regex_match(outro, guardado)) << outro;
  // The earlier bytes move to the longer name and the new content takes the regular one, so the
  // regular path holds the latest signing.
  EXPECT_EQ(Ler(arquivo.parent_path() / outro), primeiro);
  EXPECT_NE(Ler(arquivo).find("Outra observacao"), std::string::npos);
}

TEST_F(Colecao, AssinaturaFinalQueNaoConfereNaoEGravada) {
  // A hook that hands back a document whose digest no longer matches.
  cte_->SetOnAntesDeAssinar([](std::string& xml, const std::string&, const std::string&, const std::string&,
                               const std::string&, const std::string&) {
    // The search runs from the end so that the block lands just inside the root, where a signature
    // belongs. Its digest "AAAA" cannot match the content.
    const std::string fim = "</CTe>";
    xml.insert(xml.rfind(fim),
               "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
               "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
               "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#x\"><Transforms>"
               "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></Transforms>"
               "<DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue>AAAA</DigestValue>"
               "</Reference></SignedInfo><SignatureValue>AAAA</SignatureValue><KeyInfo><X509Data><X509Certificate>"
               "AAAA</X509Certificate></X509Data></KeyInfo></Signature>");
  });
  Conhecimento& c = Novo();
  // Only part of the message is compared, as details may follow it; 1234 is the number the fixture
  // gives its documents.
  EXPECT_NE(Erro([&] { c.Assinar(); }).find("Falha na validação da assinatura do Conhecimento: 1234"),
            std::string::npos);
  // The final check comes before the write, so a failed signing leaves no file at all.
  EXPECT_TRUE(Arquivos(raiz_).empty());
}

TEST_F(Colecao, ValidacaoPorSchemaDoDocumentoEDoModal) {
  Conhecimento& c = Novo();
  c.Assinar();
  EXPECT_NO_THROW(c.Validar());

  Conhecimento& semRntrc = Novo();
  semRntrc.CTe().ide.nCT = 77;
  // The carrier registration belongs to the road part, which has its own schema; emptying it makes
  // the error come from the modal check and not from that of the document.
  semRntrc.CTe().infCTeNorm.rodo.RNTRC = "";
  (void)semRntrc.GerarXML();
  const std::string modal = Erro([&] { semRntrc.Validar(); });
  // Finding the text at position 0 is a "starts with" test; the schema's own details follow this
  // line.
  EXPECT_EQ(modal.rfind("Falha na validação do Modal do Conhecimento: 77\r\n", 0), 0u) << modal;

  Conhecimento& vazio = cte_->Conhecimentos().Add();
  // The root is foreign, so there is no CT-e to validate. The tree was never given a number, which
  // is why the message below says 0.
  vazio.SetXMLOriginal("<outro/>");
  EXPECT_NE(Erro([&] { vazio.Validar(); }).find("CTe não encontrada no XML"), std::string::npos);
  // With the details switched off the message ends after its heading, so here it can be compared
  // whole.
  cte_->Configuracoes().Geral().ExibirErroSchema = false;
  EXPECT_EQ(Erro([&] { vazio.Validar(); }), "Falha na validação dos dados do Conhecimento: 0\r\n");
}

TEST_F(Colecao, VerificarAssinaturaDaColecao) {
  std::string erros;
  // Nothing loaded counts as a failure with its own text, not as a collection whose signatures all
  // match.
  EXPECT_FALSE(cte_->Conhecimentos().VerificarAssinatura(erros));
  EXPECT_EQ(erros, "Nenhum CTe carregado");
  // The first document stays intact: one bad signature is enough to fail the whole collection.
  Novo().Assinar();
  Conhecimento& segundo = Novo();
  segundo.CTe().ide.nCT = 99;
  segundo.Assinar();
  std::string adulterado = segundo.XMLOriginal();
  // 13 is the length of "<nCT>99</nCT>". Only the text is altered after signing, so its digest no
  // longer matches, while the message still names 99.
  adulterado.replace(adulterado.find("<nCT>99</nCT>"), 13, "<nCT>98</nCT>");
  segundo.SetXMLOriginal(adulterado);
  EXPECT_FALSE(cte_->Conhecimentos().VerificarAssinatura(erros));
  EXPECT_EQ(erros.rfind("Falha na validação da assinatura do Conhecimento: 99\r\n", 0), 0u) << erros;
  EXPECT_EQ(erros.substr(erros.size() - 2), "\r\n");
}

TEST_F(Colecao, RegrasDeNegocio) {
  struct Caso {
    const char* nome;
    // Applied to the tree after the fixture has filled it and before the XML is generated, so the
    // key is built from the changed values.
    std::function<void(TCTe&)> ajuste;
    const char* regra;  // empty: passes
  };
  // 889 and 890 are the two sides of the series limit. City 3106200 begins with 31, the code of a
  // state other than the issuer's. The issuer number "191" passes because it is padded to 14
  // digits, 00000000000191.
  const Caso casos[] = {
      {"documento correto", [](TCTe&) {}, ""},
      {"serie 889", [](TCTe& c) { c.ide.serie = 889; }, ""},
      {"serie 890", [](TCTe& c) { c.ide.serie = 890; }, "503-Rejeição"},
      {"codigo numerico proibido", [](TCTe& c) { c.ide.cCT = 12345678; }, "897-Rejeição: Código numérico em formato inválido \r\n"},
      {"ambiente", [](TCTe& c) { c.ide.tpAmb = dfe::taHomologacao; }, "252-Rejeição"},
      {"UF do emitente", [](TCTe& c) { c.emit.enderEmit.cMun = 3106200; }, "226-Rejeição"},
      // A short issuer number is padded on the left, as the key pads it.
      {"CNPJ curto", [](TCTe& c) { c.emit.CNPJ = "191"; }, ""},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    // Each case starts from an empty collection, so no document of an earlier case remains.
    cte_->Conhecimentos().Clear();
    Conhecimento& c = Novo();
    c.CTe().ide.cCT = 24681357;  // the fixture's code is one the rule forbids
    k.ajuste(c.CTe());
    (void)c.GerarXML();
    const bool ok = c.ValidarRegrasdeNegocios();
    if (std::string(k.regra).empty()) {
      EXPECT_TRUE(ok) << c.ErroRegrasdeNegocios();
      EXPECT_EQ(c.ErroRegrasdeNegocios(), "");
    } else {
      EXPECT_FALSE(ok);
      // The heading comes first and the broken rule after it, so the heading is tested at position
      // 0 and the rule anywhere in the text.
      EXPECT_EQ(c.ErroRegrasdeNegocios().rfind("Erro(s) nas Regras de negócios do Conhecimento: 1234\r\n", 0), 0u);
      EXPECT_NE(c.ErroRegrasdeNegocios().find(k.regra), std::string::npos) << c.ErroRegrasdeNegocios();
    }
  }
  // The key no longer matching the tree.
  Conhecimento& c = Novo();
  (void)c.GerarXML();
  // Changed after the XML was generated, so the key still carries the old number. Only the 502
  // text is looked for, because this document keeps the fixture's forbidden code and other rules
  // may report too.
  c.CTe().ide.nCT = 4321;
  EXPECT_FALSE(c.ValidarRegrasdeNegocios());
  EXPECT_NE(c.ErroRegrasdeNegocios().find("502-Rejeição"), std::string::npos);
}

TEST_F(Colecao, NomesDeArquivo) {
  Conhecimento& c = Novo();
  EXPECT_EQ(Erro([&] { (void)c.CalcularNomeArquivoCompleto(); }), "ID Inválido. Impossível Salvar XML");
  (void)c.GerarXML();
  const std::string k = c.NumID();
  const std::string pasta = dfe::IncluirBarraFinal((raiz_ / "cte").string());
  // Without a name the key plus "-cte.xml" is used, and without a folder the configured one. A
  // missing final separator is added, and a name with its own path wins over the folder given.
  const struct {
    const char* nome;
    const char* pasta;
    std::string esperado;
  } casos[] = {{"", "", pasta + k + "-cte.xml"},
               {"", "/tmp/x", "/tmp/x/" + k + "-cte.xml"},
               {"a.xml", "/tmp/x/", "/tmp/x/a.xml"},
               {"/outra/a.xml", "/tmp/x", "/outra/a.xml"}};
  for (const auto& t : casos) EXPECT_EQ(c.CalcularNomeArquivoCompleto(t.nome, t.pasta), t.esperado);
  ASSERT_TRUE(c.GravarXML());
  EXPECT_EQ(c.NomeArq, pasta + k + "-cte.xml");
  // A new key moves the file name along in the same folder.
  c.CTe().ide.nCT = 5555;
  (void)c.GerarXML();
  EXPECT_EQ(fs::path(c.NomeArq).filename().string(), c.NumID() + "-cte.xml");
  // The configured folder ends in a separator, so its parent_path is the folder itself without it,
  // which is the form the left side has.
  EXPECT_EQ(fs::path(c.NomeArq).parent_path(), fs::path(pasta).parent_path());
}

TEST_F(Colecao, Carregadores) {
  Conhecimento& modelo = Novo();
  modelo.Assinar();
  // An XML declaration is allowed only at the start of a text, so it is removed before documents
  // are joined or wrapped.
  const std::string doc = dfe::RemoverDeclaracaoXml(modelo.XMLOriginal());
  Conhecimento& outro = Novo();
  outro.CTe().ide.nCT = 4444;
  outro.Assinar();
  const std::string doc2 = dfe::RemoverDeclaracaoXml(outro.XMLOriginal());
  const std::string proc = "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">" + doc +
                           "<protCTe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>X</verAplic><chCTe>" +
                           modelo.NumID() + "</chCTe><dhRecbto>2025-03-01T10:30:00-03:00</dhRecbto><nProt>"
                           "135250000000001</nProt><cStat>100</cStat><xMotivo>Autorizado</xMotivo></infProt>"
                           "</protCTe></cteProc>";
  const struct {
    const char* nome;
    std::string texto;
    int documentos;
    bool resultado;
  } casos[] = {{"um processado", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + proc, 1, true},
               {"dois com quebra", doc + "\n" + doc2, 2, true},
               {"dois colados", doc + doc2, 2, true},
               {"com BOM", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doc, 1, true},
               {"sem documento", "<nada/>", 0, false}};
  for (const auto& t : casos) {
    SCOPED_TRACE(t.nome);
    // Loads add to the collection, so each case needs a component of its own for its count to mean
    // anything.
    auto comp = dfe::TZORoDFe::Criar<TZORoCTe>();
    EXPECT_EQ(comp->Conhecimentos().LoadFromString(t.texto), t.resultado);
    ASSERT_EQ(comp->Conhecimentos().Count(), t.documentos);
    if (t.documentos > 0) {
      EXPECT_EQ(comp->Conhecimentos().Items(0).NumID(), modelo.NumID());
      // The stored text begins with the declaration even where the input had none, and a byte
      // order mark does not stay in front of it.
      EXPECT_EQ(comp->Conhecimentos().Items(0).XMLOriginal().rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    }
    if (t.documentos == 2) {
      EXPECT_EQ(comp->Conhecimentos().Items(1).NumID(), outro.NumID());
    }
  }
  auto comp = dfe::TZORoDFe::Criar<TZORoCTe>();
  ASSERT_TRUE(comp->Conhecimentos().LoadFromString(proc));
  // The protocol comes from the protCTe beside the document, not from the CT-e itself.
  EXPECT_EQ(comp->Conhecimentos().Items(0).CTe().procCTe.nProt, "135250000000001");
  EXPECT_TRUE(comp->Conhecimentos().Items(0).Confirmado());

  // Every character survives, whatever the file's mark.
  std::string acentuado = doc;
  const std::string nome = Conteudo(doc, "xNome");
  // 7 is the length of "<xNome>": the opening tag and the first name are replaced and the closing
  // tag stays. The first xNome is the issuer's, as the checks below confirm.
  acentuado.replace(acentuado.find("<xNome>" + nome), 7 + nome.size(), "<xNome>JOSÉ DA CONCEIÇÃO");
  const fs::path com = raiz_ / "com-bom.xml";
  const fs::path sem = raiz_ / "sem-bom.xml";
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // it is loaded.
  std::ofstream(com, std::ios::binary) << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << acentuado;
  std::ofstream(sem, std::ios::binary) << acentuado;
  auto a = dfe::TZORoDFe::Criar<TZORoCTe>();
  auto b = dfe::TZORoDFe::Criar<TZORoCTe>();
  ASSERT_TRUE(a->Conhecimentos().LoadFromFile(com.string()));
  ASSERT_TRUE(b->Conhecimentos().LoadFromFile(sem.string()));
  EXPECT_EQ(a->Conhecimentos().Items(0).CTe().emit.xNome, "JOSÉ DA CONCEIÇÃO");
  EXPECT_EQ(a->Conhecimentos().Items(0).CTe().emit.xNome, b->Conhecimentos().Items(0).CTe().emit.xNome);
  EXPECT_EQ(a->Conhecimentos().Items(0).NomeArq, com.string());

  // A part that cannot be read leaves no half-read document behind.
  auto c = dfe::TZORoDFe::Criar<TZORoCTe>();
  // One good document goes in first, so the count after the failed load shows both that it
  // survived and that nothing was added.
  ASSERT_TRUE(c->Conhecimentos().LoadFromString(doc));
  EXPECT_ANY_THROW(c->Conhecimentos().LoadFromString("<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\"><x></CTe>"));
  EXPECT_EQ(c->Conhecimentos().Count(), 1);
}

TEST_F(Colecao, ImpressaoSemDACTE) {
  Conhecimento& c = Novo();
  // The fixture links no printer; a single document and the whole collection must both say so with
  // the same message.
  EXPECT_EQ(Erro([&] { c.Imprimir(); }), "Componente DACTE não associado.");
  EXPECT_EQ(Erro([&] { cte_->Conhecimentos().Imprimir(); }), "Componente DACTE não associado.");
}

}  // namespace
}  // namespace cte::teste
