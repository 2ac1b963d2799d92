#pragma once
// The entry form of a CT-e ("Cadastro CTE"): one row of cte in edit state from
// the moment it opens, laid out by its model ("57" CT-e or "67" CT-e OS): the
// pick lists, the panels beside the header, the parties offered and the
// required fields follow the model; the party, CST and chartering rules follow
// what the user picks; the totals and taxes are recomputed as values are
// typed (TCalculosCTe). The sub-record lists live in panels of the tabs and are
// embedded when their tab becomes active, released when another tab of the same
// page control does and when the form closes.
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/forms/TFCadastroRegistro.h"
#include "cte/management/core/TRegrasICMSCTe.h"
#include "cte/management/forms/TImportacaoXmlCTe.h"

namespace Ui {
class TFCadastroCTE;
}
namespace app::kit {
class TDBLookupComboBoxC;
class TDBComboBoxC;
}  // namespace app::kit
namespace platform::dataset {
class DataField;
class Query;
}  // namespace platform::dataset
class QLineEdit;
class QTabWidget;

namespace cte::gestao::telas {

class TCalculosCTe;
class TDMCTE;
class TDMCadastroCTE;

class TFCadastroCTE : public app::forms::TFCadastroRegistro {
  Q_OBJECT
 public:
  TFCadastroCTE(app::forms::TModuloRegistro& modulo, const std::string& modelo, QWidget* parent = nullptr);
  ~TFCadastroCTE() override;

  // "57" or "67"; set before the form shows.
  QString Modelo;

  [[nodiscard]] Ui::TFCadastroCTE& painel() { return *painel_; }
  [[nodiscard]] TDMCadastroCTE& Consultas() { return *consultas_; }
  [[nodiscard]] TCalculosCTe& Calculos() { return *calculos_; }

  // The previous-CT-e import offered when "Subcontratação" is left, and the
  // NF-e XML import of "Importar XML Nf-e" (the cargo value it read, nothing
  // when the user declined or chose no file). Unset: nothing is offered.
  static std::function<void(TFCadastroCTE&)> ImportarCTeAnterior;
  static std::function<std::optional<double>(long long codcte)> ImportarXMLNFe;
  // What the previous-CT-e import read, set on the edited row (cities, parties
  // and their types, cargo value and product), with the party boxes shown again.
  void AplicarCTeAnterior(const TDadosCTeAnterior& dados);
  // The edited CT-e's key (0 while no row is open).
  [[nodiscard]] int32_t CodigoCTe();

  void FormShow() override;
  void FormClose();
  // Confirmar and the navigation save through the CT-e module (number of a
  // first save, receivable entries); Cancelar drops the edits there (a CT-e
  // never numbered goes with its sub-records).
  void BtnConfirmarClick() override;
  void BtnCancelarClick() override;
  void BtnPrimeiroClick() override;
  void BtnAnteriorClick() override;
  void BtnProximoClick() override;
  void BtnUltimoClick() override;

  virtual void btnPesquisaCidadeInicioClick();
  virtual void btnPesquisaCidadeFimClick();
  virtual void btnPesquisaRemetenteClick();
  virtual void btnPesquisaDestinatarioClick();
  virtual void btnPesquisaTomadorClick();
  virtual void btnPesquisaExpeditorClick();
  virtual void btnPesquisaRecebedorClick();
  virtual void btnPesquisaCFOPClick();
  virtual void btnPesquisaVeiculoClick();
  virtual void btnPesquisaXXXClick();
  virtual void btnPesquisaTipoOperacaoCTeClick();
  virtual void dbcTipoRemetenteChange();
  virtual void dbcTipoDestinatarioChange();
  virtual void dbcTipoTomadorChange();
  virtual void dbcTipoExpeditorChange();
  virtual void dbcTipoRecebedorChange();
  virtual void dblRemetente_OnChange();
  virtual void dblDestinatario_OnChange();
  virtual void dblTomador_OnChange();
  virtual void dblExpeditor_OnChange();
  virtual void dblRecebedor_OnChange();
  virtual void dbcTipoServicoExit();
  virtual void dbcTipoFRetamentoChange();
  virtual void dbcTipoCSTExit();
  virtual void DBEditC11_OnExit();
  virtual void edtOutrosValores_OnExit();
  virtual void DBEditC18_OnExit();
  virtual void dbBaseICMS_OnEnter();
  virtual void dbAliquotaICMS_OnExit();
  virtual void dbValorICMS_OnEnter();
  virtual void dblCClassTrib_OnChange();
  virtual void dblTipoOperacaoCTe_OnChange();
  virtual void PngSpeedButton1Click();
  virtual void pcPrincipalChange();
  virtual void pcCTENormalChange();
  virtual void pcOutrosChange();

  void ConfiguraReformaTributaria();
  void ConfiguraTipoModal();
  void ConfiguraTipoServico();
  void ConfiguraTomador();
  void ConfiguraAbaValores();
  void ConfiguraAbaCteNormal();
  void ConfiguraCabecalho();
  void TrataTipoServicoSelecionado();
  void ZeraCamposValores();

 public slots:
  void done(int r) override;

 private:
  [[nodiscard]] bool Modelo57() const { return Modelo == "57"; }
  [[nodiscard]] bool Editando() const;
  [[nodiscard]] platform::dataset::DataField& Campo(const char* nome);
  [[nodiscard]] std::string Texto(const char* campo);
  // Writes a text into a field while the row is editing (nothing otherwise).
  void Gravar(const char* campo, const std::string& valor);
  // Items of a pick list with the field's value shown again.
  void DefinirItens(app::kit::TDBComboBoxC& combo, const QStringList& itens);
  // A party lookup and its search button (they sit in one box).
  void HabilitarParte(QWidget& caixa, app::kit::TDBLookupComboBoxC& lookup, bool habilitar, bool obrigatorio);
  void TipoParte(const char* campoTipo, const QString& comParte, QWidget& caixa, app::kit::TDBLookupComboBoxC& lookup);
  void MostrarParte(platform::dataset::Query& dados, app::kit::TDBLookupComboBoxC& lookup, QLineEdit* const (&edits)[9]);
  void MostrarAliquotas();
  void AtualizarListas(QTabWidget& pagina);
  void Embutir(const std::string& painel);
  void Liberar(const std::string& painel);
  void RegrasCTeNormal();
  void RegrasOutros();
  void LigarEventos();
  // Writes the texts of the value edits before a save and runs the totals of
  // those whose value this changed, then brings the totals and the ICMS up to
  // date with what is stored (TCalculosCTe::RecalcularParaGravar); false when
  // a text cannot be written.
  [[nodiscard]] bool GravarValoresDigitados();
  // The CST's rules on the ICMS fields and rate (TRegrasICMSCTe), for how the
  // CST came to be set; nothing unless the row is editing.
  void AplicarRegrasCST(TRegrasICMSCTe::TMomento momento);
  // Its work with the shown ICMS held back; true when that should follow.
  [[nodiscard]] bool AplicarRegrasCSTAdiado(TRegrasICMSCTe::TMomento momento);
  // Another CFOP, taker type or party: a default rate other than the one
  // the CT-e took replaces its rate.
  void AliquotaPadraoMudou();
  // What the CST's rule opens, closes and requires of the ICMS fields.
  void CamposDoCST(const TRegrasICMSCTe::TRegra& regra);
  void LigarRegrasICMS();
  // "Base ICMS" and "Valor ICMS" as the save will store them
  // (TCalculosCTe::CalcularICMS), run whenever the total, the CST, the rate,
  // the reduction or CST 60's retained base or value changes; nothing while
  // the form opens, while a routine writing several of them runs (adiado_),
  // without a CST or unless the row is editing.
  void MostrarICMS();
  // Whether CST 60's retained value and base of the row opened are ones the
  // clerk set (the value does not agree with base × rate, the base is neither
  // 0 nor the total), so that they are kept.
  void ValorRetidoDoRegistro();
  // TCalculosCTe::RecalcularParaGravar with the shown ICMS held back: it computes it itself.
  void RecalcularParaGravar();

  app::forms::TModuloRegistro& modulo_;
  std::unique_ptr<Ui::TFCadastroCTE> painel_;
  TDMCTE& dm_;
  std::unique_ptr<TDMCadastroCTE> consultas_;
  std::unique_ptr<TCalculosCTe> calculos_;
  // Panels whose list is embedded now.
  std::map<std::string, bool> embutidas_;
  bool mostrando_ = false;
  // The default rate when the CST's rules last ran (none before they ran).
  std::optional<double> aliquotaPadrao_;
  // MostrarICMS held back while a routine writes several of its fields, so that
  // it runs once on what they all became (set for a scope, then restored).
  bool adiado_ = false;
};

}  // namespace cte::gestao::telas
