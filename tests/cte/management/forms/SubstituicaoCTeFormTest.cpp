// "Gerar CT-e de Substituição" and "Gerar CT-e de Complemento de Valores" of
// the CT-e list: the question, the refusals, and the new CT-e opened in the
// entry form with the list on it.
#include "ListaCTeBase.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "cte/management/core/TTravaCTe.h"
#include "cte/management/forms/TFCadastroCTE.h"
#include "cte/management/forms/TSubstituicaoCTe.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "ui_TFCadastroCTE.h"

namespace {

using namespace ctelista;
using cte::gestao::telas::TFCadastroCTE;
using cte::gestao::telas::TSubstituicaoCTe;

class SubstituicaoCTeForm : public ListaCTeBase {
 protected:
  void SetUp() override {
    ListaCTeBase::SetUp();
    if (HasFatalFailure()) return;
    lista = std::make_unique<platform::dataset::Query>(app::GetConn());
    lista->SetSQL("select c.codcte, c.numerocte from cte c order by c.codcte");
  }
  void Posicionar(int codcte) {
    if (lista->Active()) lista->Refresh();
    else lista->Open();
    ASSERT_TRUE(lista->Locate("codcte", {db::Value(codcte)}));
  }
  std::unique_ptr<platform::dataset::Query> lista;
};

TEST_F(SubstituicaoCTeForm, NovoCTeAbertoNoCadastro) {
  const int ref = Cte(41, "2026-02-01 10:00:00");
  Xml(ref, "Transmitida");
  Posicionar(ref);
  programa.alerta.Responder(true);
  acoes.push_back([&](QWidget& w) {
    // The entry form's row is the new CT-e, numbered and referring to the old one.
    EXPECT_EQ(lista->FieldByName("numerocte").AsInteger(), 42);
    registrostest::Foto(w, "cte_substituicao");
  });
  TSubstituicaoCTe::GerarCTeSubstitutoComplementar("57", lista.get(), true);
  EXPECT_EQ(Mensagem(), "Deseja Gerar um CT-e de Substituição Para o CT-e Selecionado?");
  EXPECT_EQ(modelos, std::vector<std::string>{"57"});
  EXPECT_EQ(Contagem("select count(*) from cte where numerocte = 42 and codctesubistituido = " + std::to_string(ref) +
                     " and finalidade = 'Substituição'"),
            1);
}

TEST_F(SubstituicaoCTeForm, PerguntaERecusas) {
  const int ref = Cte(41, "2026-02-01 10:00:00");
  Xml(ref, "transmitida");
  Posicionar(ref);
  programa.alerta.Responder(false);
  TSubstituicaoCTe::GerarCTeSubstitutoComplementar("57", lista.get(), false);
  EXPECT_EQ(Mensagem(), "Deseja Gerar um CT-e de Complemento de Valores Para o CT-e Selecionado?");
  programa.alerta.Responder(true);
  TSubstituicaoCTe::GerarCTeSubstitutoComplementar("57", lista.get(), false);
  EXPECT_EQ(Mensagem(), "CT-e Complementado deve estar Transmitido!");
  EXPECT_EQ(Contagem("select count(*) from cte"), 1);
  EXPECT_TRUE(modelos.empty());
}

// The CT-e held by another station (cancelling it) once the clerk has said
// yes: the generation, under that lock, says so and stores nothing; nothing
// is opened.
TEST_F(SubstituicaoCTeForm, CTeDeOutraEstacaoRecusado) {
  const int ref = Cte(41, "2026-02-01 10:00:00");
  Xml(ref, "Transmitida");
  platform::db::Connection outraEstacao(database().params());
  const cte::gestao::TTravaCTe trava(outraEstacao, ref, cte::gestao::TAtividadeCTe::Transmissao);
  ASSERT_TRUE(trava.Obtida());
  for (const bool substituicao : {true, false}) {
    Posicionar(ref);
    programa.alerta.Limpar();
    programa.alerta.Responder(true);
    TSubstituicaoCTe::GerarCTeSubstitutoComplementar("57", lista.get(), substituicao);
    EXPECT_EQ(Mensagem(), cte::gestao::TTravaCTe::MensagemOcupado(41, cte::gestao::TAtividadeCTe::Transmissao));
  }
  EXPECT_EQ(Contagem("select count(*) from cte"), 1);
  EXPECT_TRUE(modelos.empty());
}

// The program's own entry form (not the list's stand-in) opened on the new
// CT-e: what it shows is the copy, numbered after the series' last number,
// with the finality chosen and the original CT-e's tab.
TEST_F(SubstituicaoCTeForm, NovoCTeNoFormularioDeEntrada) {
  TGanchosModuloCTE::CriarCadastro = [this](app::forms::TModuloRegistro& m, const std::string& modelo) {
    modelos.push_back(modelo);
    return std::unique_ptr<app::forms::TFCadastroRegistro>(std::make_unique<TFCadastroCTE>(m, modelo));
  };
  struct Caso {
    bool substituicao;
    const char* finalidade;
    const char* foto;
  };
  const Caso casos[] = {{true, "Substituição", "cte_substituicao_cadastro"},
                        {false, "Complemento de Valores", "cte_complemento_cadastro"}};
  int numero = 41;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.finalidade);
    const int ref = Cte(numero, "2026-02-01 10:00:00");
    conn().ExecuteRaw("update cte set produtopredominante = 'SOJA EM GRAOS', valordacarga = 8100.25 where codcte = " +
                      std::to_string(ref));
    Xml(ref, "Transmitida");
    Posicionar(ref);
    programa.alerta.Responder(true);
    const std::string esperado = std::to_string(numero + 1);
    bool aberto = false;
    acoes.push_back([&](QWidget& w) {
      auto* f = qobject_cast<TFCadastroCTE*>(&w);
      ASSERT_NE(f, nullptr);
      aberto = true;
      auto& p = f->painel();
      EXPECT_EQ(p.edNumeroCTe->text().toStdString(), esperado);
      EXPECT_EQ(p.dbcFinalidade->currentText().toStdString(), c.finalidade);
      EXPECT_EQ(p.dblCidadeInicio->KeyValue().toInt(), sp);
      EXPECT_EQ(p.dblCidadeFim->KeyValue().toInt(), rj);
      EXPECT_EQ(p.dblCFOP->KeyValue().toInt(), cfop);
      EXPECT_EQ(p.edProdutoPredominante->text().toStdString(), "SOJA EM GRAOS");
      // Both kinds refer to the CT-e they came from, shown on their own tab.
      ASSERT_TRUE(p.pcPrincipal->isTabVisible(p.pcPrincipal->indexOf(p.tabCteSubstituido)));
      EXPECT_EQ(p.edSubNumero->text().toStdString(), std::to_string(numero));
      EXPECT_EQ(p.edSubData->text().toStdString(), "01/02/2026");
      p.pcPrincipal->setCurrentWidget(p.tabCteSubstituido);
      registrostest::Foto(w, c.foto);
      p.pcPrincipal->setCurrentWidget(p.tabEnvolvidos);
    });
    TSubstituicaoCTe::GerarCTeSubstitutoComplementar("57", lista.get(), c.substituicao);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(Contagem("select count(*) from cte where numerocte = " + esperado + " and codctesubistituido = " +
                       std::to_string(ref) + " and finalidade = '" + c.finalidade + "'"),
              1);
    numero += 10;
  }
  EXPECT_EQ(modelos, (std::vector<std::string>{"57", "57"}));
}

}  // namespace
