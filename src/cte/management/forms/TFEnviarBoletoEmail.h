#pragma once
// "Enviar Boleto Email": recipient, subject and message of one boleto's
// e-mail, filled from the boleto and the issuing company; "Enviar" hands them
// to the routine given, with the panel "Enviando E-mail... Aguarde..." shown,
// and closes the dialog whatever came of it (the routine said so).
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "cte/management/boleto/TBoletoCTe.h"

namespace Ui {
class TFEnviarBoletoEmail;
}

namespace cte::gestao::telas {

class TFEnviarBoletoEmail : public QDialog {
  Q_OBJECT
 public:
  using Envio = std::function<void(const std::string& para, const std::string& assunto, const std::string& mensagem)>;
  TFEnviarBoletoEmail(const TDadosEmailBoleto& dados, Envio enviar, QWidget* parent = nullptr);
  ~TFEnviarBoletoEmail() override;

 private:
  void Enviar();
  std::unique_ptr<Ui::TFEnviarBoletoEmail> ui_;
  Envio enviar_;
};

}  // namespace cte::gestao::telas
