/*
 * Prepares an e-mail about one boleto as editable text and runs the caller's sending routine when
 * the user confirms. The routine runs inside the click handler, so the dialog waits until it
 * returns and is then accepted; that result means the sending was tried, not that it succeeded.
 */
#include "cte/management/forms/TFEnviarBoletoEmail.h"

#include <QApplication>

#include "app/kit/TEnterTabC.h"
#include "ui_TFEnviarBoletoEmail.h"

namespace cte::gestao::telas {

TFEnviarBoletoEmail::TFEnviarBoletoEmail(const TDadosEmailBoleto& d, Envio enviar, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFEnviarBoletoEmail>()), enviar_(std::move(enviar)) {
  ui_->setupUi(this);
  // Enter goes from field to field.
  new app::kit::TEnterTabC(this);
  ui_->pnEnviando->setVisible(false);
  ui_->edAssunto->setText(QString::fromStdString(d.nomefantasia + " - Boleto nº " + d.numero));
  ui_->edPara->setText(QString::fromStdString(d.email));
  ui_->mmMensagem->setPlainText(QString::fromStdString("Saudações,\nSegue em anexo Boleto nº " + d.numero + "\n\n" +
                                                       d.nomefantasia + " - " + d.telefone));
  connect(ui_->btnEnviar, &QPushButton::clicked, this, &TFEnviarBoletoEmail::Enviar);
  connect(ui_->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFEnviarBoletoEmail::~TFEnviarBoletoEmail() = default;

void TFEnviarBoletoEmail::Enviar() {
  ui_->pnEnviando->setVisible(true);
  // Lets the panel be painted now, because the call below holds the event loop until the sending
  // ends.
  QApplication::processEvents();
  // The lines travel with CR LF, as mail text does.
  const std::string mensagem = ui_->mmMensagem->toPlainText().replace('\n', QStringLiteral("\r\n")).toStdString();
  // Only the recipient is trimmed; no field is checked here, so an empty one reaches the routine
  // as it is.
  enviar_(ui_->edPara->text().trimmed().toStdString(), ui_->edAssunto->text().toStdString(), mensagem);
  ui_->pnEnviando->setVisible(false);
  accept();
}

}  // namespace cte::gestao::telas
