// The day's CT-e: the first typed in the entry form from the CT-e list's
// "Novo" (with its vehicle, documents, price components, route and remark,
// and its receivable instalments), sent with "Transmitir", printed and
// corrected; a second one entered, sent and cancelled.
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QDate>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "Escritorio.h"
#include "ListaCTe.h"
#include "FerramentasPdf.h"
#include "HttpsPeer.h"
#include "Janelas.h"
#include "app/forms/TFListaPadrao.h"
#include "app/kit/TDBGridC.h"
#include "cte/management/forms/TFListaCTE.h"
#include "dfe/core/ChaveAcesso.h"
#include "platform/dataset/DataSet.h"
#include "platform/types/TDateTime.h"
#include "ui_TFListaCTE.h"
#include "ui_TFListaPadrao.h"

namespace e2e {

using cte::gestao::telas::TFListaCTE;

// Every tab of the entry form typed as the clerk does for a road CT-e from
// the sender to the recipient, billed to the taker.
void Escritorio::PreencherCTe(QWidget& f, bool primeiro, const std::string& nfe1, const std::string& nfe2) {
  f.resize(1180, 760);
  // Header: the route, the service, the CFOP, the payment.
  Escolher(Filho<QComboBox>(f, "dblCidadeInicio"), QString::fromUtf8("São Paulo - SP"));
  Escolher(Filho<QComboBox>(f, "dblCidadeFim"), "Rio de Janeiro - RJ");
  Escolher(Filho<QComboBox>(f, "dbcTipoServico"), "Normal");
  EscolherComeco(Filho<QComboBox>(f, "dblCFOP"), "6353");
  Escolher(Filho<QComboBox>(f, "dblTipoOperacaoCTe"), QString::fromUtf8("Prestação de serviço de transporte"));
  Escolher(Filho<QComboBox>(f, "dbcIndicadorPagamento"), "A Pagar");
  // The vehicle, registered from its search the first time.
  if (primeiro) balcao_->Esperar("TFPesquisaRegistro", [this](QWidget& pesquisa) {
    balcao_->Esperar("TFCadastroRegistro", [this](QWidget& v) {
      EXPECT_EQ(v.windowTitle(), QString::fromUtf8("Cadastro Veículo"));
      Escolher(Filho<QComboBox>(v, "cbTipoVeiculo"), QString::fromUtf8("Tração"));
      Escolher(Filho<QComboBox>(v, "cbTipoCarroceria"), QString::fromUtf8("Fechada/Baú"));
      Preencher(v, "placa", "FRT1D26");
      Escolher(Filho<QComboBox>(v, "cbUfPlaca"), "SP");
      Preencher(v, "tarakg", "8500");
      Preencher(v, "capacidadekg", "14000");
      Preencher(v, "renanvan", "12345678901");
      Escolher(Filho<QComboBox>(v, "cbTipoRodado"), "Truck");
      Escolher(Filho<QComboBox>(v, "DBComboBoxC4"), "Emitente");
      Foto(dia_, v, "12-veiculo");
      Clicar(v, "BtnConfirmar");
      EXPECT_FALSE(v.isVisible()) << ::testing::PrintToString(balcao_->Alertas());
    });
    Clicar(pesquisa, "BtnNovo");
    Foto(dia_, pesquisa, "12-pesquisa-veiculo");
    Clicar(pesquisa, "BtnConfirma");
  });
  if (primeiro) Clicar(f, "btnPesquisaVeiculo");
  else Escolher(Filho<QComboBox>(f, "dblVeiculo"), "FRT1D26");
  EXPECT_EQ(Filho<QComboBox>(f, "dblVeiculo").currentText(), "FRT1D26");
  // The parties.
  auto& tipoRemetente = Filho<QComboBox>(f, "dbcTipoRemetente");
  Aba(tipoRemetente);
  Escolher(tipoRemetente, "Com Remetente");
  Escolher(Filho<QComboBox>(f, "dblRemetente"), QString::fromStdString(remetente_.nome));
  Escolher(Filho<QComboBox>(f, "dbcTipoDestinatario"), QString::fromUtf8("Com Destinatário"));
  Escolher(Filho<QComboBox>(f, "dblDestinatario"), QString::fromStdString(destinatario_.nome));
  auto& tipoTomador = Filho<QComboBox>(f, "dbcTipoTomador");
  Aba(tipoTomador);
  Escolher(tipoTomador, "Outros");
  Escolher(Filho<QComboBox>(f, "dblTomador"), QString::fromStdString(tomador_.nome));
  if (primeiro) Foto(dia_, f, "13-cte-envolvidos");
  // The price: two components, which the document carries; the total is
  // "Valor CTE" plus them, and they carry the whole price here: "Valor CTE" 0.
  auto& valor = Campo(f, "valorcte");
  Aba(valor);
  // The CST comes filled from the configuration, and with it its rate: the
  // clerk never passes through the CST.
  EXPECT_EQ(Filho<QComboBox>(f, "dbcTipoCST").currentText(), QString::fromUtf8("00 - Tributação Normal ICMS"));
  EXPECT_EQ(Filho<QLineEdit>(f, "dbAliquotaICMS").text(), "12") << "the configured rate";
  Preencher(f, "valorcte", "0");
  NovaLinha(*balcao_, f, "pnOutrosValores", [](QWidget& d) {
    Preencher(d, "descricao", "FRETE PESO");
    Preencher(d, "valortotal", "1500");
  });
  NovaLinha(*balcao_, f, "pnOutrosValores", [](QWidget& d) {
    Preencher(d, "descricao", "PEDAGIO");
    Preencher(d, "valortotal", "55,50");
  });
  if (primeiro) Foto(dia_, f, "13-cte-valores");
  // The cargo and its documents.
  Preencher(f, "valordacarga", "25000,50");
  Preencher(f, "produtopredominante", "PECAS AUTOMOTIVAS");
  Preencher(f, "outrascaracteristicas", "CAIXAS");
  NovaLinha(*balcao_, f, "pnQuantidadesCarga", [](QWidget& d) {
    Escolher(Filho<QComboBox>(d, "cbUnidade"), "KG");
    Preencher(d, "tipomedida", "PESO BRUTO");
    Preencher(d, "quantidade", "500");
  });
  auto& tipos = Filho<QWidget>(f, "rgTipoDocumentos");
  Aba(tipos);
  Marcar(tipos, "NF-e");
  for (const std::string& chave : {nfe1, nfe2})
    NovaLinha(*balcao_, f, "pnDocumentosCTE", [chave](QWidget& d) {
      // The key, and what the clerk reads off the NF-e beside it.
      Preencher(d, "chaveacesso", QString::fromStdString(chave));
      Preencher(d, "modelo", "55");
      Preencher(d, "serie", "1");
      Preencher(d, "numero", QString::fromStdString(chave.substr(25, 9)).remove(QRegularExpression("^0+")));
      Preencher(d, "dataemissao", QDate::currentDate().toString("ddMMyyyy"));
      Preencher(d, "valortotal", "12500,25");
    });
  if (primeiro) Foto(dia_, f, "13-cte-documentos");
  // The remark.
  auto& obs = Filho<QPlainTextEdit>(f, "mmObservacoesGerais");
  Aba(obs);
  Focar(obs);
  QTest::keyClicks(&obs, "ENTREGAR NO PERIODO DA MANHA");
  if (primeiro) Foto(dia_, f, "13-cte-observacoes");
}

void Escritorio::DigitarPrimeiroCTe() {
  const std::string nfe1 = ChaveNFe(remetente_.cnpj, 3210), nfe2 = ChaveNFe(remetente_.cnpj, 3211);
  balcao_->Esperar("TFListaCTE", [this](QWidget& w) {
    auto& lista = dynamic_cast<TFListaCTE&>(w);
    EscolherComeco(Filho<QComboBox>(lista, "dblMoseloSerie"), "57 | 1");
    Foto(dia_, lista, "11-lista-cte-vazia");
    lista.ui().BtnNovo->click();
    Foto(dia_, lista, "14-lista-cte-primeiro");
    lista.ui().BtnSair->click();
  });
  balcao_->Esperar("TFCadastroCTE", [this, nfe1, nfe2](QWidget& f) {
    PreencherCTe(f, true, nfe1, nfe2);
    // The series' first CT-e: its number is asked.
    balcao_->Esperar("TFObterCampo", [](QWidget& d) {
      EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Número Cte"));
      Digitar(Filho<QLineEdit>(d, "Edit1"), "1");
      Clicar(d, "btnConfirmar");
    });
    // Saved as "A Pagar": the receivable in two instalments.
    balcao_->Responder("Deseja Gerar Contas à Receber para o Boleto?", true);
    balcao_->Esperar("TFGeraParcelasContasReceber", [this](QWidget& d) {
      Digitar(Filho<QLineEdit>(d, "edtparcelas"), "2");
      Digitar(Filho<QLineEdit>(d, "edtintervalo"), "30");
      Digitar(Filho<QLineEdit>(d, "DateEditprimeiraparcela"),
              QDate::currentDate().addDays(30).toString("ddMMyyyy"));
      Escolher(Filho<QComboBox>(d, "cbPlanoContas"), "RECEITA DE FRETES");
      Clicar(d, "btnGerar");
      EXPECT_EQ(Filho<QTableWidget>(d, "gridParcelas").rowCount(), 2);
      Foto(dia_, d, "15-parcelas");
      Clicar(d, "BtnConfirmar");
    });
    Clicar(f, "BtnConfirmar");
    EXPECT_FALSE(f.isVisible()) << ::testing::PrintToString(balcao_->Alertas());
  });
  Comando("BtnCTe");
  Atendido("primeiro CT-e");
  const auto alertas = balcao_->Tomar();
  // One message for the save, naming the receivable it recorded (the rows
  // confirmed inside the form before, each an action of its own, said theirs).
  const auto salvar = std::find(alertas.begin(), alertas.end(), "Deseja Gerar Contas à Receber para o Boleto?");
  ASSERT_NE(salvar, alertas.end()) << ::testing::PrintToString(alertas);
  EXPECT_EQ(std::count_if(salvar, alertas.end(),
                          [](const std::string& a) { return a.find("ucesso") != std::string::npos; }),
            1)
      << ::testing::PrintToString(alertas);
  EXPECT_NE(std::find(alertas.begin(), alertas.end(),
                      "Operação realizada com sucesso!\r\nContas A Receber Gerado com Sucesso!"),
            alertas.end())
      << ::testing::PrintToString(alertas);

  // The stored CT-e.
  const auto r = conn().ExecuteRaw("select codcte, numerocte from cte order by codcte");
  ASSERT_EQ(r.rowCount(), 1);
  dia_.codcte = r.field(0, 0).AsInt32();
  dia_.numerocte = r.field(0, 1).AsInt32();
  const std::string cod = std::to_string(dia_.codcte);
  EXPECT_GT(dia_.numerocte, 0);
  EXPECT_EQ(Valor("select codremetente || '|' || coddestinatario || '|' || codtomador || '|' || tipotomador || '|' || "
                  "indicadordepagamento || '|' || valorcte from cte where codcte = " + cod),
            std::to_string(remetente_.codigo) + "|" + std::to_string(destinatario_.codigo) + "|" +
                std::to_string(tomador_.codigo) + "|Outros|A Pagar|0");
  EXPECT_EQ(Valor("select valortotal || '|' || valorreceber from cte where codcte = " + cod), "1555.5|1555.5")
      << "the two components";
  EXPECT_EQ(Valor("select cst || '|' || aliquotaicms || '|' || baseicms || '|' || valoricms from cte where codcte = " +
                  cod),
            "00 - Tributação Normal ICMS|12|1555.5|186.66")
      << "the configured rate on the prefilled CST";
  EXPECT_EQ(Numero("select count(*) from ctenf where codcte = " + cod), 2);
  EXPECT_EQ(Numero("select count(*) from cteoutrosvalores where codcte = " + cod), 2);
  // The receivable: two instalments of the recipient's client, 30 days apart, summing the CT-e's value.
  const auto parcelas = conn().ExecuteRaw(
      "select cr.valor, cr.datavencimento, c.codparticipantecte, cr.codplanoconta from contasareceber cr join cliente c "
      "using (codcliente) where cr.codcte = " + cod + " order by cr.datavencimento");
  ASSERT_EQ(parcelas.rowCount(), 2);
  EXPECT_NEAR(parcelas.field(0, 0).AsDouble() + parcelas.field(1, 0).AsDouble(), 1555.5, 0.001);
  EXPECT_EQ(parcelas.field(0, 2).AsInt32(), destinatario_.codigo);
  EXPECT_EQ(parcelas.field(0, 3).AsInt32(), codPlano_);
  EXPECT_EQ(QString::fromStdString(parcelas.field(0, 1).AsText()),
            QDate::currentDate().addDays(30).toString("yyyy-MM-dd")) << "the first instalment's day as typed";
  EXPECT_GT(parcelas.field(1, 1).AsText(), parcelas.field(0, 1).AsText());
  EXPECT_EQ(Numero("select count(*) from qtdcargacet where codcte = " + cod), 1);
}

}  // namespace e2e

namespace e2e {

std::string Escritorio::NaListaCTe(int32_t codcte, const char* botao, const std::string& status,
                                   const std::string& foto, const std::string& passo,
                                   const std::function<void()>& antes) {
  std::string mensagem;
  balcao_->Esperar("TFListaCTE", NaLista(codcte, [&](TFListaCTE& lista) {
    if (antes) antes();
    Clicar(lista, botao);
    const auto a = balcao_->Alertas();
    if (!a.empty()) mensagem = a.back();
    EXPECT_EQ(lista.CodCteAtual(), codcte) << "the list stays on the CT-e";
    EXPECT_EQ(lista.StatusAtual(), status) << "what the clerk sees in the list";
    Foto(dia_, lista, foto);
  }));
  Comando("BtnCTe");
  Atendido(passo);
  (void)balcao_->Tomar();
  return mensagem;
}

void Escritorio::TransmitirPrimeiroCTe() {
  const std::string mensagem = NaListaCTe(dia_.codcte, "BitBtn9", "Transmitida", "16-lista-cte-transmitida",
                                          "transmissão", [this] {
                                            // Once authorised, the DACTE is shown.
                                            balcao_->Esperar("DACT-e ", [this](QWidget& previa) {
                                              Foto(dia_, previa, "17-dacte-apos-transmitir");
                                              previa.close();
                                            });
                                          });
  EXPECT_EQ(mensagem.rfind("CT-e transmitido com sucesso.", 0), 0u) << mensagem;

  // The row, the key and the protocol.
  const std::string cod = std::to_string(dia_.codcte);
  const auto r = conn().ExecuteRaw("select status, chaveacesso, numeroprotocolo from xmlcte where codcte = " + cod);
  ASSERT_EQ(r.rowCount(), 1);
  EXPECT_EQ(r.field(0, 0).AsText(), "Transmitida");
  dia_.chave = r.field(0, 1).AsText();
  ASSERT_EQ(dia_.chave.size(), 44u);
  EXPECT_EQ(dia_.chave.substr(0, 2), "35");
  EXPECT_EQ(dia_.chave.substr(6, 14), "11222333000181");
  EXPECT_EQ(std::stoi(dia_.chave.substr(25, 9)), dia_.numerocte);
  EXPECT_EQ(r.field(0, 2).AsText().size(), 15u);
  EXPECT_NE(sefaz_->Autorizados().find(dia_.chave), std::string::npos) << "authorised by the authority";
  // One reception; when its reply was lost, the query settled it and nothing was sent twice.
  int recepcoes = 0, consultas = 0;
  bool perdida = false;
  for (const auto& p : sefaz_->Requests()) {
    if (p.path.rfind("/ws/cte/recepcao", 0) == 0) ++recepcoes;
    if (p.path.rfind("/ws/cte/consulta", 0) == 0) ++consultas;
    perdida = perdida || p.path.find("falha=reset-depois") != std::string::npos;
  }
  EXPECT_EQ(recepcoes, 1);
  const bool falhou = autoridade_ == Autoridade::FalhaDepoisDeAutorizar;
  EXPECT_EQ(perdida, falhou) << "the reply of the reception was lost";
  if (falhou) {
    EXPECT_GE(consultas, 1) << "the query asked the authority";
  }

  // The processed document in the data folder: the official schema and the signature hold.
  const auto xmls = Arquivos(dia_.chave + "-cte.xml");
  ASSERT_EQ(xmls.size(), 1u) << "the processed CT-e in the data folder";
  const std::string texto = Ler(xmls[0]);
  EXPECT_NE(texto.find("<cteProc"), std::string::npos);
  EXPECT_NE(texto.find(r.field(0, 2).AsText()), std::string::npos) << "the protocol in the document";
  EXPECT_EQ(ErrosSchema(xmls[0], "procCTe_v4.00.xsd"), "");
  EXPECT_EQ(ErrosAssinatura(xmls[0], "infCte"), "");
  for (const char* t : {"<xNome>FRETE PESO</xNome>", "<vComp>1500.00</vComp>", "<xNome>PEDAGIO</xNome>",
                        "<vTPrest>1555.50</vTPrest>", "ENTREGAR NO PERIODO DA MANHA",
                        "<ICMS00><CST>00</CST><vBC>1555.50</vBC><pICMS>12.00</pICMS><vICMS>186.66</vICMS></ICMS00>",
                        "<xMunIni>São Paulo</xMunIni>", "<xMunFim>Rio de Janeiro</xMunFim>", "<RNTRC>12345678</RNTRC>",
                        // The IBS/CBS of the classification the configuration gives, at 2026's rates:
                        // 0,1 % of state IBS and 0,9 % of CBS on 1.555,50.
                        "<CST>000</CST><cClassTrib>000001</cClassTrib>", "<vBC>1555.50</vBC><gIBSUF>",
                        "<vIBSUF>1.56</vIBSUF>", "<vIBS>1.56</vIBS>", "<vCBS>14.00</vCBS>"})
    EXPECT_NE(texto.find(t), std::string::npos) << t;
  EXPECT_EQ(Numero("select count(*) from ctenf where codcte = " + cod), 2);
}

void Escritorio::ImprimirDACTE() {
  const fs::path pdf = dia_.pastaDados / "pdf" / (dia_.chave + "-dacte.pdf");
  fs::create_directories(pdf.parent_path());
  balcao_->Esperar("TFListaCTE", NaLista(dia_.codcte, [](TFListaCTE& lista) { Clicar(lista, "BitBtn10"); }));
  // The preview's "Salvar PDF", into the data folder.
  balcao_->Esperar("DACT-e ", [this](QWidget& previa) {
    Foto(dia_, previa, "18-dacte");
    auto* salvar = previa.findChild<QAction*>("acaoSalvarPdf");
    ASSERT_NE(salvar, nullptr);
    salvar->trigger();
    previa.close();
  });
  balcao_->Esperar("QFileDialog", [pdf](QWidget& w) {
    // The file's whole path typed into the name, then Enter.
    auto& nome = Filho<QLineEdit>(w, "fileNameEdit");
    Digitar(nome, QString::fromStdString(pdf.string()));
    QTest::keyClick(&nome, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.isVisible(); }, 60000)) << "the save dialog stayed open";
  });
  Comando("BtnCTe");
  Atendido("DACTE");
  const auto alertas = balcao_->Tomar();
  EXPECT_TRUE(alertas.empty()) << ::testing::PrintToString(alertas);
  ASSERT_TRUE(fs::exists(pdf)) << "the DACTE in the data folder";
  // The key as text and as the barcode a reader reads back.
  std::string texto = fxtest::PdfTexto(pdf.string(), false);
  texto.erase(std::remove_if(texto.begin(), texto.end(), [](char c) { return c == ' ' || c == '.'; }), texto.end());
  EXPECT_NE(texto.find(dia_.chave), std::string::npos) << "the key in the DACTE's text";
  // The ICMS as authorised: base, rate and value.
  for (const char* t : {"1555,50", "12,00", "186,66"}) EXPECT_NE(texto.find(t), std::string::npos) << t;
  const auto pngs = fxtest::PdfParaPng(pdf.string(), (raiz_ / "dacte").string());
  ASSERT_FALSE(pngs.empty());
  EXPECT_EQ(fxtest::LerCodigos(pngs[0], "Code128"), std::vector<std::string>{dia_.chave});
}

}  // namespace e2e
