// The six read-only lists of the reform tables: captions, columns and labels,
// dates as text, Booleans "Sim" / "Não"; "Visualizar", F2 and a double click
// open the view, whose navigation steps through the list and which saves
// nothing; an empty list does nothing. Also the legislation link of the
// classification view and hostile texts shown as plain text.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>
#include <functional>

#include "TelasRTTeste.h"
#include "app/forms/TFCadastroRegistro.h"
#include "app/forms/TFListaRegistro.h"
#include "app/forms/TFPesquisaRegistro.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/Query.h"
#include "tax/forms/TAberturaLegislacao.h"
#include "tax/forms/TFListaRT.h"
#include "tax/forms/TFuncoesModuloRT_Aliquota.h"
#include "tax/forms/TFuncoesModuloRT_Anexo.h"
#include "tax/forms/TFuncoesModuloRT_CCredPres.h"
#include "tax/forms/TFuncoesModuloRT_CST.h"
#include "tax/forms/TFuncoesModuloRT_Classificacao.h"
#include "tax/forms/TFuncoesModuloRT_IndOper.h"
#include "ui_TFCadastroPadrao.h"
#include "ui_TFListaPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace {

using app::forms::TFCadastroRegistro;
using app::forms::TFListaRegistro;
using app::forms::TFPesquisaRegistro;
using app::forms::TModuloRegistro;
using namespace registrostest;
using namespace tax::forms;

// One list of the reform tables and what a user should see in it. The modules have different types
// but the same static functions, so each row holds them behind std::function and a single test can
// go through all six.
struct Tela {
  const char* nome;
  std::function<TModuloRegistro&()> modulo;
  std::function<void()> chamaLista;
  const char* lista;
  const char* pesquisa;
  const char* visualizar;
  std::vector<std::string> titulos;
  const char* campoData;  // a date column and its text in the first row (list order: by id)
  const char* dataTexto;
  const char* campoLogico;  // a Boolean column and its text in the first row ("" for none)
  const char* logicoTexto;
  // Expected number of rows, compared with the "Registros : N" text of the list's status panel. It
  // must be at least 2, since the view's navigation test needs a last row different from the
  // first.
  int linhas;
};

// Fills a row from the module's type. CriarDM and ChamaLista are wrapped in lambdas, so building
// the table creates no module and opens no window; that happens when the test reaches the row.
template <class M>
Tela Modulo(const char* nome, const char* lista, const char* pesquisa, const char* visualizar,
            std::vector<std::string> titulos, const char* campoData, const char* dataTexto, const char* campoLogico,
            const char* logicoTexto, int linhas) {
  return {nome,       []() -> TModuloRegistro& { return M::CriarDM(); }, [] { M::ChamaLista(); }, lista, pesquisa,
          visualizar, std::move(titulos), campoData, dataTexto, campoLogico, logicoTexto, linhas};
}

// The titles are compared as a whole, in grid order, so adding, renaming or moving a column of a
// list means changing it here too. The classifications give no date column, because that list
// keeps its dates as real dates; another test covers them.
std::vector<Tela> Telas() {
  return {
      Modulo<TFuncoesModuloRT_CST>(
          "cst", "Lista RT CST", "Pesquisa CST", "Visualizar CST",
          {"CST", "Descrição", "Exige Tributação", "Redução BC", "Redução Aliquota", "Transferência de Crédito",
           "Diferimento", "Ajuste Competência", "Monofásica", "Crédito Presumido IBS ZFM", "Publicação",
           "Início Vigência", "Fim Vigência"},
          "publicacao", "30/10/2025", "indibscbs", "Sim", 3),
      Modulo<TFuncoesModuloRT_Anexo>("anexo", "Lista RT Anexo", "Pesquisa RT Anexo", "Cadastro RT Anexo",
                                     {"Nº Anexo", "NCM / NBS", "Tipo", "Dt. Inicio", "Dt. Fim", "Permissao",
                                      "Condicao", "Excecao", "Observacao", "Item Anexo (Lei)", "Descricao do Item",
                                      "Descricao do Anexo"},
                                     "dthfimvig", "31/12/2026", "", "", 2),
      Modulo<TFuncoesModuloRT_CCredPres>(
          "ccredpres", "Lista RT CCredPres", "Pesquisa CCredPres", "Visualizar CCredPres",
          {"Cod. Cred. Presumido", "Descricao", "Apropria DFe", "Apropria Evento", "Cond. Suspensiva", "IBS", "CBS",
           "Deduz Cred. Pres.", "Dt. Inclusao", "Inicio Vig. IBS", "Fim Vig. IBS", "Inicio Vig. CBS", "Fim Vig. CBS"},
          "ctrdthinc", "01/11/2025", "indapropriadfe", "Sim", 2),
      Modulo<TFuncoesModuloRT_IndOper>("indoper", "Lista RT IndOper", "Pesquisa IndOper", "Visualizar IndOper",
                                       {"Cod. Operacao", "Nome Operacao", "Dispositivo Legal", "Local da Operacao",
                                        "Local Fornecedor", "Caract. Fornecedor", "Publicacao", "Inicio Vigencia",
                                        "Fim Vigencia"},
                                       "dthinivig", "01/01/2026", "", "", 2),
      Modulo<TFuncoesModuloRT_Aliquota>("aliquota", "Lista RT Aliquota", "Pesquisa Aliquota", "Visualizar Aliquota",
                                        {"Inicio Vigencia", "Fim Vigencia", "UF", "Cod. Municipio", "Aliq. CBS %",
                                         "Aliq. IBS UF %", "Aliq. IBS Mun %", "Aliq. IS %", "Descricao"},
                                        "dtfimvig", "31/12/2026", "", "", 2),
      Modulo<TFuncoesModuloRT_Classificacao>(
          "classificacao", "Lista RT Classificação", "Pesquisa Classificação Tributária", "Cadastro RT Classificação",
          {"CST", "Classificação Tributária", "Descrição", "Redução IBS", "Redução CBS", "Trib. Regular",
           "Crédito Presumido", "Estorno de Crédito", "Monofasia Sujeita à Retenção", "Monofasia Retida Anteriormente",
           "Monofasia Padrão", "Publicação", "Início Vigência", "Fim Vigência", "Tipo de Alíquota", "NF-e", "NFC-e",
           "CT-e", "CTE-os", "BP-e", "NF3-e", "NFCOM", "NFS-e", "BPETM", "BPETA", "NFAG", "NFSVIA", "NFABI", "NFGAS",
           "DERE", "Nº Anexo", "Perc. Diferenca Biocombustivel", "DIR", "DUIMP", "Tipo Receita Bruta (SN)"},
          "", "", "indcte", "Sim", 6),
  };
}

// Each test passes the module it uses to Conduzir itself, since the tests here work with different
// modules and one goes through all six.
class ListasRT : public telasrt::TelasRT {};

// Each list should open five windows: the list, the view three times (button, F2, double click)
// and the search. All are modal, so the actions nest: the list's action queues the next one just
// before the step that opens its window.
TEST_F(ListasRT, EachListShowsItsColumnsAndOpensTheViewThreeWays) {
  for (const Tela& t : Telas()) {
    SCOPED_TRACE(t.nome);
    TModuloRegistro& modulo = t.modulo();
    Conduzir(modulo);
    janelas.clear();
    int vistas = 0;
    // One action serves the three openings and counts them in vistas. It captures the locals of
    // this pass by reference, which holds because all three run before chamaLista returns.
    const auto vista = [&](QWidget& v) {
      auto& f = static_cast<TFCadastroRegistro&>(v);
      ++vistas;
      EXPECT_EQ(f.windowTitle().toStdString(), t.visualizar);
      // The view saves nothing, so the buttons that confirm or cancel are hidden, while navigation
      // and exit remain.
      for (QPushButton* b : {f.ui().BtnConfirmar, f.ui().BtnCancelar, f.ui().BtnSuporte})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
      for (QPushButton* b : {f.ui().BtnPrimeiro, f.ui().BtnAnterior, f.ui().BtnProximo, f.ui().BtnUltimo, f.ui().BtnSair})
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
      auto& tab = modulo.Tab();
      // The list was moved to its first row before the view opened, so this id is that row's. The
      // navigation checks compare against it instead of fixed ids, which lets the same code serve
      // all six tables.
      const auto primeiro = tab.FieldByName("id").AsInteger();
      // One picture per list is enough; the second and third openings show the same view.
      if (vistas == 1) Foto(f, "rt-" + std::string(t.nome) + "-visualizar");
      // The view's query refuses any change, whoever asks.
      EXPECT_ANY_THROW(tab.Edit());
      EXPECT_ANY_THROW(tab.Insert());
      EXPECT_ANY_THROW(tab.Delete());
      // A refused call must not leave the query half in edit state either.
      EXPECT_FALSE(tab.Editing());
      f.ui().BtnUltimo->click();
      EXPECT_NE(tab.FieldByName("id").AsInteger(), primeiro) << "navigation shows the list's last row";
      f.ui().BtnPrimeiro->click();
      EXPECT_EQ(tab.FieldByName("id").AsInteger(), primeiro);
      // Leaves the view, so the call in the list that opened it returns and the list's action goes
      // on to its next step.
      f.ui().BtnSair->click();
    };
    acoes.push_back([&](QWidget& w) {
      auto& f = static_cast<TFListaRegistro&>(w);
      EXPECT_EQ(f.windowTitle().toStdString(), t.lista);
      EXPECT_EQ(f.Painel(2).text().toStdString(), "Registros : " + std::to_string(t.linhas));
      for (QPushButton* b : {f.ui().BtnNovo, f.ui().BtnAlterar, f.ui().BtnApagar, f.ui().BtnHistorico})
        EXPECT_FALSE(b->isVisible()) << b->objectName().toStdString();
      EXPECT_TRUE(f.ui().BtnPesquisa->isVisible());
      EXPECT_TRUE(f.ui().BtnSair->isVisible());
      // This button is looked up by name because, unlike the others, it is not reached through the
      // form's ui().
      auto* visualizar = f.findChild<QPushButton*>("BtnVisualizar");
      ASSERT_NE(visualizar, nullptr);
      EXPECT_TRUE(visualizar->isVisible());
      EXPECT_EQ(visualizar->text(), "Visualizar");
      EXPECT_EQ(visualizar->toolTip(), "F2");
      auto& grade = *f.ui().DGLista;
      EXPECT_EQ(Titulos(grade), t.titulos);
      auto* lista = f.DSLista->DataSet();
      lista->First();
      // An empty name marks a list with nothing to check here, as the classifications have for the
      // date and the annexes for the Boolean.
      if (*t.campoData != '\0') {
        auto& campo = lista->FieldByName(t.campoData);
        EXPECT_EQ(campo.AsString(), t.dataTexto) << "a date listed as text of 10 characters";
        EXPECT_TRUE(campo.readOnly());
      }
      if (*t.campoLogico != '\0') {
        // The Boolean is compared by its display text, where "Sim" appears, while the date above
        // is compared by its stored text.
        EXPECT_EQ(lista->FieldByName(t.campoLogico).DisplayText(), t.logicoTexto);
      }
      Foto(f, "rt-" + std::string(t.nome) + "-lista");
      // An action must be waiting before each opening: click returns only after the view has
      // closed, so one queued later would come too late.
      acoes.push_back(vista);
      visualizar->click();
      acoes.push_back(vista);
      // The grid gets the focus first, as it would have when a user presses F2 on a selected row.
      Focar(grade);
      QTest::keyClick(&f, Qt::Key_F2);
      acoes.push_back(vista);
      // The signal is emitted directly instead of simulating the mouse, so the check does not
      // depend on where the cell is drawn. Row 0 is the row the view expects to open on.
      emit grade.doubleClicked(grade.model()->index(0, 1));
      // The search of the list: "Visualizar" instead of "Alterar", no "Novo".
      acoes.push_back([&](QWidget& p) {
        auto& pesquisa = static_cast<TFPesquisaRegistro&>(p);
        EXPECT_EQ(pesquisa.windowTitle().toStdString(), t.pesquisa);
        EXPECT_EQ(pesquisa.ui().BtnAlterar->text(), "Visualizar");
        EXPECT_FALSE(pesquisa.ui().BtnNovo->isVisible());
        static_cast<QDialog&>(pesquisa).done(QDialog::Rejected);
      });
      f.ui().BtnPesquisa->click();
      // Closing the list is what lets chamaLista return, so the counts below are taken after every
      // window is gone.
      f.ui().BtnSair->click();
    });
    t.chamaLista();
    // Checked outside the actions: if a way of opening did nothing, its action would not run and
    // its own checks would fail silently.
    EXPECT_EQ(vistas, 3);
    EXPECT_EQ(janelas.size(), 5u);
  }
  // Checked after all six lists, so it also covers the refused insert and delete on the
  // classifications.
  EXPECT_EQ(Contagem("select count(*) from rt_cclasstrib"), 6) << "nothing written";
}

TEST_F(ListasRT, AnEmptyListDoesNothingOnVisualizar) {
  conn().ExecuteRaw("delete from rt_cst");
  // The rows are deleted before the module is created, so it has no chance to read them.
  Conduzir(TFuncoesModuloRT_CST::CriarDM());
  acoes.push_back([&](QWidget& w) {
    auto& f = static_cast<TFListaRegistro&>(w);
    // No view action is queued for the button or the key, since neither may open a window here.
    f.findChild<QPushButton*>("BtnVisualizar")->click();
    QTest::keyClick(&f, Qt::Key_F2);
    f.ui().BtnSair->click();
  });
  TFuncoesModuloRT_CST::ChamaLista();
  EXPECT_EQ(janelas, std::vector<std::string>{"FListaRT CST"}) << "no view, no message";
  EXPECT_TRUE(programa.alerta.Mensagens().empty());
  // The same holds when the function is called directly with no dataset: the number of windows
  // stays at the one list opened before.
  TFuncoesModuloRT_CST::Alterar(nullptr);
  EXPECT_EQ(janelas.size(), 1u);
}

// The same columns come in two forms: real dates in the classification list and view, and text of
// ten characters in the search.
TEST_F(ListasRT, DatesOfTheViewAreDatesAndTheSearchListsThemAsText) {
  auto& modulo = TFuncoesModuloRT_Classificacao::CriarDM();
  auto& lista = modulo.QLista();
  // The list window is not used here, so the query behind it has to be opened by hand before its
  // fields can be read.
  lista.Open();
  EXPECT_EQ(lista.FieldByName("fimvigencia").type(), platform::db::FieldType::Date)
      << "the classification list keeps its dates as dates";
  Conduzir(modulo);
  acoes.push_back([&](QWidget& v) {
    auto& tab = modulo.Tab();
    EXPECT_EQ(tab.FieldByName("link").AsString(), "https://www.planalto.gov.br/lc214");
    EXPECT_EQ(tab.FieldByName("iniciovigencia").type(), platform::db::FieldType::Date);
    static_cast<QDialog&>(v).done(QDialog::Rejected);
  });
  // Opens the view on the row where the list's query stands, the first one after Open. The action
  // queued above checks that row's link and closes the view.
  TFuncoesModuloRT_Classificacao::Alterar(&lista);
  acoes.push_back([&](QWidget& p) {
    auto& pesquisa = static_cast<TFPesquisaRegistro&>(p);
    auto* q = pesquisa.DSPesquisa->DataSet();
    ASSERT_TRUE(q->Active());
    // The table has 6 classifications; the one missing is 999001, whose CST is not in the CST
    // table.
    EXPECT_EQ(q->RecordCount(), 5) << "every classification with a known CST, whatever its documents";
    q->First();
    EXPECT_EQ(q->FieldByName("iniciovigencia").AsString(), "01/01/2026");
    static_cast<QDialog&>(pesquisa).done(QDialog::Rejected);
  });
  (void)TFuncoesModuloRT_Classificacao::Pesquisa(&lista);
}

// The first part tries addresses directly, the second goes through the button of the view. The
// function that would start a browser is replaced, so nothing really opens and each accepted
// address is recorded.
TEST_F(ListasRT, LegislationLinksOpenOnlyWebAddresses) {
  std::vector<std::string> abertos;
  // The replacement is static and refers to the local abertos, so the previous function is kept
  // and put back at the end of the test, before that local is destroyed.
  const auto anterior = TAberturaLegislacao::AbrirNoNavegador;
  TAberturaLegislacao::AbrirNoNavegador = [&](const QUrl& u) {
    abertos.push_back(u.toString().toStdString());
    return true;
  };
  const struct {
    const char* link;
    bool abre;
    bool mensagem;
  } casos[] = {
      {"https://www.planalto.gov.br/ccivil_03/leis/lcp/lcp214.htm", true, false},
      {"http://www.planalto.gov.br/lcp214", true, false},
      {"  https://www.planalto.gov.br/x  ", true, false},
      {"file:///etc/passwd", false, true},
      {"/usr/bin/xterm", false, true},
      {"javascript:alert(1)", false, true},
      {"https://", false, true},
      {" ftp://x", false, true},
      {"", false, false},
      {"   ", false, false},
      {"\t\r\n", false, false},
  };
  for (const auto& c : casos) {
    // Both records are emptied for each address, so the expected size is 0 or 1 and not a running
    // total.
    abertos.clear();
    programa.alerta.Limpar();
    TAberturaLegislacao::Abrir(c.link);
    EXPECT_EQ(abertos.size(), c.abre ? 1u : 0u) << "[" << c.link << "]";
    if (c.mensagem)
      EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{TAberturaLegislacao::kRecusado}) << c.link;
    else
      EXPECT_TRUE(programa.alerta.Mensagens().empty()) << "[" << c.link << "]";
  }
  // From the view: the shown row's link, through the button.
  auto& modulo = TFuncoesModuloRT_Classificacao::CriarDM();
  auto& lista = modulo.QLista();
  lista.Open();
  Conduzir(modulo);
  const struct {
    const char* codigo;
    std::size_t abertos;
    std::size_t mensagens;
  } linhas[] = {{"000001", 1, 0}, {"000002", 0, 0}, {"200001", 0, 1}};
  for (const auto& l : linhas) {
    abertos.clear();
    programa.alerta.Limpar();
    // The view opens on the list's current row, so moving there decides whose link the button
    // uses. Without the row the checks would be about another link, hence the fatal assertion.
    ASSERT_TRUE(lista.Locate("cclasstrib", {platform::db::Value(std::string(l.codigo))}));
    acoes.push_back([&](QWidget& v) {
      auto& botao = Filho<QPushButton>(v, "btnAbrirLegislacao");
      if (std::string(l.codigo) == "000001") Foto(v, "rt-classificacao-visualizar-link");
      botao.click();
      static_cast<QDialog&>(v).done(QDialog::Rejected);
    });
    TFuncoesModuloRT_Classificacao::Alterar(&lista);
    // Alterar returns once the action has closed the view, so by now the click has had its whole
    // effect.
    EXPECT_EQ(abertos.size(), l.abertos) << l.codigo;
    EXPECT_EQ(programa.alerta.Mensagens().size(), l.mensagens) << l.codigo;
  }
  TAberturaLegislacao::AbrirNoNavegador = anterior;
}

// Two difficult descriptions go through the same view: one with markup that a rich text control
// would render, and one of 100 * 1024 = 102400 characters, which a control with a length limit
// would cut.
TEST_F(ListasRT, MarkupInDescriptionsIsShownAsPlainText) {
  const std::string longo(100 * 1024, 'x');
  // The text goes in as a parameter, so its quotes and angle brackets reach the table unchanged.
  // Both rows are updated before the list is opened, so its query reads the new texts.
  conn().Execute("update rt_cclasstrib set descricaoclasstrib = :d where cclasstrib = '000001'",
                 {{"d", std::string("<b>negrito</b><img src=\"file:///etc/passwd\">")}});
  conn().Execute("update rt_cclasstrib set descricaoclasstrib = :d where cclasstrib = '000002'", {{"d", longo}});
  auto& modulo = TFuncoesModuloRT_Classificacao::CriarDM();
  auto& lista = modulo.QLista();
  lista.Open();
  Conduzir(modulo);
  for (const char* codigo : {"000001", "000002"}) {
    ASSERT_TRUE(lista.Locate("cclasstrib", {platform::db::Value(std::string(codigo))}));
    acoes.push_back([&, codigo](QWidget& v) {
      // Every text control shows the stored text itself, never rendered markup.
      bool achou = false;
      for (auto* e : v.findChildren<QTextEdit*>()) {
        // Hidden or empty controls prove nothing about what the user sees, so they cannot count as
        // showing the description.
        if (e->toPlainText().isEmpty() || !e->isVisible()) continue;
        const auto texto = e->toPlainText().toStdString();
        if (std::string(codigo) == "000001" && texto.find("negrito") != std::string::npos) {
          achou = true;
          // Had the control taken the text as HTML, its plain text would be just "negrito",
          // without the tags. Finding the tags in it shows that they are displayed as characters.
          EXPECT_EQ(texto, "<b>negrito</b><img src=\"file:///etc/passwd\">");
          EXPECT_FALSE(e->acceptRichText());
        }
        // Comparing the length is enough to notice a cut, and a failure does not print 100 KB of
        // text.
        if (std::string(codigo) == "000002" && texto.size() == longo.size()) achou = true;
      }
      // The description may also be in a plain text control, which cannot render markup, so
      // finding the text there is sufficient.
      for (auto* e : v.findChildren<QPlainTextEdit*>()) {
        const auto texto = e->toPlainText().toStdString();
        if (texto.find("negrito") != std::string::npos || texto.size() == longo.size()) achou = true;
      }
      // A label set to rich text would render markup from the database, so none of the view's
      // labels may have that format.
      for (auto* l : v.findChildren<QLabel*>()) EXPECT_NE(l->textFormat(), Qt::RichText);
      // Without this check, a view that did not show the description at all would pass, as the
      // comparisons above run only on a control that holds it.
      EXPECT_TRUE(achou) << codigo << ": the whole description is shown";
      if (std::string(codigo) == "000001") Foto(v, "rt-classificacao-visualizar-marcacao");
      static_cast<QDialog&>(v).done(QDialog::Rejected);
    });
    TFuncoesModuloRT_Classificacao::Alterar(&lista);
  }
  // The loop left the list on 000002, the row with the long description, so this checks that the
  // list's own query does not shorten it either.
  EXPECT_EQ(lista.FieldByName("descricaoclasstrib").AsString().size(), longo.size()) << "memo cells hold the whole text";
}

}  // namespace
