// A road CT-e entered through the entry form alone, as the office does it:
// "Novo" of the module, every tab typed or chosen through its controls, rows
// of four sub-record kinds added through the embedded lists' dialogs,
// Confirmar; the stored CT-e is then built into its document, signed with the
// test company's certificate and checked against the document and road modal
// schemas. What the form leaves must make a valid document.
#include <gtest/gtest.h>

#include "CTeDigitado.h"

namespace {

using namespace ctedigitado;

TEST_F(CTeDigitado, RodoviarioDigitadoNoFormularioGeraDocumentoValido) {
  bool preenchido = false;
  t::TFuncoesModuloCTE::aoCriarJanela = [&](QWidget& w) {
    auto* f = dynamic_cast<t::TFCadastroCTE*>(&w);
    if (f == nullptr) {
      ADD_FAILURE() << "not the entry form: " << w.objectName().toStdString();
      QTimer::singleShot(0, &w, [&w] { w.close(); });
      return;
    }
    QTimer::singleShot(0, f, [this, f, &preenchido] {
      Preencher(*f);
      preenchido = true;
      // What the save says, and its question answered "Sim".
      programa.alerta.Limpar();
      programa.alerta.Responder(true);
      f->ui().BtnConfirmar->click();
      // Never leave the modal form open behind a failed expectation.
      if (f->isVisible()) f->done(QDialog::Rejected);
    });
  };
  // Saved "A Pagar": the receivable asked for and generated in the instalment dialog.
  t::TGanchosModuloCTE::GerarFinanceiroCTe = &t::TFuncoesFinanceiroCTE::GerarFinanceiroCTe;
  t::TFuncoesFinanceiroCTE::aoCriarJanela = [](QWidget& w) {
    QTimer::singleShot(0, &w, [&w] {
      Colar(Filho<QLineEdit>(w, "edtparcelas"), "2");
      Filho<QLineEdit>(w, "DateEditprimeiraparcela").setText("01/01/2027");
      Colar(Filho<QLineEdit>(w, "edtintervalo"), "30");
      Filho<QPushButton>(w, "btnGerar").click();
      Filho<QPushButton>(w, "BtnConfirmar").click();
      if (w.isVisible()) static_cast<QDialog&>(w).done(QDialog::Rejected);
    });
  };
  ASSERT_TRUE(t::TFuncoesModuloCTE::Novo("57", nullptr));
  ASSERT_TRUE(preenchido);
  t::TFuncoesFinanceiroCTE::aoCriarJanela = nullptr;
  t::TGanchosModuloCTE::GerarFinanceiroCTe = nullptr;
  // One success message for the save, the receivable's in it: not one per step.
  EXPECT_EQ(programa.alerta.Mensagens(),
            (std::vector<std::string>{"Deseja Gerar Contas à Receber para o Boleto?",
                                      "Operação realizada com sucesso!\r\nContas A Receber Gerado com Sucesso!"}));

  const auto r = conn().ExecuteRaw("select codcte from cte where numerocte = 42");
  ASSERT_EQ(r.rowCount(), 1);
  const int cod = r.field(0, 0).AsInt32();
  // "Valor CTE", typed after the CST was chosen, with the component in the totals.
  EXPECT_EQ(conn()
                .ExecuteRaw("select valorcte || '|' || outrosvalores || '|' || valortotal || '|' || valorreceber "
                            "from cte where codcte = " + std::to_string(cod))
                .field(0, 0)
                .AsText(),
            "1500|35.5|1535.5|1535.5");
  // The CST was chosen before "Valor CTE" and the component came after both:
  // the ICMS stored is that of the saved total all the same.
  EXPECT_EQ(conn()
                .ExecuteRaw("select baseicms || '|' || aliquotaicms || '|' || valoricms from cte where codcte = " +
                            std::to_string(cod))
                .field(0, 0)
                .AsText(),
            "1535.5|17|261.04");
  EXPECT_EQ(Contagem("select count(*) from ctenf where codcte = " + std::to_string(cod)), 1);
  EXPECT_EQ(Contagem("select count(*) from cteoutrosvalores where codcte = " + std::to_string(cod)), 1);
  EXPECT_EQ(Contagem("select count(*) from qtdcargacet where codcte = " + std::to_string(cod)), 1);
  EXPECT_EQ(Contagem("select count(*) from obscte where codcte = " + std::to_string(cod)), 1);

  auto doc = ctetest::Construir(cod);
  EXPECT_EQ(doc->ide.nCT, 42);
  const std::string xml = ctetest::AssinarEValidar(doc, programa.pasta(), "cte57-digitado");
  EXPECT_NE(xml.find(ChaveNFe()), std::string::npos);
  EXPECT_NE(xml.find("<vTPrest>1535.50</vTPrest>"), std::string::npos);
  EXPECT_NE(xml.find("<ICMS00><CST>00</CST><vBC>1535.50</vBC><pICMS>17.00</pICMS><vICMS>261.04</vICMS></ICMS00>"),
            std::string::npos)
      << xml.substr(std::min(xml.find("<imp>"), xml.size()), 200);
  EXPECT_NE(xml.find("<xNome>PEDAGIO</xNome>"), std::string::npos);
  EXPECT_NE(xml.find("PEDIDO 4471 DO CLIENTE"), std::string::npos);
}

}  // namespace
