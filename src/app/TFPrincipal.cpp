/*
 * Connects the main menu and buttons to the program's commands and handles the start and end of
 * the window's life. Ligar looks each entry up by name in Comandos while the window is being
 * built, so commands must be registered before that; an entry without one is disabled. What Ligar
 * connects runs behind a version check and a catch that logs. Showing the window leads to
 * FormShow, which restores the layout, writes the caption and places the window. Closing leads to
 * FormClose, which asks, may run a backup and saves the layout.
 */
#include "app/TFPrincipal.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>
#include <exception>

#include "app/TFEmitente.h"
#include "app/forms/TLayoutFormulario.h"
#include "app/kit/TAjusteTela.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TCopiaSeguranca.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "app/shell/TVersaoPrograma.h"
#include "platform/dataset/DataField.h"
#include "ui_TFPrincipal.h"

namespace app {

std::function<std::string()> TFPrincipal::LerNumeroSerieCertificado;
std::function<bool(const std::string&, std::string&)> TFPrincipal::AtualizarTabelasReforma;
// The default backup, replaceable like the other hooks. Callers test it first, so an empty
// function means that no copy is made.
std::function<void()> TFPrincipal::EfetuaCopiaSeguranca = [] { TCopiaSeguranca::EfetuaCopiaSeguranca(); };

std::map<std::string, std::function<void()>>& TFPrincipal::Comandos() {
  // Created on the first call, so commands can be registered from anywhere, even during static
  // initialisation, without depending on its order.
  static std::map<std::string, std::function<void()>> comandos;
  return comandos;
}

TFPrincipal::TFPrincipal(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TFPrincipal>()) {
  ui_->setupUi(this);
  setObjectName("TFPrincipal");
  // Single border with the system menu and minimise only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // Each text is both the action's object name in the form and its key in Comandos, so the two
  // must match. These entries have no default and stay disabled unless a command is registered.
  for (const char* nome : {"ParametrosdoSistema1", "Cidade1", "CFOP1", "ModeloSerie1", "RTClassificacao1", "RTCST1",
                           "RTAnexo1", "RTCCredPres1", "RTIndOper1", "RTAliquota1", "TipoOperacao1", "PlanodeContas1",
                           "GerarPDFporParticipante1", "DownloadAtualizador1"})
    Ligar(findChild<QAction*>(nome), nome);
  // The function given here is a default, used only when Comandos has nothing under this name.
  Ligar(ui_->Emitente1, "Emitente1", [] { TFEmitente::ChamaEmitente(); });
  Ligar(ui_->BtnParticipante, "BtnParticipante");
  Ligar(ui_->BtnCTe, "BtnCTe");
  Ligar(ui_->BtnBackup, "BtnBackup", [] {
    // Reads the hook at each click, so replacing it later takes effect, unlike a command from
    // Comandos, which Ligar copies.
    if (EfetuaCopiaSeguranca) EfetuaCopiaSeguranca();
  });
  // Decided once, at construction: both hooks must be set by then. The click handler relies on
  // this, as it calls AtualizarTabelasReforma without testing it.
  ui_->RTAtualizarTabelas1->setEnabled(LerNumeroSerieCertificado && AtualizarTabelasReforma);
  connect(ui_->RTAtualizarTabelas1, &QAction::triggered, this, [this] { RTAtualizarTabelas1Click(); });
  connect(ui_->Sair1, &QAction::triggered, this, [this] { Sair1Click(); });
  // F10 opens the menu bar's first menu, as on any desktop (Alt alone marks its
  // first title, Alt+letter opens a menu by its underlined letter). Only here:
  // in the edit windows F10 is "Cancelar".
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  f10->setObjectName("AtalhoMenuF10");
  connect(f10, &QShortcut::activated, this, [this] { AbrirMenu(); });
}

void TFPrincipal::AbrirMenu() {
  // Takes the first title that can be used, so if the first menu is hidden or disabled, F10 opens
  // the next one.
  for (QAction* titulo : ui_->MainMenu1->actions())
    if (titulo->isVisible() && titulo->isEnabled() && !titulo->isSeparator()) {
      ui_->MainMenu1->setActiveAction(titulo);
      return;
    }
}

TFPrincipal::~TFPrincipal() = default;

void TFPrincipal::Ligar(QObject* entrada, const std::string& nome, std::function<void()> padrao) {
  // findChild gives null for a name the form does not have; such an entry is skipped.
  if (entrada == nullptr) return;
  auto it = Comandos().find(nome);
  // A registered command wins over the default, even an empty one, which therefore disables the
  // entry.
  std::function<void()> comando = it != Comandos().end() ? it->second : std::move(padrao);
  const bool existe = static_cast<bool>(comando);
  // Captures copies because it runs long after Ligar has returned. The catch inside matters too:
  // Qt does not support exceptions leaving a slot.
  auto executar = [comando, nome] {
    try {
      // A station left open while a newer program updated the company opens nothing more.
      if (!TAtivacaoEmpresa::VersaoConferida()) return;
      comando();
    } catch (const std::exception& e) {
      TLogErro::GravaLog("Principal", {}, nome, e, true, false);
    }
  };
  // Actions and buttons announce a click through different signals, hence the two branches; an
  // object of another kind is left alone.
  if (auto* acao = qobject_cast<QAction*>(entrada)) {
    acao->setEnabled(existe);
    if (existe) connect(acao, &QAction::triggered, this, executar);
  } else if (auto* botao = qobject_cast<QAbstractButton*>(entrada)) {
    botao->setEnabled(existe);
    if (existe) connect(botao, &QAbstractButton::clicked, this, executar);
  }
}

void TFPrincipal::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Skips the show events sent by the window system, such as a restore, which would reload the
  // layout and move the window back to the top.
  if (!e->spontaneous()) FormShow();
}

void TFPrincipal::FormShow() {
  Versao = TVersaoPrograma::Versao();
  try {
    // A layout that cannot be loaded is logged, and the window still opens.
    forms::TLayoutFormulario::CarregaConfiguracaoFormulario(*this, CodigoUltimaOrdenacao);
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Principal", {}, "FormShow", e, true, false);
  }
  auto& conexao = TConexaoPrincipal::Instancia();
  std::string razaoSocial;
  try {
    auto& emitente = conexao.TabEmitente();
    // Active is tested first, and a closed or empty dataset leaves the name blank in the caption.
    if (emitente.Active() && !emitente.IsEmpty()) razaoSocial = emitente.FieldByName("razaosocial").AsString();
  } catch (const std::exception&) {
    // No issuing company yet: the caption shows none.
  }
  setWindowTitle(QApplication::applicationDisplayName() + " - Versão: " + QString::number(Versao) +
                 " - Usuário: " + QString::fromStdString(conexao.FuncionarioLogado().nome) +
                 " - Empresa: " + QString::fromStdString(razaoSocial) +
                 " - IP: " + QString::fromStdString(conexao.Parametros().host));
  // A strip along the top of the desktop, its borders and title bar on the
  // screen too: the geometry set is the inside of the frame.
  if (const QScreen* tela = screen(); tela != nullptr) {
    const QRect area = tela->availableGeometry();
    const QRect fora = frameGeometry(), dentro = geometry();
    // The borders are the difference between the outer and inner rectangles. With 8 pixels on each
    // side and a desktop 1920 wide starting at 0, the inside starts at 8 and is 1904 wide.
    const int esquerda = std::max(0, dentro.left() - fora.left()), direita = std::max(0, fora.right() - dentro.right());
    const int topo = std::max(0, dentro.top() - fora.top());
    // A frame whose top is thinner than a title bar leaves the title bar above it.
    const int titulo = topo < app::kit::TAjusteTela::kBarraTitulo ? app::kit::TAjusteTela::kBarraTitulo : 0;
    // Only the position and width follow the desktop; the height stays as it was.
    setGeometry(area.x() + esquerda, area.y() + titulo + topo, area.width() - esquerda - direita, height());
  }
  TProjeto::LiberaMemoria();
}

void TFPrincipal::closeEvent(QCloseEvent* e) {
  if (FormClose()) e->accept();
  else e->ignore();
}

// Returns false only when the user declines the first question. A backup that fails is logged and
// does not keep the program open.
bool TFPrincipal::FormClose() {
  auto& alerta = TShell::Alerta();
  if (!alerta.Alerta("Você deseja fechar o Programa?", TTipoAlerta::TASimNao)) return false;
  try {
    auto& backup = TConexaoPrincipal::Instancia().TabConfiguracaoBackup();
    // Reopened so that the choice below uses the options as stored now, not as they were when the
    // dataset was first opened.
    backup.Close();
    backup.Open();
    // Without a configuration row both options are false, which leads to the question. If both are
    // true, the automatic copy wins and runs without asking.
    const bool automatica = !backup.IsEmpty() && backup.FieldByName("copiasegurancaautomatica").AsBoolean();
    const bool naoEfetuar = !backup.IsEmpty() && backup.FieldByName("naoefetuarcopia").AsBoolean();
    if (automatica) {
      if (EfetuaCopiaSeguranca) EfetuaCopiaSeguranca();
    } else if (!naoEfetuar &&
               alerta.Alerta("Deseja realizar uma cópia de segurança antes de finalizar o programa ?",
                             TTipoAlerta::TASimNao)) {
      if (EfetuaCopiaSeguranca) EfetuaCopiaSeguranca();
    }
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Principal", "configuracao", "FormClose", e, true, false);
  }
  // Saved whatever happened above.
  forms::TLayoutFormulario::SalvaConfiguracaoFormulario(*this, CodigoUltimaOrdenacao);
  return true;
}

void TFPrincipal::RTAtualizarTabelas1Click() {
  auto& alerta = TShell::Alerta();
  std::string serie;
  try {
    // Trimmed so that a serial number made only of spaces counts as not configured.
    serie = TUteis::Trim(LerNumeroSerieCertificado ? LerNumeroSerieCertificado() : std::string());
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Principal", {}, "RTAtualizarTabelas1Click", e, true, false);
    // A failed read ends here, so it is not also reported as a missing serial number.
    return;
  }
  if (serie.empty()) {
    (void)alerta.Alerta("Número de série do certificado não configurado.\r\nConfigure em Configurações > Gerais > "
                        "Parâmetros do Sistema (aba Certificado) antes de atualizar as tabelas da Reforma.",
                        TTipoAlerta::TAPressioneESC);
    return;
  }
  if (!alerta.Alerta("Atualizar as tabelas da Reforma Tributária (CST e Classificação Tributária) a partir da fonte "
                     "oficial (SVRS Conformidade Fácil)?\r\n\r\nA tabela atual será substituída pelos dados oficiais.",
                     TTipoAlerta::TASimNao))
    return;
  // Must be paired with TCFim. The outcome, including a caught exception, is therefore only stored
  // in mensagem, and the alert waits until the loading notice has ended.
  alerta.Carregando(TTipoCarregando::TCInicio);
  std::string mensagem;
  try {
    std::string erro;
    if (AtualizarTabelasReforma(serie, erro))
      mensagem = "Tabelas da Reforma atualizadas com sucesso:\r\nCST, Classificação Tributária, Anexos, Crédito "
                 "Presumido e Indicadores de Operação.";
    else
      mensagem = "Falha ao atualizar as tabelas da Reforma:\r\n" + erro;
  } catch (const std::exception& e) {
    mensagem = "Erro ao atualizar as tabelas da Reforma:\r\n" + TErroBanco::Registrado(e, "AtualizarTabelasReforma");
  }
  alerta.Carregando(TTipoCarregando::TCFim);
  (void)alerta.Alerta(mensagem, TTipoAlerta::TAPressioneESC);
}

// Goes through closeEvent, so leaving by the menu asks the same questions as the window's close
// button.
void TFPrincipal::Sair1Click() { close(); }

}  // namespace app
