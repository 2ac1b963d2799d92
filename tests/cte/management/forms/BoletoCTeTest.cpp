// Boletos of CT-es over the program's schema: the bank dialog and the
// generation with its numbers, charges, payer and receivable; two connections
// generating at once; the remittance file (read back by the reader written
// from the banks' published positions) with its name, sequence and status in
// one transaction; the boleto list with its deletion; and the boleto e-mail to
// the local SMTP peer. Windows are saved as PNGs under test-tmp/cadastros.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "BoletoTeste.h"
#include "SmtpPeer.h"
#include "app/kit/TDBGridC.h"
#include "app/shell/TErroBanco.h"
#include "cte/management/boleto/TRemessaBoletoCTe.h"
#include "cte/management/forms/TFListaBoletoCTE.h"
#include "cte/management/forms/TFSelecionarBancoBoleto.h"
#include "platform/crypto/Encoding.h"
#include "platform/dataset/Query.h"

namespace {

using namespace boletotest;
using cte::gestao::TRemessaBoletoCTe;

// Fills the bank dialog: bank and client by their texts, the two dates, and a button.
std::function<void(QWidget&)> Dialogo(QString banco, QString cliente, QString emissao, QString vencimento,
                                      const char* botao, std::vector<std::string>* mensagens = nullptr,
                                      const std::string& foto = "") {
  // The lambda captures by value, so it can be queued now and run later, when the dialog opens.
  // Only the mensagens pointer is shared with the caller, and the vector behind it must outlive
  // the run.
  return [=](QWidget& w) {
    // A null QString leaves the combo as the dialog opened it, which is how a test keeps the
    // proposed client or leaves the bank unchosen. An empty but non-null text would still go to
    // EscolherItem.
    if (!banco.isNull()) EscolherItem(Filho<QComboBox>(w, "cbBanco"), banco);
    if (!cliente.isNull()) EscolherItem(Filho<QComboBox>(w, "cbCliente"), cliente);
    // Both dates are written even when empty, because one case depends on an emission field left
    // blank.
    Filho<QLineEdit>(w, "edEmissao").setText(emissao);
    Filho<QLineEdit>(w, "edVencimento").setText(vencimento);
    if (!foto.empty()) Foto(w, foto);
    Filho<QPushButton>(w, botao).click();
    // The state is read right after the click: a window still visible means the dialog refused the
    // data. It is then cancelled, so that the call that opened it can return to the test.
    if (mensagens != nullptr) {
      mensagens->push_back(w.isVisible() ? "aberto" : "fechado");
      if (w.isVisible()) Filho<QPushButton>(w, "btnCancelar").click();
    }
  };
}

// Walks the whole path once: the dialog's answers are queued in acoes, the reply to the receivable
// question in the alert stub, and a single GerarBoleto call uses both. The checks then follow the
// data through boleto, the two counters, cliente, contasareceber and the printed PDF.
TEST_F(BoletoCTe, GeradoPeloDialogoComClienteReceberEImpressao) {
  const int bradesco = Banco(237, "Bradesco");
  (void)Banco(1, "Banco do Brasil");
  const int tomador = Participante("José da Conceição Ltda", "98.765.432/0001-10");
  const int remetente = Participante("Maria Souza", "123.456.789-09");
  // The first participant is the taker and the second the sender. They differ so that the payer
  // can be told apart: the client created further down must be José, not Maria.
  const int codcte = Cte(1000, tomador, remetente);
  // With 3 % a month and no interest value, interest is 1000 x 3 / 100 / 30 = 1.00 a day. It runs
  // from the day after the due date, so 10/03 gives 2025-03-11 in the row checked below.
  conn().ExecuteRaw("update configuracao set boletoporcmultames = 3, boleto_jurosaposvenc = true");

  // The action must be queued before GerarBoleto, which opens the dialog itself and leaves the
  // test no chance to act in between.
  acoes.push_back(Dialogo("Bradesco", "José da Conceição Ltda", "20/02/2025", "10/03/2025", "btnGravar", nullptr,
                          "boleto_selecionar_banco"));
  programa.alerta.Responder(true);  // receivable
  ASSERT_TRUE(TFuncoesBoletoCTE::GerarBoleto(codcte)) << Mensagem();
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Deseja Gerar Contas à Receber para o Boleto?", "Gerado Com Sucesso!"}));
  // In SQL, joining with || gives null as soon as one part is null, so this single text also
  // proves that none of these columns was left empty. The document number is the sequence 41 plus
  // one, padded with zeros to ten digits.
  EXPECT_EQ(Coluna("select numero || '|' || nossonumero || '|' || codbanco || '|' || valor || '|' || juros || '|' || "
                   "datamultajuros || '|' || dataemissao || '|' || datavenc || '|' || status || '|' || codcte || '|' "
                   "|| especie || '|' || moeda from boleto"),
            "0000000042|1|" + std::to_string(bradesco) + "|1000|1|2025-03-11|2025-02-20|2025-03-10|A|" +
                std::to_string(codcte) + "|DM|R$");
  EXPECT_EQ(Coluna("select boleto_sequencianumero from configuracao"), "42");
  EXPECT_EQ(Coluna("select nossonumero from banco where codbanco = " + std::to_string(bradesco)), "1");
  // The payer became a client with the participant's data; the receivable is linked.
  EXPECT_EQ(Coluna("select razaosocialnome || '|' || cnpjcpf || '|' || telefone || '|' || celular || '|' || "
                   "inscricaomunicipal || '|' || codcidade from cliente"),
            "José da Conceição Ltda|98.765.432/0001-10|1133334444|11999998888|123|" + std::to_string(cidade));
  // The last part compares the receivable's key with the one stored in the boleto, so "true"
  // proves the link in that direction. The subselect works only while the table holds a single
  // boleto. The document is "Boleto ", the boleto's key and the instalment: "Boleto 1/1".
  EXPECT_EQ(Coluna("select documento || '|' || parcela || '|' || valor || '|' || valortotal || '|' || situacao || "
                   "'|' || datavencimento || '|' || (codcontasareceber = (select codcontasareceber from boleto)) "
                   "from contasareceber"),
            "Boleto 1/1|1|1000|0|0|2025-03-10|true");
  // Printed once: payee, payer, due date, value.
  ASSERT_EQ(impressos.size(), 1u);
  // The names are searched without accents, since "José da Conceição" comes out of the PDF text as
  // "Jose da Conceicao". Date and value are expected in Brazilian format.
  const std::string texto = fxtest::PdfTexto(impressos[0].string());
  for (const char* s : {"Transportes Fretix Ltda", "Jose da Conceicao Ltda", "10/03/2025", "1.000,00"})
    EXPECT_NE(texto.find(s), std::string::npos) << s << "\n" << texto;
  // The dates are offered again at the next use.
  EXPECT_EQ(TFuncoesBoletoCTE::emissao, Dia(20, 2, 2025));
  // These dates are static members of TFuncoesBoletoCTE, so they outlive the call and the dialog.
  EXPECT_EQ(TFuncoesBoletoCTE::vencimento, Dia(10, 3, 2025));
}

// The dialog proposes the CT-e's taker, whichever party the taker indicator
// names, and the boleto is the taker's when the clerk only picks the bank.
TEST_F(BoletoCTe, DialogoPropoeOTomadorDoCTe) {
  (void)Banco(237, "Bradesco");
  // Each role gets its own participant. With one shared by two roles, a proposal taken from the
  // wrong column could still show the right name.
  const int remetente = Participante("Alfa Remetente Ltda", "11.444.777/0001-61");
  const int expedidor = Participante("Beta Expedidora Ltda", "22.333.444/0001-81");
  const int recebedor = Participante("Gama Recebedora Ltda", "33.444.555/0001-81");
  const int destinatario = Participante("Delta Destinatária Ltda", "44.555.666/0001-81");
  const int outro = Participante("Zeta Tomadora Ltda", "55.666.777/0001-81");
  struct Caso {
    // A null tipo stands for a CT-e stored without a taker indicator; the last case expects the
    // sender to be proposed then.
    const char* tipo;  // tipotomador as the entry form stores it
    const char* proposto;
    const char* cnpj;
  } casos[] = {{"Remetente", "Alfa Remetente Ltda", "11.444.777/0001-61"},
               {"Expeditor", "Beta Expedidora Ltda", "22.333.444/0001-81"},
               {"Recebedor", "Gama Recebedora Ltda", "33.444.555/0001-81"},
               {"Destinatário", "Delta Destinatária Ltda", "44.555.666/0001-81"},
               {"Outros", "Zeta Tomadora Ltda", "55.666.777/0001-81"},
               {nullptr, "Alfa Remetente Ltda", "11.444.777/0001-61"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tipo ? c.tipo : "(sem tipo)");
    // The row is inserted directly because the case needs all five parties filled and the
    // indicator chosen. db::Value() binds a null, which differs from an empty text.
    const int codcte =
        conn()
            .Execute("insert into cte (numerocte, valortotal, tipotomador, codremetente, codexpeditor, codrecebedor, "
                     "coddestinatario, codtomador) values (1, 100, :tipo, :rem, :exp, :rec, :dest, :out) "
                     "returning codcte",
                     {{"tipo", c.tipo ? db::Value(std::string(c.tipo)) : db::Value()},
                      {"rem", db::Value(remetente)},
                      {"exp", db::Value(expedidor)},
                      {"rec", db::Value(recebedor)},
                      {"dest", db::Value(destinatario)},
                      {"out", db::Value(outro)}})
            .field(0, 0)
            .AsInt32();
    programa.alerta.Limpar();
    std::string proposto;
    // The proposal is read before anything in the window is touched, and the client combo is then
    // left alone. The payer checked afterwards can therefore come only from what the dialog
    // proposed.
    acoes.push_back([&proposto](QWidget& w) {
      proposto = Filho<QComboBox>(w, "cbCliente").currentText().toStdString();
      EscolherItem(Filho<QComboBox>(w, "cbBanco"), "Bradesco");
      Filho<QLineEdit>(w, "edEmissao").setText("20/02/2025");
      Filho<QLineEdit>(w, "edVencimento").setText("10/03/2025");
      Filho<QPushButton>(w, "btnGravar").click();
    });
    programa.alerta.Responder(false);  // no receivable
    ASSERT_TRUE(TFuncoesBoletoCTE::GerarBoleto(codcte)) << Mensagem();
    EXPECT_EQ(proposto, c.proposto);
    // Boletos of earlier rounds stay in the table, so the query is narrowed to this round's CT-e.
    // Comparing the document shows that the proposed name led to the right client record.
    EXPECT_EQ(Coluna("select cl.cnpjcpf from boleto b join cliente cl using (codcliente) where b.codcte = " +
                     std::to_string(codcte)),
              c.cnpj);
  }
}

// No bank registered (or all blocked): "Gravar", by Enter in the last field,
// says so naming the field and the dialog stays; only "Cancelar" leaves it.
TEST_F(BoletoCTe, DialogoSemBancoCadastradoDizENaoFecha) {
  const int codcte = Cte(500, Participante("Maria Souza", "12345678909"));
  (void)Banco(237, "Bradesco");
  // The bank exists but is blocked, and the combo must come up empty. The dialog has to treat this
  // like having no bank registered at all, with the same message.
  conn().ExecuteRaw("update banco set bloqueado = true");
  std::vector<std::string> estado;
  acoes.push_back([&](QWidget& w) {
    EXPECT_EQ(Filho<QComboBox>(w, "cbBanco").count(), 0);
    Filho<QLineEdit>(w, "edEmissao").setText("20/02/2025");
    auto& vencimento = Filho<QLineEdit>(w, "edVencimento");
    vencimento.setText("10/03/2025");
    // The field needs the focus first, so that the key press acts like a clerk ending the last
    // field. Return there must do what the "Gravar" button does.
    Focar(vencimento);
    QTest::keyClick(&vencimento, Qt::Key_Return);
    estado.push_back(w.isVisible() ? "aberto" : "fechado");
    // After the refusal the focus has to sit on the bank combo, the field the message is about,
    // and not on the date where Enter was pressed.
    EXPECT_EQ(QApplication::focusWidget(), &Filho<QComboBox>(w, "cbBanco"));
    Foto(w, "boleto_selecionar_banco_sem_banco");
    Filho<QPushButton>(w, "btnCancelar").click();
  });
  // The action ended with "Cancelar", so the call reports false and no boleto row may exist.
  EXPECT_FALSE(TFuncoesBoletoCTE::GerarBoleto(codcte));
  EXPECT_EQ(estado, std::vector<std::string>{"aberto"});
  EXPECT_EQ(programa.alerta.Mensagens(),
            std::vector<std::string>{cte::gestao::telas::TFSelecionarBancoBoleto::kSemBancoCadastrado});
  EXPECT_EQ(Contagem("select count(*) from boleto"), 0);
}

// One CT-e serves all cases, which works only because no case may leave anything behind. Each
// round checks the message, whether the dialog stayed open, the boleto count and the sequence
// still at 41.
TEST_F(BoletoCTe, DialogoSemBancoCanceladoOuSemDataNaoGeraNada) {
  (void)Banco(237, "Bradesco");
  const int codcte = Cte(500, Participante("Maria Souza", "12345678909"));
  struct Caso {
    QString banco, emissao, vencimento;
    const char* botao;
    std::vector<std::string> mensagens, estado;
  };
  // The first case has a bank registered but none picked, and so gets another message than an
  // empty register. 31/02/2025 is refused because the calendar has no such day, and 19/02 because
  // it comes before the emission on 20/02. Cancelling gives no message at all.
  const Caso casos[] = {
      {QString(), "20/02/2025", "10/03/2025", "btnGravar",
       {cte::gestao::telas::TFSelecionarBancoBoleto::kBancoNaoEscolhido}, {"aberto"}},
      {"Bradesco", "20/02/2025", "10/03/2025", "btnCancelar", {}, {"fechado"}},
      {"Bradesco", "", "10/03/2025", "btnGravar", {"Informe Uma data Válida!"}, {"aberto"}},
      {"Bradesco", "20/02/2025", "31/02/2025", "btnGravar", {"Informe Uma data Válida!"}, {"aberto"}},
      {"Bradesco", "20/02/2025", "19/02/2025", "btnGravar", {TBoletoCTe::kVencimentoAntesDaEmissao}, {"aberto"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.emissao.toStdString() + c.botao);
    programa.alerta.Limpar();
    std::vector<std::string> estado;
    // The client is passed as null, so the one proposed for the CT-e stays in the combo and only
    // the bank, the dates and the button vary.
    acoes.push_back(Dialogo(c.banco, QString(), c.emissao, c.vencimento, c.botao, &estado));
    EXPECT_FALSE(TFuncoesBoletoCTE::GerarBoleto(codcte));
    EXPECT_EQ(programa.alerta.Mensagens(), c.mensagens);
    EXPECT_EQ(estado, c.estado);
    EXPECT_EQ(Contagem("select count(*) from boleto"), 0);
    EXPECT_EQ(Coluna("select boleto_sequencianumero from configuracao"), "41");
  }
}

// What would store a boleto that can never be printed or remitted, or one
// due before it is issued, is refused before anything is stored: neither the
// document number nor the bank's "nosso número" moves.
TEST_F(BoletoCTe, SemLeiauteOuVencimentoAntesDaEmissaoNadaGravadoNemNumeroGasto) {
  // The last argument starts each bank's "nosso número" at 7 instead of the default. A number
  // spent by a refused boleto would show up as an 8.
  const int bradesco = Banco(237, "Bradesco", "", 7);
  const int itau = Banco(341, "Itaú", "", 7);
  const int desconhecido = Banco(999, "Banco Regional", "", 7);
  const int codcte = Cte(500, Participante("Maria Souza", "12345678909"));
  struct Caso {
    const char* nome;
    int banco;
    vx::TDate vencimento;
    std::string mensagem;
  };
  // The two cases without a layout have valid dates, and the case with bad dates has a bank with a
  // layout. Each refusal can thus have only one cause.
  const Caso casos[] = {
      {"a bank the component knows, without a layout", itau, Dia(10, 3, 2025),
       "Banco 341 sem leiaute de boleto/remessa disponível."},
      {"a bank the component does not know", desconhecido, Dia(10, 3, 2025),
       "Banco 999 sem leiaute de boleto/remessa disponível."},
      {"due the day before the emission", bradesco, Dia(19, 2, 2025), TBoletoCTe::kVencimentoAntesDaEmissao},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    TNovoBoletoCTe n;
    n.codbanco = c.banco;
    n.codcte = codcte;
    n.codcliente = Cliente("Maria Souza", "12345678909");
    n.valor = 500;
    n.emissao = Dia(20, 2, 2025);
    n.vencimento = c.vencimento;
    // The exception is caught by hand because its text is compared too. Reaching the line after
    // the call means the boleto was stored, which is recorded as a failure without ending the
    // loop.
    try {
      (void)TBoletoCTe::GerarBoleto(conn(), n);
      ADD_FAILURE() << "stored";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.mensagem);
    }
    EXPECT_EQ(Contagem("select count(*) from boleto"), 0);
    EXPECT_EQ(Coluna("select boleto_sequencianumero from configuracao"), "41");
    // Joining the three counters in key order checks every bank at once, including those not used
    // in this round.
    EXPECT_EQ(Coluna("select string_agg(nossonumero::text, ',' order by codbanco) from banco"), "7,7,7");
  }
  // Through "Gerar Boleto": the message, no print, no receivable asked.
  acoes.push_back(Dialogo(QString::fromUtf8("Itaú"), "Maria Souza", "20/02/2025", "10/03/2025", "btnGravar"));
  programa.alerta.Limpar();
  EXPECT_FALSE(TFuncoesBoletoCTE::GerarBoleto(codcte));
  EXPECT_EQ(programa.alerta.Mensagens(),
            std::vector<std::string>{"Banco 341 sem leiaute de boleto/remessa disponível."});
  // The refusal has to come before the print and before the question about the receivable; the
  // message list above, with its single entry, proves the latter.
  EXPECT_TRUE(impressos.empty());
  EXPECT_EQ(Contagem("select count(*) from boleto"), 0);
  // Due the day it is issued is a boleto like any other.
  TNovoBoletoCTe mesmoDia;
  mesmoDia.codbanco = bradesco;
  mesmoDia.codcte = codcte;
  mesmoDia.codcliente = Cliente("Maria Souza", "12345678909");
  mesmoDia.valor = 500;
  mesmoDia.emissao = mesmoDia.vencimento = Dia(20, 2, 2025);
  // The same bank, number and client now succeed with due date equal to emission, so the limit is
  // "before", not "before or equal". The counter then goes from 7 straight to 8, which confirms
  // that the refusals spent nothing.
  EXPECT_GT(TBoletoCTe::GerarBoleto(conn(), mesmoDia), 0);
  EXPECT_EQ(Coluna("select nossonumero from banco where codbanco = " + std::to_string(bradesco)), "8");
}

// The boleto component outlives each print: a boleto whose bank lost its
// layout (its number changed in the register) must not print under the kind
// of the bank printed before it.
TEST_F(BoletoCTe, ImpressaoNaoHerdaOBancoDaImpressaoAnterior) {
  // Both records start as bank 237, since generating a boleto for a bank without a layout is
  // refused. Only after both boletos are stored is the second bank's number changed to 999.
  const int bradesco = Banco(237, "Bradesco");
  const int outro = Banco(237, "Bradesco Filial");
  const int codcte = Cte(500, Participante("Maria Souza", "12345678909"));
  const int primeiro = Boleto(bradesco, codcte), segundo = Boleto(outro, codcte);
  conn().ExecuteRaw("update banco set numbanco = '999' where codbanco = " + std::to_string(outro));
  // The order matters: printing the first boleto leaves bank 237 set in the shared component, and
  // that is the state the second print must not pick up.
  TFuncoesBoletoCTE::ImprimirBoleto(primeiro);
  ASSERT_EQ(impressos.size(), 1u) << Mensagem();
  programa.alerta.Limpar();
  TFuncoesBoletoCTE::ImprimirBoleto(segundo);
  EXPECT_EQ(programa.alerta.Mensagens(),
            std::vector<std::string>{"Erro : Banco 999 sem leiaute de boleto/remessa disponível."});
  // The count is still the one from the first print, so the second produced no page. The
  // remittance of the same boleto must fail as well and leave its status at "A".
  EXPECT_EQ(impressos.size(), 1u);
  EXPECT_THROW((void)TRemessaBoletoCTe::Gerar(conn(), segundo, false), std::exception);
  EXPECT_EQ(Coluna("select status from boleto where codboleto = " + std::to_string(segundo)), "A");
  // Nor under the remittance layout versions of the bank before it (0: its rules' own).
  conn().ExecuteRaw("update banco set layout = 84, layoutlote = 42 where codbanco = " + std::to_string(bradesco));
  // The second bank gets its layout back, otherwise filling it would fail before the versions
  // could be compared. Its own layout columns are still unset.
  conn().ExecuteRaw("update banco set numbanco = '237' where codbanco = " + std::to_string(outro));
  // One component is filled twice on purpose. A fresh one for each boleto would start at 0 and
  // could not show a version carried over from the bank before.
  platform::boleto::TZORoBoleto componente;
  TBoletoCTe::PreencherTitulos(conn(), primeiro, componente);
  EXPECT_EQ(componente.Banco.LayoutVersaoArquivo, 84);
  TBoletoCTe::PreencherTitulos(conn(), segundo, componente);
  EXPECT_EQ(componente.Banco.LayoutVersaoArquivo, 0);
  EXPECT_EQ(componente.Banco.LayoutVersaoLote, 0);
}

// Covers both sources of the document number. With boleto_alterarnumeroboleto on, it is the CT-e's
// key padded to ten digits and the sequence stays where it was; with it off, the sequence is
// advanced and used. The bank's "nosso número" advances in both modes.
TEST_F(BoletoCTe, NumeroPelaChaveDoCTeOuPelaSequencia) {
  const int banco = Banco(237, "Bradesco");
  const int codcte = Cte(100, Participante("Maria Souza", "12345678909"));
  conn().ExecuteRaw("update configuracao set boleto_alterarnumeroboleto = true");
  // After setval with 122 the next key drawn is 123, which makes the expected number a fixed text.
  // The assert below guards this, since the rest of the test means nothing with another key.
  conn().ExecuteRaw("select setval('cte_codcte_seq', 122)");
  const int cte123 = Cte(100, Participante("Ana", "11122233344"));
  ASSERT_EQ(cte123, 123);
  (void)Boleto(banco, cte123);
  EXPECT_EQ(Coluna("select numero from boleto"), "0000000123");
  EXPECT_EQ(Coluna("select boleto_sequencianumero from configuracao"), "41");
  conn().ExecuteRaw("update configuracao set boleto_alterarnumeroboleto = false");
  (void)Boleto(banco, codcte);
  // Read in the order of creation: the first boleto has number 123 from the key and bank number 1,
  // the second has 42 from the sequence and bank number 2.
  EXPECT_EQ(Coluna("select string_agg(numero || '/' || nossonumero, ' ' order by codboleto) from boleto"),
            "0000000123/1 0000000042/2");
  EXPECT_EQ(Coluna("select boleto_sequencianumero from configuracao"), "42");
  EXPECT_EQ(Coluna("select nossonumero from banco"), "2");
}

TEST_F(BoletoCTe, EncargosDaConfiguracao) {
  const int banco = Banco(237, "Bradesco");
  const int codcte = Cte(1000, Participante("Maria Souza", "12345678909"));
  struct Caso {
    std::string config;
    std::string esperado;  // juros|datamultajuros|multa|datamulta|dataprotesto|desconto
  };
  // Every boleto here is worth 1000 and due on 2025-03-10. Of the protest days tried, 3 and 5 give
  // a date (13 and 15 March) while 2 and 6 give none. One percent interest becomes 1000 x 1 / 100
  // = 10. A fine of 2 with 0 days keeps its value but gets no date.
  const Caso casos[] = {
      {"banco_diasprotetosaposvencimento = 2", "0|<>|0|<>|<>|0"},
      {"banco_diasprotetosaposvencimento = 3", "0|<>|0|<>|2025-03-13|0"},
      {"banco_diasprotetosaposvencimento = 5", "0|<>|0|<>|2025-03-15|0"},
      {"banco_diasprotetosaposvencimento = 6", "0|<>|0|<>|<>|0"},
      {"boleto_jurosaposvenc = true, boleto_juros = 2.5", "2.5|2025-03-11|0|<>|<>|0"},
      {"boleto_jurosaposvenc = true, boletoporcjuros = 1", "10|2025-03-11|0|<>|<>|0"},
      {"boleto_multa = 2, boleto_diasmultaaposvencimento = 1, boleto_desconto = 5", "0|<>|2|2025-03-11|<>|5"},
      {"boleto_multa = 2, boleto_diasmultaaposvencimento = 0", "0|<>|2|<>|<>|0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.config);
    // All rounds share the one configuration row, so the charges are cleared before each case sets
    // its own. boletoporcmultames is not in this list; it is set only after the loop, and a case
    // that used it would have to clear it here too.
    conn().ExecuteRaw("update configuracao set boleto_juros = 0, boletoporcjuros = 0, boleto_jurosaposvenc = false, "
                      "boleto_multa = 0, boleto_diasmultaaposvencimento = 0, boleto_desconto = 0, "
                      "banco_diasprotetosaposvencimento = 0");
    conn().ExecuteRaw("update configuracao set " + c.config);
    const int cod = Boleto(banco, codcte, 1000);
    // The dates go through coalesce because a single null would turn the whole joined text into
    // null and hide the other values.
    EXPECT_EQ(Coluna("select juros || '|' || coalesce(datamultajuros::text, '<>') || '|' || multa || '|' || "
                     "coalesce(datamulta::text, '<>') || '|' || coalesce(dataprotesto::text, '<>') || '|' || desconto "
                     "from boleto where codboleto = " + std::to_string(cod)),
              c.esperado);
  }
  // "% Juros Mês" 3 without an interest value: 1.00 a day on 1,000.00; with one, none.
  conn().ExecuteRaw("update configuracao set boletoporcmultames = 3, boleto_juros = 0");
  // 1000 x 3 / 100 / 30 = 1.00. As soon as boleto_juros holds a value of its own, here 0.5, the
  // monthly percentage no longer counts and the method returns 0.
  EXPECT_DOUBLE_EQ(TBoletoCTe::JurosPorDia(conn(), 1000), 1.0);
  conn().ExecuteRaw("update configuracao set boleto_juros = 0.5");
  EXPECT_DOUBLE_EQ(TBoletoCTe::JurosPorDia(conn(), 1000), 0.0);
}

TEST_F(BoletoCTe, PagadorPeloDocumentoENaoPorHomonimo) {
  // The homonym has the same name and another document, the second client another name and the
  // same document without punctuation. A search by name would return the first, a comparison of
  // the raw document texts neither.
  const int homonimo = Cliente("Maria Souza", "999.999.999-99");
  const int mesmoDocumento = Cliente("M. Souza ME", "12345678909");
  const int semDocumento = Cliente("Ana Lima", "");
  EXPECT_EQ(TBoletoCTe::ClientePagador(conn(), Participante("Maria Souza", "123.456.789-09")), mesmoDocumento);
  // With no document on the participant, the name is what finds the client, provided that client
  // has no document either, as here.
  EXPECT_EQ(TBoletoCTe::ClientePagador(conn(), Participante("Ana Lima", "")), semDocumento);
  // Same name, but a document no client has: a new record must be created instead of charging the
  // homonym. The total of 4 is the three clients above plus this one, so the earlier lookups
  // created nothing.
  const int novo = TBoletoCTe::ClientePagador(conn(), Participante("Maria Souza", "987.654.321-00"));
  EXPECT_NE(novo, homonimo);
  EXPECT_EQ(Coluna("select cnpjcpf from cliente where codcliente = " + std::to_string(novo)), "987.654.321-00");
  EXPECT_EQ(Contagem("select count(*) from cliente"), 4);
}

TEST_F(BoletoCTe, ReceberRecusadoDeixaOBoletoSemReceber) {
  (void)Banco(237, "Bradesco");
  const int codcte = Cte(300, Participante("Maria Souza", "12345678909"));
  acoes.push_back(Dialogo("Bradesco", "Maria Souza", "01/04/2025", "30/04/2025", "btnGravar"));
  programa.alerta.Responder(false);
  // Answering No to the receivable does not make the generation fail. The call still returns true
  // and the boleto's link column stays null, which Coluna shows as "<nulo>".
  ASSERT_TRUE(TFuncoesBoletoCTE::GerarBoleto(codcte));
  EXPECT_EQ(Coluna("select codcontasareceber from boleto"), "<nulo>");
  EXPECT_EQ(Contagem("select count(*) from contasareceber"), 0);
}

// The receivable the server refuses: the boleto stands, and the clerk reads
// both in one message, the failure in Portuguese; the log keeps the server's words.
TEST_F(BoletoCTe, ReceberQueFalhaDitoComOBoletoNumaSoMensagem) {
  (void)Banco(237, "Bradesco");
  const int codcte = Cte(300, Participante("Maria Souza", "12345678909"));
  // The constraint demands a negative value, so the server refuses any receivable for a positive
  // amount. Its distinctive name is what the log is searched for at the end of the test.
  conn().ExecuteRaw("alter table contasareceber add constraint teste_receber_recusado check (valor < 0)");
  acoes.push_back(Dialogo("Bradesco", "Maria Souza", "01/04/2025", "30/04/2025", "btnGravar"));
  programa.alerta.Responder(true);
  // The result is true although the receivable failed, because the boleto was stored before it. A
  // caller must not read true as "the receivable exists too".
  ASSERT_TRUE(TFuncoesBoletoCTE::GerarBoleto(codcte));
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Deseja Gerar Contas à Receber para o Boleto?",
                                      std::string("Gerado Com Sucesso!\r\nErro ao Gerar Financeiro: ") +
                                          app::TErroBanco::kValorRecusado}));
  EXPECT_EQ(Contagem("select count(*) from boleto"), 1);
  EXPECT_EQ(Contagem("select count(*) from contasareceber"), 0);
  EXPECT_NE(programa.LerLog().find("teste_receber_recusado"), std::string::npos);
}

TEST_F(BoletoCTe, DuasConexoesAoMesmoTempoRecebemNumerosDiferentes) {
  const int banco = Banco(237, "Bradesco");
  const int codcte = Cte(100, Participante("Maria Souza", "12345678909"));
  // The payer is created once, before the threads start, so that both connections compete only for
  // the numbers and not over inserting the client.
  const int cliente = TBoletoCTe::ClientePagador(conn(), Participante("Ana", "11122233344"));
  constexpr int kPorConexao = 15;
  // Each thread opens its own connection, since the point is two server sessions locking the same
  // counter rows. The lambda refers to locals of the test, which is sound because both threads are
  // joined before those go out of scope.
  auto gerar = [&] {
    db::Connection c(database().params());
    for (int i = 0; i < kPorConexao; ++i) {
      TNovoBoletoCTe n;
      n.codbanco = banco;
      n.codcte = codcte;
      n.codcliente = cliente;
      n.valor = 10;
      n.emissao = Dia(1, 3, 2025);
      n.vencimento = Dia(1, 4, 2025);
      (void)TBoletoCTe::GerarBoleto(c, n);
    }
  };
  std::thread a(gerar), b(gerar);
  a.join();
  b.join();
  // Thirty boletos with thirty different numbers of each kind rule out duplicates. The counters
  // ending at exactly 30 and 41 + 30 = 71 also rule out lost updates and skipped numbers.
  EXPECT_EQ(Contagem("select count(*) from boleto"), 2 * kPorConexao);
  EXPECT_EQ(Contagem("select count(distinct nossonumero) from boleto"), 2 * kPorConexao);
  EXPECT_EQ(Contagem("select count(distinct numero) from boleto"), 2 * kPorConexao);
  EXPECT_EQ(Coluna("select nossonumero from banco"), std::to_string(2 * kPorConexao));
  EXPECT_EQ(Coluna("select boleto_sequencianumero from configuracao"), std::to_string(41 + 2 * kPorConexao));
}

TEST_F(BoletoCTe, RemessaDoBradescoComSequenciaLidaPelasPosicoes) {
  // The bank's last remittance is 7, so this one must be 8: in the file name, in the file's own
  // header and in the bank's row.
  const int banco = Banco(237, "Bradesco", "7");
  const int codcte = Cte(1234.56, Participante("Maria Souza", "12345678909"));
  const int cod = Boleto(banco, codcte);
  programa.alerta.Responder(true);
  TFuncoesBoletoCTE::GerarArquivoRemessa(codcte);
  const fs::path pasta = PastaRemessa("Bradesco");
  const std::string nome = "REM-" + Hoje() + "_8.txt";
  EXPECT_EQ(Mensagem(), "Remessa Gerada em " + pasta.string());
  ASSERT_EQ(Arquivos(pasta), std::vector<std::string>{nome});
  EXPECT_EQ(Coluna("select seqremessa from banco"), "8");
  EXPECT_EQ(Coluna("select status || '|' || (datahoraenvioremessa is not null) from boleto"), "R|true");
  std::string erros;
  const auto l = LerRemessa(pasta / nome, erros);
  ASSERT_EQ(erros, "");
  // Values are in cents, so 1234.56 is written 123456, and the due date is DDMMYY. Text is in
  // capitals without accents. The payer is the client stored with the boleto, not Maria Souza from
  // the CT-e.
  const std::map<std::string, std::string> esperado{
      {"leiaute", "400"}, {"arquivo.remessa", "8"}, {"arquivo.empresa", "00000000000004567890"},
      {"arquivo.nome", "TRANSPORTES FRETIX LTDA"}, {"titulos", "1"}, {"total", "123456"},
      {"titulo.1.nossonumero", "00000000001"}, {"titulo.1.documento", "0000000042"},
      {"titulo.1.vencimento", "100325"}, {"titulo.1.valor", "123456"}, {"titulo.1.ocorrencia", "01"},
      {"titulo.1.instrucao1", "60"}, {"titulo.1.instrucao2", "00"}, {"titulo.1.pagador.inscricao", "98765432000110"},
      {"titulo.1.pagador.nome", "JOSE DA CONCEICAO LTDA"}, {"titulo.1.mensagem", "REFERENTE AO FRETE"}};
  // A key the reader did not return is shown as "<ausente>" with its name. Calling at() on it
  // directly would throw and end the test at the first missing field.
  for (const auto& [k, v] : esperado) EXPECT_EQ(l.count(k) ? l.at(k) : "<ausente>", v) << k;
  (void)cod;
}

TEST_F(BoletoCTe, RemessaDoBancoDoBrasilEmCnab240ESemSequencia) {
  struct Caso {
    int numero;
    std::string nome, seq, leiaute, remessa, seqDepois;
    bool comHora;
  };
  // The first bank has sequence 3, so the file is number 4, its name ends in "_4.txt" and the
  // bank's row moves to 4. The second has none: the file carries 1, the name is only date and
  // time, and the column stays null instead of starting to count.
  const Caso casos[] = {
      {1, "Banco do Brasil", "3", "240", "4", "4", true},
      {104, "Caixa", "", "240", "1", "<nulo>", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.numero);
    const int banco = Banco(c.numero, c.nome, c.seq);
    const int codcte = Cte(99.9, Participante("Maria Souza " + c.nome, "12345678909"));
    (void)Boleto(banco, codcte, 99.9);
    programa.alerta.Responder(true);
    TFuncoesBoletoCTE::GerarArquivoRemessa(codcte);
    const auto arquivos = Arquivos(PastaRemessa(c.nome));
    ASSERT_EQ(arquivos.size(), 1u) << Mensagem();
    const std::string& a = arquivos[0];
    if (c.comHora) {
      EXPECT_EQ(a.substr(0, 12), "REM-" + Hoje());
      // The time of day in the name cannot be known beforehand, so only the start, the total
      // length and the ending are compared.
      EXPECT_EQ(a.size(), std::string("REM-DDMMYYYYHHMMSS_4.txt").size()) << a;
      EXPECT_EQ(a.substr(a.size() - 6), "_4.txt");
    } else {
      EXPECT_EQ(a.substr(0, 8), Hoje());
      EXPECT_EQ(a.size(), std::string("DDMMYYYYHHMMSS.TXT").size()) << a;
    }
    EXPECT_EQ(Coluna("select seqremessa from banco where codbanco = " + std::to_string(banco)), c.seqDepois);
    std::string erros;
    const auto l = LerRemessa(PastaRemessa(c.nome) / a, erros);
    ASSERT_EQ(erros, "");
    EXPECT_EQ(l.at("leiaute"), c.leiaute);
    EXPECT_EQ(l.at("arquivo.remessa"), c.remessa);
    EXPECT_EQ(l.at("titulo.1.valor"), "9990");
    EXPECT_EQ(l.at("titulo.1.documento"), "0000000042");
    // Puts the sequence back so that the next case's boleto is again number 42 and both can share
    // the same expected document.
    conn().ExecuteRaw("update configuracao set boleto_sequencianumero = 41");
  }
}

// Four ways to end without a remittance: no boleto for the CT-e, a bank without a layout, the
// answer No, and an unusable sequence. In those that have a boleto, the folder stays without
// files, and sequence or status is checked to be unchanged.
TEST_F(BoletoCTe, RemessaRecusadaNaoGravaNada) {
  const int itau = Banco(341, "Itau", "5");
  const int bradesco = Banco(237, "Bradesco", "2");
  const int semBoleto = Cte(10, Participante("Ana", "11122233344"));
  const int codcte = Cte(10, Participante("Maria Souza", "12345678909"));
  const int cteItau = Cte(10, Participante("Rui", "22233344455"));
  // A boleto of a bank without a layout, as stored before the generation
  // refused such banks (the generation refuses it now).
  conn().ExecuteRaw("insert into boleto (codbanco, codcliente, numero, codcte, nossonumero, dataemissao, datavenc, "
                    "valor) values (" + std::to_string(itau) + ", " + std::to_string(Cliente("Rui", "22233344455")) +
                    ", '0000000042', " + std::to_string(cteItau) + ", 1, '2025-02-20', '2025-03-10', 10)");

  TFuncoesBoletoCTE::GerarArquivoRemessa(semBoleto);
  EXPECT_EQ(Mensagem(), "Não Foi Gerado Boleto Para a CTE Selecionada!");

  programa.alerta.Responder(true);
  // The clerk says yes here, so the failure comes after the confirmation. The sequence must still
  // be 5, the status "A" and the folder empty.
  TFuncoesBoletoCTE::GerarArquivoRemessa(cteItau);
  EXPECT_EQ(Mensagem(), "Erro : Banco 341 sem leiaute de boleto/remessa disponível.");
  EXPECT_EQ(Coluna("select seqremessa from banco where codbanco = " + std::to_string(itau)), "5");
  EXPECT_EQ(Coluna("select status from boleto"), "A");
  EXPECT_TRUE(Arquivos(PastaRemessa("Itau")).empty());

  // Answered No: nothing.
  (void)Boleto(bradesco, codcte);
  programa.alerta.Responder(false);
  TFuncoesBoletoCTE::GerarArquivoRemessa(codcte);
  EXPECT_TRUE(Arquivos(PastaRemessa("Bradesco")).empty());
  EXPECT_EQ(Coluna("select seqremessa from banco where codbanco = " + std::to_string(bradesco)), "2");

  // A sequence that is no number (stored before the bank register refused
  // one): said once in Portuguese, nothing counted, no file.
  conn().ExecuteRaw("update banco set seqremessa = ' 2a' where codbanco = " + std::to_string(bradesco));
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  TFuncoesBoletoCTE::GerarArquivoRemessa(codcte);
  // The stored text is " 2a" and the message quotes "2a", so the blank is trimmed before it is
  // shown. Comparing the full list proves that the error is reported only once.
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Você deseja gerar a remessa?",
                                      "Erro : Sequência Remessa do banco Bradesco não é um número (\"2a\"): corrija-a "
                                      "no cadastro do banco. Nenhum arquivo foi gravado."}));
  EXPECT_TRUE(Arquivos(PastaRemessa("Bradesco")).empty());
  // The filter by bank is needed because the boleto of the other bank is still in the table.
  EXPECT_EQ(Coluna("select status from boleto where codbanco = " + std::to_string(bradesco)), "A");
}

TEST_F(BoletoCTe, RemessaQueNaoSeCompletaDesfazSequenciaEStatus) {
  // A file of the same name already there (it may be at the bank) is never
  // replaced: nothing of the remittance stays.
  const int banco = Banco(237, "Bradesco", "7");
  const int codcte = Cte(10, Participante("Maria Souza", "12345678909"));
  (void)Boleto(banco, codcte);
  const fs::path pasta = PastaRemessa("Bradesco");
  fs::create_directories(pasta);
  // With the stored sequence at 7 the next file is number 8, so this is exactly the name the
  // remittance will ask for. The test depends on folder, date and number all matching.
  const fs::path existente = pasta / ("REM-" + Hoje() + "_8.txt");
  std::ofstream(existente) << "ja enviado";
  programa.alerta.Responder(true);
  TFuncoesBoletoCTE::GerarArquivoRemessa(codcte);
  // rfind with position 0 tests whether the text starts with the prefix. The rest of the message
  // is left open and shown if the check fails.
  EXPECT_EQ(Mensagem().rfind("Erro : ", 0), 0u) << Mensagem();
  // Sequence and status change in the same transaction as the writing of the file, so when the
  // file cannot be created both are back at their old values and the send time is still null.
  EXPECT_EQ(Coluna("select seqremessa from banco"), "7");
  EXPECT_EQ(Coluna("select status || '|' || (datahoraenvioremessa is null) from boleto"), "A|true");
  EXPECT_EQ(Arquivos(pasta), std::vector<std::string>{existente.filename().string()});
  std::ifstream in(existente);
  // The content is compared too, because a truncated or rewritten file would still have the right
  // name in the folder listing.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "ja enviado");
}

// Two accounts of one bank registered under the same name: each remits into
// its own folder with its own sequence; files earlier versions left in the
// bank's folder and in the account's folder there stay where they are.
TEST_F(BoletoCTe, DuasContasDoMesmoBancoComOMesmoNomeRemetemCadaUmaEmSuaPasta) {
  // Name, bank number and sequence are the same, so both accounts will produce a file called
  // "..._8.txt". Only the account number, changed for the second just below, can keep them apart.
  const int primeira = Banco(237, "Bradesco", "7");
  const int segunda = Banco(237, "Bradesco", "7");
  conn().ExecuteRaw("update banco set numconta = '54321', digconta = '0' where codbanco = " + std::to_string(segunda));
  // This older folder has no level for the database, while PastaRemessa returns the account's
  // folder below that level; its parent is therefore the bank's folder now in use.
  const fs::path antes = programa.pasta() / "Boleto" / "Remessa" / "Bradesco";
  const fs::path banco = PastaRemessa("Bradesco").parent_path();
  fs::create_directories(antes / "Agência 3390-1 Conta 12345-6");
  const std::string antigo = "REM-" + Hoje() + "_7.txt";
  std::ofstream(antes / antigo) << "remessa de antes";
  // This file has the very name the first account is about to write, but sits in the old tree. It
  // must neither block the new remittance nor be overwritten by it.
  std::ofstream(antes / "Agência 3390-1 Conta 12345-6" / ("REM-" + Hoje() + "_8.txt")) << "remessa da conta";
  const int cte1 = Cte(111.11, Participante("Maria Souza", "12345678909"));
  const int cte2 = Cte(222.22, Participante("Ana Lima", "11122233344"));
  (void)Boleto(primeira, cte1, 111.11);
  (void)Boleto(segunda, cte2, 222.22);
  for (const int c : {cte1, cte2}) {
    programa.alerta.Responder(true);
    TFuncoesBoletoCTE::GerarArquivoRemessa(c);
  }
  const std::string nome = "REM-" + Hoje() + "_8.txt";
  struct Caso {
    std::string pasta, valor;
  };
  for (const auto& c : {Caso{"Agência 3390-1 Conta 12345-6", "11111"}, Caso{"Agência 3390-1 Conta 54321-0", "22222"}}) {
    SCOPED_TRACE(c.pasta);
    // Exactly one file in each folder, with the same name in both. The value read back, 111.11 or
    // 222.22 in cents, then tells which account's boleto it holds.
    ASSERT_EQ(Arquivos(banco / c.pasta), std::vector<std::string>{nome}) << Mensagem();
    std::string erros;
    const auto l = LerRemessa(banco / c.pasta / nome, erros);
    ASSERT_EQ(erros, "");
    EXPECT_EQ(l.at("titulo.1.valor"), c.valor);
  }
  EXPECT_EQ(Coluna("select string_agg(seqremessa, ',' order by codbanco) from banco"), "8,8");
  std::ifstream in(antes / antigo);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "remessa de antes");
  std::ifstream conta(antes / "Agência 3390-1 Conta 12345-6" / ("REM-" + Hoje() + "_8.txt"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(conta), {}), "remessa da conta");
}

TEST(PastaRemessaBoleto, UmaPastaPorContaDentroDaDoBanco) {
  // Pasta builds its result below the program's folder, so even this test without a database needs
  // the temporary program.
  testsupport::ProgramaTemporario programa("pasta-remessa");
  const fs::path base = programa.pasta() / "Boleto" / "Remessa" / "fretix";
  struct Caso {
    cte::gestao::TContaRemessa conta;
    fs::path pasta;
  };
  // Names are trimmed and both kinds of slash become "_", so "../../etc" turns into ".._.._etc", a
  // single folder below the base. A name that is empty, "." or ".." is replaced by "Banco" and the
  // bank's number. An empty check digit drops the hyphen, and with neither branch nor account the
  // record's key is used, as in "Conta 5".
  const Caso casos[] = {
      {{7, "Bradesco", "237", "3390", "1", "12345", "6"}, fs::path("Bradesco") / "Agência 3390-1 Conta 12345-6"},
      {{8, "Bradesco", "237", "3390", "1", "54321", "0"}, fs::path("Bradesco") / "Agência 3390-1 Conta 54321-0"},
      {{9, "  Caixa  ", "104", " 1234 ", "", "5678", ""}, fs::path("Caixa") / "Agência 1234 Conta 5678"},
      {{3, "../../etc", "237", "../x", "", "1", ""}, fs::path(".._.._etc") / "Agência .._x Conta 1"},
      {{4, "a\\b", "237", "1", "", "2", ""}, fs::path("a_b") / "Agência 1 Conta 2"},
      {{5, "..", "237", "", "", "", ""}, fs::path("Banco 237") / "Conta 5"},
      {{6, "", "237", "1", "", "2", ""}, fs::path("Banco 237") / "Agência 1 Conta 2"},
      {{2, ".", "237", "1", "", "2", ""}, fs::path("Banco 237") / "Agência 1 Conta 2"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(TRemessaBoletoCTe::Pasta("fretix", c.conta), base / c.pasta) << c.conta.nome << " " << c.conta.conta;
}

// Each company database remits into a folder of its own, whatever its name:
// what no folder name may hold is written as %XX, so no two databases share
// one (their sequences and the lock that guards them are each database's).
TEST(PastaRemessaBoleto, UmaPastaPorBancoDeDadosNuncaAMesma) {
  testsupport::ProgramaTemporario programa("pasta-remessa-base");
  const cte::gestao::TContaRemessa conta{7, "Bradesco", "237", "3390", "1", "12345", "6"};
  const fs::path daConta = fs::path("Bradesco") / "Agência 3390-1 Conta 12345-6";
  struct Caso {
    std::string base, pasta;
  };
  // The percent sign is escaped as well, which keeps the mapping free of collisions: "a/b" gives
  // "a%2Fb", while a database really called "a%2Fb" gives "a%252Fb". A leading dot and a trailing
  // blank are escaped, but the inner dot of "fim. " stays, as do accents and inner spaces.
  const Caso casos[] = {
      {"fretix", "fretix"},
      {"Transportes São José", "Transportes São José"},
      {"a/b", "a%2Fb"},
      {"a_b", "a_b"},
      {"a%2Fb", "a%252Fb"},
      {"..", "%2E%2E"},
      {".oculta", "%2Eoculta"},
      {"fim. ", "fim.%20"},
      {"x:y*z?\"<>|\\", "x%3Ay%2Az%3F%22%3C%3E%7C%5C"},
      {"tab\tnova\nlinha", "tab%09nova%0Alinha"},
  };
  std::set<fs::path> vistas;
  for (const auto& c : casos) {
    const fs::path pasta = TRemessaBoletoCTe::Pasta(c.base, conta);
    EXPECT_EQ(pasta, programa.pasta() / "Boleto" / "Remessa" / c.pasta / daConta) << c.base;
    // insert reports false when the path is already in the set, so two databases mapped to the
    // same folder fail here even if the table's expected texts were wrong in the same way.
    EXPECT_TRUE(vistas.insert(pasta).second) << c.base;
  }
}

TEST_F(BoletoCTe, RemessaDoCTeUsaOPrimeiroNaoRemetidoSenaoOUltimo) {
  const int banco = Banco(237, "Bradesco", "1");
  const int codcte = Cte(10, Participante("Maria Souza", "12345678909"));
  // The three are created from left to right, so their keys rise in this order and "first" and
  // "last" below have a fixed meaning.
  const int b1 = Boleto(banco, codcte), b2 = Boleto(banco, codcte), b3 = Boleto(banco, codcte);
  // The oldest boleto not yet sent wins. With b1 marked as sent it is b2, and with all three sent
  // the newest, b3, so that a repeated remittance takes the latest one. A CT-e without boletos
  // gives nullopt.
  EXPECT_EQ(TBoletoCTe::BoletoParaRemessa(conn(), codcte), b1);
  conn().ExecuteRaw("update boleto set status = 'R' where codboleto = " + std::to_string(b1));
  EXPECT_EQ(TBoletoCTe::BoletoParaRemessa(conn(), codcte), b2);
  conn().ExecuteRaw("update boleto set status = 'R'");
  EXPECT_EQ(TBoletoCTe::BoletoParaRemessa(conn(), codcte), b3);
  EXPECT_EQ(TBoletoCTe::BoletoParaRemessa(conn(), codcte + 100), std::nullopt);
  // Again for a remitted one asks first; No leaves it.
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  // The replies are consumed in the order of the questions: yes to generating, then no to
  // generating again. The unchanged sequence shows that the second answer stopped it in time.
  programa.alerta.Responder(false);
  TFuncoesBoletoCTE::GerarArquivoRemessa(codcte);
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Você deseja gerar a remessa?", "Remessa Já Gerada, Deseja Gerar Novamente?"}));
  EXPECT_EQ(Coluna("select seqremessa from banco"), "1");
}

TEST_F(BoletoCTe, ExclusaoRecusaRemetidoEDecideOReceber) {
  const int banco = Banco(237, "Bradesco");
  const int codcte = Cte(10, Participante("Maria Souza", "12345678909"));
  const int remetido = Boleto(banco, codcte);
  conn().ExecuteRaw("update boleto set status = 'R' where codboleto = " + std::to_string(remetido));
  // The confirmation is answered yes, so it is the status "R" that prevents the deletion and not
  // the clerk.
  programa.alerta.Responder(true);
  TFuncoesBoletoCTE::ExcluirBoleto(remetido);
  EXPECT_EQ(Mensagem(), "Boleto já enviado em remessa não pode ser excluído.");
  EXPECT_EQ(Contagem("select count(*) from boleto"), 1);
  // The core refuses it too, whoever calls.
  EXPECT_THROW(TBoletoCTe::ExcluirBoleto(conn(), remetido, true), std::exception);

  // Without links, No keeps the receivable.
  const int semVinculo = Boleto(banco, codcte);
  (void)TBoletoCTe::GerarContasReceberBoleto(conn(), semVinculo);
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  // Yes to deleting the boleto, no to deleting its receivable. The receivable keeps the boleto's
  // key after the boleto is gone, which is how the count below still finds it.
  programa.alerta.Responder(false);
  TFuncoesBoletoCTE::ExcluirBoleto(semVinculo);
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Você deseja confirmar a exclusão do Boleto selecionado?",
                                      "Você deseja Excluir o Contas a Receber do Boleto?", "Apagado com Sucesso!"}));
  EXPECT_EQ(Contagem("select count(*) from contasareceber where codboleto = " + std::to_string(semVinculo)), 1);

  // Yes removes it: its rest, left at 0 as written, is no money received.
  const int aRemover = Boleto(banco, codcte);
  (void)TBoletoCTe::GerarContasReceberBoleto(conn(), aRemover);
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  programa.alerta.Responder(true);
  TFuncoesBoletoCTE::ExcluirBoleto(aRemover);
  EXPECT_EQ(Mensagem(), "Apagado com Sucesso!");
  EXPECT_EQ(Contagem("select count(*) from contasareceber where codboleto = " + std::to_string(aRemover)), 0);

  // With links: only the links go, no question.
  const int comVinculo = Boleto(banco, codcte);
  // A row in vinculocrboleto changes the path: only one reply is queued, because no question about
  // the receivable may come. The link row goes, the receivable stays.
  const int cr = TBoletoCTe::GerarContasReceberBoleto(conn(), comVinculo);
  conn().ExecuteRaw("insert into vinculocrboleto (codcontasareceber, codboleto, valor) values (" + std::to_string(cr) +
                    ", " + std::to_string(comVinculo) + ", 10)");
  programa.alerta.Limpar();
  programa.alerta.Responder(true);
  TFuncoesBoletoCTE::ExcluirBoleto(comVinculo);
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Você deseja confirmar a exclusão do Boleto selecionado?",
                                      "Apagado com Sucesso!"}));
  EXPECT_EQ(Contagem("select count(*) from vinculocrboleto"), 0);
  EXPECT_EQ(Contagem("select count(*) from contasareceber where codboleto = " + std::to_string(comVinculo)), 1);
  // Of the four boletos created in this test only the sent one is left.
  EXPECT_EQ(Contagem("select count(*) from boleto"), 1);
}

// Money that came in through a boleto keeps it: its own receivable received
// (in whole or in part), or one linked to it by another program, refuses the
// deletion before the receivable is asked about, naming it; the core refuses
// it too.
TEST_F(BoletoCTe, ExclusaoRecusadaComReceberRecebido) {
  const int banco = Banco(237, "Bradesco");
  const int codcte = Cte(10, Participante("Maria Souza", "12345678909"));
  struct Caso {
    const char* nome;
    bool vinculado;
    bool emParte = false;
  };
  // Three ways for money to have come in: the boleto's own receivable settled, the same one partly
  // paid, and a foreign receivable known only through the link table.
  for (const Caso c : {Caso{"its own receivable", false}, Caso{"its own receivable, in part", false, true},
                       Caso{"a receivable linked to it", true}}) {
    SCOPED_TRACE(c.nome);
    const int boleto = Boleto(banco, codcte);
    const std::string numero = Coluna("select numero from boleto where codboleto = " + std::to_string(boleto));
    int cr = 0;
    if (c.vinculado) {
      // Contagem returns the first number of a result, so it also serves to run an insert and
      // fetch the key from its returning clause.
      cr = static_cast<int>(Contagem("insert into contasareceber (documento, parcela, valor, situacao) values "
                                     "('Fatura 9', '2/4', 250.5, '1') returning codcontasareceber"));
      conn().ExecuteRaw("insert into vinculocrboleto (codcontasareceber, codboleto, valor) values (" +
                        std::to_string(cr) + ", " + std::to_string(boleto) + ", 250.5)");
    } else {
      cr = TBoletoCTe::GerarContasReceberBoleto(conn(), boleto);
      // In part: still open, its rest (written 0) set to what is left.
      conn().ExecuteRaw(std::string("update contasareceber set ") +
                        (c.emParte ? "valorresto = 234.56" : "situacao = '1'") +
                        " where codcontasareceber = " + std::to_string(cr));
    }
    // Builds the exact refusal for each case. The instalment is named with its document and value,
    // and a partial payment adds what is left: for a boleto of 1234.56 with 234.56 open, "em parte
    // (resta R$ 234,56)". The boleto itself is named by its document number, not by its key.
    const std::string recusa =
        (c.vinculado ? "Parcela 2/4 (Fatura 9, R$ 250,50)" : "Parcela 1 (Boleto " + std::to_string(boleto) + "/1, R$ 1.234,56)") +
        std::string(" já recebida") + (c.emParte ? " em parte (resta R$ 234,56)" : "") + ": o boleto nº " + numero +
        " não pode ser excluído.";
    // Situation and remainder are taken before the attempts and compared after both, so a deletion
    // that stopped halfway and had already altered the receivable would be noticed.
    const std::string receber = Coluna("select situacao || '|' || valorresto from contasareceber where "
                                       "codcontasareceber = " + std::to_string(cr));
    programa.alerta.Limpar();
    programa.alerta.Responder(true);
    TFuncoesBoletoCTE::ExcluirBoleto(boleto);
    // The refusal follows directly on the confirmation. A question about the receivable in between
    // would add a third entry and fail the comparison.
    EXPECT_EQ(programa.alerta.Mensagens(),
              (std::vector<std::string>{"Você deseja confirmar a exclusão do Boleto selecionado?", recusa}));
    try {
      // The same rule is tested without the screen. Passing true asks for the receivable to be
      // deleted as well, and even then the text must equal the one the clerk sees.
      TBoletoCTe::ExcluirBoleto(conn(), boleto, true);
      ADD_FAILURE() << "deleted";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), recusa);
    }
    EXPECT_EQ(Contagem("select count(*) from boleto where codboleto = " + std::to_string(boleto)), 1);
    EXPECT_EQ(Coluna("select situacao || '|' || valorresto from contasareceber where codcontasareceber = " +
                     std::to_string(cr)),
              receber);
    EXPECT_EQ(Contagem("select count(*) from vinculocrboleto where codboleto = " + std::to_string(boleto)),
              c.vinculado ? 1 : 0);
  }
}

TEST_F(BoletoCTe, ListaMostraOsBoletosComCorPorStatus) {
  const int banco = Banco(237, "Bradesco");
  const int codcte = Cte(10, Participante("Maria Souza", "12345678909"));
  (void)Boleto(banco, codcte, 10);
  // One boleto of each status, so the saved picture holds both kinds of row.
  const int remetido = Boleto(banco, codcte, 20);
  conn().ExecuteRaw("update boleto set status = 'R' where codboleto = " + std::to_string(remetido));
  std::vector<std::string> titulos;
  // Starts at -1 so that an action that never ran cannot be mistaken for an empty list.
  int linhas = -1;
  acoes.push_back([&](QWidget& w) {
    auto& grade = Filho<app::kit::TDBGridC>(w, "DGLista");
    linhas = grade.model()->rowCount();
    // Hidden columns are skipped: the list compared is what the clerk sees, in the model's order.
    for (int i = 0; i < grade.model()->columnCount(); ++i)
      if (!grade.isColumnHidden(i)) titulos.push_back(grade.model()->headerData(i, Qt::Horizontal).toString().toStdString());
    Foto(w, "boleto_lista");
    Filho<QPushButton>(w, "btnSair").click();
  });
  TFuncoesBoletoCTE::ChamaListaBoleto();
  EXPECT_EQ(janelas, std::vector<std::string>{"TFListaBoletoCTE"});
  EXPECT_EQ(linhas, 2);
  EXPECT_EQ(titulos, (std::vector<std::string>{"Cód.", "Número", "Nosso Número", "Cliente", "Banco", "Emissão",
                                               "Vencimento", "Valor", "CTE"}));
}

// Adds the mail server's settings to the boleto fixture. They are read from confignfe.ini in the
// program's folder, so each test writes that file before it sends.
class EmailBoleto : public BoletoCTe {
 protected:
  void Ini(const std::string& texto) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before the next call reads it. Opening it again replaces the whole content.
    std::ofstream(programa.pasta() / "confignfe.ini") << texto;
  }
  void Servidor(int porta) {
    Ini("[Email]\nHost=127.0.0.1\nPort=" + std::to_string(porta) + "\nUser=boleto@fretix.test\nPass=senha-boleto\n");
  }
};

TEST_F(EmailBoleto, RotinaEnviaPorStartTlsEPorTlsImplicito) {
  const fs::path anexo = programa.pasta() / "anexo.pdf";
  std::ofstream(anexo) << "%PDF-1.4 teste";
  for (const bool implicito : {false, true}) {
    SCOPED_TRACE(implicito);
    // The peer is given the same user and password that Servidor writes to the file. The settings
    // are written again in each round because each peer has its own port.
    fxtest::SmtpPeer peer(implicito, false, "boleto@fretix.test:senha-boleto");
    Servidor(peer.Port());
    programa.alerta.Limpar();
    EXPECT_TRUE(TFuncoesBoletoCTE::EnviarEmailBoleto("cliente@teste.test", "Assunto", anexo.string(), "Linha 1\r\nLinha 2",
                                                     implicito));
    EXPECT_EQ(Mensagem(), "E-mail enviado com sucesso!");
    const auto m = peer.Messages();
    ASSERT_EQ(m.size(), 1u) << peer.Log();
    // The raw message is searched, so recipient and attachment name are checked as they arrived at
    // the server and not as they were passed in.
    EXPECT_NE(m[0].find("cliente@teste.test"), std::string::npos);
    EXPECT_NE(m[0].find("anexo.pdf"), std::string::npos);
  }
}

TEST_F(EmailBoleto, SemServidorDizOndeConfigurar) {
  const fs::path anexo = programa.pasta() / "anexo.pdf";
  std::ofstream(anexo) << "%PDF";
  const std::string esperado = "Erro : Servidor de e-mail do boleto não configurado: informe-o no arquivo " +
                               (programa.pasta() / "confignfe.ini").string() +
                               ", seção [Email], chave Host (e Port, User, Pass).";
  // No file, another section, a blank server: the same message.
  for (const char* ini : {"", "[Outra]\nHost=x\n", "[Email]\nHost=  \nPass=segredo-do-boleto\n"}) {
    // The file of the round before is removed first, so the empty entry really means that there is
    // no file. The third entry has a host made only of blanks, which counts as missing, and a
    // password, which gives the log check after the loop something to look for.
    fs::remove(programa.pasta() / "confignfe.ini");
    if (*ini != '\0') Ini(ini);
    programa.alerta.Limpar();
    EXPECT_FALSE(TFuncoesBoletoCTE::EnviarEmailBoleto("a@b.test", "x", anexo.string(), "m", true));
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{esperado}) << ini;
  }
  EXPECT_EQ(programa.LerLog().find("segredo-do-boleto"), std::string::npos) << "the password is never logged";
}

TEST_F(EmailBoleto, FalhaDoServidorEmPortuguesComONome) {
  const fs::path anexo = programa.pasta() / "anexo.pdf";
  std::ofstream(anexo) << "%PDF";
  // A server whose certificate nobody trusts: the clerk reads the server and the reason.
  fxtest::SmtpPeer peer(false, true);
  Servidor(peer.Port());
  EXPECT_FALSE(TFuncoesBoletoCTE::EnviarEmailBoleto("a@b.test", "x", anexo.string(), "m", false));
  // The message has to name host and port as configured and give the reason in Portuguese. The
  // peer must have received nothing, since the connection is given up before any mail is sent.
  EXPECT_EQ(Mensagem(), "Erro : Falha ao enviar e-mail pelo servidor 127.0.0.1:" + std::to_string(peer.Port()) +
                            ": o certificado do servidor é autoassinado e não é confiável.");
  EXPECT_TRUE(peer.Messages().empty());
}

TEST_F(EmailBoleto, DialogoEnviaOPdfDoBoletoEApagaOArquivo) {
  const int banco = Banco(237, "Bradesco");
  const int codcte = Cte(1234.56, Participante("Maria Souza", "12345678909"));
  const int cod = Boleto(banco, codcte);
  fxtest::SmtpPeer peer(true, false, "boleto@fretix.test:senha-boleto");
  Servidor(peer.Port());
  std::string assunto, para, mensagem;
  // The dialog is used twice against the same peer, because the second use is what shows whether
  // text or files of the first were left behind.
  for (int uso = 0; uso < 2; ++uso) {
    // The round number is captured by value, while the texts are captured by reference so that
    // they can be compared after the call returns.
    acoes.push_back([&, uso](QWidget& w) {
      assunto = Filho<QLineEdit>(w, "edAssunto").text().toStdString();
      para = Filho<QLineEdit>(w, "edPara").text().toStdString();
      mensagem = Filho<QPlainTextEdit>(w, "mmMensagem").toPlainText().toStdString();
      if (uso == 0) Foto(w, "boleto_email");
      Filho<QPushButton>(w, "btnEnviar").click();
    });
    programa.alerta.Limpar();
    TFuncoesBoletoCTE::EnviarBoletoEmail(cod);
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"E-mail enviado com sucesso!"});
    EXPECT_EQ(assunto, "Fretix - Boleto nº 0000000042");
    EXPECT_EQ(para, "financeiro@cliente.test");
    // Made anew each time: the lines are not added to the last use's.
    EXPECT_EQ(mensagem, "Saudações,\nSegue em anexo Boleto nº 0000000042\n\nFretix - 4133334444");
  }
  // Both messages arrived at the one peer, one for each use. The detailed checks look at the
  // first.
  const auto m = peer.Messages();
  ASSERT_EQ(m.size(), 2u) << peer.Log();
  EXPECT_NE(m[0].find("boleto.pdf"), std::string::npos);
  // The subject contains "º", which is not ASCII, so it travels as an encoded word: the UTF-8
  // bytes in Base64 between "=?UTF-8?B?" and "?=". On failure only the first 600 characters are
  // printed, to keep the encoded PDF out of the output.
  EXPECT_NE(m[0].find("Subject: =?UTF-8?B?" + platform::crypto::Encoding::Base64("Fretix - Boleto nº 0000000042") + "?="),
            std::string::npos) << m[0].substr(0, 600);
  EXPECT_NE(m[0].find("financeiro@cliente.test"), std::string::npos);
  // The PDF's folder is gone.
  for (const auto& e : fs::directory_iterator(fs::temp_directory_path()))
    EXPECT_EQ(e.path().filename().string().rfind("fretix-boleto-", 0), std::string::npos) << e.path();
}

}  // namespace
