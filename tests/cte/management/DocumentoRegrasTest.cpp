// The rules of filling a stored CT-e that do not depend on its kind: the
// numeric code drawn once and the emission time of each attempt, the parties
// that are left out, the remark without a configuration, and a missing register.
#include <gtest/gtest.h>

#include "DocumentoBase.h"
#include "cte/management/core/TController_CTE.h"

using namespace ctetest;

namespace {
// Each test stores a CT-e with NovoCTe, overriding a few columns, then has Construir turn the row
// into a document tree and checks the tree's fields. The overrides are SQL fragments, so a text
// carries its own inner quotes while null and numbers go bare. Construir also writes to the row,
// so the first test reads the CT-e back through TController_CTE, and a second Construir starts
// from what the first one stored. Tests that change participants, the issuer or the configuration
// do so before they build, because the builder reads those rows at that moment.
class DocumentoRegras : public DocumentoBase {};
}  // namespace

TEST_F(DocumentoRegras, CodigoNumericoUmaVezHoraDeEmissaoACadaTentativa) {
  // A stored cnf of 0 means no code has been drawn yet; the last case, with 4711, shows that a
  // non-zero one is used as it is.
  const int c = NovoCTe({{"cnf", "0"}, {"numerocte", "12345678"}});
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 3, 10, 9, 30, 0));
  int codigo = 0;
  {
    auto d = Construir(c);
    codigo = d->ide.cCT;
    EXPECT_GT(codigo, 0);
    EXPECT_LE(codigo, 99999998);
    EXPECT_NE(codigo, 12345678) << "never the CT-e's own number";
    EXPECT_EQ(d->ide.dhEmi.value, vx::TDateTime::Encode(2026, 3, 10, 9, 30, 0).value);
  }
  // Read afresh from the database, so the code and the time must have been saved by Construir
  // itself, with no separate save call.
  auto gravado = cte::gestao::TController_CTE::Get(c);
  EXPECT_EQ(gravado->Cnf, codigo) << "stored before anything is signed";
  EXPECT_EQ(gravado->Datahoraemissao.value, vx::TDateTime::Encode(2026, 3, 10, 9, 30, 0).value);

  // The clock moves from 9:30 to 11:05, so a kept emission time would differ from a renewed one,
  // in the tree and in the row alike.
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 3, 10, 11, 5, 0));
  auto segunda = Construir(c);
  EXPECT_EQ(segunda->ide.cCT, codigo) << "a second attempt keeps the code";
  EXPECT_EQ(segunda->ide.dhEmi.value, vx::TDateTime::Encode(2026, 3, 10, 11, 5, 0).value);
  EXPECT_EQ(cte::gestao::TController_CTE::Get(c)->Datahoraemissao.value,
            vx::TDateTime::Encode(2026, 3, 10, 11, 5, 0).value);

  const int comCodigo = NovoCTe({{"cnf", "4711"}, {"numerocte", "1235"}});
  EXPECT_EQ(Construir(comCodigo)->ide.cCT, 4711);
}

TEST_F(DocumentoRegras, PartesQueFicamDeFora) {
  // A taker "Outros" with no registered taker.
  const int semTomador = NovoCTe({{"tipotomador", "'Outros'"}, {"codtomador", "0"}});
  // The kind is still reported as tmOutros; only the taker's own data stays blank when codtomador
  // is 0.
  auto a = Construir(semTomador);
  EXPECT_EQ(a->ide.toma03.Toma, cte::tmOutros);
  EXPECT_EQ(a->ide.toma4.CNPJCPF, "");
  EXPECT_EQ(a->ide.toma4.xNome, "");

  // The sender is the taker but the CT-e has no sender group.
  const int intermediario = NovoCTe({{"numerocte", "1235"},
                                     {"tipotomador", "'Remetente'"},
                                     {"tiporemetente", "'Redespacho Intermediário'"},
                                     {"tipodestinatario", "'Redespacho Intermediário'"}});
  auto b = Construir(intermediario);
  EXPECT_EQ(b->rem.CNPJCPF, "");
  EXPECT_EQ(b->dest.CNPJCPF, "");
  EXPECT_EQ(b->ide.indIEToma, cte::TIde().indIEToma) << "left as the tree made it";

  // The sender with IE "ISENTO" as the taker.
  const int isento = NovoCTe({{"numerocte", "1236"}, {"tipotomador", "'Remetente'"}});
  // The stored word "ISENTO" is not copied to the tree: the sender's IE comes out empty and the
  // taker counts as a non-contributor.
  auto c = Construir(isento);
  EXPECT_EQ(c->rem.IE, "");
  EXPECT_EQ(c->ide.indIEToma, dfe::inNaoContribuinte);

  // Kinds compared without regard to letter case; a participant without a
  // city is still found, without its municipality.
  conn().ExecuteRaw("update participante set codcidade = null where codparticipante = " + std::to_string(codReceb));
  const int caixa = NovoCTe({{"numerocte", "1237"},
                             {"tipotomador", "'destinatário'"},
                             {"tipoexpeditor", "'com expeditor'"},
                             {"codexpeditor", std::to_string(codExped)},
                             {"tiporecebedor", "'Com Recebedor'"},
                             {"codrecebedor", std::to_string(codReceb)}});
  auto e = Construir(caixa);
  EXPECT_EQ(e->exped.CNPJCPF, "07.658.708/0001-83");
  EXPECT_EQ(e->receb.CNPJCPF, "60.000.000/0001-13");
  // The CNPJ above is filled while the municipality is 0 and blank, so a lookup that dropped
  // participants without a city would fail here.
  EXPECT_EQ(e->receb.enderReceb.cMun, 0);
  EXPECT_EQ(e->receb.enderReceb.xMun, "");
  EXPECT_EQ(e->ide.toma03.Toma, cte::tmRemetente) << "the taker kind itself is an exact text";
  EXPECT_EQ(e->ide.indIEToma, dfe::inNaoContribuinte) << "but the addressee, CPF without IE, is found as taker";
}

TEST_F(DocumentoRegras, SemLinhaDeConfiguracaoSoAObservacaoGeral) {
  // Simples regime together with CST 90 makes the CT-e a candidate for the Simples Nacional
  // remark, so its absence below comes from the deleted configuration row.
  conn().ExecuteRaw("update emitente set codregime = (select codregime from regimetributario where nomeregime = "
                    "'Simples')");
  conn().ExecuteRaw("delete from configuracaocte");
  const int c = NovoCTe({{"cst", "'90 - ICMS Simples Nacional'"}, {"observacoesgerais", "'Somente esta'"}});
  auto d = Construir(c);
  EXPECT_EQ(d->compl_.xObs, "Somente esta");
  EXPECT_EQ(d->ide.tpAmb, dfe::taProducao);
  EXPECT_EQ(d->ide.tpImp, dfe::tiSemGeracao);
}

TEST_F(DocumentoRegras, RegistroAusenteDeixaOCampoSemValor) {
  // Two ways for a register to be absent: a null key for the CFOP and a key of 0 for the final
  // city.
  const int c = NovoCTe({{"codcfop", "null"}, {"codcidadefimprestacao", "0"}, {"rntrc", "'1234567'"}});
  auto d = Construir(c);
  EXPECT_EQ(d->ide.CFOP, 0);
  EXPECT_EQ(d->ide.natOp, "");
  EXPECT_EQ(d->ide.cMunFim, 0);
  EXPECT_EQ(d->ide.UFFim, "");
  EXPECT_EQ(d->ide.UFIni, "SP");
  EXPECT_EQ(d->infCTeNorm.rodo.RNTRC, "1234567") << "seven digits stay seven";
}

TEST_F(DocumentoRegras, SubcontratacaoLevaOsDocumentosAnteriores) {
  const int c = NovoCTe({{"tiposervico", "'Subcontratação'"}});
  Inserir("infodocanterior", c, "codparticipante, chave", std::to_string(codExped) + ", '" + Chave(700) + "'");
  // The second document has no participant; it still gets an issuer entry of its own, with a blank
  // CNPJ and its key kept.
  Inserir("infodocanterior", c, "codparticipante, chave", "null, '" + Chave(701) + "'");
  auto d = Construir(c);
  const auto& ant = d->infCTeNorm.docAnt.emiDocAnt;
  ASSERT_EQ(ant.Count(), 2);
  EXPECT_EQ(ant[0].CNPJCPF, "07.658.708/0001-83");
  EXPECT_EQ(ant[0].IE, "110.042.490.114");
  EXPECT_EQ(ant[0].UF, "SP");
  EXPECT_EQ(ant[0].xNome, "EXPEDIDORA LTDA");
  ASSERT_EQ(ant[0].idDocAnt.Count(), 1);
  EXPECT_EQ(ant[0].idDocAnt[0].idDocAntEle[0].chCTe, Chave(700));
  EXPECT_EQ(ant[1].CNPJCPF, "");
  EXPECT_EQ(ant[1].idDocAnt[0].idDocAntEle[0].chCTe, Chave(701));

  // The two infodocanterior rows are still stored; changing the service type alone is enough to
  // leave them out of the document.
  conn().ExecuteRaw("update cte set tiposervico = 'Normal' where codcte = " + std::to_string(c));
  EXPECT_EQ(Construir(c)->infCTeNorm.docAnt.emiDocAnt.Count(), 0);
}
