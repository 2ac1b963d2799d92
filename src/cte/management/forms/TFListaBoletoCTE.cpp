#include "cte/management/forms/TFListaBoletoCTE.h"

#include <QStyledItemDelegate>

#include "app/kit/TDBGridC.h"
#include "app/kit/TDataSource.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "ui_TFListaBoletoCTE.h"

namespace cte::gestao::telas {

namespace {

// The row's text in the colour of its status.
class TDelegadoStatusBoleto : public QStyledItemDelegate {
 public:
  TDelegadoStatusBoleto(int colunaStatus, QObject* parent) : QStyledItemDelegate(parent), coluna_(colunaStatus) {}
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString status = index.sibling(index.row(), coluna_).data().toString().trimmed();
    const QColor cor = status == QLatin1String("R")   ? QColor(Qt::red)
                       : status == QLatin1String("T") ? QColor(0, 128, 0)
                                                      : QColor(Qt::black);
    option->palette.setColor(QPalette::Text, cor);
    option->palette.setColor(QPalette::HighlightedText, cor);
  }

 private:
  int coluna_;
};

}  // namespace

TFListaBoletoCTE::TFListaBoletoCTE(platform::dataset::DataSet& boletos, Acoes acoes, QWidget* parent)
    : QDialog(parent),
      ui_(std::make_unique<Ui::TFListaBoletoCTE>()),
      fonte_(std::make_unique<app::kit::TDataSource>()),
      boletos_(boletos),
      acoes_(std::move(acoes)) {
  ui_->setupUi(this);
  fonte_->SetDataSet(&boletos_);
  ui_->DGLista->SetDataSource(fonte_.get());
  std::vector<app::kit::TColunaGrid> colunas = {
      {"codboleto", "Cód.", 60},       {"numero", "Número", 100},   {"nossonumero", "Nosso Número", 100},
      {"razaosocialnome", "Cliente", 220}, {"nomebanco", "Banco", 140}, {"dataemissao", "Emissão", 85},
      {"datavenc", "Vencimento", 85},  {"valor", "Valor", 90},      {"codcte", "CTE", 60},
      {"status", "Status", 40, false}};
  ui_->DGLista->SetColunas(colunas);
  ui_->DGLista->setItemDelegate(new TDelegadoStatusBoleto(ui_->DGLista->ColunaDoCampo("status"), ui_->DGLista));
  connect(ui_->btnRemessa, &QPushButton::clicked, this, [this] { Executar(acoes_.remessa); });
  connect(ui_->btnImprimir, &QPushButton::clicked, this, [this] { Executar(acoes_.imprimir); });
  connect(ui_->btnEmail, &QPushButton::clicked, this, [this] { Executar(acoes_.email); });
  connect(ui_->btnExcluir, &QPushButton::clicked, this, [this] { Executar(acoes_.excluir); });
  connect(ui_->btnSair, &QPushButton::clicked, this, &QDialog::accept);
}

TFListaBoletoCTE::~TFListaBoletoCTE() = default;

app::kit::TDBGridC& TFListaBoletoCTE::Grade() { return *ui_->DGLista; }

void TFListaBoletoCTE::Executar(const std::function<void(int32_t, int32_t)>& acao) {
  if (!acao || !boletos_.Active() || boletos_.RecordCount() == 0 || boletos_.Eof()) return;
  acao(static_cast<int32_t>(boletos_.FieldByName("codboleto").AsInteger()),
       static_cast<int32_t>(boletos_.FieldByName("codcte").AsInteger()));
}

}  // namespace cte::gestao::telas
