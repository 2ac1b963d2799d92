// The DACTE's document list: rows of two documents across groups, types and captions by
// the kinds present, and the padded memo line.
#include <gtest/gtest.h>

#include <functional>

#include "FixturasCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "print/TListaDocumentosDACTe.h"

using print::TListaDocumentosDACTe;

namespace {

// A 44-digit key of the model whose number part (characters 26 to 34) is the number.
std::string ChaveDoc(int modelo, int numero) {
  // Everything but model and number is fixed, so equal arguments give the same key. The expected
  // rows rely on this to rebuild the keys stored by the setup functions.
  return dfe::MontarChaveAcesso(35, vx::TDateTime::Encode(2026, 11, 3, 8, 0, 0), "11444777000161", 1, numero, 1,
                                12345678, modelo);
}

// The key as a row shows it: electronic documents put it in the CNPJ column and leave the document
// column empty.
std::string Grupos(int modelo, int numero) { return dfe::FormatarChaveAcesso(ChaveDoc(modelo, numero)); }

// A paper note has no issuer set here; its row is expected with the sender's CNPJ, and series 1
// with number 101 reads "1-101".
void NF(cte::TCTe& c, const std::string& serie, const std::string& numero) {
  auto& nf = c.infCTeNorm.infDoc.infNF.New();
  nf.serie = serie;
  nf.nDoc = numero;
}

void NFe(cte::TCTe& c, int numero) { c.infCTeNorm.infDoc.infNFe.New().chave = ChaveDoc(55, numero); }

using Linha = TListaDocumentosDACTe::Linha;

// One document setup and the complete list it must produce. The rows are filled by position, three
// texts for the left document and three for the right, so their order must match Linha's fields.
struct Caso {
  const char* nome;
  std::function<void(cte::TCTe&)> ajuste;
  std::vector<Linha> linhas;
  // The captions follow the kinds found: keys among the notes or previous documents give a key
  // caption and an empty series caption, while the "outros" case keeps the issuer captions even
  // with NFC-e keys in it.
  std::string legendaCNPJ;
  std::string legendaSerie;
};

TEST(TListaDocumentosDACTe, GruposOrdemTiposELegendas) {
  // The formatted form of the sender's CNPJ that the loop below sets on every document.
  const std::string cnpjRem = "11.444.777/0001-61";
  const std::string cnpjAnt = "98.765.432/0001-98";
  const Caso casos[] = {
      {"sem documentos", [](cte::TCTe&) {}, {}, "CNPJ/CPF EMITENTE", "SÉRIE/NRO. DOCUMENTO"},
      {"notas em papel e chaves continuam na mesma linha",
       [](cte::TCTe& c) {
         // Five documents make three rows. The pairing runs across kinds: the third note shares
         // its row with the first NF-e, and the last NF-e stands alone with an empty right half.
         NF(c, "1", "101");
         NF(c, "1", "102");
         NF(c, "2", "103");
         NFe(c, 1234);
         NFe(c, 1235);
       },
       {{"NF", cnpjRem, "1-101", "NF", cnpjRem, "1-102"},
        {"NF", cnpjRem, "2-103", "NF-E 000001234", Grupos(55, 1234), ""},
        {"NF-E 000001235", Grupos(55, 1235), "", "", "", ""}},
       "CHAVE DO DF-e",
       ""},
      {"DC-e antes das NF-e",
       [](cte::TCTe& c) {
         // Filled in the reverse of the expected order. The two groups are separate lists, so the
         // order in which Montar reads them decides.
         NFe(c, 7);
         c.infCTeNorm.infDoc.infDCe.New().chave = ChaveDoc(99, 42);
       },
       {{"DC-E 000000042", Grupos(99, 42), "", "NF-E 000000007", Grupos(55, 7), ""}},
       "CHAVE DO DF-e",
       ""},
      {"outros documentos por tipo; NFC-e com grafia por coluna",
       [](cte::TCTe& c) {
         auto& o = c.infCTeNorm.infDoc.infOutros;
         auto novo = [&](cte::TzcteTipoDocumento t, std::string desc, std::string n) {
           auto& i = o.New();
           i.tpDoc = t;
           i.descOutros = std::move(desc);
           i.nDoc = std::move(n);
         };
         novo(cte::tdDeclaracao, "", "1");
         novo(cte::tdDutoviario, "", "2");
         novo(cte::tdCFeSAT, "", "3");
         // An NFC-e carries its key in descOutros, and the blanks around this one must not reach
         // the row. This one falls in the right column and reads "NFC-E"; the next falls in the
         // left and reads "NFC-e".
         novo(cte::tdNFCe, " " + ChaveDoc(65, 555) + " ", "");
         novo(cte::tdNFCe, ChaveDoc(65, 556), "");
         // Of this description the row keeps only the 25 characters that follow the leading
         // blanks, "RECIBO DE ENTREGA DE MERC", and then adds the number.
         novo(cte::tdOutros, "  RECIBO DE ENTREGA DE MERCADORIA AVULSA NUMERADA  ", "77");
       },
       {{"DECLAR", cnpjRem, "N. Doc.: 1", "DUTO", cnpjRem, "Dutoviário Doc.: 2"},
        {"CF-e SAT ", cnpjRem, "CF-e SAT.: 3", "NFC-E 000000555", Grupos(65, 555), ""},
        {"NFC-e 000000556", Grupos(65, 556), "", "Outros", cnpjRem, "RECIBO DE ENTREGA DE MERC Doc.: 77"}},
       "CNPJ/CPF EMITENTE",
       "SÉRIE/NRO. DOCUMENTO"},
      {"documentos anteriores: papel e eletrônicos de cada emissor, emissor por emissor",
       [](cte::TCTe& c) {
         // The version decides which key field of a previous electronic document is read: chCTe
         // here, chave in the 2.00 case below.
         c.infCTe.versao = 4.00;
         auto& e1 = c.infCTeNorm.docAnt.emiDocAnt.New();
         e1.CNPJCPF = "98765432000198";
         auto& id1 = e1.idDocAnt.New();
         auto& p1 = id1.idDocAntPap.New();
         p1.tpDoc = cte::daNF27;
         p1.serie = "3";
         p1.nDoc = "900";
         auto& p2 = id1.idDocAntPap.New();
         // This type is expected with an empty caption, yet the document still takes its half of
         // the row, with issuer and "1-5".
         p2.tpDoc = cte::daBL;
         p2.serie = "1";
         p2.nDoc = "5";
         id1.idDocAntEle.New().chCTe = ChaveDoc(57, 11);
         auto& e2 = c.infCTeNorm.docAnt.emiDocAnt.New();
         // Eleven digits, so the issuer is shown in the CPF format and not as a CNPJ.
         e2.CNPJCPF = "12345678909";
         auto& p3 = e2.idDocAnt.New().idDocAntPap.New();
         p3.tpDoc = cte::daCTRC;
         p3.serie = "U";
         p3.nDoc = "8";
         // The multimodal link is listed after all the issuers' documents, as a CT-E with its key.
         c.infCTeNorm.infServVinc.infCTeMultimodal.New().chCTeMultimodal = ChaveDoc(57, 12);
       },
       {{"NF M27", cnpjAnt, "3-900", "", cnpjAnt, "1-5"},
        {"CT-E", Grupos(57, 11), "", "CTRC", "123.456.789-09", "U-8"},
        {"CT-E", Grupos(57, 12), "", "", "", ""}},
       "CHAVE DO DF-e",
       ""},
      {"layout 2.00 lê a chave antiga do documento eletrônico anterior",
       [](cte::TCTe& c) {
         c.infCTe.versao = 2.00;
         auto& ele = c.infCTeNorm.docAnt.emiDocAnt.New().idDocAnt.New().idDocAntEle.New();
         // Both fields hold a key, with different numbers, so the expected 21 proves that chave
         // was the one read.
         ele.chave = ChaveDoc(57, 21);
         ele.chCTe = ChaveDoc(57, 22);
       },
       {{"CT-E", Grupos(57, 21), "", "", "", ""}},
       "CHAVE DO DF-e",
       ""},
      {"CT-e Simplificado: NF-e de cada item",
       [](cte::TCTe& c) {
         c.ide.tpCTe = cte::tcCTeSimp;
         NFe(c, 99);  // the normal group is not read for the simplified CT-e
         // One NF-e in the first item and two in the second: 31 and 32 share a row, so a new item
         // does not start a new row.
         c.det.New().infNFe.New().chave = ChaveDoc(55, 31);
         auto& d2 = c.det.New();
         d2.infNFe.New().chave = ChaveDoc(55, 32);
         d2.infNFe.New().chave = ChaveDoc(55, 33);
       },
       {{"NF-E 000000031", Grupos(55, 31), "", "NF-E 000000032", Grupos(55, 32), ""},
        {"NF-E 000000033", Grupos(55, 33), "", "", "", ""}},
       "CHAVE DA NF-e",
       ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    auto c = fxtest::NovoCTe();
    // Set before the case's own changes, because rows of documents without an issuer are expected
    // to show this CNPJ.
    c->rem.CNPJCPF = "11444777000161";
    caso.ajuste(*c);
    TListaDocumentosDACTe lista;
    lista.Montar(*c);
    // Must stop the test on a mismatch: the loop below indexes both lists by the expected size and
    // would read past the end of a shorter one.
    ASSERT_EQ(lista.linhas.size(), caso.linhas.size());
    for (std::size_t i = 0; i < caso.linhas.size(); ++i) {
      const Linha& a = lista.linhas[i];
      const Linha& e = caso.linhas[i];
      EXPECT_EQ(a.TIPO_1, e.TIPO_1) << i;
      EXPECT_EQ(a.CNPJCPF_1, e.CNPJCPF_1) << i;
      EXPECT_EQ(a.DOCUMENTO_1, e.DOCUMENTO_1) << i;
      EXPECT_EQ(a.TIPO_2, e.TIPO_2) << i;
      EXPECT_EQ(a.CNPJCPF_2, e.CNPJCPF_2) << i;
      EXPECT_EQ(a.DOCUMENTO_2, e.DOCUMENTO_2) << i;
    }
    EXPECT_EQ(lista.legendaCNPJ, caso.legendaCNPJ);
    EXPECT_EQ(lista.legendaSerie, caso.legendaSerie);
  }
}

TEST(TListaDocumentosDACTe, ListaRefeitaNaoAcumula) {
  auto c = fxtest::NovoCTe();
  NFe(*c, 1);
  TListaDocumentosDACTe lista;
  lista.Montar(*c);
  // The second call must start from an empty list. If it added to the first, the same NF-e would
  // also appear in the right half or in a second row, and the checks below catch both.
  lista.Montar(*c);
  ASSERT_EQ(lista.linhas.size(), 1u);
  EXPECT_TRUE(lista.linhas[0].TIPO_2.empty());
}

// The memo has no real columns, so alignment depends on blanks: "NF" gets 31 to reach 33, and a
// CPF of 14 characters gets 6 to reach the 20 that a CNPJ of 18 fills with 2.
TEST(TListaDocumentosDACTe, LinhaDoMemoContaCaracteres) {
  // The formatted key is 44 digits with ten separators, 54 characters, so it fills its column
  // without padding.
  const std::string chave = Grupos(55, 1234);
  struct {
    std::string tipo, cnpj, doc, esperado;
  } casos[] = {
      // A formatted CNPJ takes 20 columns, a key 54, both after the type's 33.
      {"NF", "11.444.777/0001-61", "1-101", "NF" + std::string(31, ' ') + "11.444.777/0001-61  1-101"},
      {"NF-E 000001234", chave, "", "NF-E 000001234" + std::string(19, ' ') + chave + std::string(54 - 54, ' ')},
      {"CTRC", "123.456.789-09", "U-8", "CTRC" + std::string(29, ' ') + "123.456.789-09      U-8"},
      // Accented letters count once; an overlong type is cut at 33 characters.
      {"DUTO", "11.444.777/0001-61", "Dutoviário Doc.: 2",
       "DUTO" + std::string(29, ' ') + "11.444.777/0001-61  Dutoviário Doc.: 2"},
      {"DOCUMENTO DE TRANSPORTE ANTERIOR É LONGO", "", "", "DOCUMENTO DE TRANSPORTE ANTERIOR " + std::string(20, ' ')},
  };
  // The last row also shows that an empty CNPJ still takes its 20 columns, which keeps the
  // document text aligned.
  for (const auto& c : casos) EXPECT_EQ(TListaDocumentosDACTe::LinhaMemo(c.tipo, c.cnpj, c.doc), c.esperado) << c.tipo;
}

}  // namespace
