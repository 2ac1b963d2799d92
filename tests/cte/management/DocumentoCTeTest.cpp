// Stored CT-es filled into document trees: each kind a carrier issues (road CT-e
// with all its parties and documents, Simples Nacional, CST 60, substitution,
// value complement, CT-e OS, reform taxes) signed and checked against the
// official schemas, and the fields where the rows' texts and values decide.
#include <gtest/gtest.h>

#include "DocumentoBase.h"
#include "cte/management/core/EvxCTe.h"
#include "dfe/base/EZORoException.h"

using namespace ctetest;

namespace {

// Adds to the base fixture a way to store a CT-e that another one points to, as substitutions and
// value complements do. GoogleTest constructs a new fixture object for each test, so the counter
// starts from zero every time.
class DocumentoCTe : public DocumentoBase {
 protected:
  // The xmlcte row of a CT-e already sent.
  int Referenciado(const std::string& chave, const std::string& status) {
    // The counter is raised before it is added, so the first call in a test stores number 901 and
    // the second 902. Two referenced CT-es in one test therefore never share a number.
    const int c = NovoCTe({{"numerocte", std::to_string(900 + ++referenciados)}});
    // The status is stored exactly as given, blanks included, which the substitution test relies
    // on. Both texts are spliced between SQL quotes, so neither may contain an apostrophe.
    Inserir("xmlcte", c, "chaveacesso, status", "'" + chave + "', '" + status + "'");
    return c;
  }
  int referenciados = 0;
};

// Amounts are compared as decimal text, so no floating point tolerance is involved. The text has
// no padding zeros: 1500 reads "1500" and 25000.5 reads "25000.5", while the XML writes 1500.00.
std::string Texto(const vx::Currency& c) { return c.ToString(); }

constexpr const char* kNomeHomologacao = "CTE EMITIDO EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

}  // namespace

// The names of the parties in the tree itself, by environment: in
// homologation every party the document carries (the taker "Outros" and the
// CT-e OS's taker too) has the name the authority requires there, so that a
// DACTE printed from the tree shows what was sent; the issuer keeps its own,
// and a party the CT-e does not carry stays out.
TEST_F(DocumentoCTe, NomesDasPartesPeloAmbiente) {
  // One row per environment, holding the name expected for each party. An empty text means the
  // party must not appear: no receiver is stored, so it stays empty even where the others get the
  // fixed name.
  struct Caso {
    const char* ambiente;
    std::string tomador, remetente, expedidor, recebedor, destinatario, tomadorOS;
  };
  const Caso casos[] = {
      {"Produção", "TOMADOR TERCEIRO LTDA", "INDUSTRIA REMETENTE SA", "EXPEDIDORA LTDA", "", "JOSE DA SILVA",
       "TOMADOR TERCEIRO LTDA"},
      {"Homologação", kNomeHomologacao, kNomeHomologacao, kNomeHomologacao, "", kNomeHomologacao, kNomeHomologacao},
  };
  // The environment must be set before the tree is built, since the build is what picks the names.
  // Emptying cte first lets the second round store the same CT-e numbers again, such as 77.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.ambiente);
    conn().ExecuteRaw(std::string("update configuracaocte set tipoambiente = '") + c.ambiente + "'");
    conn().ExecuteRaw("delete from cte");
    const int cte = NovoCTe({{"tipotomador", "'Outros'"},
                             {"codtomador", std::to_string(codOutro)},
                             {"tipoexpeditor", "'Com Expeditor'"},
                             {"codexpeditor", std::to_string(codExped)}});
    auto d = Construir(cte);
    EXPECT_EQ(d->ide.toma4.xNome, c.tomador);
    EXPECT_EQ(d->rem.xNome, c.remetente);
    EXPECT_EQ(d->exped.xNome, c.expedidor);
    EXPECT_EQ(d->receb.xNome, c.recebedor);
    EXPECT_EQ(d->dest.xNome, c.destinatario);
    EXPECT_EQ(d->emit.xNome, "TRANSPORTES FRETIX LTDA");
    // The same taker is now put on a document of the model 67 series. There the name is expected
    // in the toma group of the document itself, not in ide.toma4.
    const int os = NovoCTe({{"codmodeloserie", std::to_string(codSerie67)},
                            {"numerocte", "77"},
                            {"tipotomador", "'Outros'"},
                            {"codtomador", std::to_string(codOutro)}});
    EXPECT_EQ(Construir(os)->toma.xNome, c.tomadorOS);
  }
}

TEST_F(DocumentoCTe, RodoviarioComTodasAsPartesNFeCargaSeguroEObservacoes) {
  // The values are SQL fragments: texts bring their own quotes and numbers go bare. The amount for
  // the cargo insurance record, 20000, differs from the cargo value of 25000.5, so mixing up the
  // two columns would show. xcaracad is filled only to prove that it is left out.
  const int c = NovoCTe({{"tipotomador", "'Outros'"},
                         {"codtomador", std::to_string(codOutro)},
                         {"tipoexpeditor", "'Com Expeditor'"},
                         {"codexpeditor", std::to_string(codExped)},
                         {"tiporecebedor", "'Com Recebedor'"},
                         {"codrecebedor", std::to_string(codReceb)},
                         {"valordacargaaverbacao", "20000"},
                         {"outrascaracteristicas", "'PALETIZADA'"},
                         {"observacoesgerais", "'Entrega em horario comercial'"},
                         {"xcaracad", "'NAO VAI'"},
                         {"vpis", "9.75"}});
  // The blanks around the default remark are deliberate. The build must trim them and append the
  // text after the CT-e's own remark, with CR LF between the two.
  conn().ExecuteRaw("update configuracaocte set cte_obspadrao = '  Documento emitido por ME  '");
  // The first row also fills columns that belong to paper notes (number, total, model), which must
  // not produce a paper note entry. The second has only its key, so its delivery date must stay
  // empty.
  Inserir("ctenf", c, "chaveacesso, pin, dataentrega, numero, valortotal, modelo",
          "'" + Chave(4321, 55) + "', '123456', '2026-03-15', 77, 999, 'NF de Produtor'");
  Inserir("ctenf", c, "chaveacesso", "'" + Chave(4322, 55) + "'");
  Inserir("qtdcargacet", c, "unidade, tipomedida, quantidade", "'KG', 'PESO BRUTO', 1250.75");
  Inserir("qtdcargacet", c, "unidade, tipomedida, quantidade", "'UNIDADE', 'CAIXAS', 40");
  Inserir("cte_seg", c, "respseg, xseg, napol", "'Emitente', 'SEGURADORA EXEMPLO', 'APOL-1'");
  Inserir("cte_seg", c, "respseg, xseg, napol", "'Tomador', 'OUTRA SEGURADORA', 'APOL-2'");
  // Each remark goes to the list its type names. "Interno" matches neither the taxpayer's list nor
  // the tax authority's, so each list must end up with one entry although three rows are stored.
  Inserir("obscte", c, "tipo, xcampo, xtexto", "'Contribuinte', 'PEDIDO', '4500012345'");
  Inserir("obscte", c, "tipo, xcampo, xtexto", "'Fisco', 'REGIME', 'ESPECIAL 12'");
  Inserir("obscte", c, "tipo, xcampo, xtexto", "'Interno', 'NAO', 'VAI'");
  // The two components add up to the CT-e's total: 1200 + 300 = 1500, the value checked in
  // vTPrest.
  Inserir("cteoutrosvalores", c, "descricao, valortotal", "'FRETE PESO', 1200");
  Inserir("cteoutrosvalores", c, "descricao, valortotal", "'PEDAGIO', 300");
  Inserir("cte_percurso", c, "ufper", "'MG'");

  // The build reads the database as it stands at this moment, so every row has to be inserted
  // before it.
  auto d = Construir(c);
  // Identification.
  EXPECT_EQ(d->ide.cUF, 35);
  EXPECT_EQ(d->ide.CFOP, 5353);
  EXPECT_EQ(d->ide.natOp, "PRESTACAO DE SERVICO DE TRANSPORTE");
  EXPECT_EQ(d->ide.modelo, 57);
  EXPECT_EQ(d->ide.serie, 1);
  EXPECT_EQ(d->ide.nCT, 1234);
  EXPECT_EQ(d->ide.tpImp, dfe::tiRetrato);
  EXPECT_EQ(d->ide.tpAmb, dfe::taHomologacao);
  EXPECT_EQ(d->ide.tpCTe, cte::tcNormal);
  EXPECT_EQ(d->ide.verProc, "Fretix 1.0");
  EXPECT_EQ(d->ide.cMunEnv, 3550308);
  EXPECT_EQ(d->ide.UFEnv, "SP");
  EXPECT_EQ(d->ide.cMunIni, 3550308);
  EXPECT_EQ(d->ide.xMunFim, "Rio de Janeiro");
  EXPECT_EQ(d->ide.UFFim, "RJ");
  EXPECT_EQ(d->ide.forPag, cte::fpAPagar);
  EXPECT_EQ(d->ide.retira, cte::rtNao);
  EXPECT_EQ(d->ide.indGlobalizado, dfe::tiNao);
  ASSERT_EQ(d->ide.infPercurso.Count(), 1);
  EXPECT_EQ(d->ide.infPercurso[0].UFPer, "MG");
  // Issuer, trimmed, its key in letters and digits.
  EXPECT_EQ(d->emit.CNPJ, "11222333000181");
  EXPECT_EQ(d->emit.xNome, "TRANSPORTES FRETIX LTDA");
  EXPECT_EQ(d->emit.CRT, cte::crtRegimeNormal);
  // The postal code is held as a number, so the leading zero of its eight digits is lost: 03012000
  // becomes 3012000. The sender's 4571000 below is the same case.
  EXPECT_EQ(d->emit.enderEmit.CEP, 3012000);
  EXPECT_EQ(d->emit.enderEmit.fone, "1133334444");
  // Parties: the taker "Outros" in toma4, each party with its own groups.
  EXPECT_EQ(d->ide.toma03.Toma, cte::tmOutros);
  EXPECT_EQ(d->ide.toma4.toma, cte::tmOutros);
  // The parties' CNPJ and CPF keep their punctuation in the tree, whereas the issuer's CNPJ above
  // has been reduced to its bare characters.
  EXPECT_EQ(d->ide.toma4.CNPJCPF, "45.997.418/0001-53");
  // State registrations are not treated alike: the taker's and the sender's are reduced to digits,
  // so a sender stored as ISENTO ends up empty, but the dispatcher's keeps its dots.
  EXPECT_EQ(d->ide.toma4.IE, "110042490114");
  EXPECT_EQ(d->ide.toma4.email, "fiscal@parte.example");
  EXPECT_EQ(d->ide.toma4.xFant, "FANTASIA TOMADOR TE");
  EXPECT_EQ(d->ide.toma4.enderToma.cPais, 1058);
  EXPECT_EQ(d->ide.indIEToma, dfe::inContribuinte);
  // Homologation: each party under the name the authority requires there.
  EXPECT_EQ(d->ide.toma4.xNome, kNomeHomologacao);
  EXPECT_EQ(d->rem.xNome, kNomeHomologacao);
  EXPECT_EQ(d->rem.CNPJCPF, "33.000.167/0001-01");
  EXPECT_EQ(d->rem.IE, "") << "ISENTO has no digits";
  EXPECT_EQ(d->rem.email, "") << "the sender carries no e-mail";
  EXPECT_EQ(d->rem.enderReme.CEP, 4571000);
  EXPECT_EQ(d->rem.enderReme.xPais, "BRASIL");
  EXPECT_EQ(d->exped.xNome, kNomeHomologacao);
  EXPECT_EQ(d->exped.IE, "110.042.490.114") << "copied as stored";
  EXPECT_EQ(d->receb.enderReceb.UF, "RJ");
  EXPECT_EQ(d->dest.CNPJCPF, "111.444.777-35");
  EXPECT_EQ(d->dest.email, "fiscal@parte.example");
  // Values, remarks, insurance.
  EXPECT_EQ(Texto(d->vPrest.vTPrest), "1500");
  ASSERT_EQ(d->vPrest.Comp.Count(), 2);
  EXPECT_EQ(d->vPrest.Comp[1].xNome, "PEDAGIO");
  ASSERT_EQ(d->compl_.ObsCont.Count(), 1);
  EXPECT_EQ(d->compl_.ObsCont[0].xTexto, "4500012345");
  ASSERT_EQ(d->compl_.ObsFisco.Count(), 1);
  EXPECT_EQ(d->compl_.ObsFisco[0].xCampo, "REGIME");
  EXPECT_EQ(d->compl_.xObs, "Entrega em horario comercial\r\nDocumento emitido por ME");
  EXPECT_EQ(d->compl_.xCaracAd, "") << "not sent";
  ASSERT_EQ(d->infCTeNorm.seg.Count(), 2);
  EXPECT_EQ(d->infCTeNorm.seg[0].respSeg, cte::rsEmitenteCTe);
  EXPECT_EQ(d->infCTeNorm.seg[1].respSeg, cte::rsTomadorServico);
  EXPECT_EQ(d->infCTeNorm.seg[1].nApol, "APOL-2");
  // ICMS and federal taxes.
  EXPECT_EQ(d->imp.ICMS.SituTrib, dfe::cst00);
  EXPECT_EQ(Texto(d->imp.ICMS.ICMS00.vICMS), "180");
  EXPECT_EQ(Texto(d->imp.infTribFed.vPIS), "9.75");
  EXPECT_EQ(d->imp.IBSCBS.cClassTrib, "") << "reform rules off";
  // Road modal, cargo, NF-e.
  EXPECT_EQ(d->infCTeNorm.rodo.RNTRC, "12345678");
  EXPECT_EQ(Texto(d->infCTeNorm.infCarga.vCarga), "25000.5");
  EXPECT_EQ(d->infCTeNorm.infCarga.xOutCat, "PALETIZADA");
  EXPECT_EQ(Texto(d->infCTeNorm.infCarga.vCargaAverb), "20000");
  ASSERT_EQ(d->infCTeNorm.infCarga.infQ.Count(), 2);
  // The unit comes from the row's text, and the entries are expected in the order in which the
  // rows were inserted.
  EXPECT_EQ(d->infCTeNorm.infCarga.infQ[0].cUnid, dfe::uKG);
  EXPECT_EQ(Texto(d->infCTeNorm.infCarga.infQ[0].qCarga), "1250.75");
  EXPECT_EQ(d->infCTeNorm.infCarga.infQ[1].cUnid, dfe::uUNIDADE);
  ASSERT_EQ(d->infCTeNorm.infDoc.infNFe.Count(), 2);
  EXPECT_EQ(d->infCTeNorm.infDoc.infNFe[0].chave, Chave(4321, 55));
  EXPECT_EQ(d->infCTeNorm.infDoc.infNFe[0].PIN, "123456");
  // Dates are compared through the number they hold. A value of 0.0 stands for no date, which is
  // what the second row must give.
  EXPECT_EQ(d->infCTeNorm.infDoc.infNFe[0].dPrev.value, vx::TDateTime::Encode(2026, 3, 15).value);
  EXPECT_EQ(d->infCTeNorm.infDoc.infNFe[1].dPrev.value, 0.0) << "no delivery date, none sent";
  EXPECT_EQ(d->infCTeNorm.infDoc.infNF.Count(), 0) << "an NF-e row's other columns are ignored";
  EXPECT_EQ(d->infCTeNorm.infDoc.infOutros.Count(), 0);
  EXPECT_EQ(d->infCTeNorm.docAnt.emiDocAnt.Count(), 0) << "not a subcontracting";

  // Signing comes last because the folder check after it depends on the signed document having
  // been saved.
  AssinarEValidar(d, "rodoviario");
  EXPECT_TRUE(fs::exists(pastaXml / "CTe")) << "the signed document is saved in the model's folder";
}

TEST_F(DocumentoCTe, NotaFiscalEmPapel) {
  const int c = NovoCTe({{"tipodocumentos", "'Nota Fiscal'"}});
  // With the type "Nota Fiscal" the rows become paper notes. This row is complete and also fills
  // the access key column, which must not turn it into an NF-e entry.
  Inserir("ctenf", c,
          "numeroromaneio, numeropedido, modelo, serie, numero, dataemissao, baseicms, valoricms, basest, valorst, "
          "valorprodutos, valortotal, cfop, pesototal, pin, dataentrega, chaveacesso",
          "'ROM-1', 'PED-1', 'NF de Produtor', '1', 321, '2026-03-01', 1000, 120, 0, 0, 1000, 1000, 5102, 350.5, "
          "'654321', '2026-03-20', 'ignorada'");
  // The second row holds the gaps: number 0, a null date and CFOP 0. The number must come out as
  // empty text rather than "0", and the date as 0.0.
  Inserir("ctenf", c, "modelo, serie, numero, dataemissao, valortotal, cfop",
          "'NF Modelo 01/1A e Avulsa', '2', 0, null, 10, 0");
  Quantidade(c);
  auto d = Construir(c);
  const auto& nf = d->infCTeNorm.infDoc.infNF;
  ASSERT_EQ(nf.Count(), 2);
  EXPECT_EQ(nf[0].nRoma, "ROM-1");
  EXPECT_EQ(nf[0].modelo, cte::moNFProdutor);
  EXPECT_EQ(nf[0].nDoc, "321");
  EXPECT_EQ(nf[0].dEmi.value, vx::TDateTime::Encode(2026, 3, 1).value);
  EXPECT_EQ(nf[0].nCFOP, 5102);
  EXPECT_EQ(Texto(nf[0].nPeso), "350.5");
  EXPECT_EQ(Texto(nf[0].vNF), "1000");
  EXPECT_EQ(nf[0].PIN, "654321");
  EXPECT_EQ(nf[1].modelo, cte::moNF011AAvulsa);
  EXPECT_EQ(nf[1].nDoc, "") << "number 0 is not sent";
  EXPECT_EQ(nf[1].dEmi.value, 0.0);
  EXPECT_EQ(nf[1].nCFOP, 0);
  EXPECT_EQ(d->infCTeNorm.infDoc.infNFe.Count(), 0);
  // The row with the gaps served only for the field checks above. It is removed and the tree built
  // anew, so that the schema check sees just the complete note.
  conn().ExecuteRaw("delete from ctenf where numero = 0");
  auto valido = Construir(c);
  AssinarEValidar(valido, "nota-papel");
}

TEST_F(DocumentoCTe, OutrosDocumentos) {
  const int c = NovoCTe({{"tipodocumentos", "'Outros Documentos'"}});
  // This row fills the description, value and delivery date, and the next one leaves them blank,
  // zero or absent. Both stay in the tree that is signed, so the schema check covers the sparse
  // form as well.
  Inserir("ctenf", c, "tipooutrosdoc, descricao, numero, dataemissao, valortotal, dataentrega",
          "'Outros', 'ORDEM DE COLETA', 55, '2026-03-02', 800, '2026-03-12'");
  Inserir("ctenf", c, "tipooutrosdoc, descricao, numero, valortotal", "'NFC-e', '', 56, 0");
  Quantidade(c);
  auto d = Construir(c);
  const auto& o = d->infCTeNorm.infDoc.infOutros;
  ASSERT_EQ(o.Count(), 2);
  EXPECT_EQ(o[0].tpDoc, cte::tdOutros);
  EXPECT_EQ(o[0].descOutros, "ORDEM DE COLETA");
  EXPECT_EQ(o[0].nDoc, "55");
  EXPECT_EQ(Texto(o[0].vDocFisc), "800");
  EXPECT_EQ(o[0].dPrev.value, vx::TDateTime::Encode(2026, 3, 12).value);
  EXPECT_EQ(o[1].tpDoc, cte::tdNFCe);
  AssinarEValidar(d, "outros-documentos");
}

TEST_F(DocumentoCTe, TipoDeDocumentosDesconhecidoNaoLevaNenhum) {
  const int c = NovoCTe({{"tipodocumentos", "'Romaneio'"}});
  // The row has both an access key and a number, so it could feed any of the lists. The type text
  // alone must keep it out, and the sum of the three counts catches it wherever it lands.
  Inserir("ctenf", c, "chaveacesso, numero", "'" + Chave(1, 55) + "', 3");
  auto d = Construir(c);
  EXPECT_EQ(d->infCTeNorm.infDoc.infNFe.Count() + d->infCTeNorm.infDoc.infNF.Count() +
                d->infCTeNorm.infDoc.infOutros.Count(),
            0);
}

TEST_F(DocumentoCTe, SemEmitenteDizQueOEmitenteNaoFoiCadastrado) {
  const int c = NovoCTe({});
  // A company database whose issuer row is missing (or was saved without its CNPJ).
  for (const char* sql : {"update emitente set cnpjcpf = ' '", "delete from emitente"}) {
    conn().ExecuteRaw(sql);
    // The build is done step by step here so that the component can be inspected after the
    // failure. Service and access objects are new in each round, so no document from the first can
    // affect the count in the second.
    cte::gestao::TvxCTe servico(0, false);
    cte::gestao::TvxCTeAcesso acesso(servico);
    // Loading and configuring stay outside the try block: they must work without an issuer, and
    // only the call to Gerar is expected to throw.
    auto cte = acesso.CarregarCTe(c);
    acesso.ConfigurarZORo(acesso.ModeloDoCTe(cte.get()));
    try {
      (void)acesso.Gerar(*cte);
      // ADD_FAILURE does not leave the test, so the second statement is still tried when the first
      // one wrongly builds.
      ADD_FAILURE() << sql << ": built";
    } catch (const cte::gestao::EvxCTe& e) {
      EXPECT_STREQ(e.what(), "Emitente não cadastrado") << sql;
    }
    EXPECT_EQ(acesso.Componente().Conhecimentos().Count(), 0) << "no document was started";
  }
}

TEST_F(DocumentoCTe, ObservacaoDoSimplesNacional) {
  conn().ExecuteRaw("update emitente set codregime = (select codregime from regimetributario where nomeregime = "
                    "'Simples')");
  // The placeholders take the rate and the amount: 3.5 percent of 1000 gives "3,50" and "35,00",
  // with a decimal comma. [vlsn] appears twice to show that every occurrence is replaced, and the
  // outer blanks must be trimmed.
  conn().ExecuteRaw("update configuracaocte set cte_aliqsn = 3.5, cte_obssn = ' ICMS SN [alisn]%: R$ [vlsn] ([vlsn]) '");
  // The three totals are equal, so the 35,00 does not tell which of them is the base. The CT-e's
  // own remark is empty so that the Simples text comes first.
  const int c = NovoCTe({{"cst", "'90 - ICMS Simples Nacional'"},
                         {"valortotal", "1000"},
                         {"valorcte", "1000"},
                         {"valorreceber", "1000"},
                         {"observacoesgerais", "''"}});
  Quantidade(c);
  auto d = Construir(c);
  EXPECT_EQ(d->emit.CRT, cte::crtSimplesNacional);
  EXPECT_EQ(d->compl_.xObs, "ICMS SN 3,50%: R$ 35,00 (35,00)") << "no line break before the first text";
  EXPECT_EQ(d->imp.ICMS.SituTrib, dfe::cstICMSSN);
  EXPECT_EQ(d->imp.ICMS.ICMSSN.indSN, 1);
  AssinarEValidar(d, "simples-nacional");

  // Not for another CST, nor for an issuer of the normal regime.
  conn().ExecuteRaw("update cte set cst = '00 - Tributação Normal ICMS' where codcte = " + std::to_string(c));
  EXPECT_EQ(Construir(c)->compl_.xObs, "");
  conn().ExecuteRaw("update cte set cst = '90 - ICMS Simples Nacional' where codcte = " + std::to_string(c));
  conn().ExecuteRaw("update emitente set codregime = (select codregime from regimetributario where nomeregime = "
                    "'Lucro Real')");
  EXPECT_EQ(Construir(c)->compl_.xObs, "");
}

// The CRT the document carries is the code of the issuer's regime (1 Simples
// Nacional, 2 over the sub-limit, 3 normal, 4 MEI), and 1 and 4 carry the
// Simples remark. Every company database holds "Lucro Presumido", a normal
// regime, under code 2: that row goes out as 3 unless its name says Simples.
TEST_F(DocumentoCTe, CRTPeloCodigoDoRegime) {
  conn().ExecuteRaw("update configuracaocte set cte_aliqsn = 3.5, cte_obssn = 'ICMS SN [alisn]%: R$ [vlsn]'");
  // The total is left at the fixture's value, and the expected remark follows from it: 3.5 percent
  // of 1500 is 52,50.
  const int c = NovoCTe({{"cst", "'90 - ICMS Simples Nacional'"}, {"observacoesgerais", "''"}});
  Quantidade(c);
  struct Caso {
    const char* nome;
    const char* regime;  // SQL run before: the issuer's regime and the registered regimes
    cte::TCRT crt;
    // The element expected in the XML. Its character at index 5, right after "<CRT>", is the digit
    // that also goes into the name given to the signing step.
    const char* xml;
    bool observacao;
  };
  // The rows share one database and build on each other, so their order must be kept. The row
  // named by the sub-limit alone only renames the regime and relies on the one before having left
  // the issuer on code 2; code 8 is inserted by the row for code 7. A new row has to allow for the
  // names and codes already changed above it.
  const Caso casos[] = {
      {"1 Simples", "update emitente set codregime = 1", cte::crtSimplesNacional, "<CRT>1</CRT>", true},
      {"2 Lucro Presumido, as every database holds it", "update emitente set codregime = 2", cte::crtRegimeNormal,
       "<CRT>3</CRT>", false},
      {"2 named as the Simples over the sub-limit",
       "update regimetributario set nomeregime = 'Simples Nacional - Excesso de Sublimite' where codregime = 2; "
       "update emitente set codregime = 2",
       cte::crtSimplesExcessoReceita, "<CRT>2</CRT>", false},
      {"2 named by the sub-limit alone",
       "update regimetributario set nomeregime = 'EXCESSO DE SUBLIMITE' where codregime = 2", cte::crtSimplesExcessoReceita,
       "<CRT>2</CRT>", false},
      {"3 Lucro Real", "update emitente set codregime = 3", cte::crtRegimeNormal, "<CRT>3</CRT>", false},
      {"4 MEI", "insert into regimetributario (codregime, nomeregime) values (4, 'MEI'); "
                "update emitente set codregime = 4",
       cte::crtSimplesNacionalMEI, "<CRT>4</CRT>", true},
      {"3 renamed Simples: the code decides",
       "update regimetributario set nomeregime = 'Simples Nacional (antigo)' where codregime = 3; "
       "update emitente set codregime = 3",
       cte::crtRegimeNormal, "<CRT>3</CRT>", false},
      {"a code outside the four keeps what its name gave",
       "insert into regimetributario (codregime, nomeregime) values (7, 'Simples Nacional'), (8, 'Imune'); "
       "update emitente set codregime = 7",
       cte::crtSimplesNacional, "<CRT>1</CRT>", true},
      {"another code, another name", "update emitente set codregime = 8", cte::crtRegimeNormal, "<CRT>3</CRT>",
       false},
      {"no regime", "update emitente set codregime = null", cte::crtRegimeNormal, "<CRT>3</CRT>", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    // Some of these texts hold two statements separated by a semicolon, which run in a single call
    // before the tree is built.
    conn().ExecuteRaw(caso.regime);
    auto d = Construir(c);
    EXPECT_EQ(d->emit.CRT, caso.crt);
    EXPECT_EQ(d->compl_.xObs, caso.observacao ? "ICMS SN 3,50%: R$ 52,50" : "");
    const std::string xml = AssinarEValidar(d, std::string("crt-") + caso.xml[5]);
    // The tree holds an enumerated value, and the digit appears only when the XML is written, so
    // both are checked.
    EXPECT_NE(xml.find(caso.xml), std::string::npos);
  }
}

TEST_F(DocumentoCTe, CST60LevaOGrupoDoICMSRetido) {
  // The amounts fit together: 12 percent of 1500 is 180, and the credit of 36 is a fifth of that.
  // All four differ, so a value put in the wrong field would fail.
  const int c = NovoCTe({{"cst", "'60 - ICMS Cobrado por Substituição Tributária'"},
                         {"baseicms", "1500"},
                         {"aliquotaicms", "12"},
                         {"valoricms", "180"},
                         {"creditopresumido", "36"}});
  Quantidade(c);
  auto d = Construir(c);
  const auto& icms = d->imp.ICMS;
  EXPECT_EQ(icms.SituTrib, dfe::cst60);
  EXPECT_EQ(icms.ICMS60.CST, dfe::cst60);
  EXPECT_EQ(Texto(icms.ICMS60.vBCSTRet), "1500");
  EXPECT_EQ(Texto(icms.ICMS60.pICMSSTRet), "12");
  EXPECT_EQ(Texto(icms.ICMS60.vICMSSTRet), "180");
  EXPECT_EQ(Texto(icms.ICMS60.vCred), "36");
  const std::string xml = AssinarEValidar(d, "cst60");
  // The fragment also fixes the order of the elements and the two decimals: the base that reads
  // "1500" in the tree is written as 1500.00.
  EXPECT_NE(xml.find("<ICMS60><CST>60</CST><vBCSTRet>1500.00</vBCSTRet>"), std::string::npos);
}

TEST_F(DocumentoCTe, ICMSPeloTextoExatoDoCST) {
  // The whole text decides, not its leading code: three texts begin with 90 and lead to three
  // different situations. A change of case or a missing accent matches none and gives cstVazio, as
  // does an empty text.
  struct {
    const char* cst;
    dfe::TCSTIcms situacao;
  } casos[] = {{"00 - Tributação Normal ICMS", dfe::cst00},
               {"20 - Tributação Com BC Reduzida do ICMS", dfe::cst20},
               {"40 - ICMS Isenção", dfe::cst40},
               {"41 - ICMS Não Tributada", dfe::cst41},
               {"51 - ICMS Diferido", dfe::cst51},
               {"60 - ICMS Cobrado por Substituição Tributária", dfe::cst60},
               {"90 - ICMS Outros", dfe::cst90},
               {"90 - ICMS Outra UF", dfe::cstICMSOutraUF},
               {"90 - ICMS Simples Nacional", dfe::cstICMSSN},
               {"00 - tributação normal icms", dfe::cstVazio},
               {"00 - Tributacao Normal ICMS", dfe::cstVazio},
               {"", dfe::cstVazio}};
  // One CT-e serves all the cases, with a reduction and a credit always stored. Each CST then has
  // to pick up the columns its own group uses.
  const int c = NovoCTe({{"reducao", "33.33"}, {"creditopresumido", "5"}});
  for (const auto& k : casos) {
    conn().ExecuteRaw("update cte set cst = '" + std::string(k.cst) + "' where codcte = " + std::to_string(c));
    auto d = Construir(c);
    const auto& icms = d->imp.ICMS;
    EXPECT_EQ(icms.SituTrib, k.situacao) << k.cst;
    if (k.situacao == dfe::cst20) {
      EXPECT_EQ(Texto(icms.ICMS20.pRedBC), "33.33");
    }
    // CST 40, 41 and 51 share the group ICMS45, so the CST inside the group is what tells them
    // apart.
    if (k.situacao == dfe::cst40 || k.situacao == dfe::cst41 || k.situacao == dfe::cst51) {
      EXPECT_EQ(icms.ICMS45.CST, k.situacao);
    }
    if (k.situacao == dfe::cst90) {
      EXPECT_EQ(Texto(icms.ICMS90.vCred), "5");
    }
    // The group for another state reads the same reduction column as CST 20, but into fields of
    // its own.
    if (k.situacao == dfe::cstICMSOutraUF) {
      EXPECT_EQ(Texto(icms.ICMSOutraUF.pRedBCOutraUF), "33.33");
      EXPECT_EQ(Texto(icms.ICMSOutraUF.vICMSOutraUF), "180");
    }
  }
}

TEST_F(DocumentoCTe, SubstituicaoDeUmCTeAnulado) {
  const std::string chave = Chave(901);
  // The status is stored with blanks around it and must still be recognised as annulled, or the
  // reference to the annulment checked below would be missing.
  const int anulado = Referenciado(chave, " Anulado ");
  // The link holds the code of the other CT-e's row, not its key. The key has to be looked up in
  // xmlcte through that code.
  const int c = NovoCTe({{"finalidade", "'Substituição'"}, {"codctesubistituido", std::to_string(anulado)}});
  Quantidade(c);
  auto d = Construir(c);
  EXPECT_EQ(d->ide.tpCTe, cte::tcSubstituto);
  EXPECT_EQ(d->infCTeNorm.infCteSub.chCte, chave);
  EXPECT_EQ(d->infCTeNorm.infCteSub.indAlteraToma, dfe::tiNao);
  // The reference is put together from the prefix ID610110, the 44 characters of the key and the
  // suffix 01, 54 characters in all.
  EXPECT_EQ(d->infCTeNorm.infCteSub.refCteAnu, "ID610110" + chave + "01");
  AssinarEValidar(d, "substituicao");

  // Only the status changes. The substituted key must still be sent, which shows that it does not
  // depend on the annulment.
  conn().ExecuteRaw("update xmlcte set status = 'Transmitida' where codcte = " + std::to_string(anulado));
  auto transmitido = Construir(c);
  EXPECT_EQ(transmitido->infCTeNorm.infCteSub.chCte, chave);
  EXPECT_EQ(transmitido->infCTeNorm.infCteSub.refCteAnu, "") << "only an annulled CT-e is referenced so";

  // Unlike the CST texts, which must match to the accent, the purpose is accepted in both
  // spellings.
  conn().ExecuteRaw("update cte set finalidade = 'Substituicao' where codcte = " + std::to_string(c));
  EXPECT_EQ(Construir(c)->infCTeNorm.infCteSub.chCte, chave) << "the text without its accent counts too";
}

TEST_F(DocumentoCTe, ComplementoDeValores) {
  const std::string chave = Chave(902);
  const int original = Referenciado(chave, "Transmitida");
  const int c = NovoCTe({{"finalidade", "'Complemento de Valores'"},
                         {"codctesubistituido", std::to_string(original)},
                         {"valorcte", "100"},
                         {"valortotal", "100"},
                         {"valorreceber", "100"},
                         {"baseicms", "100"},
                         {"valoricms", "12"}});
  // These document and cargo rows are stored so that their absence from the tree means something:
  // the purpose of the CT-e must suppress them, not a lack of data.
  Inserir("ctenf", c, "chaveacesso", "'" + Chave(1, 55) + "'");
  Inserir("qtdcargacet", c, "unidade, tipomedida, quantidade", "'KG', 'PESO', 1");
  Inserir("cteoutrosvalores", c, "descricao, valortotal", "'DIFERENCA', 100");
  auto d = Construir(c);
  EXPECT_EQ(d->ide.tpCTe, cte::tcComplemento);
  ASSERT_EQ(d->infCteComp10.Count(), 1);
  // A complement names the CT-e it completes in this list, whereas a substitution puts the key in
  // infCteSub.
  EXPECT_EQ(d->infCteComp10[0].chCTe, chave);
  EXPECT_EQ(d->infCTeNorm.rodo.RNTRC, "") << "no modal group";
  EXPECT_EQ(d->infCTeNorm.infCarga.infQ.Count(), 0);
  // The cargo value is suppressed too, although the row was created without overriding the 25000.5
  // seen in the road test.
  EXPECT_EQ(Texto(d->infCTeNorm.infCarga.vCarga), "0");
  EXPECT_EQ(d->infCTeNorm.infDoc.infNFe.Count(), 0);
  AssinarEValidar(d, "complemento");
}

TEST_F(DocumentoCTe, ChaveCurtaNaoReferenciaNada) {
  // An access key has 44 characters, and this one is cut one short. The status is "Anulado" in
  // both rows, so a reference to an annulment could arise if the length were not checked.
  const int curto = Referenciado(Chave(903).substr(0, 43), "Anulado");
  // Here 40 characters of the key are followed by a blank, a hyphen and a blank. It falls short of
  // 44 whether or not those three are counted.
  const int comBrancos = Referenciado(Chave(904).substr(0, 40) + " - ", "Anulado");
  int numero = 2000;
  // Each bad key is tried with both purposes. Neither build may throw: the complement leaves its
  // list empty and the substitution leaves its key empty. The counter gives the four CT-es the
  // numbers 2001 to 2004.
  for (int ref : {curto, comBrancos}) {
    const int comp = NovoCTe({{"finalidade", "'Complemento de Valores'"},
                              {"codctesubistituido", std::to_string(ref)},
                              {"numerocte", std::to_string(++numero)}});
    EXPECT_EQ(Construir(comp)->infCteComp10.Count(), 0);
    const int sub = NovoCTe({{"finalidade", "'Substituição'"},
                             {"codctesubistituido", std::to_string(ref)},
                             {"numerocte", std::to_string(++numero)}});
    EXPECT_EQ(Construir(sub)->infCTeNorm.infCteSub.chCte, "");
  }
}

TEST_F(DocumentoCTe, CTeOSComVeiculoDeTerceiroFretamentoEventualDocumentosEPercurso) {
  // The plate, owner's name and owner type carry outer blanks and the CNPJ its punctuation, so the
  // checks below can show that the build cleans them. "Terceiro" is what makes the owner group
  // appear.
  const int veiculo = Id(
      "insert into veiculomdfe (placa, renanvan, ufplaca, emitenteproprietario, cpfcnpj, nome, uf, taf, "
      "nroregestadual, ie, tipoproprietario) values (' ABC1D23 ', '00123456789', 'SP', 'Terceiro', "
      "'07.658.708/0001-83', ' LOCADORA DE ONIBUS LTDA ', 'SP', '123456789012', '', 'ISENTO', ' Outros ') "
      "returning codveiculomdfe");
  // The series selects model 67. The charter fields count because the service is transport of
  // people, and the trip's date is kept because the charter is "Eventual".
  const int c = NovoCTe({{"codmodeloserie", std::to_string(codSerie67)},
                         {"tiposervico", "'Transporte de Pessoas'"},
                         {"tipotomador", "'Outros'"},
                         {"codtomador", std::to_string(codOutro)},
                         {"codremetente", "null"},
                         {"coddestinatario", "null"},
                         {"xdescserv", "'FRETAMENTO DE ONIBUS'"},
                         {"qcarga", "40"},
                         {"taf", "'123456789012'"},
                         {"nroregestadual", "''"},
                         {"codveiculonomdfe", std::to_string(veiculo)},
                         {"tpfretamento", "'Eventual'"},
                         {"dhviagem", "'2026-03-12 07:30:00'"},
                         {"vinss", "15"},
                         {"indicadordepagamento", "'Pago'"}});
  Inserir("cte_infdocref", c, "ndoc, serie, subserie, demi, vdoc", "'1234', '1', '', '2026-02-27', 100");
  // The second document leaves out its series and subseries, and must still be listed and pass the
  // schema check.
  Inserir("cte_infdocref", c, "ndoc, demi, vdoc", "'1235', '2026-02-28', 50");
  Inserir("cte_percurso", c, "ufper", "'MG'");
  Inserir("cte_seg", c, "respseg, xseg, napol", "'Emitente', 'SEGURADORA EXEMPLO', 'APOL-99'");

  auto d = Construir(c);
  EXPECT_EQ(d->ide.modelo, 67);
  EXPECT_EQ(d->ide.serie, 2);
  EXPECT_EQ(d->ide.tpServ, cte::tsTranspPessoas);
  EXPECT_EQ(d->ide.retira, cte::rtSim) << "the withdrawal fields are model 57's";
  EXPECT_EQ(d->toma.CNPJCPF, "45.997.418/0001-53");
  EXPECT_EQ(d->toma.xFant, "FANTASIA TOMADOR TE");
  EXPECT_EQ(d->toma.email, "fiscal@parte.example");
  EXPECT_EQ(d->ide.indIEToma, dfe::inContribuinte);
  EXPECT_EQ(d->rem.xNome, "") << "model 67 has no sender";
  ASSERT_EQ(d->infCTeNorm.infDocRef.Count(), 2);
  EXPECT_EQ(d->infCTeNorm.infDocRef[0].nDoc, "1234");
  EXPECT_EQ(d->infCTeNorm.infDocRef[0].dEmi.value, vx::TDateTime::Encode(2026, 2, 27).value);
  EXPECT_EQ(Texto(d->infCTeNorm.infDocRef[1].vDoc), "50");
  EXPECT_EQ(d->infCTeNorm.infServico.xDescServ, "FRETAMENTO DE ONIBUS");
  EXPECT_EQ(Texto(d->infCTeNorm.infServico.qCarga), "40");
  const auto& os = d->infCTeNorm.rodoOS;
  EXPECT_EQ(os.TAF, "123456789012");
  EXPECT_EQ(os.veic.placa, "ABC1D23");
  EXPECT_EQ(os.veic.RENAVAM, "00123456789");
  // The vehicle owner's CNPJ loses its punctuation, while the taker's, in the same document, keeps
  // it.
  EXPECT_EQ(os.veic.prop.CNPJCPF, "07658708000183");
  EXPECT_EQ(os.veic.prop.xNome, "LOCADORA DE ONIBUS LTDA");
  EXPECT_EQ(os.veic.prop.IE, "ISENTO");
  EXPECT_EQ(os.veic.prop.tpProp, dfe::tpOutros) << "the owner type trimmed";
  EXPECT_EQ(os.infFretamento.tpFretamento, cte::tfEventual);
  EXPECT_EQ(os.infFretamento.dhViagem.value, vx::TDateTime::Encode(2026, 3, 12, 7, 30, 0).value);
  EXPECT_EQ(Texto(d->imp.infTribFed.vINSS), "15");
  EXPECT_EQ(d->imp.infAdFisco, "");
  EXPECT_EQ(Texto(d->imp.vTotTrib), "0");
  AssinarEValidar(d, "cte-os");
}

TEST_F(DocumentoCTe, VeiculoDoEmitenteEFretamentoContinuo) {
  // The owner's columns are filled although the vehicle is the issuer's. They must be ignored
  // because of the text "Emitente", not because they are empty.
  const int veiculo = Id(
      "insert into veiculomdfe (placa, renanvan, ufplaca, emitenteproprietario, cpfcnpj, nome, ie) values "
      "('XYZ9A87', '98765432100', 'RJ', 'Emitente', '07658708000183', 'NAO VAI', '123') returning codveiculomdfe");
  // The trip's date is stored here as well, so the 0.0 expected for it shows that a continuous
  // charter drops it.
  const int c = NovoCTe({{"codmodeloserie", std::to_string(codSerie67)},
                         {"tiposervico", "'Transporte de Pessoas'"},
                         {"codveiculonomdfe", std::to_string(veiculo)},
                         {"tpfretamento", "'Contínuo'"},
                         {"dhviagem", "'2026-03-12 07:30:00'"},
                         {"qcarga", "0"}});
  auto d = Construir(c);
  const auto& v = d->infCTeNorm.rodoOS.veic;
  EXPECT_EQ(v.placa, "XYZ9A87");
  EXPECT_EQ(v.RENAVAM, "98765432100");
  EXPECT_EQ(v.UF, "RJ");
  EXPECT_EQ(v.prop.CNPJCPF, "") << "the issuer's own vehicle has no owner group";
  EXPECT_EQ(v.prop.xNome, "");
  EXPECT_EQ(d->infCTeNorm.rodoOS.infFretamento.tpFretamento, cte::tpContinuo);
  EXPECT_EQ(d->infCTeNorm.rodoOS.infFretamento.dhViagem.value, 0.0) << "only an occasional charter has its trip";
  EXPECT_EQ(Texto(d->infCTeNorm.infServico.qCarga), "0");
  // Added after the first build, so only the one below sees it. It has no date, and the field must
  // come out as 0.0.
  Inserir("cte_infdocref", c, "ndoc, vdoc", "'1236', 70");

  // The charter type stays "Contínuo" in the row. The tfNenhum expected below therefore comes from
  // the change of service alone.
  conn().ExecuteRaw("update cte set tiposervico = 'Transporte de Valores', codveiculonomdfe = null where codcte = " +
                    std::to_string(c));
  auto semVeiculo = Construir(c);
  ASSERT_EQ(semVeiculo->infCTeNorm.infDocRef.Count(), 1);
  EXPECT_EQ(semVeiculo->infCTeNorm.infDocRef[0].dEmi.value, 0.0) << "no date stored, none sent";
  EXPECT_EQ(semVeiculo->infCTeNorm.rodoOS.veic.placa, "");
  EXPECT_EQ(semVeiculo->infCTeNorm.rodoOS.infFretamento.tpFretamento, cte::tfNenhum) << "no charter but of people";
}

TEST_F(DocumentoCTe, ReformaTributariaLigadaEDesligada) {
  // The stored CST, 999, deliberately disagrees with the classification 000001: the tree must show
  // 000, the start of the classification. The tax amounts follow from the base: 0.1 percent of
  // 1500 is 1.5 and 0.9 percent is 13.5.
  const int c = NovoCTe({{"ibscbs_cst", "'999'"},
                         {"ibscbs_cclasstrib", "'000001'"},
                         {"ibscbs_gibscbs_vbc", "1500"},
                         {"ibscbs_gibscbs_gibsuf_pibs", "0.1"},
                         {"ibscbs_gibscbs_gibsuf_vibs", "1.5"},
                         {"ibscbs_gibscbs_gibsuf_gred_paliqefet", "0.1"},
                         {"ibscbs_gibscbs_gcbs_pcbs", "0.9"},
                         {"ibscbs_gibscbs_gcbs_vcbs", "13.5"},
                         {"ibscbs_gibscbs_gcbs_gred_paliqefet", "0.9"},
                         {"ibscbs_gibscbs_vibs", "1.5"},
                         {"vtotdfe", "0"}});
  Quantidade(c);
  // Built first with the rules off, from a row that already has every reform column filled, so the
  // empty group can only come from the switch.
  auto desligada = Construir(c);
  EXPECT_EQ(desligada->imp.IBSCBS.cClassTrib, "");
  EXPECT_EQ(desligada->imp.IBSCBS.CST, dfe::cstNenhum);
  EXPECT_EQ(desligada->imp.vTotDFe, 0.0);

  // The switch stays on for the rest of the test, and the later cases depend on it.
  conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = true");
  auto d = Construir(c);
  const auto& t = d->imp.IBSCBS;
  EXPECT_EQ(t.CST, dfe::cst000) << "the CST follows the classification";
  EXPECT_EQ(t.cClassTrib, "000001");
  EXPECT_EQ(t.indDoacao, dfe::tieNenhum);
  EXPECT_DOUBLE_EQ(t.gIBSCBS.vBC, 1500);
  EXPECT_DOUBLE_EQ(t.gIBSCBS.gIBSUF.vIBS, 1.5);
  EXPECT_DOUBLE_EQ(t.gIBSCBS.gCBS.pCBS, 0.9);
  EXPECT_DOUBLE_EQ(t.gIBSCBS.gCBS.vCBS, 13.5);
  EXPECT_EQ(t.gIBSCBS.gTribRegular.CSTReg, dfe::cstNenhum);
  EXPECT_DOUBLE_EQ(d->imp.vTotDFe, 1500) << "vtotdfe 0: the CT-e's total";
  AssinarEValidar(d, "reforma");

  // A stored total other than zero is used as it is. Adding the taxes to the base would give 1500
  // + 1.5 + 13.5 = 1515, so 1515.5 can only come from the column.
  conn().ExecuteRaw("update cte set vtotdfe = 1515.5 where codcte = " + std::to_string(c));
  EXPECT_DOUBLE_EQ(Construir(c)->imp.vTotDFe, 1515.5);
  // Blanks count as no classification. The 1515.5 is still in the row, yet the document total must
  // be 0 because it is sent only together with the group.
  conn().ExecuteRaw("update cte set ibscbs_cclasstrib = '  ' where codcte = " + std::to_string(c));
  auto semClasse = Construir(c);
  EXPECT_EQ(semClasse->imp.IBSCBS.cClassTrib, "");
  EXPECT_EQ(semClasse->imp.vTotDFe, 0.0) << "rules on, no classification: no group";
  conn().ExecuteRaw("update cte set ibscbs_cclasstrib = 'ABC001' where codcte = " + std::to_string(c));
  // The failure is the document library's own exception type, not the EvxCTe raised for a missing
  // issuer, so code that catches only the latter would let it through.
  EXPECT_THROW(Construir(c), dfe::EZORoException) << "a CST that is no code ends the build";
}
