// A new CT-e typed in its entry form and saved twice without closing it: the
// first save by the form's save that keeps it open (its navigation), the
// second by F9. From the first save on, the window edits a stored CT-e: the
// second save replaces the open instalments the first one recorded, keeps
// what was received meanwhile (by another station, in part) and never adds a
// second set; a paid CT-e gets one cash-book entry. What is owed adds up to
// the CT-e's total.
// The document tree before any Qt header: its issuer group is named "emit".
#include "CTeDigitado.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>
#include "cte/management/forms/TFuncoesFinanceiroCTE.h"
#include "platform/dataset/Query.h"

namespace {

using namespace ctedigitado;

class CTeSalvoDuasVezes : public CTeDigitado {
 protected:
  void SetUp() override {
    CTeDigitado::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    conn().ExecuteRaw("truncate contasareceber, livrocaixa restart identity");
    conn().ExecuteRaw("insert into planoconta (descicao, tipo) values ('Fretes Duas Vezes', 'E')");
    conn().ExecuteRaw("insert into formapagamento (descricao) values ('Depósito Duas Vezes')");
    // A second stored CT-e, so the list the form is opened from can move.
    (void)Id("insert into cte (codmodeloserie, numerocte, codcfop) values (" + std::to_string(serie) + ", 40, " +
             std::to_string(codCfop) + ") returning codcte");
    lista = std::make_unique<platform::dataset::Query>(conn());
    lista->SetSQL("select codcte, numerocte from cte where numerocte > 0 order by codcte");
    lista->Open();
    lista->First();
    t::TFuncoesModuloCTE::aoCriarJanela = Condutor();
    t::TFuncoesFinanceiroCTE::aoCriarJanela = Condutor();
    t::TGanchosModuloCTE::GerarFinanceiroCTe = &t::TFuncoesFinanceiroCTE::GerarFinanceiroCTe;
  }
  void TearDown() override {
    t::TFuncoesFinanceiroCTE::aoCriarJanela = nullptr;
    t::TGanchosModuloCTE::GerarFinanceiroCTe = nullptr;
    lista.reset();
    CTeDigitado::TearDown();
  }
  // Generates `quantas` instalments in the instalment dialog, checking the value it offers.
  static std::function<void(QWidget&)> Parcelas(double oferecido, const QString& quantas) {
    return [oferecido, quantas](QWidget& w) {
      EXPECT_DOUBLE_EQ(Filho<QDoubleSpinBox>(w, "CurrencyEditvalor").value(), oferecido);
      Colar(Filho<QLineEdit>(w, "edtparcelas"), quantas);
      Filho<QLineEdit>(w, "DateEditprimeiraparcela").setText("10/01/2027");
      Colar(Filho<QLineEdit>(w, "edtintervalo"), "30");
      Filho<QPushButton>(w, "btnGerar").click();
      Filho<QPushButton>(w, "BtnConfirmar").click();
    };
  }
  static void Caixa(QWidget& w) {
    EscolherItem(Filho<QComboBox>(w, "cbPlanoContas"), "Fretes Duas Vezes");
    EscolherItem(Filho<QComboBox>(w, "cbFormaPagamento"), "Depósito Duas Vezes");
    Filho<QPushButton>(w, "btnConfirmar").click();
  }
  // "parcela|valor|valorresto|situacao" of the CT-e's receivables, by key; their sum; its cash book.
  std::vector<std::string> Dinheiro(int codcte) {
    const std::string c = std::to_string(codcte);
    std::vector<std::string> r;
    const auto res = conn().ExecuteRaw(
        "select parcela || '|' || valor || '|' || valorresto || '|' || situacao from contasareceber where codcte = " +
        c + " order by codcontasareceber");
    for (int i = 0; i < res.rowCount(); ++i) r.push_back(res.field(i, 0).AsText());
    r.push_back("soma " + conn()
                              .ExecuteRaw("select coalesce(round(sum(valor)::numeric, 2)::text, '-') from "
                                          "contasareceber where codcte = " + c)
                              .field(0, 0)
                              .AsText());
    const auto caixa = conn().ExecuteRaw("select string_agg(valor::text, ',') from livrocaixa where codfrete = " + c);
    r.push_back("caixa " + (caixa.field(0, 0).IsNull() ? std::string("-") : caixa.field(0, 0).AsText()));
    return r;
  }
  std::unique_ptr<platform::dataset::Query> lista;
};

const std::string kPerguntaReceber = "Deseja Gerar Contas à Receber para o Boleto?";
const std::string kPerguntaCaixa = "Deseja Enviar Movimentação para o Livro Caixa?";
const std::string kInformeCaixa = "Informe a Forma de Pagamento e o Plano de Contas";
const std::string kGerado = "Contas A Receber Gerado com Sucesso!";
const std::string kCaixaGravado = "Registro Inserido no Livro Caixa Com Sucesso!";
const std::string kSucesso = "Operação realizada com sucesso!";

TEST_F(CTeSalvoDuasVezes, SegundaGravacaoSubstituiAsParcelasDaPrimeira) {
  struct Caso {
    const char* nome;
    const char* indicador;  // at the first save
    std::vector<bool> respostas;
    std::vector<std::function<void(QWidget&)>> dialogos;  // in the order they open
    // Between the two saves, in the form: "Valor CTE" typed anew, the indicator chosen anew ("" keeps them).
    QString valor;
    QString indicador2;
    const char* outraEstacao;  // between the two saves, on a connection of its own ("" nothing)
    std::vector<std::string> mensagens;
    std::vector<std::string> dinheiro;
  };
  const Caso casos[] = {
      {"A Pagar, Sim twice, the value changed: the second set replaces the first",
       "A Pagar",
       {true, true},
       {Parcelas(1535.50, "3"), Parcelas(1635.50, "2")},
       "1600",
       "",
       "",
       {kPerguntaReceber, kGerado, kPerguntaReceber, kSucesso + "\r\n" + kGerado},
       {"1/2|817.75|817.75|0", "2/2|817.75|817.75|0", "soma 1635.50", "caixa -"}},
      {"A Pagar, the first instalment received in part in between: kept whole, the rest anew",
       "A Pagar",
       {true, true},
       {Parcelas(1535.50, "3"), Parcelas(1023.67, "2")},
       "",
       "",
       "update contasareceber set valorresto = 211.83 where parcela = '1/3'",
       {kPerguntaReceber, kGerado, kPerguntaReceber, kSucesso + "\r\n" + kGerado},
       {"1/3|511.83|211.83|0", "2/3|511.83|511.83|0", "3/3|511.84|511.84|0", "soma 1535.50", "caixa -"}},
      {"A Pagar, then Não: the open instalments go, as in any edit",
       "A Pagar",
       {true, false},
       {Parcelas(1535.50, "3")},
       "",
       "",
       "",
       {kPerguntaReceber, kGerado, kPerguntaReceber, kSucesso},
       {"soma -", "caixa -"}},
      {"A Pagar, then Pago: the cash-book entry takes the instalments' place",
       "A Pagar",
       {true, true},
       {Parcelas(1535.50, "3"), Caixa},
       "",
       "Pago",
       "",
       {kPerguntaReceber, kGerado, kPerguntaCaixa, kInformeCaixa, kSucesso + "\r\n" + kCaixaGravado},
       {"soma -", "caixa 1535.5"}},
      {"Pago twice: one cash-book entry, asked once",
       "Pago",
       {true},
       {Caixa},
       "",
       "",
       "",
       {kPerguntaCaixa, kInformeCaixa, kCaixaGravado, kSucesso},
       {"soma -", "caixa 1535.5"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    lista->Refresh();
    lista->First();
    int codcte = 0;
    acoes.push_back([&, this](QWidget& w) {
      auto& f = dynamic_cast<t::TFCadastroCTE&>(w);
      auto& p = f.painel();
      codcte = static_cast<int>(t::TFuncoesModuloCTE::Registro().Tab().FieldByName("codcte").AsInteger());
      PreencherCabecalhoEPartes(f);
      Item(*p.dbcIndicadorPagamento, c.indicador);
      PreencherValores(f);
      PreencherCargaEDocumentos(f);
      // What the two saves say and ask, the sub-records' own saves left out.
      programa.alerta.Limpar();
      for (const bool r : c.respostas) programa.alerta.Responder(r);
      // Saved, the window stays open on the CT-e.
      ASSERT_TRUE(f.ui().BtnUltimo->isEnabled());
      f.ui().BtnUltimo->click();
      ASSERT_TRUE(f.isVisible());
      if (*c.outraEstacao) {
        db::Connection outra(database().params());
        outra.ExecuteRaw(std::string(c.outraEstacao) + " and codcte = " + std::to_string(codcte));
      }
      if (!c.valor.isEmpty()) {
        p.pcPrincipal->setCurrentWidget(p.tabServicosImpostos);
        Digitar(*p.DBEditC11, c.valor);
      }
      if (!c.indicador2.isEmpty()) Item(*p.dbcIndicadorPagamento, c.indicador2);
      QTest::keyClick(&f, Qt::Key_F9);
      EXPECT_FALSE(f.isVisible());
    });
    for (const auto& d : c.dialogos) acoes.push_back(d);
    ASSERT_TRUE(t::TFuncoesModuloCTE::Novo("57", lista.get()));
    EXPECT_TRUE(acoes.empty());
    acoes.clear();
    EXPECT_EQ(programa.alerta.Mensagens(), c.mensagens);
    EXPECT_EQ(Dinheiro(codcte), c.dinheiro);
    EXPECT_EQ(Contagem("select count(*) from cte where codcte = " + std::to_string(codcte) + " and numerocte > 0"), 1);
  }
}

}  // namespace
