// The entry form's XML imports into a CT-e another station sends: station A a
// process of its own sending to the local authority (which holds its reply
// while B acts), station B this process on its own connection with the entry
// form's routines, several runs. B's NF-e import and previous-CT-e import,
// while A waits for the reply or after the authorisation, are refused with the
// reason and change nothing: the CT-e's documents, quantities and previous
// documents are those A sent, no party is added, A's authorisation stands.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AmostrasCTe.h"
#include "EstacoesTransmissao.h"
#include "NotasXmlTeste.h"
#include "app/shell/TConexaoPrincipal.h"
#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/core/TTravaCTe.h"
#include "cte/management/forms/TImportacaoXmlCTe.h"
#include "../../../app/AplicacaoQt.h"

namespace {

using namespace ctetest;
using cte::gestao::TAlteracaoCTe;
using cte::gestao::TTravaCTe;
using cte::gestao::telas::TDadosCTeAnterior;
using cte::gestao::telas::TImportacaoXmlCTe;

constexpr int kRodadas = 4;

class ImportacaoEstacoes : public EstacoesTransmissao {
 protected:
  void SetUp() override {
    testsupport::AplicacaoQt();
    EstacoesTransmissao::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The entry form's routines work on the program's main connection, B's own.
    app::TConexaoPrincipal::Instancia().Conectar(database().params());
    pasta = fs::path(FX_TEST_TMP) / "importacao_durante_transmissao" /
            testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(pasta);
  }
  void TearDown() override {
    TImportacaoXmlCTe::EscolherXml = nullptr;
    TImportacaoXmlCTe::EscolherXmlsNFe = nullptr;
    app::TConexaoPrincipal::Instancia().Desconectar();
    EstacoesTransmissao::TearDown();
  }

  // An authorised NF-e of 777 kg in 7 boxes, not the one the CT-e carries.
  std::string NotaOutra() {
    const auto arquivo = (pasta / "nota.xml").string();
    std::ofstream(arquivo, std::ios::binary | std::ios::trunc)
        << nfetest::Processada(nfetest::Nota("777.00", {{"7", "CAIXAS", "777"}}));
    return arquivo;
  }

  // "Importar XML Nf-e" answered yes on that file: what the user was told
  // last, with "importada" when the form got a cargo value.
  std::string ImportarNFe(int codcte) {
    programa.alerta.Limpar();
    programa.alerta.Responder(true);
    const std::string nota = NotaOutra();
    TImportacaoXmlCTe::EscolherXmlsNFe = [nota] { return std::vector<std::string>{nota}; };
    const std::optional<double> carga = TImportacaoXmlCTe::ImportarXMLNFe(codcte);
    const auto m = programa.alerta.Mensagens();
    return carga ? "importada" : m.empty() ? "" : m.back();
  }

  // The previous-CT-e import answered yes on a real sample.
  std::string ImportarAnterior(int codcte) {
    programa.alerta.Limpar();
    programa.alerta.Responder(true);
    const std::string amostra = amostrascte::Amostra("02_");
    TImportacaoXmlCTe::EscolherXml = [amostra] { return amostra; };
    bool aplicado = false;
    TImportacaoXmlCTe::ImportarCTeAnterior(codcte, [&](const TDadosCTeAnterior&) { aplicado = true; });
    const auto m = programa.alerta.Mensagens();
    return aplicado ? "importada" : m.empty() ? "" : m.back();
  }

  // Every row an import writes: the CT-e's documents, quantities and previous
  // documents, its cargo value, and the parties (a part without rows left out).
  std::string Linhas(int codcte) {
    const std::string c = std::to_string(codcte);
    return conn()
        .ExecuteRaw("select concat_ws(' / ', "
                    "(select string_agg(concat_ws('|', modelo, numero, chaveacesso, valortotal), ';' order by codctenf) "
                    "from ctenf where codcte = " + c + "), "
                    "(select string_agg(concat_ws('|', unidade, tipomedida, quantidade), ';' order by codqtdcargacet) "
                    "from qtdcargacet where codcte = " + c + "), "
                    "(select string_agg(concat_ws('|', codparticipante, chave), ';' order by codinfodocanterior) "
                    "from infodocanterior where codcte = " + c + "), "
                    "(select valordacarga::text from cte where codcte = " + c + "), "
                    "(select count(*)::text from participante))")
        .field(0, 0)
        .AsText();
  }

  fs::path pasta;
};

class ImportacaoDuranteTransmissao : public ImportacaoEstacoes, public ::testing::WithParamInterface<Momento> {
 protected:
  // What B is told: A holds the CT-e, or A has sent it.
  std::string Recusa(int numero) const {
    return GetParam().duranteAResposta ? TTravaCTe::MensagemOcupado(numero, cte::gestao::TAtividadeCTe::Transmissao)
                                       : TAlteracaoCTe::MensagemTransmitido(numero, TAlteracaoCTe::TTipo::Alteracao);
  }

  // A sends the CT-e while B imports; B is refused, the rows and A's
  // authorisation are what A sent, and B holds nothing afterwards.
  void Conferir(int rodada, const std::function<std::string(int)>& importar) {
    const int numero = 9000 + rodada;
    const int c = CTeRodoviario(numero);
    // B's entry form opened before A began: nothing stopped it then.
    ASSERT_TRUE(TAlteracaoCTe(conn(), c, TAlteracaoCTe::TTipo::Alteracao).Permitida());
    const std::string antes = Linhas(c);

    const auto [ra, recusa] = DuranteOuDepois(GetParam().duranteAResposta, c, [&] { return importar(c); });
    ASSERT_TRUE(ra.ok) << ra.mensagem;
    EXPECT_EQ(recusa, Recusa(numero));
    EXPECT_EQ(Linhas(c), antes);
    const Linha l = Xml(c);
    EXPECT_EQ(l.status, "Transmitida");
    const std::vector<Autorizacao> autorizadas = AutorizacoesDoNumero(numero);
    ASSERT_EQ(autorizadas.size(), 1u);
    EXPECT_EQ(l.chave, autorizadas[0].chave);
    const std::string enviado = Ler(pastaXml / "CTe" / (l.chave + "-cte.xml"));
    EXPECT_NE(enviado.find("<tpMed>PESO BRUTO</tpMed>"), std::string::npos);
    EXPECT_EQ(enviado.find("CAIXAS"), std::string::npos);
    // A's connection is gone, and B let go of what it took.
    EsperarTravaLivre(c);
  }
};

TEST_P(ImportacaoDuranteTransmissao, NFeRecusadaELinhasInalteradas) {
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    Conferir(rodada, [&](int c) { return ImportarNFe(c); });
  }
}

TEST_P(ImportacaoDuranteTransmissao, CTeAnteriorRecusadoELinhasInalteradas) {
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    Conferir(10 + rodada, [&](int c) { return ImportarAnterior(c); });
  }
}

INSTANTIATE_TEST_SUITE_P(Momentos, ImportacaoDuranteTransmissao,
                         ::testing::Values(Momento{"importada_durante_a_resposta", true},
                                           Momento{"importada_depois_da_resposta", false}),
                         [](const auto& i) { return std::string(i.param.nome); });

// A CT-e nobody sends takes both imports, and is free again after each.
TEST_F(ImportacaoEstacoes, ImportacoesSemEnvioGravamELiberamOCTe) {
  const int c = CTeRodoviario(9100);
  EXPECT_EQ(ImportarNFe(c), "importada");
  EXPECT_EQ(Linhas(c), "55|1234|" + nfetest::kChave + "|777 / KG|KG|777;UNIDADE|CAIXAS|7 / 25000.5 / 5");
  EXPECT_EQ(Contar("select count(*) from " + TravasDoCTe(c)), 0);
  EXPECT_EQ(ImportarAnterior(c), "importada");
  EXPECT_EQ(Contar("select count(*) from infodocanterior where codcte = " + std::to_string(c)), 1);
  EXPECT_EQ(Contar("select count(*) from " + TravasDoCTe(c)), 0);
}

}  // namespace
