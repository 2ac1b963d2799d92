/*
 * Collects a message for support in a modal form and mails it. ChamaSugestao builds a new form for
 * each call; showing it runs FormShow, which takes the issuing company's name and tax number from
 * the connection's dataset and empties the name and the message. The button checks the fields,
 * joins them into a subject and a body, reads the contact settings and hands everything to
 * TEmailContato. After a successful send the user decides whether the form stays open.
 */
#include "app/TFSugestao.h"

#include <QApplication>
#include <QShowEvent>

#include "app/contato/TConfiguracaoContato.h"
#include "app/contato/TEmailContato.h"
#include "app/kit/TEnterTabC.h"
#include "app/kit/TLimiteTexto.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "app/shell/TVersaoPrograma.h"
#include "platform/dataset/DataField.h"
#include "ui_TFSugestao.h"

namespace app {

TFSugestao::TFSugestao(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFSugestao>()) {
  ui_->setupUi(this);
  // Enter goes from field to field.
  new kit::TEnterTabC(this);
  kit::TLimiteTexto::Instalar(*ui_->Edit1);
  setObjectName("TFSugestao");
  setWindowFlags(Qt::Tool);
  // No type is preselected: at index -1 the current text is empty, and BitBtn1Click refuses to
  // send until there is one.
  ui_->ComboBox1->setCurrentIndex(-1);
  connect(ui_->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

TFSugestao::~TFSugestao() = default;

void TFSugestao::ChamaSugestao() {
  {
    // The inner block destroys the form before LiberaMemoria runs.
    TFSugestao formulario(QApplication::activeWindow());
    formulario.exec();
  }
  TProjeto::LiberaMemoria();
}

void TFSugestao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored; running FormShow then would wipe what the user has typed.
  if (!e->spontaneous()) FormShow();
}

std::string TFSugestao::VersaoPdv() { return TConexaoPrincipal::Instancia().VersaoPdv(); }

void TFSugestao::FormShow() {
  (void)VersaoPdv();
  auto& emitente = TConexaoPrincipal::Instancia().TabEmitente();
  // With the dataset closed or without a row there is nothing to read, so both company fields stay
  // blank.
  const bool temEmitente = emitente.Active() && !emitente.IsEmpty();
  ui_->Edit2->setText(temEmitente ? QString::fromStdString(emitente.FieldByName("razaosocial").AsString()) : QString());
  ui_->Edit3->setText(temEmitente ? QString::fromStdString(emitente.FieldByName("cnpjcpf").AsString()) : QString());
  ui_->Edit1->clear();
  ui_->MSugestao->clear();
  ui_->Edit1->setFocus();
}

void TFSugestao::BitBtn1Click() {
  auto& alerta = TShell::Alerta();
  // The trimmed copies serve only the check, so a field of blanks counts as empty; the mail
  // carries the texts as typed.
  const std::string nome = TUteis::Trim(ui_->Edit1->text().toStdString());
  const std::string mensagem = TUteis::Trim(ui_->MSugestao->toPlainText().toStdString());
  const std::string tipo = TUteis::Trim(ui_->ComboBox1->currentText().toStdString());
  if (nome.empty() || mensagem.empty() || tipo.empty()) {
    (void)alerta.Alerta("Favor preencher o campo Nome, Tipo Mensagem e o campo Sugestão para efetuar o envio!",
                        TTipoAlerta::TAPressioneESC);
    return;
  }
  const std::string versaoPdv = VersaoPdv();
  const std::string assunto = "MSG: " + ui_->ComboBox1->currentText().toStdString() + " " +
                              ui_->Edit2->text().toStdString() + " CNPJ: " + ui_->Edit3->text().toStdString() +
                              " NOME: " + ui_->Edit1->text().toStdString();
  const std::string corpo = ui_->MSugestao->toPlainText().toStdString() + "\r\nTelefone / WhatsApp: " +
                            ui_->Edit5->text().toStdString() + "\r\nVersão Fretix: " + TVersaoPrograma::VersaoExe() +
                            " Versão PDV: " + versaoPdv;
  const auto c = TConfiguracaoContato::LerDoPrograma();
  TEmailContato::CaExtra = c.ca;
  // On failure the form stays open with its fields untouched, so the user can send again.
  if (!TEmailContato::EnviarEmail(c.destinatario1, c.destinatario2, c.destinatario3, c.destinatario4, assunto, "", "",
                                  corpo, c.servidor, c.porta, c.conta, c.senha.Reveal(), false))
    return;
  (void)alerta.Alerta("Mensagem enviada com sucesso!", TTipoAlerta::TAPressioneESC);
  // Yes empties only the message; name, phone and type stay for the next one. No closes the
  // dialog.
  if (alerta.Alerta("Você deseja enviar outra mensagem?", TTipoAlerta::TASimNao)) {
    ui_->MSugestao->clear();
    ui_->MSugestao->setFocus();
  } else {
    accept();
  }
}

}  // namespace app
