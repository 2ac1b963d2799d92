/*
 * Grants an operation on a user's password. SolicitaSenhaADM runs the dialog modally, passes the
 * chosen code and typed password to TFuncionarios, and refuses a failed check, a user of the wrong
 * kind or an inactive one. Only a granted request leaves the user's code on the main connection
 * and gets its record.
 */
#include "app/kit/TFADM.h"

#include <QApplication>

#include "app/kit/TEnterTabC.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TFuncionarios.h"
#include "app/shell/TShell.h"
#include "ui_TFADM.h"

namespace app::kit {

TFADM::TFADM(int quem, QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFADM>()) {
  ui_->setupUi(this);
  // Enter goes from field to field (the last one presses the declared default).
  new kit::TEnterTabC(this);
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  ui_->Label1->setText(quem == 0 ? "Administrador" : "Usuário");
  for (const auto& f : TFuncionarios::ListaAutorizadores(GetConn(), quem == 0))
    ui_->DBLookupComboBox1->addItem(QString::fromStdString(f.nome), f.codfuncionario);
  // Filling an empty combo selects its first entry, so this comes after the loop: nobody is
  // preselected.
  ui_->DBLookupComboBox1->setCurrentIndex(-1);
  connect(ui_->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  ui_->DBLookupComboBox1->setFocus();
}

TFADM::~TFADM() = default;

bool TFADM::SolicitaSenhaADM(int quem, std::string_view operacao, std::string_view formulario) {
  auto& principal = TConexaoPrincipal::Instancia();
  // Cleared before the dialog opens, so a cancelled or refused request does not leave an earlier
  // authoriser's code behind.
  principal.CodFuncionarioLiberacao = 0;
  TFADM d(quem, QApplication::activeWindow());
  if (d.exec() != QDialog::Accepted) return false;
  const int codigo = d.ui_->DBLookupComboBox1->currentIndex() < 0 ? 0 : d.ui_->DBLookupComboBox1->currentData().toInt();
  const auto conferido =
      TFuncionarios::ConferirPorCodigo(GetConn(), codigo, d.ui_->edtSenha->text().toStdString());
  // With quem 0 a right password of a non-administrator gets the same answer as a wrong one.
  if (!conferido || (quem == 0 && !conferido->administrador)) {
    TShell::Alerta().Alerta("Senha Incorreta!", TTipoAlerta::TAPressioneESC);
    return false;
  }
  // Tested after the password, so only someone who gave the right one learns that the user is
  // inactive.
  if (conferido->inativo) {
    TShell::Alerta().Alerta("Usuário Inativo!", TTipoAlerta::TAPressioneESC);
    return false;
  }
  principal.CodFuncionarioLiberacao = conferido->codfuncionario;
  RegistraOperacao(formulario, operacao, conferido->codfuncionario);
  return true;
}

void TFADM::RegistraOperacao(std::string_view formulario, std::string_view operacao, int codusuario) {
  TFuncionarios::RegistraOperacaoAdm(GetConn(), formulario, operacao, codusuario);
}

}  // namespace app::kit
