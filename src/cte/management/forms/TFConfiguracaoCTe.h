#pragma once
// The CT-e configuration screen: the CT-e configuration row, the reform switch
// and the boleto settings of the company, bound to the data module's queries,
// and the certificate serial of configcte.ini. The screen holds no SQL: the
// module's routines load and store.
#include <QString>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/TFConfiguracaoPadrao.h"
#include "app/kit/TDataSource.h"

class QFileDialog;

namespace Ui {
class TFConfiguracaoCTe;
}

namespace cte::gestao::telas {

class TDMCTE;

class TFConfiguracaoCTe : public app::forms::TFConfiguracaoPadrao {
  Q_OBJECT
 public:
  TFConfiguracaoCTe(TDMCTE& dm, QWidget* parent = nullptr);
  ~TFConfiguracaoCTe() override;

  [[nodiscard]] Ui::TFConfiguracaoCTe& uiCTe() { return *uiCTe_; }
  [[nodiscard]] TDMCTE& DM() { return dm_; }
  // The serial typed or chosen (edtNumSerie).
  [[nodiscard]] std::string NumeroSerie() const;
  // The default CST shown ("CST Padrao").
  [[nodiscard]] std::string CstPadrao() const;

  // The password edits and their columns.
  [[nodiscard]] static const std::vector<std::pair<const char*, const char*>>& Senhas();
  // The name a message gives a password edit.
  [[nodiscard]] static std::string RotuloSenha(const char* edicao);

  std::string Modulo;
  app::kit::TDataSource* DSConfiguracaoCTE;
  app::kit::TDataSource* DSConfiguracao2;
  app::kit::TDataSource* DSConfiguracaoBoleto;

  void FormShow() override;
  void BtnConfirmarClick() override;
  void BtnCancelarClick() override;
  void btnLocalizaCertificadoDigitalClick();
  void btnPesquisaCclassTribCteClick();
  void btnPesquisaCclassTribCTeOsClick();
  void PngSpeedButton1Click();
  void PngSpeedButton2Click();
  void PngSpeedButton3Click();
  void SpeedButton7Click();
  void SpeedButton8Click();
  void SpeedButton9Click();

 private:
  // The folder dialog (may create a folder), started at inicio or at the
  // executable's folder; empty when cancelled.
  // Starts in `inicio`, or when it is empty in the data folder's `subpasta`.
  QString EscolherPasta(const QString& inicio, const char* subpasta);
  void PastaDaConfiguracao(const char* coluna);
  void PastaDoBoleto(const char* edicao);
  void MostrarSenhas();
  void LigarICMSPadrao();
  // "% ICMS Padrão" required while the default CST is taxed.
  void MarcarAliquotaPadrao();
  TDMCTE& dm_;
  std::unique_ptr<Ui::TFConfiguracaoCTe> uiCTe_;
};

}  // namespace cte::gestao::telas
