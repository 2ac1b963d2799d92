#include "app/TFLogin.h"

#include <QShowEvent>
#include <QTimer>
#include <exception>
#include <string>

#include "app/kit/TDataSource.h"
#include "app/kit/TEnterTabC.h"
#include "app/shell/TAtivacaoEmpresa.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TConfiguracaoBanco.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TFuncionarios.h"
#include "app/shell/TListaEmpresas.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TPrimeiroAdministrador.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "platform/dataset/MemDataSet.h"
#include "ui_TFLogin.h"

namespace app {

std::function<bool()> TFLogin::TemAtualizacao;
std::function<void()> TFLogin::ExecutarAtualizador;

TFLogin::TFLogin(QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TFLogin>()),
      listaEmpresas_(TListaEmpresas::NovaLista()),
      dsListaEmpresas_(new kit::TDataSource(this)),
      timer1_(new QTimer(this)) {
  ui_->setupUi(this);
  setObjectName("TFLogin");
  setWindowTitle(QApplication::applicationDisplayName());
  // A tool window without border icons.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Confirmar is the default button: Enter in any field confirms, Enter on a
  // focused button clicks that button.
  enterTab_ = new kit::TEnterTabC(this);
  enterTab_->SetEnterAsTab(true);
  dsListaEmpresas_->SetDataSet(listaEmpresas_.get());
  timer1_->setInterval(3000);
  timer1_->setSingleShot(true);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(ui_->BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
  connect(ui_->BtnCancelar, &QPushButton::clicked, this, [this] { BtnCancelarClick(); });
  connect(ui_->PngBitBtn1, &QPushButton::clicked, this, [this] { PngBitBtn1Click(); });
}

TFLogin::~TFLogin() = default;

void TFLogin::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!e->spontaneous()) QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TFLogin::FormShow() {
  try {
    // A failed or slow update check counts as no newer version.
    if (TemAtualizacao && TemAtualizacao() && ExecutarAtualizador) ExecutarAtualizador();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Login", {}, "TemAtualizacao", e.what(), false, false);
  }
  auto configuracao = TConfiguracaoBanco::LerDoPrograma();
  // A password that came in the environment is kept by the main connection's
  // settings alone, no longer in the environment's copy.
  if (configuracao.senhaBanco.empty()) configuracao.senhaBanco = TConexaoPrincipal::Instancia().Configuracao().senhaBanco;
  MostrarAvisoTls(configuracao);
  if (!TListaEmpresas::ListaEmpresas(configuracao, *listaEmpresas_, TShell::Alerta())) {
    servidorInacessivel_ = true;
    reject();
    return;
  }
  const bool temLinha = !listaEmpresas_->IsEmpty() && !listaEmpresas_->Eof();
  const QString escolhido =
      temLinha ? QString::fromStdString(listaEmpresas_->FieldByName("banco").AsString()) : QString();
  ui_->DBLookupComboBox1->SetLista(dsListaEmpresas_, "banco", "empresa");
  ui_->DBLookupComboBox1->SetKeyValue(escolhido.isEmpty() ? QVariant() : QVariant(escolhido));
  usuarioini = configuracao.usuario;
  senhaini = configuracao.senha;
  if (!usuarioini.empty() && !senhaini.empty()) timer1_->start();
  ui_->EdtUsuario->setFocus();
}

void TFLogin::Timer1Timer() {
  timer1_->stop();
  ui_->EdtUsuario->setText(QString::fromStdString(usuarioini));
  ui_->EdtSenha->setText(QString::fromStdString(senhaini));
  ui_->BtnConfirmar->click();
}

void TFLogin::MostrarAvisoTls(const TConfiguracaoBanco& configuracao) {
  const std::string aviso = configuracao.AvisoTls();
  ui_->LblAvisoTls->setText(QString::fromStdString(aviso));
  ui_->LblAvisoTls->setVisible(!aviso.empty());
}

void TFLogin::Recusar(const std::string& mensagem, QWidget* campo, bool limparSenha) {
  if (!mensagem.empty()) (void)TShell::Alerta().Alerta(mensagem, TTipoAlerta::TAPressioneESC);
  if (limparSenha) ui_->EdtSenha->clear();
  campo->setFocus();
}

void TFLogin::BtnConfirmarClick() {
  timer1_->stop();
  if (const int espera = tentativas_.SegundosDeEspera(); espera > 0) {
    Recusar("Muitas tentativas sem sucesso. Aguarde " + std::to_string(espera) +
                (espera == 1 ? " segundo" : " segundos") + " para tentar novamente.",
            ui_->EdtUsuario, false);
    return;
  }
  const std::string usuario = ui_->EdtUsuario->text().toStdString();
  const std::string senha = ui_->EdtSenha->text().toStdString();
  if (const auto falta = TFuncionarios::Preenchimento(usuario, senha); falta != TResultadoLogin::Entrou) {
    Recusar(TFuncionarios::Mensagem(falta),
            falta == TResultadoLogin::UsuarioNaoInformado ? ui_->EdtUsuario : ui_->EdtSenha, false);
    return;
  }
  if (!ui_->DBLookupComboBox1->currentText().isEmpty()) {
    const std::string banco = ui_->DBLookupComboBox1->KeyValue().toString().toStdString();
    // The list follows the box: the activated company is its current row.
    (void)listaEmpresas_->Locate("banco", {platform::db::Value(banco)});
    // A company that could not be opened (its reason already shown, e.g. a
    // database a newer program has updated) logs nobody in.
    if (!TAtivacaoEmpresa::AtivarDB(banco)) {
      ui_->DBLookupComboBox1->setFocus();
      return;
    }
  }
  auto resultado = TResultadoLogin::Recusado;
  try {
    auto& conexao = TConexaoPrincipal::Instancia();
    if (TPrimeiroAdministrador::CriarSeNecessario(conexao.GetConn(), TPrimeiroAdministrador::SenhaConfigurada().Reveal()))
      TPrimeiroAdministrador::Esquecer();
    resultado = TFuncionarios::Entrar(usuario, senha);
  } catch (const std::exception& e) {
    // The check did not run (a lost connection, a database without the users'
    // table): no password was judged, so no attempt is counted. One message:
    // a failed activation has already said why and returned above.
    TLogErro::GravaLog("Login", "funcionario", "BtnConfirmarClick", e.what(), false, false);
    Recusar(TErroBanco::Texto(e), ui_->EdtSenha, false);
    return;
  }
  if (resultado == TResultadoLogin::Recusado) {
    const bool espera = tentativas_.Falhou();
    Recusar(espera ? "Senha ou Usuário incorreto. Aguarde " +
                         std::to_string(TTentativasLogin::kEspera.count()) + " segundos para tentar novamente."
                   : std::string(TFuncionarios::kRecusado),
            ui_->EdtSenha, true);
    return;
  }
  if (resultado != TResultadoLogin::Entrou) {
    Recusar(TFuncionarios::Mensagem(resultado), ui_->EdtSenha, true);
    return;
  }
  tentativas_.Entrou();
  TPrimeiroAdministrador::Esquecer();
  hide();
  accept();
}

void TFLogin::BtnCancelarClick() {
  timer1_->stop();
  reject();
}

void TFLogin::PngBitBtn1Click() { TProjeto::ChamaSuporte(); }

}  // namespace app
