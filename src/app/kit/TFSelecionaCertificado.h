#pragma once
// The certificate selection window: the store's certificates with subject,
// issuer, serial number, validity, whether the private key is there and the
// type (A1: a file with its key; A3: a smart card or token); the
// chosen one goes back through the store's chooser hook. The password the
// store's files need is asked once per run and kept in memory only.
#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/crypto/CertStore.h"
#include "platform/crypto/SecretText.h"

namespace Ui {
class TFSelecionaCertificado;
}

namespace app::kit {

class TFSelecionaCertificado : public QDialog {
  Q_OBJECT
 public:
  TFSelecionaCertificado(const std::string& titulo, const std::string& prompt,
                         const std::vector<const platform::crypto::StoreEntry*>& entradas, QWidget* parent = nullptr);
  ~TFSelecionaCertificado() override;

  // The row chosen when confirmed; nothing otherwise.
  [[nodiscard]] std::optional<std::size_t> Escolhido() const;
  [[nodiscard]] Ui::TFSelecionaCertificado& ui() { return *ui_; }

  // Installs this window as the store's chooser.
  static void Instalar();
  // The certificate password of this run: asked the first time, then kept.
  // Nothing when the user cancels.
  static std::optional<platform::crypto::SecretText> SenhaDaSessao();
  static void EsquecerSenha();

 private:
  std::unique_ptr<Ui::TFSelecionaCertificado> ui_;
};

}  // namespace app::kit
