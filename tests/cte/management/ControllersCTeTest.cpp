// The CT-e tables' controllers against the database: what a missing key gives,
// the highest number of a series, adding a cargo quantity, the correction
// letters' sequence and the updates of single columns.
#include <gtest/gtest.h>

#include "BancoCTe.h"
#include "cte/management/core/TController_CTE.h"
#include "cte/management/core/TController_CteCCe.h"
#include "cte/management/core/TController_CteCCeCorrecao.h"
#include "cte/management/core/TController_CteConfiguracao.h"
#include "cte/management/core/TController_CteDocAnterior.h"
#include "cte/management/core/TController_CteInfDocRef.h"
#include "cte/management/core/TController_CteNf.h"
#include "cte/management/core/TController_CteObs.h"
#include "cte/management/core/TController_CteOutrosValores.h"
#include "cte/management/core/TController_CtePercurso.h"
#include "cte/management/core/TController_CteSeg.h"
#include "cte/management/core/TController_CteXml.h"
#include "cte/management/core/TController_EmitenteDFe.h"
#include "cte/management/core/TController_QtdCargaCet.h"

using namespace cte::gestao;

namespace {

// Runs the CT-e tables' static controllers against the fixture's database, saving or inserting
// rows and reading them back through the same controllers. A key of 0 means "not stored": Salvar
// replaces it with the drawn key in the caller's own object, and a lookup that finds nothing
// returns an entity still holding 0. Child rows hang on a parent CT-e made by NovoCTe, whose
// returned key goes to the per-CT-e calls. The connection, the Id query helper and the series and
// CFOP codes come from the base fixture.
class ControllersCTe : public ctetest::BancoCTe {
 protected:
  // Returns the key that Salvar wrote into the local entity. Both parameters are int, so swapped
  // arguments would still compile: the number comes first, then the series' code.
  int NovoCTe(int numero, int serie) {
    TCTE c;
    c.Codmodeloserie = serie;
    c.Numerocte = numero;
    c.Codcfop = codCfop;
    TController_CTE::Salvar(c);
    return c.Codcte;
  }
};

}  // namespace

// Callers may dereference the result of a failed lookup: it is an empty entity or an empty list,
// not null. They recognise absence by a key of 0 or a Count of 0. The test relies on no row using
// key 999.
TEST_F(ControllersCTe, ChaveInexistenteDaEntidadeVazia) {
  EXPECT_EQ(TController_CTE::Get(999)->Codcte, 0);
  EXPECT_EQ(TController_CTE::Get(999)->Finalidade, "");
  EXPECT_EQ(TController_CteXml::Get(999)->Codxmlcte, 0);
  EXPECT_EQ(TController_CteXml::Get(999)->Chaveacesso, "");
  EXPECT_EQ(TController_CteCCe::Get(999)->Codcte_cce, 0);
  EXPECT_EQ(TController_CteNf::ListarPorCte(999)->Count(), 0u);
  EXPECT_EQ(TController_QtdCargaCet::ListarPorCte(999)->Count(), 0u);
  EXPECT_EQ(TController_CteOutrosValores::ListarPorCte(999)->Count(), 0u);
  EXPECT_EQ(TController_CteObs::ListarPorCte(999)->Count(), 0u);
  EXPECT_EQ(TController_CtePercurso::ListarPorCte(999)->Count(), 0u);
  EXPECT_EQ(TController_CteInfDocRef::ListarPorCte(999)->Count(), 0u);
  EXPECT_EQ(TController_CteSeg::ListarPorCte(999)->Count(), 0u);
  EXPECT_EQ(TController_CteDocAnterior::ListarPorCte(999)->Count(), 0u);
  EXPECT_EQ(TController_CteCCe::ListarPorCte(999)->Count(), 0u);
  EXPECT_EQ(TController_CteCCeCorrecao::ListarPorCCe(999)->Count(), 0u);
  // Get takes no key here, so the missing case has to be made by emptying the table.
  conn().ExecuteRaw("delete from configuracaocte");
  EXPECT_EQ(TController_CteConfiguracao::Get()->Codconfiguracaocte, 0);
  EXPECT_EQ(TController_CteConfiguracao::Get()->Caminhoxml, "");
  // The fixture stores an issuer for company 0, which EmitenteComCidadeERegime reads, so it has to
  // go before the lookup can come back empty.
  conn().ExecuteRaw("delete from emitente");
  EXPECT_EQ(TController_EmitenteDFe::GetPorEmpresa(0)->Cnpjcpf, "");
}

TEST_F(ControllersCTe, CTeSalvoComChaveZeroRecebeAChaveSorteada) {
  TCTE c;
  c.Codmodeloserie = codSerie57;
  c.Tipomodal = "Rodoviário";
  c.Codveiculonomdfe = 0;
  // Clear after the assignment leaves the field without a value, which differs from holding 0;
  // HasValue tells the two apart after the read.
  c.Codveiculonomdfe.Clear();
  TController_CTE::Salvar(c);
  ASSERT_GT(c.Codcte, 0);
  const auto lido = TController_CTE::Get(c.Codcte);
  EXPECT_EQ(lido->Codmodeloserie, codSerie57);
  EXPECT_EQ(lido->Tipomodal, "Rodoviário");
  EXPECT_FALSE(lido->Codveiculonomdfe.HasValue()) << "no vehicle is stored as null";
  // The entity read back carries its non-zero key, and that makes the next Salvar an update
  // instead of a second insert.
  lido->Numerocte = 5;
  TController_CTE::Salvar(*lido);
  EXPECT_EQ(TController_CTE::Get(c.Codcte)->Numerocte, 5);
  EXPECT_EQ(Id("select count(*) from cte"), 1) << "the second save updated the row";
  TController_CTE::Excluir(c.Codcte);
  EXPECT_EQ(TController_CTE::Get(c.Codcte)->Codcte, 0);
}

TEST_F(ControllersCTe, UltimoNumeroDaSerie) {
  EXPECT_EQ(TController_CTE::UltimoNumero(codSerie57), 0) << "none yet";
  // A CT-e numbered 0 leaves the result at 0, so 0 does not tell an empty series from one whose
  // CT-es have no number yet.
  NovoCTe(0, codSerie57);
  EXPECT_EQ(TController_CTE::UltimoNumero(codSerie57), 0);
  // 17 is saved before 9, so taking the latest row would give 9 instead of the highest number. The
  // 40 goes to the other series and must not raise this one's result.
  NovoCTe(17, codSerie57);
  NovoCTe(9, codSerie57);
  NovoCTe(40, codSerie67);
  EXPECT_EQ(TController_CTE::UltimoNumero(codSerie57), 17);
  EXPECT_EQ(TController_CTE::UltimoNumero(codSerie67), 40);
}

// Unit and measure type together pick the row within a CT-e. The first two calls share both,
// giving 100.5 + 20.25 = 120.75 in one row; changing either one opens a new row, hence three rows
// from four calls.
TEST_F(ControllersCTe, SomarQuantidadeCriaESoma) {
  const int c = NovoCTe(1, codSerie57);
  TController_QtdCargaCet::SomarQuantidade(c, "KG", "PESO BRUTO", 100.5);
  TController_QtdCargaCet::SomarQuantidade(c, "KG", "PESO BRUTO", 20.25);
  TController_QtdCargaCet::SomarQuantidade(c, "KG", "PESO BASE", 7);
  TController_QtdCargaCet::SomarQuantidade(c, "UNIDADE", "PESO BRUTO", 3);
  const auto lista = TController_QtdCargaCet::ListarPorCte(c);
  ASSERT_EQ(lista->Count(), 3u);
  EXPECT_DOUBLE_EQ((*lista)[0].Quantidade, 120.75);
  EXPECT_EQ((*lista)[1].Tipomedida, "PESO BASE");
  EXPECT_DOUBLE_EQ((*lista)[1].Quantidade, 7);
  EXPECT_EQ((*lista)[2].Unidade, "UNIDADE");
  TController_QtdCargaCet::ExcluirPorCte(c);
  EXPECT_EQ(TController_QtdCargaCet::ListarPorCte(c)->Count(), 0u);
}

// The lookup is bound to the CT-e as well as to the access key, so the same key under another CT-e
// counts as not found.
TEST_F(ControllersCTe, NotaPelaChaveSempreDoCTePedido) {
  const int c = NovoCTe(1, codSerie57);
  const std::string chave(44, '3');
  auto vazia = TController_CteNf::GetPorChave(c, chave);
  EXPECT_EQ(vazia->Codctenf, 0);
  EXPECT_EQ(vazia->Codcte, c) << "an empty row already belongs to the CT-e";
  // Codcte is already filled in by the lookup, so the caller adds just the note's own data before
  // saving.
  vazia->Chaveacesso = chave;
  vazia->Pin = "123";
  TController_CteNf::Salvar(*vazia);
  ASSERT_GT(vazia->Codctenf, 0);
  const auto achada = TController_CteNf::GetPorChave(c, chave);
  EXPECT_EQ(achada->Codctenf, vazia->Codctenf);
  EXPECT_EQ(achada->Pin, "123");
  const int outro = NovoCTe(2, codSerie57);
  EXPECT_EQ(TController_CteNf::GetPorChave(outro, chave)->Codctenf, 0) << "another CT-e's note is not found";
  EXPECT_EQ(TController_CteNf::GetPorChave(outro, chave)->Codcte, outro);
  TController_CteNf::ExcluirPorCte(c);
  EXPECT_EQ(TController_CteNf::ListarPorCte(c)->Count(), 0u);
}

TEST_F(ControllersCTe, SubRegistrosEmOrdemDeChave) {
  const int c = NovoCTe(1, codSerie57);
  // Keys are drawn in insertion order. Sorting by state would give PR, RS, SC, so finding RS at
  // index 2 shows that the key decides.
  for (const char* uf : {"PR", "SC", "RS"})
    conn().ExecuteRaw("insert into cte_percurso (codcte, ufper) values (" + std::to_string(c) + ", '" + uf + "')");
  // This row belongs to a second CT-e and must stay out of the first one's list, whose count
  // remains 3.
  conn().ExecuteRaw("insert into cte_percurso (codcte, ufper) values (" + std::to_string(NovoCTe(2, codSerie57)) +
                    ", 'MG')");
  const auto lista = TController_CtePercurso::ListarPorCte(c);
  ASSERT_EQ(lista->Count(), 3u);
  EXPECT_EQ((*lista)[0].Ufper, "PR");
  EXPECT_EQ((*lista)[2].Ufper, "RS");
}

TEST_F(ControllersCTe, CartasDeCorrecao) {
  const int c = NovoCTe(1, codSerie57);
  EXPECT_EQ(TController_CteCCe::UltimaSequencia(c), 0);
  TCteCCe carta;
  carta.Codcte = c;
  carta.Nseqevento = 2;
  carta.Status = "Pendente";
  carta.Datacadastro = vx::TDateTime::Encode(2026, 3, 1, 9, 0, 0);
  TController_CteCCe::Salvar(carta);
  ASSERT_GT(carta.Codcte_cce, 0) << "the drawn key comes back";
  TCteCCe rejeitada;
  rejeitada.Codcte = c;
  // The rejected letter has the higher sequence: if UltimaSequencia skipped rejected letters it
  // would answer 2 instead of 5.
  rejeitada.Nseqevento = 5;
  rejeitada.Status = "Rejeitado";
  TController_CteCCe::Salvar(rejeitada);
  EXPECT_GT(TController_CteCCe::Get(rejeitada.Codcte_cce)->Datacadastro.value, 0)
      << "a letter without its registration time is registered now";
  EXPECT_EQ(TController_CteCCe::UltimaSequencia(c), 5) << "whatever the status";
  EXPECT_EQ(TController_CteCCe::UltimaSequencia(NovoCTe(2, codSerie57)), 0);
  const auto lista = TController_CteCCe::ListarPorCte(c);
  ASSERT_EQ(lista->Count(), 2u);
  EXPECT_EQ((*lista)[0].Nseqevento, 2);

  // The update goes by the letter's key; the other letter of the same CT-e is read afterwards to
  // show it kept its status.
  TController_CteCCe::AtualizarRetorno(carta.Codcte_cce, "Enviado", "Evento registrado e vinculado a CT-e",
                                       "135260000000001");
  auto lida = TController_CteCCe::Get(carta.Codcte_cce);
  EXPECT_EQ(lida->Status, "Enviado");
  EXPECT_EQ(lida->Mensagem, "Evento registrado e vinculado a CT-e");
  EXPECT_EQ(lida->Numeroprotocolo, "135260000000001");
  EXPECT_EQ(lida->Nseqevento, 2) << "only the three columns change";
  EXPECT_EQ(TController_CteCCe::Get(rejeitada.Codcte_cce)->Status, "Rejeitado");
  TController_CteCCe::AtualizarArquivoXml(carta.Codcte_cce, "1101103526-procEventoCTe.xml");
  EXPECT_EQ(TController_CteCCe::Get(carta.Codcte_cce)->Nomearquivoxml, "1101103526-procEventoCTe.xml");

  // Saved in reverse, so that key order and Ordem disagree: "texto 1" comes first in the list
  // although it was stored second.
  for (int ordem : {2, 1}) {
    TCteCCeCorrecao cor;
    cor.Codcte_cce = carta.Codcte_cce;
    cor.Ordem = ordem;
    cor.Grupoalterado = "compl";
    cor.Campoalterado = "xObs";
    cor.Valoralterado = "texto " + std::to_string(ordem);
    TController_CteCCeCorrecao::Salvar(cor);
    EXPECT_GT(cor.Codcte_cce_correcao, 0);
  }
  const auto cors = TController_CteCCeCorrecao::ListarPorCCe(carta.Codcte_cce);
  ASSERT_EQ(cors->Count(), 2u);
  EXPECT_EQ((*cors)[0].Valoralterado, "texto 1") << "by order";
  // Deleting a letter takes its corrections with it; the two just listed are gone without a
  // separate call.
  TController_CteCCe::Excluir(carta.Codcte_cce);
  EXPECT_EQ(TController_CteCCeCorrecao::ListarPorCCe(carta.Codcte_cce)->Count(), 0u);
  // This letter has no corrections, so the call covers a delete that matches no rows.
  TController_CteCCeCorrecao::ExcluirPorCCe(rejeitada.Codcte_cce);
}

TEST_F(ControllersCTe, StatusDoXmlDoCTe) {
  const int c = NovoCTe(1, codSerie57);
  // AtualizarStatus changes an existing row and does not create one, so the XML row must be saved
  // before its status can be set.
  TController_CteXml::AtualizarStatus(c, "Cancelada");
  EXPECT_EQ(Id("select count(*) from xmlcte"), 0) << "no row, no change";
  TCteXml x;
  x.Codcte = c;
  x.Chaveacesso = std::string(44, '1');
  x.Status = "Transmitida";
  TController_CteXml::Salvar(x);
  ASSERT_GT(x.Codxmlcte, 0);
  TController_CteXml::AtualizarStatus(c, "Cancelada");
  // Get and AtualizarStatus take the CT-e's key here, not the Codxmlcte drawn for the XML row.
  EXPECT_EQ(TController_CteXml::Get(c)->Status, "Cancelada");
  EXPECT_EQ(TController_CteXml::Get(c)->Chaveacesso, std::string(44, '1'));
}

TEST_F(ControllersCTe, EmitenteComCidadeERegime) {
  const auto e = TController_EmitenteDFe::GetPorEmpresa(0);
  EXPECT_EQ(e->Cnpjcpf, "11.222.333/0001-81");
  // The blanks at both ends come through as stored, so code that needs a trimmed name has to trim
  // it itself. The CNPJ above likewise keeps its punctuation.
  EXPECT_EQ(e->Razaosocial, " TRANSPORTES FRETIX LTDA ");
  EXPECT_EQ(e->Uf, "SP");
  EXPECT_EQ(e->Codigomunicipio, 3550308);
  EXPECT_EQ(e->Crt, 3);
  EXPECT_EQ(e->UF_Extenso(), "São Paulo");
}
