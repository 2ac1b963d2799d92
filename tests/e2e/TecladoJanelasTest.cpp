// The office by keyboard alone on the laptop's screen: the CT-e form's tab
// titles clicked then Tab or Enter into their pages (never onto Confirmar or
// Cancelar, never back into the header's date), two price components in a row
// by F1 and F9 from their list, the settings' WebService page typed in screen
// order, the instalments typed 1 ⏎ date ⏎ 30 ⏎, and every small dialog a clerk
// types into opening on its first field with Enter moving on. Pictures go to
// test-tmp/notebook.
#include "JanelasNotebook.h"

#include "Balcao.h"

#include <QCheckBox>
#include <QRadioButton>

#include "app/forms/TModuloSubRegistro.h"
#include "cte/management/forms/TFEditarCorrecaoCCe.h"
#include "cte/management/forms/TFConfiguracaoCTe.h"
#include "cte/management/forms/TFExportarCTeParticipante.h"
#include "ui_TFGeraParcelasContasReceber.h"

namespace {

using namespace notebook;
namespace fs = std::filesystem;
namespace db = platform::db;

// A key to whatever has the focus, as the keyboard sends it.
void Tecla(Qt::Key k) {
  QWidget* f = QApplication::focusWidget();
  ASSERT_NE(f, nullptr) << "no field has the focus";
  QTest::keyClick(f, k);
  QApplication::processEvents();
}

class Teclado : public JanelasNotebook {
 protected:
  int Participante() { return static_cast<int>(Contagem("select min(codparticipante) from participante")); }
  // The stored CT-e opened in its form, driven by `acao` once it is up.
  void NoCTe(e2e::Balcao& balcao, const std::function<void(QWidget&)>& acao) {
    platform::dataset::Query ctes(conn());
    ctes.SetSQL("select codcte from cte where codcte = " + std::to_string(codcte_));
    ctes.Open();
    balcao.Esperar("TFCadastroCTE", [acao](QWidget& f) {
      Ativa(f);
      acao(f);
      if (auto* d = qobject_cast<QDialog*>(&f); d != nullptr && d->isVisible()) d->done(QDialog::Rejected);
    });
    EXPECT_TRUE(cte::gestao::telas::TFuncoesModuloCTE::Alterar("57", &ctes));
    balcao.Atendido("CT-e");
  }
};

// The tester's loss: a tab title clicked, then Tab, Tab, "10000", Enter. The
// value lands on the page, Enter moves on inside it and the form stays open;
// Enter on a clicked title goes to the page's first field, never to "Data
// Emissão" (a digit there would have changed the date).
TEST_F(Teclado, TituloClicadoLevaTabEEnterParaAPagina) {
  e2e::Balcao balcao;
  std::string dataAntes, dataDepois;
  NoCTe(balcao, [&](QWidget& f) {
    auto& principal = e2e::Filho<QTabWidget>(f, "pcPrincipal");
    auto& data = e2e::Filho<QWidget>(f, "edDataEmissao");
    dataAntes = qobject_cast<QLineEdit*>(&data) != nullptr ? qobject_cast<QLineEdit*>(&data)->text().toStdString() : "";
    for (int i = 0; i < principal.count(); ++i) {
      if (!principal.isTabVisible(i)) continue;
      const QString titulo = principal.tabText(i);
      SCOPED_TRACE(titulo.toStdString());
      // A page with nothing Tab stops at (a list's buttons are for the mouse and its keys) is passed.
      const auto paradas = Paradas(f);
      if (std::none_of(paradas.begin(), paradas.end(),
                       [&](QWidget* w) { return principal.widget(i)->isAncestorOf(w); }))
        continue;
      e2e::Focar(data);
      ClicarTitulo(principal, titulo);
      EXPECT_EQ(QApplication::focusWidget(), principal.tabBar()) << "the clicked title holds the focus";
      Tecla(Qt::Key_Tab);
      QWidget* primeiro = QApplication::focusWidget();
      ASSERT_NE(primeiro, nullptr);
      EXPECT_TRUE(principal.widget(i)->isAncestorOf(primeiro)) << "Tab went to " << Focado();
      Tecla(Qt::Key_Tab);
      EXPECT_TRUE(principal.widget(i)->isAncestorOf(QApplication::focusWidget()))
          << "the second Tab left the page for " << Focado();
      EXPECT_EQ(qobject_cast<QPushButton*>(QApplication::focusWidget()), nullptr) << "Tab reached " << Focado();
      ClicarTitulo(principal, titulo);
      Tecla(Qt::Key_Return);
      QWidget* campo = QApplication::focusWidget();
      EXPECT_TRUE(campo != nullptr && principal.widget(i)->isAncestorOf(campo)) << "Enter went to " << Focado();
      EXPECT_NE(campo, &data) << "Enter on the title went to the header's date";
    }
    // The tester's keys on "Serviços e Impostos": the value typed lands on the page.
    ClicarTitulo(principal, QString::fromUtf8("Serviços e Impostos"));
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    Digitos("10000");
    // Read-only totals are passed over: the digits are in a field that keeps them.
    auto* digitado = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(digitado, nullptr) << "the digits went to " << Focado();
    EXPECT_FALSE(digitado->isReadOnly()) << Focado();
    EXPECT_TRUE(QString(digitado->text()).remove('.').contains("10000")) << Focado() << ": "
                                                                         << digitado->text().toStdString();
    Tecla(Qt::Key_Return);
    EXPECT_TRUE(f.isVisible()) << "Enter closed the CT-e";
    Foto(f, "FCadastroCTE-titulo-tab-enter");
    dataDepois = qobject_cast<QLineEdit*>(&data) != nullptr ? qobject_cast<QLineEdit*>(&data)->text().toStdString() : "";
  });
  EXPECT_EQ(dataDepois, dataAntes) << "the emission date changed";
  EXPECT_EQ(Contagem("select count(*) from cte"), 1);
}

// Two price components in a row from their list: F1, the description, Enter,
// the value, F9; the saved message closed, the focus is back on the list and
// F1 adds the second.
TEST_F(Teclado, DoisComponentesSeguidosPorF1EF9) {
  e2e::Balcao balcao;
  std::vector<std::string> focoDepois;
  NoCTe(balcao, [&](QWidget& f) {
    auto& servicos = e2e::Filho<QWidget>(f, "pnOutrosValores");
    e2e::Aba(servicos);
    auto* lista = servicos.findChild<app::forms::TFListaBasicoPadrao*>();
    ASSERT_NE(lista, nullptr) << "no price component list";
    e2e::Focar(*lista->DGLista);
    for (const auto& [descricao, valor] : {std::pair{"FRETE PESO", "1500"}, std::pair{"PEDAGIO", "55,50"}}) {
      balcao.Esperar("TFCadastroCTE_Outros_Valores", [descricao, valor](QWidget& d) {
        Ativa(d);
        EXPECT_EQ(Focado(), "edDescricao") << "the row window opens on its first field";
        Digitos(descricao);
        Tecla(Qt::Key_Return);
        EXPECT_EQ(Focado(), "edValorTotal");
        Digitos(valor);
        Tecla(Qt::Key_F9);
      });
      Ativa(f);
      Tecla(Qt::Key_F1);
      QApplication::processEvents();
      Ativa(f);
      focoDepois.push_back(Focado());
    }
    Foto(f, "FCadastroCTE-dois-componentes");
  });
  EXPECT_EQ(focoDepois, (std::vector<std::string>{"DGLista", "DGLista"})) << "the focus after each row window";
  EXPECT_EQ(conn()
                .ExecuteRaw("select string_agg(descricao || '=' || valortotal, ';' order by descricao) from "
                            "cteoutrosvalores where codcte = " + std::to_string(codcte_))
                .field(0, 0)
                .AsText(),
            "FRETE PESO=1500;PEDAGIO=55.5");
}

// Parâmetros do Sistema, CT-e › WebService by keyboard: from the clicked
// title, Tab goes through "UF" and "Ambiente" before the proxy fields, as the
// page shows them; "SP" lands in the state.
TEST_F(Teclado, WebServiceNaOrdemDaTela) {
  e2e::Balcao balcao;
  std::vector<std::string> ordem;
  QString uf, proxy;
  balcao.Esperar("TFConfiguracaoCTe", [&](QWidget& w) {
    Ativa(w);
    ClicarTitulo(e2e::Filho<QTabWidget>(w, "PageControl1"), "CT-e");
    auto& interna = e2e::Filho<QTabWidget>(w, "pcCTe");
    ClicarTitulo(interna, "WebService");
    Tecla(Qt::Key_Tab);
    Digitos("SP");
    for (int i = 0; i < 12 && Focado() != "edProxySenha"; ++i) {
      QWidget* f = QApplication::focusWidget();
      if (f == nullptr) break;
      // A radio button of a group counts as its group.
      std::string nome = NomeDe(*f);
      if (qobject_cast<QAbstractButton*>(f) != nullptr && f->parentWidget() != nullptr &&
          f->objectName().isEmpty())
        nome = NomeDe(*f->parentWidget());
      if (ordem.empty() || ordem.back() != nome) ordem.push_back(nome);
      Tecla(Qt::Key_Tab);
    }
    ordem.push_back(Focado());
    uf = e2e::Filho<QComboBox>(w, "cbUFAmbiente").currentText();
    proxy = e2e::Filho<QLineEdit>(w, "edProxyHost").text();
    Foto(w, "TFConfiguracaoCTe-webservice");
    e2e::Clicar(w, "BtnCancelar");
    if (auto* d = qobject_cast<QDialog*>(&w); d != nullptr && d->isVisible()) d->done(QDialog::Rejected);
  });
  app::TFPrincipal::Comandos()["ParametrosdoSistema1"]();
  balcao.Atendido("Parâmetros do Sistema");
  ASSERT_GE(ordem.size(), 2u);
  EXPECT_EQ(ordem.front(), "cbUFAmbiente");
  const auto em = [&ordem](const char* n) { return std::find(ordem.begin(), ordem.end(), n) - ordem.begin(); };
  EXPECT_LT(em("rgTipoAmbiente"), em("edProxyHost")) << ::testing::PrintToString(ordem);
  EXPECT_EQ(std::vector<std::string>(ordem.end() - 4, ordem.end()),
            (std::vector<std::string>{"edProxyHost", "edProxyPorta", "edProxyUsuario", "edProxySenha"}))
      << ::testing::PrintToString(ordem);
  EXPECT_EQ(uf, "SP");
  EXPECT_EQ(proxy, "");
}

// The settings window's tab titles stay where they are while a long page
// scrolls under them.
TEST_F(Teclado, ConfiguracaoRolaSobAsAbas) {
  e2e::Balcao balcao;
  balcao.Esperar("TFConfiguracaoCTe", [&](QWidget& w) {
    Ativa(w);
    w.resize(900, 420);
    QApplication::processEvents();
    auto& abas = e2e::Filho<QTabWidget>(w, "PageControl1");
    EXPECT_EQ(abas.parentWidget()->findChild<QScrollArea*>("RolagemPaginas"), nullptr) << "the titles still scroll";
    ClicarTitulo(abas, "Boleto");
    const QPoint titulos = abas.tabBar()->mapTo(&w, QPoint(0, 0));
    auto& ultimo = e2e::Filho<QWidget>(w, "edBoletoInstrucao2");
    e2e::Aba(ultimo);
    e2e::Focar(ultimo);
    for (QWidget* p = ultimo.parentWidget(); p != nullptr && p != &w; p = p->parentWidget())
      if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(&ultimo);
    QApplication::processEvents();
    EXPECT_EQ(abas.tabBar()->mapTo(&w, QPoint(0, 0)), titulos) << "the titles moved with the page";
    EXPECT_TRUE(abas.tabBar()->isVisible());
    Foto(w, "TFConfiguracaoCTe-rolagem");
    e2e::Clicar(w, "BtnCancelar");
    if (auto* d = qobject_cast<QDialog*>(&w); d != nullptr && d->isVisible()) d->done(QDialog::Rejected);
  });
  app::TFPrincipal::Comandos()["ParametrosdoSistema1"]();
  balcao.Atendido("Parâmetros do Sistema");
}

// "Gerar Parcelas" typed as the tester did: 1 ⏎ 17012027 ⏎ 30 ⏎, the account,
// Gerar: one instalment.
TEST_F(Teclado, ParcelasUmEnterDataEnterTrinta) {
  e2e::Balcao balcao;
  cte::gestao::telas::TFGeraParcelasContasReceber d;
  d.codcliente = Participante();
  d.codfrete = codcte_;
  d.documento = "1";
  d.dataemissao = vx::TDate::Encode(2027, 1, 10);
  d.DefinirValor(1555.5);
  std::string primeiro, depois;
  int linhas = 0;
  QTimer::singleShot(0, &d, [&] {
    Ativa(d);
    primeiro = Focado();
    Digitos("1");
    Tecla(Qt::Key_Return);
    Digitos("17012027");
    Tecla(Qt::Key_Return);
    Digitos("30");
    Tecla(Qt::Key_Return);
    depois = Focado();
    Digitos("R");
    EXPECT_EQ(d.ui().cbPlanoContas->currentText(), "Receita de Fretes");
    d.ui().btnGerar->click();
    linhas = d.ui().gridParcelas->rowCount();
    Foto(d, "TFGeraParcelasContasReceber-teclado");
    d.ui().btnCancelar->click();
    if (d.isVisible()) d.done(QDialog::Rejected);
  });
  d.exec();
  EXPECT_EQ(primeiro, "edtparcelas") << "the dialog opens on the instalments";
  EXPECT_EQ(depois, "cbPlanoContas") << "Enter moved on from the interval";
  EXPECT_EQ(d.ui().edtparcelas->text(), "1");
  EXPECT_EQ(d.ui().edtintervalo->text(), "30");
  EXPECT_EQ(d.ui().DateEditprimeiraparcela->text(), "17/01/2027");
  EXPECT_EQ(linhas, 1) << ::testing::PrintToString(balcao.Alertas());
}

// The boleto's bank choice by keyboard: the bank by its letter, the dates
// typed with Enter after each; the one in "Vencimento" saves.
TEST_F(Teclado, BancoDoBoletoDatasComEnter) {
  const std::vector<cte::gestao::TItemBoletoCTe> bancos{{1, "Banco do Teste"}},
      clientes{{Participante(), "Remetente Comercio Ltda"}};
  cte::gestao::telas::TFSelecionarBancoBoleto d(bancos, clientes, Participante(), std::nullopt, std::nullopt);
  std::string emissao, vencimento;
  QTimer::singleShot(0, &d, [&] {
    Ativa(d);
    // The bank chosen by its first letter, the proposed payer kept.
    Digitos("B");
    Tecla(Qt::Key_Return);
    Tecla(Qt::Key_Return);
    emissao = Focado();
    Digitos("17012027");
    Tecla(Qt::Key_Return);
    vencimento = Focado();
    Digitos("16022027");
    Foto(d, "TFSelecionarBancoBoleto-teclado");
    Tecla(Qt::Key_Return);
    if (d.isVisible()) d.done(QDialog::Rejected);
  });
  EXPECT_EQ(d.exec(), QDialog::Accepted) << "Enter in \"Vencimento\" did not save";
  EXPECT_EQ(emissao, "edEmissao");
  EXPECT_EQ(vencimento, "edVencimento");
  ASSERT_TRUE(d.Vencimento().has_value());
  EXPECT_EQ(*d.Vencimento(), vx::TDate::Encode(2027, 2, 16));
  EXPECT_EQ(d.CodBanco(), 1);
}

// Every small dialog a clerk types into opens on its first field, and Enter
// goes from field to field in the chain's order without pressing a button
// (the boleto's bank choice: "Data Emissão" to "Vencimento").
TEST_F(Teclado, DialogosAbremNoPrimeiroCampoEEnterSegue) {
  e2e::Balcao balcao;
  using cte::gestao::TItemBoletoCTe;
  const std::vector<TItemBoletoCTe> bancos{{1, "Banco do Teste"}}, clientes{{Participante(), "Remetente Comercio Ltda"}};
  struct Caso {
    std::string nome;
    std::function<std::unique_ptr<QDialog>()> criar;
    std::vector<std::string> campos;  // where it opens, then what Enter visits, in order
  };
  const std::vector<Caso> casos{
      {"TFSelecionarBancoBoleto",
       [&] {
         return std::make_unique<cte::gestao::telas::TFSelecionarBancoBoleto>(bancos, clientes, Participante(),
                                                                              std::nullopt, std::nullopt);
       },
       {"cbBanco", "cbCliente", "edEmissao", "edVencimento"}},
      {"TFGeraParcelasContasReceber",
       [] { return std::make_unique<cte::gestao::telas::TFGeraParcelasContasReceber>(); },
       {"edtparcelas", "DateEditprimeiraparcela", "edtintervalo", "cbPlanoContas"}},
      {"TFSelecionaPagamentoPlanoContas",
       [] { return std::make_unique<cte::gestao::telas::TFSelecionaPagamentoPlanoContas>(); },
       {"cbPlanoContas", "cbFormaPagamento"}},
      {"TFEnviarBoletoEmail",
       [] {
         return std::make_unique<cte::gestao::telas::TFEnviarBoletoEmail>(
             cte::gestao::TDadosEmailBoleto{}, [](const std::string&, const std::string&, const std::string&) {});
       },
       {"edPara", "edAssunto", "mmMensagem"}},
      {"TFEditarCorrecaoCCe", [] { return std::make_unique<cte::gestao::telas::TFEditarCorrecaoCCe>(); },
       {"cbCampo", "memValor"}},
      {"TFExportarCTeParticipante", [] { return std::make_unique<cte::gestao::telas::TFExportarCTeParticipante>(); },
       {"dblParticipante", "dtInicial", "dtFinal"}},
      {"TFSugestao", [] { return std::make_unique<app::TFSugestao>(); }, {"Edit1", "Edit5", "ComboBox1", "MSugestao"}},
      {"TFADM", [] { return std::make_unique<app::kit::TFADM>(0); }, {"DBLookupComboBox1", "edtSenha"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    std::unique_ptr<QDialog> d = c.criar();
    std::vector<std::string> visitados;
    int botoes = 0;
    for (QPushButton* b : d->findChildren<QPushButton*>())
      QObject::connect(b, &QPushButton::clicked, [&botoes] { ++botoes; });
    QDialog* janela = d.get();
    QTimer::singleShot(0, janela, [&, janela] {
      Ativa(*janela);
      Foto(*janela, c.nome + "-aberto");
      const std::size_t passos = c.campos.size();
      for (std::size_t i = 0; i < passos && QApplication::focusWidget() != nullptr; ++i) {
        QWidget* f = QApplication::focusWidget();
        // The inside of a date or spin box stands for it.
        if (f->focusProxy() == nullptr && f->parentWidget() != nullptr &&
            qobject_cast<QAbstractSpinBox*>(f->parentWidget()) != nullptr)
          f = f->parentWidget();
        visitados.push_back(NomeDe(*f));
        EXPECT_EQ(qobject_cast<QAbstractButton*>(f) != nullptr && qobject_cast<QCheckBox*>(f) == nullptr &&
                      qobject_cast<QRadioButton*>(f) == nullptr,
                  false)
            << "Enter reached the button " << NomeDe(*f);
        if (i + 1 < passos) Tecla(Qt::Key_Return);
      }
      if (janela->isVisible()) janela->done(QDialog::Rejected);
    });
    janela->exec();
    EXPECT_EQ(visitados, c.campos);
    EXPECT_EQ(botoes, 0) << "Enter pressed a button";
  }
}

}  // namespace
