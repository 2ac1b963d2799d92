/*
 * Binds the caller's data set of boletos to a grid, colours the rows by status and passes the
 * current row's two keys to the routine behind the clicked button. The grid and Executar share
 * that one data set, so its current record decides which boleto an action receives. All the wiring
 * is done in the constructor; after it, Executar stands between a click and the caller's routine.
 */
#include "cte/management/forms/TFListaBoletoCTE.h"

#include "app/kit/TDBGridC.h"
#include "app/kit/TDelegadoCorLinha.h"
#include "app/kit/TDataSource.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "ui_TFListaBoletoCTE.h"

namespace cte::gestao::telas {

namespace {

// Remitted boletos red, returned ones green; the others as any row.
std::optional<QColor> CorStatus(const QString& status) {
  if (status == QLatin1String("R")) return QColor(Qt::red);
  if (status == QLatin1String("T")) return QColor(0, 128, 0);
  return std::nullopt;
}

}  // namespace

// The data set is kept by reference and must outlive the dialog; the routines are moved in and
// belong to it.
TFListaBoletoCTE::TFListaBoletoCTE(platform::dataset::DataSet& boletos, Acoes acoes, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TFListaBoletoCTE>()),
      fonte_(std::make_unique<app::kit::TDataSource>()),
      boletos_(boletos),
      acoes_(std::move(acoes)) {
  ui_->setupUi(this);
  // Amounts as the other lists show them, "R$ 1.234,56".
  boletos_.DeclareField("valor", platform::dataset::FieldDeclaration().Currency(true));
  fonte_->SetDataSet(&boletos_);
  ui_->DGLista->SetDataSource(fonte_.get());
  std::vector<app::kit::TColunaGrid> colunas = {
      {"codboleto", "Cód.", 60},       {"numero", "Número", 100},   {"nossonumero", "Nosso Número", 100},
      {"razaosocialnome", "Cliente", 220}, {"nomebanco", "Banco", 140}, {"dataemissao", "Emissão", 85},
      {"datavenc", "Vencimento", 85},  {"valor", "Valor", 90},      {"codcte", "CTE", 60},
      {"status", "Status", 40, false}};
  ui_->DGLista->SetColunas(colunas);
  // Looked up after SetColunas has made the columns and captured by value: changing the columns
  // later would leave the delegate reading another one.
  const int status = ui_->DGLista->ColunaDoCampo("status");
  ui_->DGLista->setItemDelegate(new app::kit::TDelegadoCorLinha(
      [this, status](int linha) {
        return CorStatus(ui_->DGLista->model()->index(linha, status).data().toString().trimmed());
      },
      ui_->DGLista));
  connect(ui_->btnRemessa, &QPushButton::clicked, this, [this] { Executar(acoes_.remessa); });
  connect(ui_->btnImprimir, &QPushButton::clicked, this, [this] { Executar(acoes_.imprimir); });
  connect(ui_->btnEmail, &QPushButton::clicked, this, [this] { Executar(acoes_.email); });
  connect(ui_->btnExcluir, &QPushButton::clicked, this, [this] { Executar(acoes_.excluir); });
  connect(ui_->btnSair, &QPushButton::clicked, this, &QDialog::accept);
}

TFListaBoletoCTE::~TFListaBoletoCTE() = default;

app::kit::TDBGridC& TFListaBoletoCTE::Grade() { return *ui_->DGLista; }

void TFListaBoletoCTE::Executar(const std::function<void(int32_t, int32_t)>& acao) {
  // With no routine given, or no current record (closed, empty or past the end), the click is
  // ignored without a message.
  if (!acao || !boletos_.Active() || boletos_.RecordCount() == 0 || boletos_.Eof()) return;
  acao(static_cast<int32_t>(boletos_.FieldByName("codboleto").AsInteger()),
       static_cast<int32_t>(boletos_.FieldByName("codcte").AsInteger()));
}

}  // namespace cte::gestao::telas
