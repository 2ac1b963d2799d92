// The participant export window over the program's own schema: the
// participant list from its register, each refusal with its message and the
// focus on the field named, the empty results, F9 and F10, the folder dialog,
// and a run that ends with the summary and the form enabled again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>

#include "RegistroTeste.h"
#include "app/kit/TDBDateEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "cte/management/core/TExportacaoCTeParticipante.h"
#include "cte/management/forms/TFExportarCTeParticipante.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "registers/participante/TFuncoesModuloParticipante.h"
#include "ui_TFExportarCTeParticipante.h"

namespace {

namespace fs = std::filesystem;
using app::kit::TDBDateEditC;
using app::kit::TDBLookupComboBoxC;
using cte::gestao::telas::TFExportarCTeParticipante;
using cte::gestao::telas::TFuncoesModuloCTE;
using namespace registrostest;

// Drives the real export window against the database. A test queues its steps in acoes before
// Executar opens the window, and the hook installed in SetUp hands the window to them. A step that
// opens a further dialog queues the action for that dialog before the click, because the click
// doesn't return until the dialog has ended.
class ExportarCTeParticipante : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // A skip or fatal failure in the base SetUp doesn't stop this one by itself, and the
    // statements below need a working connection.
    if (IsSkipped() || HasFatalFailure()) return;
    // Restarting the identities fixes the keys used further down: TRANSPORTADORA A/B LTDA is
    // participant 1 and SEM DOCUMENTOS SA is 2.
    conn().ExecuteRaw("truncate cte, xmlcte, participante restart identity cascade");
    conn().ExecuteRaw("insert into participante (razaossocialnome, cnpjcpf) values "
                      "('TRANSPORTADORA A/B LTDA', '33.000.167/0001-01'), ('SEM DOCUMENTOS SA', '60.000.000/0001-13')");
    TFuncoesModuloCTE::aoCriarJanela = Condutor();
    TFExportarCTeParticipante::ListaParticipante = [](TDBLookupComboBoxC& c) {
      registers::TFuncoesModuloParticipante::Lista(c);
    };
  }
  void TearDown() override {
    // The hooks are static and outlive the fixture, so they are cleared here or the next test
    // would inherit them.
    TFuncoesModuloCTE::aoCriarJanela = nullptr;
    TFExportarCTeParticipante::ListaParticipante = nullptr;
    RegistroTeste::TearDown();
  }
  // Opens the window and runs the action on it.
  void Abrir(std::function<void(TFExportarCTeParticipante&)> acao) {
    // The cast to a reference throws std::bad_cast if a window of another type opens, so an action
    // can't run on the wrong one.
    acoes.push_back([acao](QWidget& w) { acao(dynamic_cast<TFExportarCTeParticipante&>(w)); });
    TFExportarCTeParticipante::Executar();
    EXPECT_TRUE(acoes.empty()) << "the window did not open";
  }
  static void Datas(TFExportarCTeParticipante& t, const QString& inicio, const QString& fim) {
    // Sets the raw text, which lets the cases enter dates that don't exist.
    t.ui().dtInicial->setText(inicio);
    t.ui().dtFinal->setText(fim);
  }
};

TEST_F(ExportarCTeParticipante, RecusasComMensagemEFoco) {
  Abrir([&](TFExportarCTeParticipante& t) {
    EXPECT_EQ(t.windowTitle().toStdString(), "Exportar CT-e por Participante");
    // Sorted by name, not in the order of insertion.
    EXPECT_EQ(ItensDe(*t.ui().dblParticipante),
              (std::vector<std::string>{"SEM DOCUMENTOS SA", "TRANSPORTADORA A/B LTDA"}));
    EXPECT_EQ(t.focusWidget(), t.ui().dblParticipante);
    EXPECT_TRUE(t.ui().chkEventoCancelamento->isChecked());
    EXPECT_EQ(t.ui().BtnConfirmar->toolTip().toStdString(), "F9");
    EXPECT_EQ(t.ui().BtnCancelar->toolTip().toStdString(), "F10");
    Foto(t, "exportar-cte-participante");

    struct Caso {
      bool participante;
      QString inicio, fim;
      std::string mensagem;
      QWidget* foco;
    };
    // The cases also pin the order of the checks. An impossible initial date with no participant
    // is still answered with the participant message, and a reversed period, 10/03 to 09/03, sends
    // the focus to the initial date. A null foco means the focus isn't checked.
    const std::vector<Caso> casos = {
        {false, "", "", "Selecione o participante.", t.ui().dblParticipante},
        {false, "99/99/9999", "", "Selecione o participante.", t.ui().dblParticipante},
        {true, "31/02/2026", "", "Data inicial inválida.", t.ui().dtInicial},
        {true, "12/03", "", "Data inicial inválida.", t.ui().dtInicial},
        {true, "", "00/01/2026", "Data final inválida.", t.ui().dtFinal},
        {true, "01/03/2026", "32/03/2026", "Data final inválida.", t.ui().dtFinal},
        {true, "10/03/2026", "09/03/2026", "A data inicial é maior que a data final.", t.ui().dtInicial},
        // Equal dates, or one missing, pass on to the search (which finds nothing).
        {true, "10/03/2026", "10/03/2026",
         "Nenhum CT-e transmitido encontrado para este participante no período informado.", nullptr},
        {true, "", "09/03/2026", "Nenhum CT-e transmitido encontrado para este participante no período informado.",
         nullptr},
        {true, "", "", "Nenhum CT-e transmitido encontrado para este participante.", nullptr},
    };
    for (const Caso& c : casos) {
      SCOPED_TRACE(c.mensagem + " " + c.inicio.toStdString() + " " + c.fim.toStdString());
      // The window is reused from case to case, so the participant is set or cleared each time.
      if (c.participante) EscolherItem(*t.ui().dblParticipante, "TRANSPORTADORA A/B LTDA");
      else t.ui().dblParticipante->Limpar();
      Datas(t, c.inicio, c.fim);
      // Moves the focus to a neutral control first; otherwise a field still focused from the
      // previous case would pass the check without the refusal having moved it.
      Focar(*t.ui().chkEventoCancelamento);
      programa.alerta.Limpar();
      t.ui().BtnConfirmar->click();
      EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{c.mensagem});
      if (c.foco != nullptr) {
        EXPECT_EQ(t.focusWidget(), c.foco);
      }
      if (c.mensagem == "Data inicial inválida.") Foto(t, "exportar-cte-participante-data-invalida");
    }
    // janelas still holds just the export window, so none of the cases got as far as choosing a
    // folder.
    EXPECT_TRUE(janelas.size() == 1) << "no folder dialog without CT-e";
  });
}

TEST_F(ExportarCTeParticipante, PesquisaEscolheNoCombo) {
  TDBLookupComboBoxC* pesquisado = nullptr;
  TFExportarCTeParticipante::PesquisaParticipante = [&](TDBLookupComboBoxC& c) {
    pesquisado = &c;
    // Stands in for the search window: it picks key 2 in the combo box and returns that key.
    c.SetKeyValue(2);
    return 2LL;
  };
  Abrir([&](TFExportarCTeParticipante& t) {
    Filho<QToolButton>(t, "btnPesquisaParticipante").click();
    EXPECT_EQ(pesquisado, t.ui().dblParticipante);
    EXPECT_EQ(t.ui().dblParticipante->currentText().toStdString(), "SEM DOCUMENTOS SA");
    programa.alerta.Limpar();
    t.ui().BtnConfirmar->click();
    EXPECT_EQ(programa.alerta.Mensagens(),
              std::vector<std::string>{"Nenhum CT-e transmitido encontrado para este participante."});
  });
  // The hook captures a local variable by reference, so it must not outlive this test.
  TFExportarCTeParticipante::PesquisaParticipante = nullptr;
}

TEST_F(ExportarCTeParticipante, F9ConfirmaEF10Fecha) {
  Abrir([&](TFExportarCTeParticipante& t) {
    Focar(*t.ui().dtFinal);
    programa.alerta.Limpar();
    // The key goes to a date field, which shows that the shortcut works while a child control has
    // the focus.
    QTest::keyClick(t.ui().dtFinal, Qt::Key_F9);
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{"Selecione o participante."});
    Focar(*t.ui().dtInicial);
    QTest::keyClick(t.ui().dtInicial, Qt::Key_F10);
    EXPECT_FALSE(t.isVisible());
  });
}

// One CT-e whose stored XML is missing: the folder dialog, cancelled and then
// confirmed; the run ends with its summary, the listing written and the form
// enabled again.
TEST_F(ExportarCTeParticipante, PastaEscolhidaExportaEResume) {
  // Both keys follow from the restarted identities: the sender 1 is TRANSPORTADORA A/B LTDA, and
  // this CT-e becomes number 1, the codcte of the xmlcte row below.
  conn().ExecuteRaw("insert into cte (numerocte, codremetente, datahoraemissao, valortotal) values "
                    "(77, 1, '2026-03-05 10:00', 99.5)");
  conn().ExecuteRaw("insert into xmlcte (codcte, chaveacesso, status) values "
                    "(1, '35260311222333000181570010000000771000000771', 'Transmitida')");
  const fs::path destino = programa.pasta() / "destino";
  fs::create_directories(destino);
  // The state folder's database beside the user's files: never offered.
  fs::create_directories(programa.pasta() / "pg");
  Abrir([&](TFExportarCTeParticipante& t) {
    EscolherItem(*t.ui().dblParticipante, "TRANSPORTADORA A/B LTDA");
    // A period of a single day. The CT-e was issued at 10:00 that day, so the final date has to
    // take in the whole day for it to be found.
    Datas(t, "05/03/2026", "05/03/2026");
    acoes.push_back([&](QWidget& dialogo) {
      auto& d = dynamic_cast<QFileDialog&>(dialogo);
      EXPECT_EQ(d.windowTitle().toStdString(), "Pasta onde os arquivos serão salvos");
      EXPECT_EQ(d.labelText(QFileDialog::Accept).toStdString(), "Selecionar");
      EXPECT_EQ(d.fileMode(), QFileDialog::Directory);
      EXPECT_TRUE(d.testOption(QFileDialog::ShowDirsOnly));
      EXPECT_EQ(d.directory().absolutePath().toStdString(),
                (programa.pasta() / TFExportarCTeParticipante::kPastaExportacao).string())
          << "the exports' own folder of the data folder";
      EXPECT_FALSE(d.directory().entryList().contains("pg"));
      Foto(d, "exportar-cte-participante-pasta");
      // Giving up the folder is no error: no message follows and nothing is created in the
      // destination.
      d.reject();
    });
    programa.alerta.Limpar();
    t.ui().BtnConfirmar->click();
    EXPECT_TRUE(programa.alerta.Mensagens().empty()) << "cancelled silently";
    EXPECT_FALSE(fs::exists(destino / "XML"));

    // While the copies run the form takes no input.
    struct AlertaDoFormulario : testsupport::AlertaGravador {
      QWidget* formulario = nullptr;
      std::vector<bool> habilitado;
      // Notes whether the form is enabled at each progress text, then passes the text on to the
      // recorder.
      void AtualizaTextoCarregando(std::string_view texto) override {
        habilitado.push_back(formulario->isEnabled());
        AlertaGravador::AtualizaTextoCarregando(texto);
      }
    } alerta;
    alerta.formulario = &t;
    // Replaces the program's alert object for this run. It is put back right after the click,
    // before the assertions, since the replacement is a local object.
    app::TShell::DefinirAlerta(&alerta);
    acoes.push_back([&](QWidget& dialogo) {
      auto& d = dynamic_cast<QFileDialog&>(dialogo);
      d.setDirectory(QString::fromStdString(destino.string()));
      d.selectFile(QString::fromStdString(destino.string()));
      // QFileDialog::accept is protected, but the same virtual method is public in QDialog, so the
      // call through the base still runs the file dialog's own version.
      static_cast<QDialog&>(d).accept();
    });
    t.ui().BtnConfirmar->click();
    app::TShell::DefinirAlerta(&programa.alerta);
    EXPECT_EQ(alerta.habilitado, (std::vector<bool>{false, false}));
    const auto m = alerta.Mensagens();
    ASSERT_EQ(m.size(), 1u);
    // Compares only the beginning, leaving the wording of the occurrence itself open. The slash of
    // "A/B" becomes a hyphen in the file name, where it would otherwise separate folders.
    EXPECT_EQ(m[0].rfind("0 de 1 CT-e exportados para:\r\n" + destino.string() +
                             "\r\n\r\nRelação: Relação de CT-e - TRANSPORTADORA A-B LTDA.xlsx\r\n\r\nOcorrências (1):\r\n",
                         0),
              0u)
        << m[0];
    EXPECT_TRUE(t.isEnabled());
    // Counts the CT-e found, not those exported: 1 here, although the summary says 0 of 1.
    EXPECT_EQ(t.Exportacao().Quantidade(), 1);
    EXPECT_TRUE(fs::exists(destino / "Relação de CT-e - TRANSPORTADORA A-B LTDA.xlsx"));
    EXPECT_TRUE(fs::is_directory(destino / "PDF"));
    // Closes the window so that Executar returns to Abrir.
    t.ui().BtnCancelar->click();
  });
}

}  // namespace
