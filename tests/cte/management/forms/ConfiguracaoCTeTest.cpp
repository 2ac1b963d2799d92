// The CT-e configuration screen over the program's own schema: every field of
// every tab loads from and saves to its column (the boleto settings too),
// Cancelar drops the edits, a folder button stores its own column only, the
// serial reaches configcte.ini, and no password is ever shown or stored in clear.
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

#include "RegistroTeste.h"
#include "app/kit/TDBCheckBoxC.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBMemoC.h"
#include "app/kit/TDBRadioGroupC.h"
#include "app/shell/TChaveSegredos.h"
#include "HttpsPeer.h"
#include "TokenTeste.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/management/forms/TFConfiguracaoCTe.h"
#include "dfe/util/Numeros.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/TokenStore.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "platform/crypto/SecretCipher.h"
#include "ui_TFConfiguracaoCTe.h"
#include "ui_TFConfiguracaoPadrao.h"

namespace {

using app::kit::TDBCheckBoxC;
using app::kit::TDBComboBoxC;
using app::kit::TDBEditC;
using app::kit::TDBMemoC;
using app::kit::TDBRadioGroupC;
using cte::gestao::telas::TFConfiguracaoCTe;
using cte::gestao::telas::TFuncoesModuloCTE;
using namespace registrostest;

// 32 bytes (0, 1, ..., 31) in Base64.
constexpr const char* kChave = "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=";

// One text control, the column it edits (table and column) and a value typed into it.
struct CampoTexto {
  // The control name is the Qt object name given to Filho, and the value has to fit its column,
  // because the stored text is later compared with it.
  const char *controle, *tabela, *coluna, *digitado;
};
// A row added here is pasted, saved and read back with no further code. Its value must not be
// empty, since the reopened screen is checked for non-empty fields, and a numeric column that
// returns in another form, such as 12.00 for 12, must also be matched by the numeric comparison in
// the test.
constexpr CampoTexto kTextos[] = {
    {"edRNTRC", "configuracaocte", "rntrc", "12345678"},
    {"edAliquotaIcms", "configuracaocte", "aliquotaicmspadra", "12"},
    {"edAliqSN", "configuracaocte", "cte_aliqsn", "3.5"},
    {"edTAF", "configuracaocte", "taf", "123456789012"},
    {"edNroRegEstadual", "configuracaocte", "nroregestadual", "RE-99"},
    {"edLogoMarca", "configuracaocte", "logodanfe", "/srv/logo.bmp"},
    {"edRespostas", "configuracaocte", "caminhorespostas", "/srv/respostas"},
    {"edCaminhoXml", "configuracaocte", "caminhoxml", "/srv/xml"},
    {"edProxyHost", "configuracaocte", "proxyhost", "10.0.0.1"},
    {"edProxyPorta", "configuracaocte", "proxyporta", "3128"},
    {"edProxyUsuario", "configuracaocte", "proxyusuario", "proxyuser"},
    {"edEmailServidor", "configuracaocte", "emailservidor", "smtp.fretix.example"},
    {"edEmailPorta", "configuracaocte", "emailporta", "587"},
    {"edEmailUsuario", "configuracaocte", "emailusuario", "cte@fretix.example"},
    {"edEmailAssunto", "configuracaocte", "emailassunto", "Seu CT-e"},
    {"edBoletoRemessa", "configuracao", "boleto_caminhoremessa", "/srv/remessa"},
    {"edBoletoRetorno", "configuracao", "boleto_caminhoretorno", "/srv/retorno"},
    {"edBoletoLogotipo", "configuracao", "boleto_caminhologotipo", "/srv/logos"},
    {"edBoletoMensagem", "configuracao", "boleto_mensagem", "Pagável em qualquer banco"},
    {"edBoletoMoeda", "configuracao", "boleto_moeda", "R$"},
    {"edBoletoSequencia", "configuracao", "boleto_sequencianumero", "41"},
    {"edBoletoLocalPagto", "configuracao", "boleto_localpagto", "Qualquer agência"},
    {"edBoletoInstrucao1", "configuracao", "boleto_instrucao1", "Não receber após 30 dias"},
    {"edBoletoInstrucao2", "configuracao", "boleto_instrucao2", "Cobrar juros"},
    {"edCedenteCnpjCpf", "configuracao", "boleto_cedentecnpjcpf", "11.222.333/0001-81"},
    {"edCedenteNome", "configuracao", "boleto_cedentenome", "TRANSPORTES FRETIX"},
    {"edCedenteTelefone", "configuracao", "boleto_cedentetelefone", "(11) 3333-4444"},
    {"edCedenteLogradouro", "configuracao", "boleto_cedentelogradouro", "RUA DAS CARGAS"},
    {"edCedenteComplemento", "configuracao", "boleto_cedentecomplemento", "GALPAO 2"},
    {"edCedenteBairro", "configuracao", "boleto_cedentebairro", "BRAS"},
    {"edCedenteCidade", "configuracao", "boleto_cedentecidade", "SAO PAULO"},
    {"edCedenteCep", "configuracao", "boleto_cedentecep", "03012-000"},
    {"edCedenteCodigo", "configuracao", "boleto_cedentecodigocedente", "778899"},
    {"edCedenteConvenio", "configuracao", "boleto_cedenteconvenio", "1234567"},
    {"edBoletoMulta", "configuracao", "boleto_multa", "2"},
    {"edBoletoJuros", "configuracao", "boleto_juros", "0.5"},
    {"edBoletoPorcJuros", "configuracao", "boletoporcjuros", "1"},
    {"edBoletoPorcJurosMes", "configuracao", "boletoporcmultames", "3"},
    {"edBoletoDesconto", "configuracao", "boleto_desconto", "4"},
    {"edDiasProtesto", "configuracao", "banco_diasprotetosaposvencimento", "3"},
    {"edDiasMulta", "configuracao", "boleto_diasmultaaposvencimento", "5"},
    {"edDiasBaixa", "configuracao", "boleto_diasbaixa", "60"},
};

// The check boxes and their columns.
struct CampoMarca {
  // No value is kept, because the test clicks the box once and expects the opposite of what was
  // stored.
  const char *controle, *tabela, *coluna;
};
// A new row counts as stored false before the click. A column that starts as true has to be named
// in the test's own list of exceptions as well.
constexpr CampoMarca kMarcas[] = {
    {"ckAliquotaPorCfop", "configuracaocte", "aliquotaporcfop"},
    {"ckSubtrairINSS", "configuracaocte", "subtrairinssdovalorareceber"},
    {"ckEmailConSeg", "configuracaocte", "emailconseg"},
    {"ckAtivaReforma", "configuracao2", "ativaregrasreforma"},
    {"ckBoletoAceite", "configuracao", "boleto_aceite"},
    {"ckBoletoAlterarNumero", "configuracao", "boleto_alterarnumeroboleto"},
    {"ckBoletoJurosAposVenc", "configuracao", "boleto_jurosaposvenc"},
};

// The choices (combo or radio group), their columns and the text chosen.
struct CampoEscolha {
  // The chosen text must equal the item or option caption exactly, accents included. The same text
  // is then expected in the column, so these columns hold captions and not positions.
  const char *controle, *tabela, *coluna, *escolhido;
};
// Combos and radio groups share the table, since the test finds out which one it has by looking up
// the control. For the columns that the fixture fills, the choice differs from the stored text,
// for example Paisagem against Retrato, so a choice that is not saved shows up.
constexpr CampoEscolha kEscolhas[] = {
    {"cbCstPadrao", "configuracaocte", "cstpadrao", "90 - ICMS Simples Nacional"},
    {"cbUFAmbiente", "configuracaocte", "ufambiente", "RS"},
    {"cbBoletoEspecie", "configuracao", "boleto_especie", "NP"},
    {"cbCedenteUF", "configuracao", "boleto_cedenteuf", "MG"},
    {"rgTipoDanfe", "configuracaocte", "tipodanfe", "Paisagem"},
    {"rgFormaEmissao", "configuracaocte", "formaemissao", "Autorização pela SVC-SP"},
    {"rgTipoAmbiente", "configuracaocte", "tipoambiente", "Homologação"},
};

// Fixture that gives each test known rows, a cipher key and a way to drive the screen. A test
// queues an action in acoes, the hook set here hands the created window to it, and the test then
// reads the database, the ini file or the message.
class ConfiguracaoCTe : public RegistroTeste {
 protected:
  void SetUp() override {
    RegistroTeste::SetUp();
    // The key has to be in place before a screen opens, since typed passwords are refused without
    // one. The test of that refusal takes it away again.
    ComChave(true);
    // Leaves exactly one row after the insert below, which matters because Valor reads only the
    // first row it gets.
    conn().ExecuteRaw("delete from configuracaocte");
    // A taxed default CST with its rate: the screen saves nothing without one.
    conn().ExecuteRaw("insert into configuracaocte (rntrc, cstpadrao, aliquotaicmspadra, tipodanfe, formaemissao, "
                      "tipoambiente) values ('00000001', '00 - Tributação Normal ICMS', 17, 'Retrato', 'Normal', "
                      "'Produção')");
    // These two updates have no condition and create nothing, so they count on configuracao and
    // configuracao2 already holding a row.
    conn().ExecuteRaw("update configuracao2 set ativaregrasreforma = false");
    conn().ExecuteRaw("update configuracao set boleto_mensagem = 'antiga', boleto_aceite = false");
    // The issuer is replaced too, because its CNPJ, reduced to digits, is the key under which the
    // certificate serial is written in configcte.ini.
    conn().ExecuteRaw("delete from emitente");
    conn().ExecuteRaw(
        "insert into emitente (codcidade, razaosocial, cnpjcpf, codregime) values ((select codcidade from cidade "
        "where codigomunicipio = 3550308), 'TRANSPORTES FRETIX', '11.222.333/0001-81', (select codregime from "
        "regimetributario where nomeregime = 'Lucro Real'))");
    // The table belongs to a singleton and may still be open from an earlier test with that test's
    // issuer in memory. Refreshing it, or opening it the first time, brings in the row just
    // inserted.
    auto& emitente = app::TConexaoPrincipal::Instancia().TabEmitente();
    if (emitente.Active()) emitente.Refresh();
    else emitente.Open();
    TFuncoesModuloCTE::aoCriarJanela = Condutor();
  }
  // Undoes SetUp in reverse order. The hook and the environment variable belong to the whole
  // process, so leaving them set would carry this fixture into later tests.
  void TearDown() override {
    TFuncoesModuloCTE::aoCriarJanela = nullptr;
    ComChave(false);
    RegistroTeste::TearDown();
  }
  // Esquecer comes after the variable is changed, so that a key remembered from before is not used
  // in place of the new state. The final 1 in setenv overwrites a value that is already there.
  static void ComChave(bool com) {
    if (com) setenv("FX_CHAVE_SEGREDOS", kChave, 1);
    else unsetenv("FX_CHAVE_SEGREDOS");
    app::TChaveSegredos::Esquecer();
  }
  // Reads one column of the first row as text, so a boolean comes back as "true" or "false". No
  // row and a null both give an empty string, and a check against "" cannot tell them apart. The
  // names are joined into the statement unquoted, so pass only fixed table and column names.
  std::string Valor(const std::string& tabela, const std::string& coluna) {
    const auto r = conn().ExecuteRaw("select " + coluna + "::text from " + tabela);
    return r.rowCount() == 0 || r.field(0, 0).IsNull() ? std::string() : r.field(0, 0).AsText();
  }
  // QPushButton::click runs the connected slots before it returns, so the effects can be checked
  // on the next line. It does nothing on a disabled button and does not move the focus.
  static void Clicar(QWidget& tela, const char* botao) { Filho<QPushButton>(tela, botao).click(); }
  // A file that does not exist reads as an empty string, so a test that a text is absent also
  // passes when nothing was written.
  std::string Ini() {
    std::ifstream in(programa.pasta() / "configcte.ini");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Opens the screen and runs the action on it.
  void Abrir(std::function<void(QWidget&)> acao) {
    // The action is queued before the screen is asked for, because the window takes it while
    // ChamaConfiguracao is still running. The action must itself click a button that closes the
    // screen, or the call does not come back to the test.
    acoes.push_back(std::move(acao));
    TFuncoesModuloCTE::ChamaConfiguracao();
    // An action still in the queue means no window took it, and the expectations inside it never
    // ran.
    EXPECT_TRUE(acoes.empty()) << "the screen did not open";
  }
};

// One full round trip: check what loads, change the controls from the three tables and two memos,
// confirm, compare the columns, then open the screen again.
TEST_F(ConfiguracaoCTe, CadaCampoCarregaEGrava) {
  // Gives both memos a stored text. The e-mail message is only checked on loading, while the
  // default note is also overwritten further down.
  conn().ExecuteRaw("update configuracaocte set emailmensagem = 'Segue o CT-e', cte_obspadrao = 'obs antiga'");
  Abrir([&](QWidget& tela) {
    EXPECT_EQ(tela.windowTitle().toStdString(), "Configuração");
    // What is stored shows.
    EXPECT_EQ(Filho<TDBEditC>(tela, "edRNTRC").text().toStdString(), "00000001");
    EXPECT_EQ(Filho<TDBComboBoxC>(tela, "cbCstPadrao").currentText().toStdString(), "00 - Tributação Normal ICMS");
    EXPECT_EQ(Filho<TDBEditC>(tela, "edBoletoMensagem").text().toStdString(), "antiga");
    EXPECT_EQ(Filho<TDBMemoC>(tela, "mmEmailMensagem").toPlainText().toStdString(), "Segue o CT-e");
    // Option 0 is the stored 'Produção', so a text column is turned into the position of its
    // caption.
    EXPECT_EQ(Filho<TDBRadioGroupC>(tela, "rgTipoAmbiente").ItemIndex(), 0);

    for (const auto& c : kTextos) Colar(Filho<TDBEditC>(tela, c.controle), QString::fromUtf8(c.digitado));
    for (const auto& c : kMarcas) {
      auto& ck = Filho<TDBCheckBoxC>(tela, c.controle);
      // click() alone leaves the focus where it was. Moving it first makes the previous field lose
      // focus, as it would under a real mouse.
      Focar(ck);
      ck.click();
    }
    for (const auto& c : kEscolhas) {
      const QString texto = QString::fromUtf8(c.escolhido);
      // findChild gives null when the name is not a combo, and the control is then taken as a
      // radio group.
      if (auto* cb = tela.findChild<TDBComboBoxC*>(c.controle)) {
        EscolherItem(*cb, texto);
      } else {
        // A click on the option, as the user does.
        for (auto* opcao : Filho<TDBRadioGroupC>(tela, c.controle).findChildren<QRadioButton*>())
          if (opcao->text() == texto) {
            Focar(*opcao);
            // If no caption matches, nothing is clicked and the mistake only appears later, when
            // the column still holds its old text.
            opcao->click();
          }
      }
    }
    auto& memo = Filho<TDBMemoC>(tela, "mmObsSN");
    Focar(memo);
    // The bracketed marks are stored as typed; the check after saving expects them unchanged and
    // not replaced by a rate or an amount.
    memo.setPlainText("ICMS SN [alisn]% = [vlsn]");
    auto& obs = Filho<TDBMemoC>(tela, "mmObsPadrao");
    Focar(obs);
    obs.setPlainText("obs nova");

    // Each tab and sub-tab, as the user sees it.
    auto& paginas = *static_cast<TFConfiguracaoCTe&>(tela).ui().PageControl1;
    for (int i = 0; i < paginas.count(); ++i) {
      paginas.setCurrentIndex(i);
      Foto(tela, "configuracao-cte-" + std::to_string(i));
    }
    for (const char* sub : {"pcCTe", "pcBoleto"}) {
      auto& pc = Filho<QTabWidget>(tela, sub);
      // A sub-tab is visible only while the outer page holding it is current. This works because
      // the parent of the inner tab widget is that page itself, so a container placed between them
      // would break it.
      paginas.setCurrentWidget(pc.parentWidget());
      for (int i = 0; i < pc.count(); ++i) {
        pc.setCurrentIndex(i);
        Foto(tela, std::string("configuracao-cte-") + sub + "-" + std::to_string(i));
      }
    }
    Clicar(tela, "BtnConfirmar");
  });
  EXPECT_EQ(Mensagem(), "Operação realizada com sucesso!");
  for (const auto& c : kTextos) {
    const std::string v = Valor(c.tabela, c.coluna);
    // Numbers come back in the column's own form (12 or 12.0 alike).
    if (c.coluna == std::string("aliquotaicmspadra") || std::string(c.coluna).find("multa") != std::string::npos ||
        std::string(c.coluna).find("juros") != std::string::npos || c.coluna == std::string("cte_aliqsn") ||
        c.coluna == std::string("boleto_desconto"))
      EXPECT_DOUBLE_EQ(dfe::TextoParaNumero(v), dfe::TextoParaNumero(c.digitado)) << c.controle;
    else
      EXPECT_EQ(v, c.digitado) << c.controle;
  }
  for (const auto& c : kMarcas) {
    // Each was flipped from its stored state: the defaults (false, true, true) and the fixture's false.
    const std::string antes = std::string(c.coluna) == "subtrairinssdovalorareceber" || std::string(c.coluna) == "emailconseg"
                                  ? "true"
                                  : "false";
    // Checks the flip by inequality: emailconseg starts as true and must no longer read "true",
    // while boleto_aceite starts as false and must no longer read "false".
    EXPECT_NE(Valor(c.tabela, c.coluna), antes) << c.controle;
  }
  for (const auto& c : kEscolhas) EXPECT_EQ(Valor(c.tabela, c.coluna), c.escolhido) << c.controle;
  EXPECT_EQ(Valor("configuracaocte", "cte_obssn"), "ICMS SN [alisn]% = [vlsn]");
  EXPECT_EQ(Valor("configuracaocte", "cte_obspadrao"), "obs nova");

  // Opened again, the screen shows what was saved.
  Abrir([&](QWidget& tela) {
    // Only emptiness is checked for the whole table, as a number may be shown in another form than
    // it was typed. Exact values are checked on a few controls below.
    for (const auto& c : kTextos) EXPECT_FALSE(Filho<TDBEditC>(tela, c.controle).text().isEmpty()) << c.controle;
    EXPECT_EQ(Filho<TDBEditC>(tela, "edCedenteNome").text().toStdString(), "TRANSPORTES FRETIX");
    EXPECT_EQ(Filho<TDBComboBoxC>(tela, "cbBoletoEspecie").currentText().toStdString(), "NP");
    EXPECT_TRUE(Filho<TDBCheckBoxC>(tela, "ckAtivaReforma").isChecked());
    Clicar(tela, "BtnSair");
  });
}

// The edits cover three tables and the serial, which lives in a file, so Cancelar has to drop them
// from every place the screen writes to.
TEST_F(ConfiguracaoCTe, CancelarDescartaAsEdicoes) {
  Abrir([&](QWidget& tela) {
    Digitar(Filho<TDBEditC>(tela, "edRNTRC"), "99999999");
    Digitar(Filho<TDBEditC>(tela, "edBoletoMensagem"), "nova");
    auto& ck = Filho<TDBCheckBoxC>(tela, "ckAtivaReforma");
    Focar(ck);
    ck.click();
    Digitar(Filho<QLineEdit>(tela, "edtNumSerie"), "ABC123");
    Clicar(tela, "BtnCancelar");
  });
  EXPECT_EQ(Mensagem(), "Operação Cancelada Com Sucesso!");
  EXPECT_EQ(Valor("configuracaocte", "rntrc"), "00000001");
  EXPECT_EQ(Valor("configuracao", "boleto_mensagem"), "antiga");
  EXPECT_EQ(Valor("configuracao2", "ativaregrasreforma"), "false");
  // The serial is not a column, so undoing the table edits would not cover it; it must not have
  // reached the file either.
  EXPECT_EQ(Ini().find("ABC123"), std::string::npos);
}

TEST_F(ConfiguracaoCTe, BotaoDePastaGravaSoASuaColuna) {
  const auto pasta = programa.pasta() / "xml-cte";
  // The folder has to exist before the dialog opens, since it is picked there as an existing
  // entry.
  std::filesystem::create_directories(pasta);
  Abrir([&](QWidget& tela) {
    // Leaves an unsaved edit in another field, which shows below whether the folder button saves
    // more than its own column.
    Digitar(Filho<TDBEditC>(tela, "edRNTRC"), "55555555");
    // The folder dialog opens, the folder is chosen.
    acoes.push_back([&](QWidget& dialogo) {
      EXPECT_EQ(dialogo.objectName().toStdString(), "dlgPasta");
      // A cast to a reference throws std::bad_cast if the window is of another kind, so the test
      // fails here rather than using a wrong pointer.
      auto& d = dynamic_cast<QFileDialog&>(dialogo);
      // Started at the documents' folder of the data folder, as nothing is stored yet.
      EXPECT_EQ(d.directory().absolutePath().toStdString(), (programa.pasta() / "Docs").string());
      d.selectFile(QString::fromStdString(pasta.string()));
      // accept() is protected in QFileDialog but public in QDialog. The cast only makes the call
      // possible; being virtual, it still runs the file dialog's own version.
      static_cast<QDialog&>(d).accept();
    });
    // The dialog opens and closes inside this click, so its action had to be queued beforehand and
    // the chosen path can be checked right after.
    Clicar(tela, "PngSpeedButton3");
    EXPECT_EQ(Filho<TDBEditC>(tela, "edCaminhoXml").text().toStdString(), pasta.string());
    // Stored at once, alone.
    EXPECT_EQ(Valor("configuracaocte", "caminhoxml"), pasta.string());
    EXPECT_EQ(Valor("configuracaocte", "rntrc"), "00000001");
    Clicar(tela, "BtnCancelar");
  });
  // The folder was saved before Cancelar and survives it, while the RNTRC edit made earlier is
  // dropped.
  EXPECT_EQ(Valor("configuracaocte", "caminhoxml"), pasta.string());
  EXPECT_EQ(Valor("configuracaocte", "rntrc"), "00000001");
}

TEST_F(ConfiguracaoCTe, NumeroDeSerieVaiParaConfigcteIni) {
  Abrir([&](QWidget& tela) {
    EXPECT_TRUE(Filho<QLineEdit>(tela, "edtNumSerie").text().isEmpty());
    Digitar(Filho<QLineEdit>(tela, "edtNumSerie"), "4F2A0011");
    Clicar(tela, "BtnConfirmar");
  });
  const std::string ini = Ini();
  EXPECT_NE(ini.find("[CertificadoCTe]"), std::string::npos) << ini;
  // The key is the issuer's CNPJ without punctuation: 11.222.333/0001-81 becomes 11222333000181.
  EXPECT_NE(ini.find("11222333000181=4F2A0011"), std::string::npos) << ini;
  Abrir([&](QWidget& tela) {
    EXPECT_EQ(Filho<QLineEdit>(tela, "edtNumSerie").text().toStdString(), "4F2A0011");
    Clicar(tela, "BtnSair");
  });
}

// "Localizar" lists the user's store (its files opened with this run's
// password) and puts the chosen certificate's serial in the field; a
// cancelled choice leaves it empty.
TEST_F(ConfiguracaoCTe, LocalizarCertificadoListaALojaDoUsuario) {
  const auto loja = programa.pasta() / "loja";
  std::filesystem::create_directories(loja / "My");
  std::filesystem::copy_file(fxtest::TestCert("client.p12"), loja / "My" / "client.p12");
  platform::crypto::CertStore::SetRoot(platform::crypto::StoreLocation::CurrentUser, loja);
  // Opens the same folder directly to learn the serial that the screen should show, so the
  // expected value is not written into the test.
  const auto store = platform::crypto::CertStore::OpenFolder(loja / "My", {platform::crypto::SecretText("1234")});
  // Stops the test if the file did not open, because the next line reads the first entry and an
  // empty list has none.
  ASSERT_EQ(store.Entries().size(), 1u);
  const std::string serie = store.Entries()[0].serial;
  // Answers the password request in code, so that no prompt waits for a user during the run.
  cte::gestao::TvxCTe::DefinirSenhaCertificado(
      [] { return std::optional<platform::crypto::SecretText>(platform::crypto::SecretText("1234")); });
  struct Caso {
    std::optional<size_t> escolha;
    std::string esperado;
  };
  // Choice 0 picks the only certificate listed and expects its serial; no choice stands for a
  // cancelled list and expects an empty field.
  for (const Caso& caso : {Caso{0, serie}, Caso{std::nullopt, ""}}) {
    std::size_t listados = 0;
    // The chooser holds references to listados and caso, which last for one pass of the loop. It
    // is set again in each pass and cleared after the loop, so it is not called with dead
    // references.
    platform::crypto::SetCertificateChooser(
        [&](const std::string&, const std::string&, const std::vector<const platform::crypto::StoreEntry*>& e) {
          listados = e.size();
          return caso.escolha;
        });
    Abrir([&](QWidget& tela) {
      Clicar(tela, "btnLocalizaCertificadoDigital");
      EXPECT_EQ(Filho<QLineEdit>(tela, "edtNumSerie").text().toStdString(), caso.esperado);
      Clicar(tela, "BtnSair");
    });
    EXPECT_EQ(listados, 1u) << "the store's certificate is offered";
    // Holds for the cancelled choice as well: giving up is not reported as an error.
    EXPECT_EQ(Mensagem(), "") << "no failure shown";
  }
  platform::crypto::SetCertificateChooser(nullptr);
  cte::gestao::TvxCTe::DefinirSenhaCertificado(nullptr);
}

// A store with no certificate file (no folder, an empty one, other files) and
// no token certificate is said, naming the folder, before any password is
// asked for; a token's certificate alone is enough to reach the choice.
TEST_F(ConfiguracaoCTe, LocalizarComALojaVaziaDizQueNaoHaCertificado) {
  namespace pc = platform::crypto;
  // The folder is deliberately not created yet, as its absence is the first case tried.
  const auto loja = programa.pasta() / "loja-vazia";
  pc::CertStore::SetRoot(pc::StoreLocation::CurrentUser, loja);
  // An empty module list keeps a token plugged into the test machine from changing the result.
  pc::SetTokenModulesSource([] { return pc::TokenModules{false, {}, {}}; });
  int senhas = 0, listas = 0;
  cte::gestao::TvxCTe::DefinirSenhaCertificado([&] {
    ++senhas;
    return std::optional<pc::SecretText>(pc::SecretText("1234"));
  });
  pc::SetCertificateChooser([&](const std::string&, const std::string&, const std::vector<const pc::StoreEntry*>&) {
    ++listas;
    return std::optional<size_t>();
  });
  const std::string esperado = "Nenhum certificado no repositório de certificados (" + (loja / "My").string() +
                               ") nem em token. Copie para essa pasta o arquivo .pfx ou .p12 do certificado A1, ou "
                               "conecte o token do certificado A3.";
  // Messages are cleared before each run, so that the exact comparison below sees only those of
  // the current case.
  const auto localizar = [&] {
    programa.alerta.Limpar();
    Abrir([&](QWidget& tela) {
      Clicar(tela, "btnLocalizaCertificadoDigital");
      EXPECT_TRUE(Filho<QLineEdit>(tela, "edtNumSerie").text().isEmpty());
      Clicar(tela, "BtnSair");
    });
  };
  // The cases build on each other and their order matters: no folder, then an empty one, then the
  // same folder with a text file, which could not be written before the folder exists.
  for (const auto& preparar : std::vector<std::function<void()>>{
           [] {},
           [&] { std::filesystem::create_directories(loja / "My"); },
           [&] { std::ofstream(loja / "My" / "leia-me.txt") << "sem certificado"; }}) {
    preparar();
    localizar();
    EXPECT_EQ(programa.alerta.Mensagens(), std::vector<std::string>{esperado});
  }
  // The counters are not reset between cases, so zero here covers all three runs.
  EXPECT_EQ(senhas, 0) << "no password asked for an empty store";
  EXPECT_EQ(listas, 0);
  {
    // No file, a token holding the certificate (A3): the choice is offered.
    fxtest::TokenTeste token(programa.pasta() / "token", fxtest::TestCert("client.key"), fxtest::TestCert("client.pem"),
                             "1234");
    // From here on the module list names the SoftHSM library. The token object above must stay
    // alive during the search, hence the inner block.
    pc::SetTokenModulesSource([] { return pc::TokenModules{false, {fxtest::TokenTeste::ModuloSoftHSM()}, {}}; });
    localizar();
    // Only the message about a missing certificate is ruled out; other messages are accepted.
    for (const auto& m : programa.alerta.Mensagens()) EXPECT_EQ(m.find("Nenhum certificado"), std::string::npos) << m;
    EXPECT_EQ(listas, 1) << "the token's certificate reaches the choice";
  }
  // The callbacks are process-wide and two of them refer to counters of this test, so they are
  // removed before those go out of scope.
  pc::SetTokenModulesSource(nullptr);
  pc::SetCertificateChooser(nullptr);
  cte::gestao::TvxCTe::DefinirSenhaCertificado(nullptr);
}

TEST_F(ConfiguracaoCTe, SenhasNuncaSaoMostradasNemGuardadasEmClaro) {
  const auto* cifra = app::TChaveSegredos::Cifra();
  ASSERT_NE(cifra, nullptr);
  // Encrypted with the key the screen will use, so the row looks like one saved by an earlier
  // session.
  const std::string guardada = cifra->Encrypt(platform::crypto::SecretText("proxy-antiga"));
  conn().Execute("update configuracaocte set proxysenha = :s", {{"s", platform::db::Value(guardada)}});
  Abrir([&](QWidget& tela) {
    auto& proxy = Filho<QLineEdit>(tela, "edProxySenha");
    auto& email = Filho<QLineEdit>(tela, "edEmailSenha");
    // A stored password is never put in the field; only the placeholder tells that one exists. The
    // e-mail password has none stored, so its placeholder stays empty.
    EXPECT_TRUE(proxy.text().isEmpty());
    EXPECT_EQ(proxy.placeholderText().toStdString(), "definido");
    EXPECT_TRUE(email.placeholderText().isEmpty());
    Digitar(email, "email-nova-123");
    EXPECT_EQ(email.echoMode(), QLineEdit::Password);
    // displayText gives what is drawn on the screen, which in password mode is the mask and not
    // the typed text.
    EXPECT_EQ(email.displayText().indexOf("email-nova"), -1);
    auto& pc = Filho<QTabWidget>(tela, "pcCTe");
    static_cast<TFConfiguracaoCTe&>(tela).ui().PageControl1->setCurrentWidget(pc.parentWidget());
    pc.setCurrentWidget(&Filho<QWidget>(tela, "tsEmail"));
    Foto(tela, "configuracao-cte-senha-digitada");
    Clicar(tela, "BtnConfirmar");
  });
  const std::string email = Valor("configuracaocte", "emailsenha");
  EXPECT_TRUE(platform::crypto::SecretCipher::IsEncrypted(email)) << "stored in clear";
  EXPECT_EQ(email.find("email-nova"), std::string::npos);
  // Being encrypted is not enough: decrypting has to give back exactly what was typed.
  EXPECT_EQ(cifra->Decrypt(email).Reveal(), "email-nova-123");
  // The untouched one keeps its stored value.
  EXPECT_EQ(Valor("configuracaocte", "proxysenha"), guardada);
}

TEST_F(ConfiguracaoCTe, SemChaveUmaSenhaDigitadaERecusada) {
  // SetUp has set the key, so it is removed here before the screen opens.
  ComChave(false);
  Abrir([&](QWidget& tela) {
    Digitar(Filho<TDBEditC>(tela, "edRNTRC"), "77777777");
    Digitar(Filho<QLineEdit>(tela, "edProxySenha"), "segredo");
    // The refusal must stop the whole save, not just the password: the RNTRC typed along with it
    // is checked against its old value at the end.
    Clicar(tela, "BtnConfirmar");
    EXPECT_TRUE(tela.isVisible()) << "closed without saving";
    // Read before Cancelar is clicked, since that button shows a message of its own.
    EXPECT_NE(Mensagem().find("Senha do Proxy"), std::string::npos) << Mensagem();
    Clicar(tela, "BtnCancelar");
  });
  EXPECT_EQ(Valor("configuracaocte", "rntrc"), "00000001");
  EXPECT_EQ(Valor("configuracaocte", "proxysenha"), "");
}

TEST_F(ConfiguracaoCTe, EnterPassaAoProximoCampoETextoLimitadoAColuna) {
  Abrir([&](QWidget& tela) {
    auto& rntrc = Filho<TDBEditC>(tela, "edRNTRC");
    // Typed key by key, so the limit is applied as the user would meet it: of 13 digits, the first
    // 9 stay.
    Digitar(rntrc, "1234567890123");
    // rntrc is varchar(9): the tenth character on is not taken.
    EXPECT_EQ(rntrc.text().toStdString(), "123456789");
    QTest::keyClick(&rntrc, Qt::Key_Return);
    // Lets pending events run, so a focus change that was queued has happened before it is
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &Filho<TDBComboBoxC>(tela, "cbCstPadrao"));
    auto& uf = Filho<TDBEditC>(tela, "edBoletoMoeda");
    Digitar(uf, "ABCDEFG");
    // The limit follows the field and is not one fixed length: here 5 of the 7 letters stay.
    EXPECT_EQ(uf.text().toStdString(), "ABCDE");
    Clicar(tela, "BtnCancelar");
  });
}

}  // namespace
