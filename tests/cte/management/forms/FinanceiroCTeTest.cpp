// The money of a saved CT-e: the instalment amounts and due dates, a
// generation written, replaced and removed by its own number (never by
// client, account and due date, which other receivables share), the
// cash-book entry of a paid CT-e asked once, the instalment dialog kept or
// cancelled, and the entries removed when an edit is saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "RegistroTeste.h"
#include "app/shell/TErroBanco.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/TEsperaOutraEstacao.h"
#include "cte/management/core/TFinanceiroCTe.h"
#include "cte/management/core/TParcelasCTe.h"
#include "cte/management/forms/TFuncoesFinanceiroCTE.h"

namespace {

namespace db = platform::db;
using cte::gestao::TFinanceiroCTe;
using cte::gestao::TGeracaoParcelas;
using cte::gestao::TParcelasCTe;
using cte::gestao::telas::TFuncoesFinanceiroCTE;
using namespace registrostest;

std::string Iso(vx::TDate d) { return d.ToIso(); }

TEST(ParcelasCTe, ValoresEmCentavosComORestoNaUltima) {
  struct Caso {
    double valor;
    int parcelas;
    std::vector<double> esperado;
  };
  const Caso casos[] = {
      {100.0, 3, {33.33, 33.33, 33.34}},
      {200.0, 3, {66.66, 66.66, 66.68}},
      {100.0, 1, {100.0}},
      {10.0, 4, {2.5, 2.5, 2.5, 2.5}},
      {0.05, 3, {0.01, 0.01, 0.03}},
      {0.02, 3, {0.0, 0.0, 0.02}},
      {1234.57, 2, {617.28, 617.29}},
  };
  for (const auto& c : casos) {
    const auto v = TParcelasCTe::Valores(c.valor, c.parcelas);
    // An exact comparison of doubles: the parts have to be the same doubles as the two-decimal
    // literals. The sum below gets a tolerance, because adding such values drifts by tiny
    // fractions.
    EXPECT_EQ(v, c.esperado) << c.valor << " / " << c.parcelas;
    double soma = 0;
    for (double x : v) soma += x;
    EXPECT_NEAR(soma, c.valor, 1e-9) << c.valor << " / " << c.parcelas;
  }
  // Zero parts and a negative value are refused with an exception, so neither can reach the
  // division.
  EXPECT_THROW((void)TParcelasCTe::Valores(100.0, 0), std::invalid_argument);
  EXPECT_THROW((void)TParcelasCTe::Valores(-1.0, 2), std::invalid_argument);
}

TEST(ParcelasCTe, VencimentosUmMesCalendarioDoAnterior) {
  struct Caso {
    vx::TDate primeiro;
    int parcelas;
    std::vector<std::string> esperado;
  };
  // Each date is counted from the one before it, not from the first. After 31 January comes 28
  // February, and from there 28 March; the day doesn't go back to 31. The 2024 case does the same
  // from 29 February.
  const Caso casos[] = {
      {vx::TDate::Encode(2025, 1, 31), 3, {"2025-01-31", "2025-02-28", "2025-03-28"}},
      {vx::TDate::Encode(2024, 1, 31), 3, {"2024-01-31", "2024-02-29", "2024-03-29"}},
      {vx::TDate::Encode(2025, 11, 30), 3, {"2025-11-30", "2025-12-30", "2026-01-30"}},
      {vx::TDate::Encode(2025, 5, 10), 1, {"2025-05-10"}},
  };
  for (const auto& c : casos) {
    std::vector<std::string> r;
    for (const auto d : TParcelasCTe::Vencimentos(c.primeiro, c.parcelas)) r.push_back(Iso(d));
    EXPECT_EQ(r, c.esperado) << Iso(c.primeiro);
  }
}

// What the instalment dialog says was received, and the rest it offers (never below 0).
TEST(RecebidoCTe, TextoEORestante) {
  // The members of recebido run: instalments with money received and their whole value, cash-book
  // entries and their sum, then how many of those instalments were received in part, their whole
  // value and what is still owed on them. The first pair includes the ones received in part.
  struct Caso {
    cte::gestao::TRecebidoCTe recebido;
    double total;
    std::string texto;
    double restante;
  };
  // The last case traced: 3 instalments less 2 in part leaves 1, worth 1559.55 - 1039.70 = 519.85;
  // with the 100.00 of the cash book the text says 619,85. The rest offered takes off the whole
  // values: 2000 - 1559.55 - 100 = 340.45. In the fourth case 1600 exceeds the total of 1559.55,
  // so the rest stops at 0.
  const Caso casos[] = {
      {{}, 100.0, "", 100.0},
      {{1, 519.85, 0, 0}, 1559.55, "Já recebido: R$ 519,85 (1 parcela).", 1039.70},
      {{2, 1039.70, 1, 100.0}, 1559.55, "Já recebido: R$ 1.139,70 (2 parcelas e 1 lançamento no Livro Caixa).", 419.85},
      {{0, 0, 2, 1600.0}, 1559.55, "Já recebido: R$ 1.600,00 (2 lançamentos no Livro Caixa).", 0.0},
      // One received in part counts whole: its rest is collected through it.
      {{1, 519.85, 0, 0, 1, 519.85, 219.85}, 1559.55,
       "Recebida em parte e mantida: 1 parcela de R$ 519,85, com R$ 219,85 ainda a receber.", 1039.70},
      {{3, 1559.55, 1, 100.0, 2, 1039.70, 600.0}, 2000.0,
       "Já recebido: R$ 619,85 (1 parcela e 1 lançamento no Livro Caixa). Recebidas em parte e mantidas: 2 parcelas "
       "de R$ 1.039,70, com R$ 600,00 ainda a receber.",
       340.45},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(TFinanceiroCTe::TextoRecebido(c.recebido), c.texto);
    cte::gestao::TDinheiroCTe d;
    d.valortotal = c.total;
    d.recebido = c.recebido;
    EXPECT_DOUBLE_EQ(d.Restante(), c.restante) << c.texto;
  }
}

// Runs the money steps against real tables. GerarFinanceiro stores the CT-e and then calls the
// program's own entry point, while the answers to its questions wait in programa.alerta and the
// steps for its dialogs in acoes. Both are queues filled before the call, so they have to match
// the questions and windows that really come.
class FinanceiroCTe : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // With the identities restarted, account 1 is "Receita de Fretes", payment form 1 is "PIX",
    // and the first receivable written has key 1. Several tests name rows by these numbers.
    conn().ExecuteRaw(
        "truncate contasareceber, livrocaixa, formapagamento, cliente, participante, planoconta, cte restart identity "
        "cascade");
    conn().ExecuteRaw("insert into planoconta (descicao, tipo) values ('Receita de Fretes', 'E'), ('Aluguel', 'S')");
    conn().ExecuteRaw("insert into formapagamento (descricao) values ('PIX'), ('Dinheiro')");
    // The sender is inserted first and so gets participant code 1, the recipient 2.
    remetente = Participante("Remetente Ltda", "11.222.333/0001-81");
    destinatario = Participante("Destino Comercio", "44.555.666/0001-72");
    TFuncoesFinanceiroCTE::aoCriarJanela = Condutor();
  }
  void TearDown() override {
    TFuncoesFinanceiroCTE::aoCriarJanela = nullptr;
    RegistroTeste::TearDown();
  }
  int Participante(const std::string& nome, const std::string& cnpj) {
    return conn()
        .Execute("insert into participante (razaossocialnome, cnpjcpf) values (:n, :c) returning codparticipante",
                 {{"n", db::Value(nome)}, {"c", db::Value(cnpj)}})
        .field(0, 0)
        .AsInt32();
  }
  // The link in codparticipantecte is what marks this client as the participant's. A client that
  // merely has the same name doesn't count as such, which a later test checks.
  int ClienteDe(int codparticipante) {
    return conn()
        .Execute("insert into cliente (razaosocialnome, codparticipantecte) select razaossocialnome, codparticipante "
                 "from participante where codparticipante = :p returning codcliente",
                 {{"p", db::Value(codparticipante)}})
        .field(0, 0)
        .AsInt32();
  }
  // Receivables as "codcte|client|account|due date|value|parcela|documento", by key.
  std::vector<std::string> Receber() {
    std::vector<std::string> r;
    // In SQL, joining text with a null gives null, so the columns that may be empty go through
    // coalesce; without it one empty account would blank the whole line.
    const auto res = conn().ExecuteRaw(
        "select coalesce(codcte::text, '-') || '|' || codcliente || '|' || coalesce(codplanoconta::text, '-') || '|' || "
        "datavencimento || '|' "
        "|| valor || '|' || coalesce(parcela, '') || '|' || coalesce(documento, '') from contasareceber "
        "order by codcontasareceber");
    for (int i = 0; i < res.rowCount(); ++i) r.push_back(res.field(i, 0).AsText());
    return r;
  }
  // Fixed values for what most tests don't vary: account 1, issue on 20 January, first due date 31
  // January. The document number is ten times the CT-e's code, so CT-e 7 writes "70/1", "70/2" and
  // so on.
  TGeracaoParcelas Geracao(int codcte, int cliente, double valor, int parcelas) {
    TGeracaoParcelas g;
    g.codcte = codcte;
    g.codcliente = cliente;
    g.codplanoconta = 1;
    g.documento = std::to_string(codcte * 10);
    g.dataemissao = vx::TDate::Encode(2025, 1, 20);
    g.primeiroVencimento = vx::TDate::Encode(2025, 1, 31);
    g.valor = valor;
    g.parcelas = parcelas;
    return g;
  }
  // The CT-e as a save stored it: the money steps read it again and go by it.
  void CTe(int codcte, const std::string& indicador, double valor = 100.0) {
    // Tests save the same CT-e more than once. A repeat changes just the total and the payment
    // indicator of the existing row, as an edit would, instead of failing on the key.
    conn().Execute(
        "insert into cte (codcte, numerocte, codremetente, coddestinatario, valortotal, datahoraemissao, "
        "indicadordepagamento) values (:c, 15, :r, :d, :v, '2025-01-20 14:30', :i) on conflict (codcte) do update "
        "set valortotal = excluded.valortotal, indicadordepagamento = excluded.indicadordepagamento",
        {{"c", db::Value(codcte)},
         {"r", db::Value(remetente)},
         {"d", db::Value(destinatario)},
         {"v", db::Value(valor)},
         {"i", db::Value(indicador)}});
  }
  // What the save's message is told was recorded.
  std::string GerarFinanceiro(int codcte, const std::string& indicador, double valor = 100.0,
                              const std::string& substituido = {}) {
    // The row has to exist with the same total and indicator before the call below, since a stored
    // CT-e that differs from what the clerk was told is refused.
    CTe(codcte, indicador, valor);
    return TFuncoesFinanceiroCTE::GerarFinanceiroCTe(codcte, remetente, destinatario, valor, 15,
                                                    vx::TDateTime::Encode(2025, 1, 20, 14, 30), indicador,
                                                    substituido);
  }
  // An instalment marked received, as the receivables program does.
  void MarcarRecebida(int codcontasareceber) {
    // Sets both marks of a received instalment: the situation "1" and nothing left to receive.
    conn().ExecuteRaw("update contasareceber set situacao = '1', valorresto = 0 where codcontasareceber = " +
                      std::to_string(codcontasareceber));
  }
  // Part of an instalment received, as the receivables program records it:
  // still open, its rest lowered.
  void ReceberEmParte(int codcontasareceber, double resto) {
    // The situation stays "0", so the lowered rest is the only sign that money came in.
    conn().Execute("update contasareceber set valorresto = :r where codcontasareceber = :k",
                   {{"r", db::Value(resto)}, {"k", db::Value(codcontasareceber)}});
  }
  // Fills the instalment dialog and presses the lower "Gerar".
  static void GerarNoDialogo(QWidget& w, const QString& valor, const QString& parcelas, const QString& data,
                             const QString& intervalo, const QString& plano) {
    Filho<QDoubleSpinBox>(w, "CurrencyEditvalor").setValue(valor.toDouble());
    Colar(Filho<QLineEdit>(w, "edtparcelas"), parcelas);
    Filho<QLineEdit>(w, "DateEditprimeiraparcela").setText(data);
    Colar(Filho<QLineEdit>(w, "edtintervalo"), intervalo);
    EscolherItem(Filho<QComboBox>(w, "cbPlanoContas"), plano);
    Filho<QPushButton>(w, "btnGerar").click();
  }
  // What the instalment dialog says was received, its "R$" kept with the amount by a no-break space.
  static std::string Recebido(QWidget& w) {
    const QString texto = Filho<QLabel>(w, "lbRecebido").text();
    // An ordinary space after "R$" would let the label break the line between sign and amount. The
    // no-break space is then turned into a plain one, so the expected texts can be written
    // normally.
    EXPECT_FALSE(texto.contains("R$ ")) << texto.toStdString();
    return QString(texto).replace(QChar(0x00A0), ' ').toStdString();
  }
  static std::vector<std::string> Grade(QWidget& w) {
    auto& g = Filho<QTableWidget>(w, "gridParcelas");
    std::vector<std::string> r;
    for (int i = 0; i < g.rowCount(); ++i) {
      std::string linha;
      // item() returns null for a cell that was never filled, so this relies on the dialog setting
      // all cells of a row.
      for (int c = 0; c < g.columnCount(); ++c) linha += (c ? "|" : "") + g.item(i, c)->text().toStdString();
      r.push_back(linha);
    }
    return r;
  }
  int remetente = 0, destinatario = 0;
};

TEST_F(FinanceiroCTe, GeracaoGravadaComSeusTextosENumero) {
  const int cliente = ClienteDe(destinatario);
  const int g1 = TParcelasCTe::Gerar(conn(), Geracao(7, cliente, 100.0, 3));
  const int g2 = TParcelasCTe::Gerar(conn(), Geracao(8, cliente, 50.0, 1));
  // The generation number grows with each generation, whichever CT-e it belongs to: 1 for CT-e 7,
  // then 2 for CT-e 8.
  EXPECT_EQ(g1, 1);
  EXPECT_EQ(g2, 2);
  const std::vector<std::string> esperado{
      "7|1|1|2025-01-31|33.33|1/3|CT-E Nº.: 70/1", "7|1|1|2025-02-28|33.33|2/3|CT-E Nº.: 70/2",
      "7|1|1|2025-03-28|33.34|3/3|CT-E Nº.: 70/3", "8|1|1|2025-01-31|50|1/1|CT-E Nº.: 80/1"};
  EXPECT_EQ(Receber(), esperado);
  // All 4 rows, 3 + 1, have to match: open, with the whole value still to receive, an empty text
  // rather than null as the remark, and no link to a seller or another record.
  const auto r = conn().ExecuteRaw(
      "select count(*) from contasareceber where situacao = '0' and valorresto = valor and observacao = '' and "
      "dataemissao = '2025-01-20' and geradopor is null and vinculo is null and codvendedor is null");
  EXPECT_EQ(r.field(0, 0).AsInt64(), 4);
  const auto lista = TParcelasCTe::Listar(conn(), g1, 7);
  ASSERT_EQ(lista.size(), 3u);
  EXPECT_EQ(lista[2].parcela, "3/3");
  EXPECT_DOUBLE_EQ(lista[2].valor, 33.34);
  // The generation number alone isn't enough: asked for with another CT-e's code, it lists
  // nothing.
  EXPECT_TRUE(TParcelasCTe::Listar(conn(), g1, 8).empty());
}

TEST_F(FinanceiroCTe, RemocaoPorGeracaoPoupaOutrosRecebiveisDoMesmoClienteContaEData) {
  const int cliente = ClienteDe(destinatario);
  const int minha = TParcelasCTe::Gerar(conn(), Geracao(7, cliente, 90.0, 2));
  // Same client, account and due dates: another CT-e's generation, and a
  // boleto's receivable without CT-e.
  const int outra = TParcelasCTe::Gerar(conn(), Geracao(9, cliente, 40.0, 2));
  conn().Execute(
      "insert into contasareceber (codcliente, codplanoconta, datavencimento, valor, parcela, documento, codboleto) "
      "values (:c, 1, '2025-01-31', 12, '1', 'Boleto 3/1', 3)",
      {{"c", db::Value(cliente)}});
  // Removal also needs the number and the CT-e to agree. The result is the count of rows removed,
  // 0 here and 2 in the next line.
  EXPECT_EQ(TParcelasCTe::Remover(conn(), outra, 7), 0) << "another CT-e's generation number";
  EXPECT_EQ(TParcelasCTe::Remover(conn(), minha, 7), 2);
  const std::vector<std::string> ficam{"9|1|1|2025-01-31|20|1/2|CT-E Nº.: 90/1", "9|1|1|2025-02-28|20|2/2|CT-E Nº.: 90/2",
                                       "-|1|1|2025-01-31|12|1|Boleto 3/1"};
  EXPECT_EQ(Receber(), ficam);

  // A new generation in place of one of the same CT-e: the old one goes, the rest stays.
  const int nova = TParcelasCTe::Gerar(conn(), Geracao(9, cliente, 30.0, 1), outra);
  EXPECT_GT(nova, 0);
  // Receber sorts by key, so the boleto's older row now comes first and the new instalment last.
  const std::vector<std::string> depois{"-|1|1|2025-01-31|12|1|Boleto 3/1", "9|1|1|2025-01-31|30|1/1|CT-E Nº.: 90/1"};
  EXPECT_EQ(Receber(), depois);

  // A failing generation leaves the one it was to replace.
  auto falha = Geracao(9, cliente, 30.0, 1);
  // The insert fails in the database, after the point where a replacement has begun. The old
  // generation can survive this only if its removal and the new rows stand or fall together.
  falha.documento = std::string(80, '9');  // longer than the column
  EXPECT_THROW(TParcelasCTe::Gerar(conn(), falha, nova), db::DbError);
  EXPECT_EQ(Receber(), depois);
}

TEST_F(FinanceiroCTe, PagoPerguntaUmaVezEGravaOPagadorEscolhido) {
  // Queues a "yes" for the question about the cash book; the payment dialog follows from it.
  programa.alerta.Responder(true);
  acoes.push_back([](QWidget& w) {
    EXPECT_EQ(w.windowTitle().toStdString(), "Seleciona Forma Pagamento / PlanoContas");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(ItensDe(Filho<QComboBox>(w, "cbPlanoContas")), (std::vector<std::string>{"", "Aluguel", "Receita de Fretes"}));
    EXPECT_EQ(ItensDe(Filho<QComboBox>(w, "cbFormaPagamento")), (std::vector<std::string>{"", "Dinheiro", "PIX"}));
    EXPECT_TRUE(Filho<QRadioButton>(w, "rbRemetente").isChecked());
    Foto(w, "financeiro-pagamento");
    EscolherItem(Filho<QComboBox>(w, "cbPlanoContas"), "Receita de Fretes");
    EscolherItem(Filho<QComboBox>(w, "cbFormaPagamento"), "PIX");
    // Picks the recipient against the preset sender, so the payer stored below proves that the
    // choice was used.
    Filho<QRadioButton>(w, "rbDestinatario").setChecked(true);
    Filho<QPushButton>(w, "btnConfirmar").click();
  });
  EXPECT_EQ(GerarFinanceiro(42, "Pago", 250.5), "Registro Inserido no Livro Caixa Com Sucesso!");
  // The success is the save's own message: none here.
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Deseja Enviar Movimentação para o Livro Caixa?",
                                      "Informe a Forma de Pagamento e o Plano de Contas"}));
  // The client column is expected to hold the payer's participant code, 2 for the recipient. The
  // type is "E", and the entry's date is the issue date without its time.
  const auto r = conn().ExecuteRaw(
      "select codfrete || '|' || codcliente || '|' || codplanoconta || '|' || codformapagamento || '|' || valor || '|' "
      "|| tipo || '|' || datalancamento || '|' || descricao from livrocaixa");
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 0).AsText(),
            "42|" + std::to_string(destinatario) + "|1|1|250.5|E|2025-01-20|Movimentação CT-e Nº: 15");

  // Saved again: the entry exists, nothing is asked.
  programa.alerta.Limpar();
  // The existing entry is found by the CT-e's code, so a repeated save returns an empty text and
  // leaves the count at 1.
  EXPECT_EQ(GerarFinanceiro(42, "Pago", 250.5), "");
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
  EXPECT_EQ(Contagem("select count(*) from livrocaixa"), 1);
}

TEST_F(FinanceiroCTe, PagoDialogoCanceladoOuIncompletoNaoGravaEPerguntaDeNovo) {
  programa.alerta.Responder(true);
  acoes.push_back([this](QWidget& w) {
    // Chooses the account but no payment form, so the first attempt to confirm is incomplete.
    EscolherItem(Filho<QComboBox>(w, "cbPlanoContas"), "Aluguel");
    Filho<QPushButton>(w, "btnConfirmar").click();  // no payment form
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(Mensagem(), "Preencha todos os campos!");
    // Pressing Esc ends in a call to reject, which is made here through the QDialog base. The
    // dialog has to stay open, leaving btnCancelar as the way out.
    static_cast<QDialog&>(w).reject();  // Esc: the dialog ends only through its buttons
    EXPECT_TRUE(w.isVisible());
    Filho<QPushButton>(w, "btnCancelar").click();
  });
  EXPECT_EQ(GerarFinanceiro(42, "Pago"), "");
  EXPECT_EQ(Mensagem(), "Operação Cancelada!");
  EXPECT_EQ(Contagem("select count(*) from livrocaixa"), 0);
  // One dialog was opened. The same count after the "no" below shows that no second one followed.
  EXPECT_EQ(janelas.size(), 1u);

  // The next save asks again; "no" records nothing and opens nothing.
  programa.alerta.Limpar();
  programa.alerta.Responder(false);
  EXPECT_EQ(GerarFinanceiro(42, "Pago"), "");
  EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{"Deseja Enviar Movimentação para o Livro Caixa?"}));
  EXPECT_EQ(janelas.size(), 1u);

  // Indicators other than the two record nothing and ask nothing.
  programa.alerta.Limpar();
  // The indicator is compared exactly, with its capitals: "pago" and "A pagar" are treated like an
  // unknown one.
  for (const char* outro : {"", "Outros", "pago", "A pagar"}) EXPECT_EQ(GerarFinanceiro(42, outro), "") << outro;
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
}

TEST_F(FinanceiroCTe, APagarRespondidoNaoNadaGeraEPerguntaDeNovo) {
  // Runs twice because a "no" isn't remembered: the second save puts the same question again.
  for (int vez = 0; vez < 2; ++vez) {
    programa.alerta.Limpar();
    programa.alerta.Responder(false);
    EXPECT_EQ(GerarFinanceiro(42, "A Pagar"), "");
    EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{"Deseja Gerar Contas à Receber para o Boleto?"}));
  }
  EXPECT_TRUE(janelas.empty());
  EXPECT_EQ(Contagem("select count(*) from contasareceber"), 0);
}

TEST_F(FinanceiroCTe, DialogoGeraDuasVezesEMantemSoASegunda) {
  const int cliente = ClienteDe(destinatario);
  programa.alerta.Responder(true);
  acoes.push_back([this](QWidget& w) {
    EXPECT_EQ(w.windowTitle().toStdString(), "Gerar Parcelas");
    // Nothing can be confirmed until a set of instalments has been generated.
    EXPECT_FALSE(Filho<QPushButton>(w, "BtnConfirmar").isEnabled());
    EXPECT_DOUBLE_EQ(Filho<QDoubleSpinBox>(w, "CurrencyEditvalor").value(), 100.0);
    GerarNoDialogo(w, "100", "3", "31/01/2025", "30", "Receita de Fretes");
    EXPECT_TRUE(Filho<QPushButton>(w, "BtnConfirmar").isEnabled());
    EXPECT_EQ(Grade(w), (std::vector<std::string>{"CT-E Nº.: 15/1|1/3|33,33|31/01/2025",
                                                  "CT-E Nº.: 15/2|2/3|33,33|28/02/2025",
                                                  "CT-E Nº.: 15/3|3/3|33,34|28/03/2025"}));
    Foto(w, "financeiro-parcelas");
    // Generating again replaces the grid instead of adding to it. The due dates go by calendar
    // month here as well: with 15 typed as the interval, 10/02 is followed by 10/03. The empty
    // account stands for none chosen.
    GerarNoDialogo(w, "120", "2", "10/02/2025", "15", "");
    EXPECT_EQ(Grade(w), (std::vector<std::string>{"CT-E Nº.: 15/1|1/2|60,00|10/02/2025",
                                                  "CT-E Nº.: 15/2|2/2|60,00|10/03/2025"}));
    Filho<QPushButton>(w, "BtnConfirmar").click();
  });
  // The text returned is meant for the save's own message, which is why the alerts recorded below
  // contain just the question.
  EXPECT_EQ(GerarFinanceiro(42, "A Pagar"), "Contas A Receber Gerado com Sucesso!");
  // No account chosen: none stored.
  const std::vector<std::string> esperado{"42|" + std::to_string(cliente) + "|-|2025-02-10|60|1/2|CT-E Nº.: 15/1",
                                          "42|" + std::to_string(cliente) + "|-|2025-03-10|60|2/2|CT-E Nº.: 15/2"};
  EXPECT_EQ(Receber(), esperado);
  // Confirmar is a step of the CT-e's save: the save says it, once.
  EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{"Deseja Gerar Contas à Receber para o Boleto?"}));
  // The recipient was a client already: not converted again.
  EXPECT_EQ(Contagem("select count(*) from cliente"), 1);
}

TEST_F(FinanceiroCTe, DialogoCanceladoRemoveSuaGeracaoESoEla) {
  const int cliente = ClienteDe(destinatario);
  // Another CT-e's instalments with the same client, account and due date.
  TParcelasCTe::Gerar(conn(), Geracao(9, cliente, 40.0, 1));
  // The later comparisons use this snapshot, so they catch both a leftover of the cancelled dialog
  // and a row lost from CT-e 9, whose instalment shares client, account and due date with the
  // first one generated here.
  const auto antes = Receber();
  programa.alerta.Responder(true);
  acoes.push_back([](QWidget& w) {
    GerarNoDialogo(w, "100", "2", "31/01/2025", "30", "Receita de Fretes");
    EXPECT_EQ(Grade(w).size(), 2u);
    Filho<QPushButton>(w, "btnCancelar").click();
  });
  EXPECT_EQ(GerarFinanceiro(42, "A Pagar"), "");
  EXPECT_EQ(Receber(), antes);
  EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{"Deseja Gerar Contas à Receber para o Boleto?"}));

  // Cancelled before any generation: nothing written, nothing deleted, no success.
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  acoes.push_back([](QWidget& w) { Filho<QPushButton>(w, "btnCancelar").click(); });
  // An empty text tells the save that nothing was recorded, so its message can't claim a success.
  EXPECT_EQ(GerarFinanceiro(42, "A Pagar"), "");
  EXPECT_EQ(Receber(), antes);
  EXPECT_EQ(programa.alerta.Mensagens(), (std::vector<std::string>{"Deseja Gerar Contas à Receber para o Boleto?"}));
}

TEST_F(FinanceiroCTe, DialogoRecusaCamposInvalidosSemGravar) {
  struct Caso {
    QString valor, parcelas, data, intervalo, mensagem;
  };
  // Each case has a single error. An empty date counts as a blank field, not as an invalid one,
  // and so does an amount of 0; 0 instalments has a message of its own.
  const Caso casos[] = {
      {"100", "3", "31/02/2025", "30", "Data Inválida!"},
      {"100", "3", "15/13/2025", "30", "Data Inválida!"},
      {"100", "3", "", "30", "Campos obrigatórios em branco!"},
      {"0", "3", "31/01/2025", "30", "Campos obrigatórios em branco!"},
      {"100", "", "31/01/2025", "30", "Campos obrigatórios em branco!"},
      {"100", "3", "31/01/2025", "", "Campos obrigatórios em branco!"},
      {"100", "0", "31/01/2025", "30", "Parcelas: informe um número inteiro maior que zero!"},
  };
  programa.alerta.Responder(true);
  acoes.push_back([&](QWidget& w) {
    // One dialog takes all the cases in turn, so a refusal must leave it open and usable, with
    // BtnConfirmar still disabled.
    for (const auto& c : casos) {
      GerarNoDialogo(w, c.valor, c.parcelas, c.data, c.intervalo, "Aluguel");
      EXPECT_EQ(Mensagem(), c.mensagem.toStdString()) << c.data.toStdString() << " " << c.parcelas.toStdString();
      EXPECT_FALSE(Filho<QPushButton>(w, "BtnConfirmar").isEnabled());
      if (c.mensagem == "Data Inválida!") {
        // An invalid date is wiped down to its bare separators and gets the focus, ready to be
        // typed again.
        EXPECT_EQ(Filho<QLineEdit>(w, "DateEditprimeiraparcela").text().toStdString(), "//");
        EXPECT_TRUE(Filho<QLineEdit>(w, "DateEditprimeiraparcela").hasFocus());
      }
    }
    // Letters never reach the whole-number fields.
    Digitar(Filho<QLineEdit>(w, "edtparcelas"), "2x");
    // Typing "2x" leaves "2": the letter is refused and the digit stays.
    EXPECT_EQ(Filho<QLineEdit>(w, "edtparcelas").text().toStdString(), "2");
    Filho<QPushButton>(w, "btnCancelar").click();
  });
  (void)GerarFinanceiro(42, "A Pagar");
  EXPECT_EQ(Contagem("select count(*) from contasareceber"), 0);
}

TEST_F(FinanceiroCTe, DestinatarioSemClienteViraClienteUmaVez) {
  programa.alerta.Responder(true);
  // Generates twice in the same dialog, because the recipient isn't a client yet and a second pass
  // could create the client again. One row in cliente is the proof that it didn't.
  acoes.push_back([](QWidget& w) {
    GerarNoDialogo(w, "80", "1", "05/03/2025", "30", "Aluguel");
    GerarNoDialogo(w, "80", "2", "05/03/2025", "30", "Aluguel");
    Filho<QPushButton>(w, "BtnConfirmar").click();
  });
  (void)GerarFinanceiro(42, "A Pagar", 80.0);
  const auto r = conn().Execute("select codcliente, razaosocialnome, cnpjcpf from cliente where codparticipantecte = :p",
                                {{"p", db::Value(destinatario)}});
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 1).AsText(), "Destino Comercio");
  EXPECT_EQ(r.field(0, 2).AsText(), "44.555.666/0001-72");
  // The 2 are the instalments of the second generation; the single one of the first was replaced,
  // not kept beside it.
  EXPECT_EQ(Contagem("select count(*) from contasareceber where codcliente = " + std::to_string(r.field(0, 0).AsInt32())),
            2);
}

TEST_F(FinanceiroCTe, HomonimoNuncaRecebeAsParcelasDoDestinatario) {
  // A client of the same name that is not linked to the recipient.
  conn().ExecuteRaw("insert into cliente (razaosocialnome, cnpjcpf) values ('Destino Comercio', '99.888.777/0001-66')");
  // The unlinked client of the same name has key 1, so the count for codcliente = 1 below must
  // stay 0 in both cases.
  struct Caso {
    bool exportar;
    int64_t parcelas;
  };
  // The refusal comes first on purpose: it leaves the recipient without a client, so the second
  // round meets the same question about the name.
  for (const Caso c : {Caso{false, 0}, Caso{true, 1}}) {
    programa.alerta.Limpar();
    programa.alerta.Responder(true);       // generate receivables?
    programa.alerta.Responder(c.exportar);  // a client of that name exists: export anyway?
    acoes.push_back([](QWidget& w) {
      GerarNoDialogo(w, "80", "1", "05/03/2025", "30", "Aluguel");
      // If the export was refused there is no client to charge and no set to confirm, so the
      // button stays disabled and the dialog is cancelled instead.
      if (Filho<QPushButton>(w, "BtnConfirmar").isEnabled()) Filho<QPushButton>(w, "BtnConfirmar").click();
      else Filho<QPushButton>(w, "btnCancelar").click();
    });
    (void)GerarFinanceiro(42, "A Pagar", 80.0);
    EXPECT_EQ(Contagem("select count(*) from contasareceber"), c.parcelas) << c.exportar;
    EXPECT_EQ(Contagem("select count(*) from contasareceber where codcliente = 1"), 0) << c.exportar;
  }
  // Joins through the link to the participant, which shows that the instalment went to a new
  // client made for the recipient.
  EXPECT_EQ(Contagem("select count(*) from contasareceber r join cliente c on c.codcliente = r.codcliente "
                     "where c.codparticipantecte = " + std::to_string(destinatario)),
            1);
}

// An edit replaces the open instalments of the indicator stored before it:
// they go with what records the new ones, or on "Não"; a dialog cancelled
// keeps them. A cash-book entry records money received: no edit removes it,
// and a CT-e that has one is not asked again.
TEST_F(FinanceiroCTe, EdicaoSubstituiOsLancamentosDoIndicadorAnterior) {
  const int cliente = ClienteDe(destinatario);
  // Rebuilds the same state before each case: CT-e 42 with 2 instalments and 1 cash entry; beside
  // it an instalment and a cash entry of CT-e 9 and a boleto's receivable without CT-e. That is
  // the "2 parcelas, 1 caixa, 2+1 de outros" of a case in which nothing changes.
  auto preparar = [&] {
    conn().ExecuteRaw("truncate contasareceber, livrocaixa restart identity");
    TParcelasCTe::Gerar(conn(), Geracao(42, cliente, 100.0, 2));
    TParcelasCTe::Gerar(conn(), Geracao(9, cliente, 40.0, 1));
    conn().Execute("insert into contasareceber (codcliente, valor, codboleto) values (:c, 12, 3)",
                   {{"c", db::Value(cliente)}});
    for (int codcte : {42, 9}) {
      cte::gestao::TLancamentoCaixaCTe l;
      l.codcte = codcte;
      l.valor = 10;
      TFinanceiroCTe::GravarLivroCaixa(conn(), l);
    }
  };
  auto gerar = [&](const std::string& indicador, const std::string& substituido) {
    return GerarFinanceiro(42, indicador, 100.0, substituido);
  };
  // Counts the boleto's row through "is distinct from", since its codcte is null and a plain <>
  // would leave it out.
  const auto daCte42 = [&] {
    return std::to_string(Contagem("select count(*) from contasareceber where codcte = 42")) + " parcelas, " +
           std::to_string(Contagem("select count(*) from livrocaixa where codfrete = 42")) + " caixa, " +
           std::to_string(Contagem("select count(*) from contasareceber where codcte is distinct from 42")) + "+" +
           std::to_string(Contagem("select count(*) from livrocaixa where codfrete <> 42")) + " de outros";
  };
  // One save each: the new indicator, the one stored before it, the answer to the question, the
  // steps in the dialog and the state expected afterwards.
  struct Caso {
    const char* nome;
    const char* indicador;
    const char* substituido;
    bool sim;
    std::function<void(QWidget&)> dialogo;  // empty: no dialog expected
    const char* depois;
  };
  const auto cancelar = [](QWidget& w) { Filho<QPushButton>(w, "btnCancelar").click(); };
  const auto gerarParcela = [](QWidget& w) {
    GerarNoDialogo(w, "100", "1", "31/01/2025", "30", "Receita de Fretes");
    Filho<QPushButton>(w, "BtnConfirmar").click();
  };
  // What goes is decided by the replaced indicator. From "A Pagar" to "A Pagar", the 2 old
  // instalments give way to 1 new one. From "Pago" to "A Pagar" they aren't what is being
  // replaced, so the new one joins them: 2 + 1 = 3.
  const Caso casos[] = {
      {"an indicator that records nothing, nothing replaced", "Outros", "Outros", true, {}, "2 parcelas, 1 caixa, 2+1 de outros"},
      {"to Outros: the instalments go", "Outros", "A Pagar", true, {}, "0 parcelas, 1 caixa, 2+1 de outros"},
      {"A Pagar, answered Não: the old instalments go", "A Pagar", "A Pagar", false, {}, "0 parcelas, 1 caixa, 2+1 de outros"},
      {"A Pagar, dialog cancelled: the old instalments stay", "A Pagar", "A Pagar", true, cancelar,
       "2 parcelas, 1 caixa, 2+1 de outros"},
      {"A Pagar, new instalments: they replace the old ones", "A Pagar", "A Pagar", true, gerarParcela,
       "1 parcelas, 1 caixa, 2+1 de outros"},
      {"A Pagar to Pago with a cash entry already: not asked, the instalments go", "Pago", "A Pagar", true, {},
       "0 parcelas, 1 caixa, 2+1 de outros"},
      {"Pago to Pago with its entry: not asked, the entry stays", "Pago", "Pago", true, {},
       "2 parcelas, 1 caixa, 2+1 de outros"},
      {"Pago to A Pagar, new instalments: the cash entry stays", "A Pagar", "Pago", true, gerarParcela,
       "3 parcelas, 1 caixa, 2+1 de outros"},
      {"Pago to A Pagar, answered Não: the cash entry stays", "A Pagar", "Pago", false, {},
       "2 parcelas, 1 caixa, 2+1 de outros"},
      {"Pago to Outros: the cash entry stays", "Outros", "Pago", true, {}, "2 parcelas, 1 caixa, 2+1 de outros"},
  };
  for (const auto& c : casos) {
    preparar();
    programa.alerta.Limpar();
    // Answers only where a question comes: an answer left queued would answer the next case.
    const bool pergunta = std::string(c.indicador) == "A Pagar";
    // Only "A Pagar" leads to a question in these cases. "Pago" doesn't, because CT-e 42 has its
    // cash entry already.
    if (pergunta) programa.alerta.Responder(c.sim);
    if (c.dialogo) acoes.push_back(c.dialogo);
    (void)gerar(c.indicador, c.substituido);
    EXPECT_EQ(daCte42(), c.depois) << c.nome;
    // A queue not used up means the expected dialog never opened. It is cleared afterwards so that
    // one failed case doesn't hand its steps to the next.
    EXPECT_TRUE(acoes.empty()) << c.nome;
    acoes.clear();
  }
}

// R$ 1.559,55 in 3 instalments, the first received by the receivables
// program; an edit saved again. What came in stays whatever is answered; the
// new instalments cover the rest and are numbered after it; with nothing
// left, nothing is asked.
TEST_F(FinanceiroCTe, ParcelaRecebidaFicaEAsNovasCobremORestante) {
  const int cliente = ClienteDe(destinatario);
  // The identities restart, so the instalments have the keys 1 to 3 and key k is instalment k.
  // 1559.55 divides evenly into 3 times 519.85, which keeps cent remainders out of these cases.
  auto preparar = [&](int recebidas) {
    conn().ExecuteRaw("truncate contasareceber, livrocaixa restart identity");
    CTe(42, "A Pagar", 1559.55);
    auto g = Geracao(42, cliente, 1559.55, 3);
    // The same number as the CT-e's, so kept and new rows carry texts of one form, "15/1", "15/2",
    // "15/3".
    g.documento = "15";
    (void)TParcelasCTe::Gerar(conn(), g);
    for (int k = 1; k <= recebidas; ++k) MarcarRecebida(k);
  };
  // "parcela|valor|situacao|documento" of CT-e 42, by key; then the cash book.
  const auto linhas = [&] {
    std::vector<std::string> r;
    const auto res = conn().ExecuteRaw(
        "select parcela || '|' || valor || '|' || situacao || '|' || documento from contasareceber where codcte = 42 "
        "order by codcontasareceber");
    for (int i = 0; i < res.rowCount(); ++i) r.push_back(res.field(i, 0).AsText());
    // string_agg over no rows still returns one row, with null in it, which the next line shows as
    // "-".
    const auto caixa = conn().ExecuteRaw("select string_agg(valor::text, ',') from livrocaixa where codfrete = 42");
    r.push_back("caixa " + (caixa.field(0, 0).IsNull() ? std::string("-") : caixa.field(0, 0).AsText()));
    return r;
  };
  const std::string recebida = "1/3|519.85|1|CT-E Nº.: 15/1";
  const auto duasNovas = [this](QWidget& w) {
    // Offered: the total less what came in, said above the grid.
    EXPECT_DOUBLE_EQ(Filho<QDoubleSpinBox>(w, "CurrencyEditvalor").value(), 1039.70);
    EXPECT_EQ(Recebido(w), "Já recebido: R$ 519,85 (1 parcela).");
    EXPECT_TRUE(Filho<QLabel>(w, "lbRecebido").isVisible());
    Colar(Filho<QLineEdit>(w, "edtparcelas"), "2");
    Filho<QLineEdit>(w, "DateEditprimeiraparcela").setText("10/02/2025");
    Colar(Filho<QLineEdit>(w, "edtintervalo"), "30");
    Filho<QPushButton>(w, "btnGerar").click();
    // The numbering goes on after the kept instalment and the total counts it too: 1 kept + 2 new
    // gives 2/3 and 3/3, each 1039.70 / 2 = 519.85.
    EXPECT_EQ(Grade(w), (std::vector<std::string>{"CT-E Nº.: 15/2|2/3|519,85|10/02/2025",
                                                  "CT-E Nº.: 15/3|3/3|519,85|10/03/2025"}));
    Foto(w, "financeiro-parcelas-recebida");
    Filho<QPushButton>(w, "BtnConfirmar").click();
  };
  const auto cancelar = [](QWidget& w) { Filho<QPushButton>(w, "btnCancelar").click(); };
  // Confirms the cash entry without touching the payer, which stays on its preset.
  const auto caixa = [](QWidget& w) {
    EscolherItem(Filho<QComboBox>(w, "cbPlanoContas"), "Receita de Fretes");
    EscolherItem(Filho<QComboBox>(w, "cbFormaPagamento"), "PIX");
    Filho<QPushButton>(w, "btnConfirmar").click();
  };
  struct Caso {
    const char* nome;
    int recebidas;
    const char* indicador;
    std::optional<bool> resposta;  // none: nothing is asked
    std::function<void(QWidget&)> dialogo;
    std::string retorno;
    std::vector<std::string> depois;
  };
  // Whatever the answer, instalment 1/3 is in each expected result. An answered "Não" and a change
  // to "Outros" clear the open ones, a cancelled dialog keeps them, and "Pago" books just the
  // 1039.70 that hadn't come in yet.
  const Caso casos[] = {
      {"Sim: two new instalments after the received one", 1, "A Pagar", true, duasNovas,
       "Contas A Receber Gerado com Sucesso!",
       {recebida, "2/3|519.85|0|CT-E Nº.: 15/2", "3/3|519.85|0|CT-E Nº.: 15/3", "caixa -"}},
      {"Não: the open ones go, the received one stays", 1, "A Pagar", false, {}, "", {recebida, "caixa -"}},
      {"dialog cancelled: all stay", 1, "A Pagar", true, cancelar, "",
       {recebida, "2/3|519.85|0|CT-E Nº.: 15/2", "3/3|519.85|0|CT-E Nº.: 15/3", "caixa -"}},
      {"to Pago: the cash entry is the rest", 1, "Pago", true, caixa, "Registro Inserido no Livro Caixa Com Sucesso!",
       {recebida, "caixa 1039.7"}},
      {"to Outros: the open ones go, the received one stays", 1, "Outros", std::nullopt, {}, "",
       {recebida, "caixa -"}},
      {"all received: nothing asked, nothing removed", 3, "A Pagar", std::nullopt, {},
       TFuncoesFinanceiroCTE::kNadaAGerar,
       {recebida, "2/3|519.85|1|CT-E Nº.: 15/2", "3/3|519.85|1|CT-E Nº.: 15/3", "caixa -"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    preparar(c.recebidas);
    programa.alerta.Limpar();
    if (c.resposta) programa.alerta.Responder(*c.resposta);
    if (c.dialogo) acoes.push_back(c.dialogo);
    // kAPagar names the indicator stored before this edit, so the open instalments are the ones up
    // for replacement.
    EXPECT_EQ(GerarFinanceiro(42, c.indicador, 1559.55, TFinanceiroCTe::kAPagar), c.retorno);
    EXPECT_EQ(linhas(), c.depois);
    EXPECT_TRUE(acoes.empty());
    acoes.clear();
    // With no answer expected, the alert must have stayed silent; what happened is told through
    // the returned text alone.
    if (!c.resposta) {
      EXPECT_TRUE(programa.alerta.Mensagens().empty()) << ::testing::PrintToString(programa.alerta.Mensagens());
    }
  }
}

// The same R$ 1.559,55 in 3, the receivables program having received R$ 300,00
// of the first (still open, its rest R$ 219,85). That instalment is kept whole
// whatever is answered, with its own rest: the new ones cover the total less
// its whole value, so what is owed is never counted twice.
TEST_F(FinanceiroCTe, ParcelaRecebidaEmParteFicaInteiraEAsNovasCobremORestante) {
  const int cliente = ClienteDe(destinatario);
  // How each of the three instalments stands: ' ' as written, 'p' received in part, 'r' received.
  auto preparar = [&](const std::string& como) {
    // Keys start at 1 again, so position k - 1 of the pattern describes the instalment with key k.
    conn().ExecuteRaw("truncate contasareceber, livrocaixa restart identity");
    CTe(42, "A Pagar", 1559.55);
    auto g = Geracao(42, cliente, 1559.55, 3);
    g.documento = "15";
    (void)TParcelasCTe::Gerar(conn(), g);
    for (int k = 1; k <= 3; ++k) {
      // 519.85 - 300.00 received leaves 219.85.
      if (como[static_cast<size_t>(k - 1)] == 'p') ReceberEmParte(k, 219.85);
      if (como[static_cast<size_t>(k - 1)] == 'r') MarcarRecebida(k);
    }
  };
  // "parcela|valor|valorresto|situacao|documento" of CT-e 42, by key; the sum of the values; the cash book.
  const auto linhas = [&] {
    std::vector<std::string> r;
    const auto res = conn().ExecuteRaw(
        "select parcela || '|' || valor || '|' || valorresto || '|' || situacao || '|' || documento from "
        "contasareceber where codcte = 42 order by codcontasareceber");
    for (int i = 0; i < res.rowCount(); ++i) r.push_back(res.field(i, 0).AsText());
    // Adding doubles can leave stray decimals, so the sum is rounded to cents before it becomes
    // text. It shows at a glance whether the instalments together still make up the total.
    r.push_back("soma " + conn()
                              .ExecuteRaw("select coalesce(round(sum(valor)::numeric, 2)::text, '-') from "
                                          "contasareceber where codcte = 42")
                              .field(0, 0)
                              .AsText());
    const auto caixa = conn().ExecuteRaw("select string_agg(valor::text, ',') from livrocaixa where codfrete = 42");
    r.push_back("caixa " + (caixa.field(0, 0).IsNull() ? std::string("-") : caixa.field(0, 0).AsText()));
    return r;
  };
  const std::string emParte = "1/3|519.85|219.85|0|CT-E Nº.: 15/1";
  const auto gerar = [](double oferecido, const std::string& texto, const QString& quantas,
                        std::vector<std::string> grade) {
    // Captures by copy: the dialog opens long after the call that built this action has returned,
    // when references to its arguments would dangle.
    return [=](QWidget& w) {
      EXPECT_DOUBLE_EQ(Filho<QDoubleSpinBox>(w, "CurrencyEditvalor").value(), oferecido);
      EXPECT_EQ(Recebido(w), texto);
      Colar(Filho<QLineEdit>(w, "edtparcelas"), quantas);
      Filho<QLineEdit>(w, "DateEditprimeiraparcela").setText("10/02/2025");
      Colar(Filho<QLineEdit>(w, "edtintervalo"), "30");
      Filho<QPushButton>(w, "btnGerar").click();
      EXPECT_EQ(Grade(w), grade);
      Foto(w, "financeiro-parcelas-em-parte");
      Filho<QPushButton>(w, "BtnConfirmar").click();
    };
  };
  const auto caixa = [](QWidget& w) {
    EscolherItem(Filho<QComboBox>(w, "cbPlanoContas"), "Receita de Fretes");
    EscolherItem(Filho<QComboBox>(w, "cbFormaPagamento"), "PIX");
    Filho<QPushButton>(w, "btnConfirmar").click();
  };
  struct Caso {
    const char* nome;
    std::string como;
    const char* indicador;
    std::optional<bool> resposta;  // none: nothing is asked
    std::function<void(QWidget&)> dialogo;
    std::string retorno;
    std::vector<std::string> depois;
  };
  // The part still owed stays with its own instalment. In the first case the new ones cover
  // 1559.55 - 519.85 = 1039.70, not 1259.55, which would charge the 219.85 twice. In the "rp "
  // case two whole values come off, 1559.55 - 1039.70 = 519.85, and the new instalment is 3/3.
  // With "ppp" nothing is left to divide, and the text returned differs from the one for
  // instalments fully received.
  const Caso casos[] = {
      {"Sim: two new instalments after the one received in part", "p  ", "A Pagar", true,
       gerar(1039.70, "Recebida em parte e mantida: 1 parcela de R$ 519,85, com R$ 219,85 ainda a receber.", "2",
             {"CT-E Nº.: 15/2|2/3|519,85|10/02/2025", "CT-E Nº.: 15/3|3/3|519,85|10/03/2025"}),
       "Contas A Receber Gerado com Sucesso!",
       {emParte, "2/3|519.85|519.85|0|CT-E Nº.: 15/2", "3/3|519.85|519.85|0|CT-E Nº.: 15/3", "soma 1559.55",
        "caixa -"}},
      {"Não: the open ones go, the one received in part stays", "p  ", "A Pagar", false, {}, "",
       {emParte, "soma 519.85", "caixa -"}},
      {"to Pago: the cash entry is the rest", "p  ", "Pago", true, caixa,
       "Registro Inserido no Livro Caixa Com Sucesso!", {emParte, "soma 519.85", "caixa 1039.7"}},
      {"to Outros: the one received in part stays", "p  ", "Outros", std::nullopt, {}, "",
       {emParte, "soma 519.85", "caixa -"}},
      {"one received, one in part: one new instalment, numbered after both", "rp ", "A Pagar", true,
       gerar(519.85,
             "Já recebido: R$ 519,85 (1 parcela). Recebida em parte e mantida: 1 parcela de R$ 519,85, com R$ 219,85 "
             "ainda a receber.",
             "1", {"CT-E Nº.: 15/3|3/3|519,85|10/02/2025"}),
       "Contas A Receber Gerado com Sucesso!",
       {"1/3|519.85|0|1|CT-E Nº.: 15/1", "2/3|519.85|219.85|0|CT-E Nº.: 15/2", "3/3|519.85|519.85|0|CT-E Nº.: 15/3",
        "soma 1559.55", "caixa -"}},
      {"all received in part: nothing asked, nothing removed", "ppp", "A Pagar", std::nullopt, {},
       TFuncoesFinanceiroCTE::kNadaAGerarEmParte,
       {emParte, "2/3|519.85|219.85|0|CT-E Nº.: 15/2", "3/3|519.85|219.85|0|CT-E Nº.: 15/3", "soma 1559.55",
        "caixa -"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    preparar(c.como);
    programa.alerta.Limpar();
    if (c.resposta) programa.alerta.Responder(*c.resposta);
    if (c.dialogo) acoes.push_back(c.dialogo);
    // The answer decides about untouched instalments only; the one with money on it is expected
    // back with value, rest and situation unchanged.
    EXPECT_EQ(GerarFinanceiro(42, c.indicador, 1559.55, TFinanceiroCTe::kAPagar), c.retorno);
    EXPECT_EQ(linhas(), c.depois);
    EXPECT_TRUE(acoes.empty());
    acoes.clear();
    if (!c.resposta) {
      EXPECT_TRUE(programa.alerta.Mensagens().empty()) << ::testing::PrintToString(programa.alerta.Mensagens());
    }
  }
}

// The instalment dialog is open on what the clerk was told; meanwhile another
// station changes the CT-e, or the receivables program marks an instalment
// received. "Gerar" then writes and removes nothing and says why; the dialog
// stays, to be cancelled.
TEST_F(FinanceiroCTe, MudancaDuranteODialogoRecusadaSemGravar) {
  const int cliente = ClienteDe(destinatario);
  // mudanca is what the other station does while the dialog is open; antes, where given, prepares
  // the row before the clerk is asked.
  struct Caso {
    const char* nome;
    std::string mudanca;
    std::string antes;  // before the question
  };
  // The third case needs antes: the instalment counts as received in part both before and after,
  // and just the amount moves, from 300 to 100 left. A comparison by state or by number of rows
  // would miss it.
  const Caso casos[] = {
      {"an instalment received", "update contasareceber set situacao = '1' where codcontasareceber = 2", ""},
      {"an instalment received in part", "update contasareceber set valorresto = 100 where codcontasareceber = 2",
       ""},
      {"more received of one received in part",
       "update contasareceber set valorresto = 100 where codcontasareceber = 2",
       "update contasareceber set valorresto = 300 where codcontasareceber = 2"},
      {"the total changed", "update cte set valortotal = 1600 where codcte = 42", ""},
      {"the indicator changed", "update cte set indicadordepagamento = 'Pago' where codcte = 42", ""},
      {"a cash-book entry written", "insert into livrocaixa (codfrete, valor, tipo) values (42, 10, 'E')", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().ExecuteRaw("truncate contasareceber, livrocaixa restart identity");
    // Puts the total and indicator back, since two of the cases change them in the stored CT-e.
    CTe(42, "A Pagar", 1559.55);
    (void)TParcelasCTe::Gerar(conn(), Geracao(42, cliente, 1559.55, 3));
    if (!c.antes.empty()) conn().ExecuteRaw(c.antes);
    const auto antes = Receber();
    programa.alerta.Limpar();
    programa.alerta.Responder(true);
    std::vector<std::string> depois;
    acoes.push_back([&](QWidget& w) {
      GerarNoDialogo(w, "1559.55", "1", "10/02/2025", "30", "Receita de Fretes");
      // A separate connection without an open transaction, so the change is committed and visible
      // to the program at once, like that of another station.
      db::Connection outra(database().params());
      outra.ExecuteRaw(c.mudanca);
      // Taken after the foreign change, so the comparison at the end leaves room for no further
      // difference. Its size equals that of antes, which also shows that generating in the dialog
      // had added no rows yet; the writing waits for BtnConfirmar.
      depois = Receber();
      Filho<QPushButton>(w, "BtnConfirmar").click();
      // The refusal comes while the dialog is still open, so the clerk has to cancel it, and the
      // save is told that nothing was recorded.
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(Mensagem(), TFinanceiroCTe::MensagemMudou(15));
      Filho<QPushButton>(w, "btnCancelar").click();
    });
    EXPECT_EQ(GerarFinanceiro(42, "A Pagar", 1559.55, TFinanceiroCTe::kAPagar), "");
    EXPECT_EQ(Receber(), depois) << "nothing written nor removed";
    EXPECT_EQ(depois.size(), antes.size());
  }
  EXPECT_EQ(TFinanceiroCTe::MensagemMudou(15),
            "O CT-e 15 foi alterado ou teve parcelas recebidas em outra estação desde a pergunta: nada foi gravado "
            "nem excluído. Grave o CT-e de novo.");
}

// A generation removed by its number (a dialog's earlier set) keeps an
// instalment of it that was received meanwhile, in whole or in part.
TEST_F(FinanceiroCTe, RemocaoDaGeracaoPoupaARecebida) {
  const int cliente = ClienteDe(destinatario);
  // Both ways of receiving protect the row: the mark set by MarcarRecebida and a lowered rest
  // alone.
  for (const bool emParte : {false, true}) {
    SCOPED_TRACE(emParte ? "in part" : "whole");
    conn().ExecuteRaw("truncate contasareceber restart identity");
    const int g = TParcelasCTe::Gerar(conn(), Geracao(7, cliente, 90.0, 3));
    if (emParte) ReceberEmParte(2, 12.5);
    else MarcarRecebida(2);
    // 2 of the 3 instalments go; the middle one stays under its old number, 2/3.
    EXPECT_EQ(TParcelasCTe::Remover(conn(), g, 7), 2);
    EXPECT_EQ(Receber(), std::vector<std::string>{"7|1|1|2025-02-28|30|2/3|CT-E Nº.: 70/2"});
  }
}

// What each writer of contasareceber reads as open, received in part or
// received, on rows as this program and the receivables program leave them.
// "A": open (an edit, a regeneration, a delete or a cancellation may remove
// or close it); "P": received in part; "R": received (kept by all of them).
TEST_F(FinanceiroCTe, RegraDoRecebidoNasLinhas) {
  // esperado lists the letters of the conditions that hold. "PR" means both, because an instalment
  // received in part is also protected as received; an empty text means none of the three.
  struct Caso {
    const char* nome;
    const char* situacao;  // nullptr: null
    double valor;
    std::optional<double> resto;  // none: null
    bool doCTe;  // an instalment of a CT-e; else a boleto's receivable
    const char* esperado;
  };
  // Half a cent is the margin: a rest of 99.996 out of 100 still counts as untouched, 99.99 as one
  // cent received. A rest of 0 reads differently by origin: on a CT-e's instalment of 100 it means
  // paid, on a boleto's receivable it is the state as written. A cancelled row matches nothing
  // unless part of it had been received.
  const Caso casos[] = {
      {"an instalment as written", "0", 100, 100, true, "A"},
      {"unrounded, as older versions wrote it", "0", 33.333333333, 33.333333333, true, "A"},
      {"its rest left empty", "0", 100, std::nullopt, true, "A"},
      {"its situation left empty", nullptr, 100, 100, true, "A"},
      {"a zero instalment", "0", 0, 0, true, "A"},
      {"part received", "0", 100, 60, true, "PR"},
      {"one cent received", "0", 100, 99.99, true, "PR"},
      {"less than half a cent off", "0", 100, 99.996, true, "A"},
      {"all received by its rest alone", "0", 100, 0, true, "R"},
      {"marked received", "1", 100, 0, true, "R"},
      {"marked received, its rest left", "1", 100, 100, true, "R"},
      {"cancelled", "C", 100, 100, true, ""},
      {"cancelled after part was received", "C", 100, 40, true, "PR"},
      {"a boleto's receivable as written, rest 0", "0", 100, 0, false, "A"},
      {"a boleto's receivable with its whole rest", "0", 100, 100, false, "A"},
      {"a boleto's receivable, part received", "0", 100, 30, false, "PR"},
      {"a boleto's receivable marked received", "1", 100, 0, false, "R"},
  };
  // The three constants are SQL conditions, pasted into one query so that a single read shows how
  // they overlap on the same row.
  const std::string sql = std::string("select case when ") + TFinanceiroCTe::kParcelaAberta + " then 'A' else '' end "
                          "|| case when " + TFinanceiroCTe::kParcelaEmParte + " then 'P' else '' end || case when " +
                          TFinanceiroCTe::kParcelaRecebida + " then 'R' else '' end from contasareceber";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    conn().ExecuteRaw("truncate contasareceber");
    // An empty db::Value stands for null. Either codcte or codboleto is filled, never both, and
    // that tells the two kinds of receivable apart.
    conn().Execute("insert into contasareceber (situacao, valor, valorresto, codcte, codboleto) "
                   "values (:s, :v, :r, :c, :b)",
                   {{"s", c.situacao ? db::Value(std::string(c.situacao)) : db::Value()},
                    {"v", db::Value(c.valor)},
                    {"r", c.resto ? db::Value(*c.resto) : db::Value()},
                    {"c", c.doCTe ? db::Value(42) : db::Value()},
                    {"b", c.doCTe ? db::Value() : db::Value(3)}});
    EXPECT_EQ(conn().ExecuteRaw(sql).field(0, 0).AsText(), c.esperado);
  }
}

// The instalments' lock is the CT-e's own: while another session holds
// that of CT-e 42 (a third connection, standing for a station that keeps it),
// CT-e 9's instalments are written at once, and 42's generation gives up
// after the stated wait with its message, writing nothing; once let go, it works.
TEST_F(FinanceiroCTe, TravaDasParcelasSoDoProprioCTeEEsperaComLimite) {
  const int cliente = ClienteDe(destinatario);
  TParcelasCTe::Gerar(conn(), Geracao(42, cliente, 100.0, 2));
  // Shortens the static waiting time to 1 second and puts it back in the destructor, so it is
  // restored even when an assertion ends the test early.
  struct Espera {
    int antes = TParcelasCTe::segundosEspera;
    Espera() { TParcelasCTe::segundosEspera = 1; }
    ~Espera() { TParcelasCTe::segundosEspera = antes; }
  } espera;
  db::Connection outra(database().params());
  // A session lock, which lasts until it is released or its connection ends. The second key is the
  // CT-e's code, which is why CT-e 9 isn't held up. If the lock couldn't be taken, the rest would
  // prove nothing, hence the ASSERT.
  ASSERT_TRUE(outra.ExecuteRaw("select pg_try_advisory_lock(1347568384, 42)").field(0, 0).AsBool());
  EXPECT_GT(TParcelasCTe::Gerar(conn(), Geracao(9, cliente, 40.0, 1)), 0);
  auto nova = Geracao(42, cliente, 30.0, 1);
  // Names the indicator whose open instalments this generation replaces, so a write that slipped
  // past the lock would also remove the 2 existing ones.
  nova.substituir = TFinanceiroCTe::kAPagar;
  try {
    (void)TParcelasCTe::Gerar(conn(), nova);
    ADD_FAILURE() << "written while another station held the CT-e's instalments";
  } catch (const cte::gestao::EvxCTe& e) {
    // The message is built from the waiting time in force, 1 second here, and uses the singular
    // for it.
    EXPECT_EQ(std::string(e.what()), TParcelasCTe::MensagemEspera(1));
    EXPECT_EQ(TParcelasCTe::MensagemEspera(1),
              "Outra estação está gravando as parcelas deste CT-e há mais de 1 segundo: nada foi gravado. Tente "
              "novamente.");
  }
  EXPECT_EQ(Contagem("select count(*) from contasareceber where codcte = 42"), 2);
  // The wait was told while it lasted.
  const auto eventos = programa.alerta.Eventos();
  const std::vector<std::string> aviso{"carregando", "carregando: Aguardando outra estação…", "carregado"};
  // The three events have to follow one another directly, but others may come before or after
  // them. "carregado" at the end shows that the waiting notice was taken down even though the wait
  // failed.
  EXPECT_NE(std::search(eventos.begin(), eventos.end(), aviso.begin(), aviso.end()), eventos.end())
      << ::testing::PrintToString(eventos);
  outra.ExecuteRaw("select pg_advisory_unlock(1347568384, 42)");
  // The same request works once the lock is gone: 1 new instalment in place of the 2 old ones.
  EXPECT_GT(TParcelasCTe::Gerar(conn(), nova), 0);
  EXPECT_EQ(Contagem("select count(*) from contasareceber where codcte = 42"), 1);
}

// The CT-e's row held by another station (its money being cancelled there,
// waiting for boletos a remittance holds): the instalments wait in the open
// and give up after the stated time naming the CT-e, writing nothing.
TEST_F(FinanceiroCTe, CTeSeguradoPorOutraEstacaoAvisaEDesisteNoTempoDito) {
  const int cliente = ClienteDe(destinatario);
  // The key returned by the database is used for the row, while the message has to show the CT-e's
  // number, 110.
  const int codcte =
      conn().ExecuteRaw("insert into cte (numerocte, valortotal) values (110, 100) returning codcte").field(0, 0).AsInt32();
  // Cleans up and restores the limit however the test ends. The old limit is read when this object
  // is built, so it has to exist before the limit is shortened below.
  struct Limpeza {
    db::Connection& c;
    int codcte;
    std::chrono::milliseconds limite = cte::gestao::TEsperaOutraEstacao::limite;
    ~Limpeza() {
      cte::gestao::TEsperaOutraEstacao::limite = limite;
      // The receivables go first, as they refer to the CT-e.
      c.ExecuteRaw("delete from contasareceber where codcte = " + std::to_string(codcte));
      c.ExecuteRaw("delete from cte where codcte = " + std::to_string(codcte));
    }
  } limpeza{conn(), codcte};
  cte::gestao::TEsperaOutraEstacao::limite = std::chrono::seconds(2);
  // Declared after limpeza and so destroyed before it. If the test ends early, closing this
  // connection frees the row; the delete in the cleanup would otherwise wait for it.
  db::Connection outra(database().params());
  // A row lock taken by "for update" lasts as long as its transaction, so one has to be opened
  // explicitly.
  outra.ExecuteRaw("begin");
  outra.ExecuteRaw("select 1 from cte where codcte = " + std::to_string(codcte) + " for update");
  programa.alerta.Limpar();
  try {
    (void)TParcelasCTe::Gerar(conn(), Geracao(codcte, cliente, 100.0, 2));
    ADD_FAILURE() << "written while another station held the CT-e";
  } catch (const cte::gestao::EvxCTe& e) {
    // The time in the text comes from the limit set above, and the message names the CT-e so that
    // the clerk knows which one to try again.
    EXPECT_STREQ(e.what(), "Outra estação está usando o CT-e 110 há mais de 2 segundos: nada foi feito. Tente novamente.");
  }
  const auto eventos = programa.alerta.Eventos();
  const std::vector<std::string> aviso{"carregando", "carregando: Aguardando outra estação…", "carregado"};
  EXPECT_NE(std::search(eventos.begin(), eventos.end(), aviso.begin(), aviso.end()), eventos.end())
      << ::testing::PrintToString(eventos);
  EXPECT_EQ(Contagem("select count(*) from contasareceber where codcte = " + std::to_string(codcte)), 0);
  // Ends the transaction and with it the lock, after which the same generation succeeds.
  outra.ExecuteRaw("rollback");
  EXPECT_GT(TParcelasCTe::Gerar(conn(), Geracao(codcte, cliente, 100.0, 2)), 0);
  EXPECT_EQ(Contagem("select count(*) from contasareceber where codcte = " + std::to_string(codcte)), 2);
}

// A generation that fails (the CT-e's row held by another session past the
// wait) writes nothing and keeps what it was to replace.
TEST_F(FinanceiroCTe, GeracaoQueFalhaMantemOsLancamentosSubstituidos) {
  const int cliente = ClienteDe(destinatario);
  TParcelasCTe::Gerar(conn(), Geracao(42, cliente, 100.0, 2));
  auto falha = Geracao(42, cliente, 30.0, 1);
  // Here the old instalments are named by their indicator, not by a generation number as in the
  // earlier removal test, so this covers the other way of replacing.
  falha.substituir = TFinanceiroCTe::kAPagar;
  falha.documento = std::string(80, '9');  // longer than the column
  // The failure comes from the database's refusal of the overlong text. Both old rows have to be
  // there afterwards, which means their removal was undone along with the failed insert.
  EXPECT_THROW(TParcelasCTe::Gerar(conn(), falha), db::DbError);
  EXPECT_EQ(Contagem("select count(*) from contasareceber where codcte = 42"), 2);
}

}  // namespace

namespace {

TEST_F(FinanceiroCTe, FalhaDoBancoDitaNaMensagemDoSalvarENaoChegaAEle) {
  // The CT-e is already stored when these run: a failing table is told in the
  // save's one message (in Portuguese, without the server's words), logged
  // (with them), never thrown into the save nor shown apart.
  conn().ExecuteRaw("alter table livrocaixa rename to livrocaixa_fora");
  std::string dito;
  // With the table renamed, the first look at the cash book already fails. That look comes before
  // the question, which is why no answer is queued and no message is expected.
  EXPECT_NO_THROW(dito = GerarFinanceiro(42, "Pago"));
  // A fixed opening followed by the general text for a refused statement; neither contains the
  // server's wording.
  EXPECT_EQ(dito, std::string(TFuncoesFinanceiroCTE::kNaoGravado) + app::TErroBanco::kRecusado);
  EXPECT_TRUE(programa.alerta.Mensagens().empty()) << Mensagem();
  const std::string log = programa.LerLog();
  // The log is where the details go: the step that failed and the name of the table from the
  // server's message.
  EXPECT_NE(log.find("GerarFinanceiroCTe"), std::string::npos);
  EXPECT_NE(log.find("livrocaixa"), std::string::npos);
  // The renaming is permanent in the database, and the next SetUp empties livrocaixa by name, so
  // the table gets its name back here.
  conn().ExecuteRaw("alter table livrocaixa_fora rename to livrocaixa");
  EXPECT_TRUE(janelas.empty());
}

}  // namespace
