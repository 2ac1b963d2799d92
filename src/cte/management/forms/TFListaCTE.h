#pragma once
// The CT-e list: the CT-e of one model/series issued in a period, coloured by
// status, with new, edit, delete and search through the module and every
// action on the tax authority's side, each through one CT-e service object
// made for that action (company 0, status window shown).
#include <QColor>
#include <QDate>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/forms/TFListaPadrao.h"

namespace Ui {
class TFListaCTE;
}
class QAction;
class QMenu;

namespace cte::gestao {
class TvxCTe;
}

namespace cte::gestao::telas {

class TFListaCTE : public app::forms::TFListaPadrao {
  Q_OBJECT
 public:
  // The period options, in the order of the "Exibição " group.
  enum class TPeriodo { MesAtual = 0, AnoAtual = 1, MesAnterior = 2, AnoAnterior = 3 };

  explicit TFListaCTE(QWidget* parent = nullptr);
  ~TFListaCTE() override;

  [[nodiscard]] Ui::TFListaCTE& uiCTe() { return *uiCTe_; }

  // First and last day of the option's period around hoje.
  [[nodiscard]] static std::pair<QDate, QDate> Periodo(TPeriodo opcao, const QDate& hoje);
  // The font colour of a row with that status (trimmed); none: the grid's own.
  [[nodiscard]] static std::optional<QColor> CorStatus(const std::string& status);

  // The font colour of the grid's row (0-based) by its status.
  [[nodiscard]] std::optional<QColor> CorLinha(int linha) const;

  // The key of the chosen series (0: none) and its model ("57", "67", ...).
  [[nodiscard]] int CodModeloSerie() const;
  [[nodiscard]] std::string Modelo() const;
  // The current row's CT-e (0: none) and its status, trimmed.
  [[nodiscard]] int CodCteAtual() const;
  [[nodiscard]] std::string StatusAtual() const;

  // The CT-e service every action of the list runs on (transmit, print,
  // e-mail, query, service status, cancel, void): company 0, status display on,
  // and whatever this maker configures (the authority's address, its
  // time-out). Tests point it at their own authority.
  static std::function<std::unique_ptr<TvxCTe>()> CriarServico;

  // The day the period options count from; today when not set.
  QDate DataReferencia;

  void BtnNovoClick() override;
  void BtnAlterarClick() override;
  void BtnApagarClick() override;
  void BtnPesquisaClick() override;
  void BtnHistoricoClick() override;

  void dblMoseloSerie_OnChange();
  void rgFiltroClick();
  void btnFiltraListaClick();
  // Sets both dates of the option, then filters.
  void MarcarPeriodo(TPeriodo opcao);

  void BitBtn9Click();   // Transmitir
  void BitBtn10Click();  // Imprimir
  void BitBtn13Click();  // EMail
  void BitBtn11Click();  // Consultar
  void BitBtn12Click();  // Servidor
  void BitBtn15Click();  // Cancelar
  void PngBitBtn1Click();  // Inutilizar
  void BtnCartaCorrecaoClick();

  // The grid's pop-up entries of this list (status items, and those whose hook is set).
  QAction* Transmitida1 = nullptr;
  QAction* Cancelada1 = nullptr;
  QAction* ApagarStatus1 = nullptr;
  QAction* GerarBoleto1 = nullptr;
  QAction* GerarRemessa1 = nullptr;
  QAction* ListaBoleto1 = nullptr;
  QAction* GerarCTeSubistituto1 = nullptr;
  QAction* GerarCTedeSubstituio1 = nullptr;

 private:
  // A control of the base list by its name.
  template <class T>
  T* Filho(const char* nome);
  void Mensagem(const std::string& texto);
  // Reads the list again and keeps it on the CT-e.
  void AtualizarNoCTe(int codcte);
  [[nodiscard]] platform::dataset::DataSet* Lista() const;
  std::unique_ptr<Ui::TFListaCTE> uiCTe_;
  QWidget* paineisCTe_;
};

}  // namespace cte::gestao::telas
