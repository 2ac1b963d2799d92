// The afternoon's events: a correction letter for the first CT-e, and a
// second CT-e entered, sent and cancelled with its receivable, each from the
// CT-e list.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

#include "Escritorio.h"
#include "ListaCTe.h"
#include "ui_TFListaCTE.h"

namespace e2e {

using cte::gestao::telas::TFListaCTE;

namespace {

// Counts by prefix: rfind with position 0 can match only at the start, so "/ws/cte/evento/x"
// counts for "/ws/cte/evento" and "/outro/ws/cte/evento" does not.
int Requisicoes(const fxtest::HttpsPeer& peer, const std::string& servico) {
  int n = 0;
  for (const auto& p : peer.Requests())
    if (p.path.rfind(servico, 0) == 0) ++n;
  return n;
}

}  // namespace

// The windows nest: the CT-e list opens the letters' list, that one the letter's form, and the
// form the editor of one correction. Their handlers are queued outermost first, and an outer
// handler goes on when the click that opened the inner window returns. The result is then checked
// in the messages, the database, the requests received and the data folder.
void Escritorio::EnviarCartaCorrecao() {
  balcao_->Esperar("TFListaCTE", NaLista(dia_.codcte, [](TFListaCTE& lista) { Clicar(lista, "BtnCartaCorrecao"); }));
  balcao_->Esperar("TFListaCCeCTe", [this](QWidget& cartas) {
    Clicar(cartas, "btnNovo");
    auto& grid = Filho<QTableWidget>(cartas, "gridCCe");
    EXPECT_EQ(grid.rowCount(), 1);
    // EXPECT_EQ does not stop the handler, and item() returns null for a row that isn't there, so
    // the cell is read only when the row exists.
    if (grid.rowCount() == 1) {
      EXPECT_EQ(grid.item(0, 1)->text(), "Enviado") << "what the clerk sees";
    }
    Foto(dia_, cartas, "20-cartas-de-correcao");
    Clicar(cartas, "btnFechar");
  });
  balcao_->Esperar("TFCadastroCCeCTe", [this](QWidget& carta) {
    Clicar(carta, "btnAdicionar");
    // Counted after the editor has closed: its confirmed correction is the one row.
    EXPECT_EQ(Filho<QTableWidget>(carta, "gridCorrecoes").rowCount(), 1);
    Foto(dia_, carta, "19-carta-de-correcao");
    Clicar(carta, "btnSalvarEnviar");
  });
  balcao_->Esperar("TFEditarCorrecaoCCe", [](QWidget& editor) {
    Escolher(Filho<QComboBox>(editor, "cbCampo"), QString::fromUtf8("Complemento - Observações Gerais"));
    auto& valor = Filho<QPlainTextEdit>(editor, "memValor");
    Focar(valor);
    QTest::keyClicks(&valor, "ENTREGAR NO PERIODO DA TARDE");
    Clicar(editor, "btnConfirmar");
  });
  Comando("BtnCTe");
  Atendido("carta de correção");
  const auto alertas = balcao_->Tomar();
  bool enviada = false;
  for (const auto& m : alertas) enviada = enviada || m.rfind("CC-e enviada com sucesso.", 0) == 0;
  EXPECT_TRUE(enviada) << ::testing::PrintToString(alertas);
  const std::string cod = std::to_string(dia_.codcte);
  // One comparison covers status, sequence and protocol length. In SQL a null part makes the whole
  // concatenation null, so a letter without a protocol fails here too.
  EXPECT_EQ(Valor("select status || '|' || nseqevento || '|' || length(numeroprotocolo) from cte_cce where codcte = " +
                  cod),
            "Enviado|1|15");
  EXPECT_EQ(Valor("select grupoalterado || '.' || campoalterado || '=' || valoralterado from cte_cce_correcao"),
            "compl.xObs=ENTREGAR NO PERIODO DA TARDE");
  // The count covers whatever the peer has received so far, so this step has to run before another
  // one sends an event to the same service.
  EXPECT_EQ(Requisicoes(*sefaz_, "/ws/cte/evento"), 1);
  // The letter's processed event beside the CT-e in the data folder.
  bool achou = false;
  for (const auto& p : Arquivos(".xml")) {
    const std::string t = Ler(p);
    // Both kinds of event share the root element; the code 110110 picks the letter, as 110111
    // picks the cancellation in the next step.
    if (t.find("<procEventoCTe") == std::string::npos || t.find("110110") == std::string::npos) continue;
    achou = true;
    EXPECT_NE(t.find(dia_.chave), std::string::npos) << p;
    EXPECT_EQ(ErrosSchema(p, "procEventoCTe_v4.00.xsd"), "") << p;
    EXPECT_EQ(ErrosAssinatura(p, "infEvento"), "") << p;
  }
  EXPECT_TRUE(achou) << "the letter's event file in the data folder";
}

void Escritorio::DigitarECancelarSegundoCTe() {
  const std::string nfe1 = ChaveNFe(remetente_.cnpj, 3300), nfe2 = ChaveNFe(remetente_.cnpj, 3301);
  // Entered and sent like the first, its receivable in one instalment.
  balcao_->Esperar("TFListaCTE", NaLista(dia_.codcte, [](TFListaCTE& lista) { lista.ui().BtnNovo->click(); }));
  // The answer and the instalments window are queued just before "BtnConfirmar", whose click sets
  // off both before it returns.
  balcao_->Esperar("TFCadastroCTE", [this, nfe1, nfe2](QWidget& f) {
    PreencherCTe(f, false, nfe1, nfe2);
    balcao_->Responder("Deseja Gerar Contas à Receber para o Boleto?", true);
    balcao_->Esperar("TFGeraParcelasContasReceber", [](QWidget& d) {
      Digitar(Filho<QLineEdit>(d, "edtparcelas"), "1");
      Digitar(Filho<QLineEdit>(d, "edtintervalo"), "30");
      Digitar(Filho<QLineEdit>(d, "DateEditprimeiraparcela"), QDate::currentDate().addDays(30).toString("ddMMyyyy"));
      Escolher(Filho<QComboBox>(d, "cbPlanoContas"), "RECEITA DE FRETES");
      Clicar(d, "btnGerar");
      Clicar(d, "BtnConfirmar");
    });
    Clicar(f, "BtnConfirmar");
    EXPECT_FALSE(f.isVisible()) << ::testing::PrintToString(balcao_->Alertas());
  });
  Comando("BtnCTe");
  Atendido("segundo CT-e");
  (void)balcao_->Tomar();
  // The highest code is taken as the newest CT-e. Had the save failed, it would be the first one's
  // code again and the steps below would cancel the wrong document, so the ASSERT ends the method
  // here.
  codSegundo_ = static_cast<int32_t>(Numero("select max(codcte) from cte"));
  ASSERT_NE(codSegundo_, dia_.codcte);
  EXPECT_EQ(Numero("select numerocte from cte where codcte = " + std::to_string(codSegundo_)), dia_.numerocte + 1)
      << "the series' next number, not asked";

  // The returned message may go on after the expected words, so the test is that they stand at
  // position 0; rfind gives npos otherwise.
  EXPECT_EQ(NaListaCTe(codSegundo_, "BitBtn9", "Transmitida", "21-lista-cte-segundo", "segundo CT-e transmitido",
                       [this] { balcao_->Esperar("DACT-e ", [](QWidget& previa) { previa.close(); }); })
                .rfind("CT-e transmitido com sucesso.", 0),
            0u);
  // Once the authority registered the cancellation, the clerk is asked about
  // the CT-e's open instalment and says yes: the message that closes the
  // step is what was cancelled.
  const std::string cancelada =
      NaListaCTe(codSegundo_, "BitBtn15", "Cancelada", "22-lista-cte-cancelada", "cancelamento", [this] {
        balcao_->Esperar("TFObterCampo", [](QWidget& d) {
          Digitar(Filho<QLineEdit>(d, "Edit1"), "CT-E EMITIDO EM DUPLICIDADE PARA A MESMA CARGA");
          Clicar(d, "btnConfirmar");
        });
        balcao_->Responder("O CT-e cancelado tem 1 parcela em aberto. Deseja cancelá-la?", true);
      });
  EXPECT_EQ(cancelada, "Cancelada: 1 parcela.");
  EXPECT_FALSE(balcao_->RespostasPendentes()) << "the question after the cancellation";
  const std::string cod = std::to_string(codSegundo_);
  EXPECT_EQ(Valor("select status from xmlcte where codcte = " + cod), "Cancelada");
  // string_agg joins the situations of the CT-e's rows, so their number is checked along with the
  // value: one cancelled instalment gives "C", two would give "C,C".
  EXPECT_EQ(Valor("select string_agg(situacao, ',') from contasareceber where codcte = " + cod), "C");
  EXPECT_EQ(Valor("select string_agg(situacao, ',') from contasareceber where codcte = " + std::to_string(dia_.codcte)),
            "0,0")
      << "the first CT-e's instalments untouched";
  chaveSegundo_ = Valor("select chaveacesso from xmlcte where codcte = " + cod);
  // find() with an empty text matches at position 0, so a missing key would pass the file check
  // below; hence the length is demanded first.
  ASSERT_EQ(chaveSegundo_.size(), 44u);
  EXPECT_EQ(Valor("select status from xmlcte where codcte = " + std::to_string(dia_.codcte)), "Transmitida")
      << "the first CT-e untouched";
  bool achou = false;
  for (const auto& p : Arquivos(".xml")) {
    const std::string t = Ler(p);
    if (t.find("<procEventoCTe") == std::string::npos || t.find("110111") == std::string::npos) continue;
    achou = true;
    EXPECT_NE(t.find(chaveSegundo_), std::string::npos) << p;
    EXPECT_EQ(ErrosSchema(p, "procEventoCTe_v4.00.xsd"), "") << p;
  }
  EXPECT_TRUE(achou) << "the cancellation's event file in the data folder";
}

}  // namespace e2e
