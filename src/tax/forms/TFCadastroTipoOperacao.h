#pragma once
// The operation-type edit form. An operation type is for exactly one
// document: marking one unmarks the others, and the last one cannot be
// unmarked; a row with none marked is not saved. The classification combo
// offers the classifications of the marked document (NF-e's when none is),
// and a change of that kind clears the chosen classification.
#include <memory>
#include <string>

#include "app/forms/TFCadastroRegistro.h"
#include "tax/rt/TTipoPesquisaCClassTrib.h"

namespace Ui {
class PainelCadastroTipoOperacao;
}

namespace tax::forms {

class TFCadastroTipoOperacao : public app::forms::TFCadastroRegistro {
  Q_OBJECT
 public:
  explicit TFCadastroTipoOperacao(app::forms::TModuloRegistro& modulo, QWidget* parent = nullptr);
  ~TFCadastroTipoOperacao() override;

  [[nodiscard]] Ui::PainelCadastroTipoOperacao& painel() { return *painel_; }

  static constexpr const char* kUmDocumento =
      "O tipo de operação precisa estar disponível para pelo menos um documento.\r\nPara trocar, marque o outro "
      "documento — este será desmarcado automaticamente.";
  static constexpr const char* kMarqueUmDocumento =
      "Marque ao menos um documento em que este tipo de operação pode ser usado (NF-e, NFS-e, CT-e ou NFCom).";

  void FormShow() override;
  void BtnConfirmarClick() override;
  // Sender: the clicked document box (anything else is ignored).
  virtual void chkDocumentoClick(QObject* Sender);
  virtual void btnPesquisaCClasstribClick();

 private:
  // The classification kind of the marked document, read from the edited row.
  [[nodiscard]] tax::rt::TTipoPesquisaCClassTrib TipoPesquisaClassificacao() const;
  void ConfiguraListaClassificacao();
  [[nodiscard]] int QuantidadeDocumentos() const;
  void DesmarcaOutrosDocumentos(const std::string& campo);
  [[nodiscard]] bool Marcado(const std::string& campo) const;

  app::forms::TModuloRegistro& modulo_;
  std::unique_ptr<Ui::PainelCadastroTipoOperacao> painel_;
};

}  // namespace tax::forms
