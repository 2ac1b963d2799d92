// The morning of the first day: the program started on an empty company
// database, the login that builds it, the issuing company, the administrator,
// the CT-e configuration and the registers a first CT-e needs.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "Escritorio.h"
#include "HttpsPeer.h"
#include "Janelas.h"
#include "PassosFinanceiro.h"
#include "PrazoAutoridade.h"
#include "SmtpPeer.h"
#include "app/TAlertaJanelas.h"
#include "app/TFEmitente.h"
#include "app/TFLogin.h"
#include "app/TFPrincipal.h"
#include "composicao/TComposicao.h"
#include "app/kit/TAplicacao.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TFSelecionaCertificado.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TPastaDados.h"
#include "app/shell/TPrimeiroAdministrador.h"
#include "app/shell/TShell.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/management/forms/TCartasCorrecaoCTe.h"
#include "cte/management/forms/TFListaCTE.h"
#include "platform/db/Connection.h"
#include "ui_TFEmitente.h"
#include "ui_TFLogin.h"
#include "ui_TFPrincipal.h"
#include "ui_TFSelecionaCertificado.h"

namespace e2e {

namespace {

// Typed by ConfigurarCTe when the certificate's files ask for their password.
constexpr const char* kSenhaCertificado = "1234";

// The services table beside the program, every address of São Paulo's
// authority (both environments) at the local one; `falha` fails the reception.
void EscreverTabela(const fs::path& arquivo, int porta, const std::string& falha) {
  // The port comes from the running peer, so the table can only be written after the peer has
  // started.
  const std::string base = "https://127.0.0.1:" + std::to_string(porta);
  // With "reset-depois" the reception address ends in /ws/cte/recepcao?falha=reset-depois; with an
  // empty `falha` nothing is appended.
  const std::string q = falha.empty() ? "" : "?falha=" + falha;
  // Truncating lets a second call replace the whole table, which is how Recuperar removes the
  // failure.
  std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
  for (const char* amb : {"H", "P"}) {
    // Each pass writes one CT-e and one CT-e OS section, so the file ends with four. Only the
    // synchronous CT-e reception carries the failure; the OS reception and the other services
    // answer normally. The QR code and consultation entries keep the authority's public addresses.
    out << "[CTe_SP_" << amb << "]\n"
        << "CTeStatusServico_4.00=" << base << "/ws/cte/status\n"
        << "CTeRecepcaoSinc_4.00=" << base << "/ws/cte/recepcao" << q << "\n"
        << "RecepcaoEvento_4.00=" << base << "/ws/cte/evento\n"
        << "CTeConsultaProtocolo_4.00=" << base << "/ws/cte/consulta\n"
        << "CTeInutilizacao_3.00=" << base << "/ws/cte/inutilizacao\n"
        << "URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode\n"
        << "URL-ConsultaCTe=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta\n"
        << "[CTeOS_SP_" << amb << "]\n"
        << "CTeStatusServico_4.00=" << base << "/ws/cte/status\n"
        << "CTeRecepcaoOS_4.00=" << base << "/ws/cte/recepcaoOS\n"
        << "RecepcaoEvento_4.00=" << base << "/ws/cte/evento\n"
        << "CTeConsultaProtocolo_4.00=" << base << "/ws/cte/consulta\n"
        << "URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode\n"
        << "URL-ConsultaCTe=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta\n";
  }
}

}  // namespace

// Comes before the other steps of the morning: it creates the peers, the alert and the clerk they
// all use. The files are written first, because the program's start below reads its settings from
// the data folder.
void Escritorio::AbrirPrograma() {
  // Environment 2 is homologation in the CT-e standard, the same one that ConfigurarCTe later
  // marks on the settings window.
  sefaz_ = fxtest::HttpsPeer::SefazCTe({"--tpamb", "2"});
  // The office's mail server: implicit TLS and a login.
  smtp_ = std::make_unique<fxtest::SmtpPeer>(true, false, std::string(kUsuarioSmtp) + ":" + kSenhaSmtp);
  dia_.smtp = smtp_.get();
  // The local authority's services table in the data folder, as the README writes it.
  fs::create_directories(dia_.pastaDados);
  // Only the office that is to lose the answer after the authorisation starts with a failing
  // reception; Recuperar later writes the same table without it.
  EscreverTabela(dia_.pastaDados / "ZORoCTeServicos.ini", sefaz_->Port(),
                 autoridade_ == Autoridade::FalhaDepoisDeAutorizar ? "reset-depois" : "");
  // The office's settings name its company database on the server of the libpq variables,
  // and the reform's classification service at the local authority, as the README writes it.
  std::ofstream(dia_.pastaDados / "arquivo.ini")
      << "[bd]\nnome=" << database().name() << "\n[reformatributaria]\nurl=https://127.0.0.1:" << sefaz_->Port()
      << "\ncabundle=" << (pastaUsuario_ / "FretixCTe" / "ICP-Brasil.pem").string() << "\n";

  // The program's own start, in its order.
  auto& aplicacao = *qobject_cast<app::kit::TAplicacao*>(QApplication::instance());
  app::kit::TFSelecionaCertificado::Instalar();
  QApplication::setApplicationDisplayName("Fretix CT-e");
  alerta_ = std::make_unique<app::TAlertaJanelas>(false);
  // The shell is given a bare pointer while the member keeps the ownership, so alerta_ has to live
  // as long as the program may raise an alert.
  app::TShell::DefinirAlerta(alerta_.get());
  balcao_ = std::make_unique<Balcao>();
  dia_.balcao = balcao_.get();
  (void)app::TPastaDados::Preparar();
  // The folder the program resolved must be the one the two files were written to; otherwise it
  // would start with other settings and the later checks would read the wrong place.
  EXPECT_EQ(app::TShell::PastaDados(), dia_.pastaDados);
  // The connection takes its settings from arquivo.ini, so it cannot come before that file is
  // written.
  app::TConexaoPrincipal::Instancia().ConectarServidor(app::TConfiguracaoBanco::LerDoPrograma());
  app::TComposicao::LigarModulos(aplicacao);
  // Both are static members, so the replacement holds for every list and correction window opened
  // afterwards in this process.
  cte::gestao::telas::TFListaCTE::CriarServico = ServicoComPrazoLongo;
  cte::gestao::telas::TCartasCorrecaoCTe::CriarServico = ServicoComPrazoLongo;
}

// The peer keeps running on the same port; only the failure query leaves the reception address.
void Escritorio::Recuperar() {
  EscreverTabela(dia_.pastaDados / "ZORoCTeServicos.ini", sefaz_->Port(), "");
}

// The answers to both windows are registered before the login is executed, because exec blocks in
// its own event loop until the dialog closes. Nothing written after it could type into those
// windows.
void Escritorio::EntrarPeloLogin() {
  // The variable must be set before this step: getenv returns null for a missing one, and a string
  // cannot be built from that.
  const std::string senha = std::getenv(app::TPrimeiroAdministrador::kVariavel);
  balcao_->Esperar("TFLogin", [this, senha](QWidget& w) {
    auto& login = dynamic_cast<app::TFLogin&>(w);
    auto& empresas = *login.ui().DBLookupComboBox1;
    // The company list may fill some time after the window shows, so up to two minutes are
    // allowed. The assertion leaves only this handler, not the whole step.
    ASSERT_TRUE(QTest::qWaitFor([&] { return empresas.count() > 0; }, 120000));
    EXPECT_EQ(empresas.KeyValue().toString().toStdString(), database().name()) << "the company of arquivo.ini";
    Digitar(*login.ui().EdtUsuario, "admin");
    // Enter moves on to the password and confirms there.
    QTest::keyClick(login.ui().EdtUsuario, Qt::Key_Return);
    EXPECT_TRUE(login.ui().EdtSenha->hasFocus());
    Digitar(*login.ui().EdtSenha, QString::fromStdString(senha));
    Foto(dia_, login, "01-login");
    QTest::keyClick(login.ui().EdtSenha, Qt::Key_Return);
  });
  // The empty database has no issuing company: its form opens within the login.
  balcao_->Esperar("TFEmitente", [this](QWidget& w) {
    auto& f = dynamic_cast<app::TFEmitente&>(w);
    Preencher(f, "razaosocial", "TRANSPORTES PRIMEIRO DIA LTDA");
    Preencher(f, "nomefantasia", "PRIMEIRO DIA");
    Preencher(f, "logradouro", "RUA DAS CARGAS");
    Preencher(f, "numero", "500");
    Preencher(f, "bairro", "BRAS");
    Preencher(f, "cep", "03012000");
    Escolher(*f.ui().DBLookupComboBoxC1, QString::fromUtf8("São Paulo - SP"));
    Preencher(f, "telefone", "1133334444");
    Preencher(f, "responsavel", "MARIA DA SILVA");
    Escolher(*f.ui().DBLookupComboBoxC2, "Lucro Real");
    // Typed as bare digits; the check at the end expects the stored form with its punctuation,
    // 11.222.333/0001-81.
    Preencher(f, "cnpjcpf", "11222333000181");
    Preencher(f, "inscricaoestadualrg", "110.042.490.114");
    Preencher(f, "email", "fiscal@primeirodia.example");
    Foto(dia_, f, "02-emitente");
    Clicar(f, "BtnConfirmar");
  });
  {
    // The inner block destroys the login dialog before the main window is created.
    app::TFLogin login;
    // By the time exec returns, the issuer form has been filled in as well. On a refusal the
    // alerts are printed, since they tell why the program did not let the clerk in.
    ASSERT_EQ(login.exec(), QDialog::Accepted) << ::testing::PrintToString(balcao_->Alertas());
  }
  Atendido("login");
  // The whole list is compared, so an extra warning during the login fails the step just as a
  // missing success message does.
  EXPECT_EQ(balcao_->Tomar(), std::vector<std::string>{"Operação realizada com sucesso!"});
  // A fatal check: when it fails the method returns here and no main window is created.
  ASSERT_TRUE(app::TAtivacaoEmpresa::VerificaAtualizacao());
  principal_ = std::make_unique<app::TFPrincipal>();
  principal_->show();
  // Qt gives keyboard focus to widgets of the active window, so the main window is activated
  // explicitly once it is shown.
  QApplication::setActiveWindow(principal_.get());
  dia_.principal = principal_.get();
  Foto(dia_, *principal_, "03-principal");

  // What the clerk sees and what the new database holds.
  const std::string titulo = principal_->windowTitle().toStdString();
  EXPECT_NE(titulo.find("Usuário: Administrador"), std::string::npos) << titulo;
  EXPECT_NE(titulo.find("Empresa: TRANSPORTES PRIMEIRO DIA LTDA"), std::string::npos) << titulo;
  // In SQL a null in any part makes the whole concatenation null, so one comparison proves that
  // every column is filled. The join also proves that the city chosen by name was stored as its
  // code.
  EXPECT_EQ(Valor("select razaosocial || '|' || cnpjcpf || '|' || inscricaoestadualrg || '|' || c.nomecidade || '|' || "
                  "c.uf || '|' || c.codigomunicipio from emitente e join cidade c using (codcidade)"),
            "TRANSPORTES PRIMEIRO DIA LTDA|11.222.333/0001-81|110.042.490.114|São Paulo|SP|3550308");
  EXPECT_EQ(Numero("select count(*) from emitente"), 1);
  EXPECT_EQ(Numero("select count(*) from funcionario where usuario = 'admin' and administrador"), 1);
  EXPECT_EQ(app::TConexaoPrincipal::Instancia().FuncionarioLogado().usuario, "admin");
  // A lower bound instead of an exact count, as Brazil has more than five thousand municipalities
  // and the seeded list may change.
  EXPECT_GT(Numero("select count(*) from cidade"), 5000) << "the seeded cities";
}

// Works from the inside out: the handler for the settings window is registered first and runs when
// Comando opens it, and from within it registers the handlers for the two certificate dialogs.
void Escritorio::ConfigurarCTe() {
  balcao_->Esperar("TFConfiguracaoCTe", [this](QWidget& tela) {
    Preencher(tela, "rntrc", "12345678");
    Escolher(Filho<QComboBox>(tela, "cbCstPadrao"), QString::fromUtf8("00 - Tributação Normal ICMS"));
    Preencher(tela, "aliquotaicmspadra", "12");
    Marcar(Filho<QWidget>(tela, "rgTipoDanfe"), "Retrato");
    Marcar(Filho<QWidget>(tela, "rgFormaEmissao"), "Normal");
    // SP has to be chosen here: the services table written at the start has sections for no other
    // state.
    Escolher(Filho<QComboBox>(tela, "cbUFAmbiente"), "SP");
    Marcar(Filho<QWidget>(tela, "rgTipoAmbiente"), QString::fromUtf8("Homologação"));
    // The office's certificate from the user's store: its files ask their password once.
    balcao_->Esperar("TFObterCampo", [](QWidget& d) {
      Digitar(Filho<QLineEdit>(d, "Edit1"), kSenhaCertificado);
      Clicar(d, "btnConfirmar");
    });
    // Registered, like the password's handler, before the button is clicked, because both dialogs
    // open during that click. The line after the click already reads the serial they leave behind.
    balcao_->Esperar("TFSelecionaCertificado", [this](QWidget& d) {
      auto& s = dynamic_cast<app::kit::TFSelecionaCertificado&>(d);
      Foto(dia_, s, "05-certificado");
      // The user's store must hold exactly one certificate, so confirming without selecting a row
      // leaves no doubt about which is taken.
      EXPECT_EQ(s.ui().tbCertificados->rowCount(), 1);
      Clicar(s, "BtnConfirmar");
    });
    Clicar(tela, "btnLocalizaCertificadoDigital");
    EXPECT_FALSE(Filho<QLineEdit>(tela, "edtNumSerie").text().isEmpty()) << "the serial of the chosen certificate";
    // The office's mail server.
    Preencher(tela, "emailservidor", "127.0.0.1");
    // The port is asked of the running peer, not fixed, and the user below is the one in the login
    // that peer was started with.
    Preencher(tela, "emailporta", QString::number(smtp_->Port()));
    Preencher(tela, "emailusuario", kUsuarioSmtp);
    Preencher(tela, "emailassunto", "CT-e TRANSPORTES PRIMEIRO DIA");
    Foto(dia_, tela, "04-configuracao");
    Clicar(tela, "BtnConfirmar");
  });
  Comando("ParametrosdoSistema1");
  Atendido("configuração do CT-e");
  EXPECT_EQ(balcao_->Tomar(), std::vector<std::string>{"Operação realizada com sucesso!"});
  // There is no condition in the query because the company has a single configuration row; the
  // four values are those typed or marked above.
  EXPECT_EQ(Valor("select rntrc || '|' || ufambiente || '|' || tipoambiente || '|' || formaemissao from configuracaocte"),
            "12345678|SP|Homologação|Normal");
  // The certificate's choice is looked for in a file of the data folder, apart from the database
  // row checked above.
  const std::string ini = Ler(dia_.pastaDados / "configcte.ini");
  EXPECT_NE(ini.find("[CertificadoCTe]"), std::string::npos) << ini;
}

// The reform's tables from the classification service with the certificate
// of step 6 (its password is the session's, asked there): the new company's
// first CT-e carries its IBS/CBS.
void Escritorio::AtualizarTabelasDaReforma() {
  // Starting from zero rows is what makes the count after the update prove that the update brought
  // them.
  EXPECT_EQ(Numero("select count(*) from rt_cclasstrib"), 0) << "a new company has none";
  // The confirmation is answered from within the command, so the reply has to be registered before
  // the command runs.
  balcao_->Responder("Atualizar as tabelas da Reforma Tributária", true);
  Comando("RTAtualizarTabelas1");
  Atendido("tabelas da reforma");
  const auto alertas = balcao_->Tomar();
  // Fatal because back() on an empty vector is undefined. Only the last alert is compared, so
  // earlier ones may appear on the way.
  ASSERT_FALSE(alertas.empty());
  EXPECT_EQ(alertas.back(), "Tabelas da Reforma atualizadas com sucesso:\r\nCST, Classificação Tributária, Anexos, "
                            "Crédito Presumido e Indicadores de Operação.")
      << ::testing::PrintToString(alertas);
  // Counts one only if classification 000001 exists once, its CST was loaded too and it is flagged
  // for the CT-e.
  EXPECT_EQ(Numero("select count(*) from rt_cclasstrib c join rt_cst s using (cst) where c.cclasstrib = '000001' and "
                   "c.indcte"),
            1);
  int pedidos = 0;
  // rfind with position 0 tests for a prefix: /api/v1/consultas/classTrib counts, /ws/cte/status
  // does not. The list covers the peer's requests so far, so a second update on the same peer
  // would raise the total above four.
  for (const auto& p : sefaz_->Requests())
    if (p.path.rfind("/api/v1/consultas/", 0) == 0) ++pedidos;
  EXPECT_EQ(pedidos, 4) << "classTrib, anexos, credPresumido and indOper";
}

}  // namespace e2e
