#include "cte/management/forms/TFGeraParcelasContasReceber.h"

#include <QDate>
#include <QIntValidator>
#include <QLocale>
#include <exception>
#include <utility>

#include "app/kit/TEnterTabC.h"
#include "app/shell/TUteis.h"
#include "cte/management/core/TParcelasCTe.h"
#include "cte/management/forms/TFuncoesFinanceiroCTE.h"
#include "ui_TFGeraParcelasContasReceber.h"

namespace cte::gestao::telas {

namespace {
const QLocale& Brasil() {
  static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
  return l;
}
bool SemDigitos(const QString& texto) {
  for (const QChar c : texto)
    if (c.isDigit()) return false;
  return true;
}
}  // namespace

TFGeraParcelasContasReceber::TFGeraParcelasContasReceber(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFGeraParcelasContasReceber>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  ui_->CurrencyEditvalor->setLocale(Brasil());
  ui_->CurrencyEditvalor->setGroupSeparatorShown(true);
  ui_->edtparcelas->setValidator(new QIntValidator(0, 999, this));
  ui_->edtintervalo->setValidator(new QIntValidator(0, 9999, this));
  new app::kit::TEnterTabC(this);
  // Enter goes field by field to the lower "Gerar" (not past it into the
  // grid), and Enter there computes; Tab leaves the grid instead of walking
  // its cells, so the clerk reaches the upper "Gerar" and "Cancelar".
  app::kit::TEnterTabC::ParadaDeEnter(*ui_->btnGerar);
  connect(ui_->btnGerar, &QPushButton::clicked, this, &TFGeraParcelasContasReceber::Gerar);
  connect(ui_->BtnConfirmar, &QPushButton::clicked, this, &TFGeraParcelasContasReceber::Confirmar);
  connect(ui_->btnCancelar, &QPushButton::clicked, this, &TFGeraParcelasContasReceber::Cancelar);
  ui_->gridParcelas->setColumnWidth(0, 200);
  ui_->gridParcelas->setColumnWidth(1, 70);
  ui_->gridParcelas->setColumnWidth(2, 110);
}

TFGeraParcelasContasReceber::~TFGeraParcelasContasReceber() = default;

void TFGeraParcelasContasReceber::DefinirValor(double valor) { ui_->CurrencyEditvalor->setValue(valor); }

void TFGeraParcelasContasReceber::showEvent(QShowEvent* e) {
  TFuncoesFinanceiroCTE::PreencherLista(*ui_->cbPlanoContas, TFuncoesFinanceiroCTE::PlanosConta());
  ui_->BtnConfirmar->setEnabled(geracao_.has_value());
  gerado = false;
  const std::string recebido = lido ? TFinanceiroCTe::TextoRecebido(lido->recebido) : std::string();
  // Wrapped over two lines when long: an amount never apart from its "R$".
  ui_->lbRecebido->setText(QString::fromStdString(recebido).replace("R$ ", QStringLiteral("R$\u00A0")));
  ui_->lbRecebido->setVisible(!recebido.empty());
  QDialog::showEvent(e);
  // The value comes from the CT-e: the clerk starts on the number of instalments.
  ui_->edtparcelas->setFocus(Qt::OtherFocusReason);
}

void TFGeraParcelasContasReceber::Gerar() {
  const QString textoData = ui_->DateEditprimeiraparcela->text();
  // A date half typed is refused as such; an empty box is a blank required field.
  if (!SemDigitos(textoData) && !app::TUteis::ValidaData(textoData.toStdString())) {
    TFuncoesFinanceiroCTE::Mensagem("Data Inválida!");
    ui_->DateEditprimeiraparcela->clear();
    ui_->DateEditprimeiraparcela->setFocus();
    return;
  }
  const double valor = ui_->CurrencyEditvalor->value();
  if (!(valor > 0) || ui_->edtparcelas->text().trimmed().isEmpty() || ui_->edtintervalo->text().trimmed().isEmpty() ||
      SemDigitos(textoData)) {
    TFuncoesFinanceiroCTE::Mensagem("Campos obrigatórios em branco!");
    return;
  }
  bool ok = false;
  const int parcelas = ui_->edtparcelas->text().trimmed().toInt(&ok);
  if (!ok || parcelas < 1) {
    TFuncoesFinanceiroCTE::Mensagem("Parcelas: informe um número inteiro maior que zero!");
    ui_->edtparcelas->setFocus();
    return;
  }
  // The interval must be a whole number, though the due dates are a calendar month apart.
  ui_->edtintervalo->text().trimmed().toInt(&ok);
  if (!ok) {
    TFuncoesFinanceiroCTE::Mensagem("Intervalo: informe um número inteiro!");
    ui_->edtintervalo->setFocus();
    return;
  }
  const QDate primeira = QDate::fromString(textoData, "dd/MM/yyyy");
  bool calculadas = false;
  try {
    const int32_t cliente = TFuncoesFinanceiroCTE::ClienteDoDestinatario(codcliente);
    if (cliente <= 0) {
      TFuncoesFinanceiroCTE::Mensagem("Destinatário não cadastrado como Cliente: parcelas não geradas!");
      return;
    }
    TGeracaoParcelas g;
    g.codcte = codfrete;
    g.codcliente = cliente;
    g.codplanoconta = ui_->cbPlanoContas->currentData().toInt();
    g.documento = documento;
    g.dataemissao = dataemissao;
    g.primeiroVencimento = vx::TDate::Encode(primeira.year(), primeira.month(), primeira.day());
    g.valor = valor;
    g.parcelas = parcelas;
    g.substituir = substituir;
    g.lido = lido;
    previstas_ = TParcelasCTe::Previstas(g);
    geracao_ = std::move(g);
    calculadas = true;
  } catch (const std::exception& e) {
    TFuncoesFinanceiroCTE::Mensagem(TFuncoesFinanceiroCTE::TextoErro(e));
  }
  ui_->BtnConfirmar->setEnabled(geracao_.has_value());
  MostrarParcelas();
  // The rows shown, the next Enter writes them.
  if (calculadas) ui_->BtnConfirmar->setFocus(Qt::TabFocusReason);
}

void TFGeraParcelasContasReceber::MostrarParcelas() {
  const auto& lista = previstas_;
  auto* g = ui_->gridParcelas;
  g->setRowCount(static_cast<int>(lista.size()));
  for (int i = 0; i < g->rowCount(); ++i) {
    const auto& p = lista[static_cast<size_t>(i)];
    const auto venc = p.datavencimento.Parts();
    const QString textos[] = {QString::fromStdString(p.documento), QString::fromStdString(p.parcela),
                              Brasil().toString(p.valor, 'f', 2),
                              QDate(venc.year, venc.month, venc.day).toString("dd/MM/yyyy")};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(textos[c]);
      if (c == 2) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      g->setItem(i, c, item);
    }
  }
}

void TFGeraParcelasContasReceber::Confirmar() {
  if (!geracao_) return;
  // A step of the CT-e's save, whose one message says what was recorded.
  ui_->BtnConfirmar->setEnabled(false);
  try {
    (void)TFuncoesFinanceiroCTE::GerarParcelas(*geracao_, 0);
  } catch (const std::exception& e) {
    // Nothing was written and the entries it replaces stay: the dialog stays
    // open, to try again or cancel.
    TFuncoesFinanceiroCTE::Mensagem(TFuncoesFinanceiroCTE::TextoErro(e));
    ui_->BtnConfirmar->setEnabled(true);
    return;
  }
  gerado = true;
  done(QDialog::Accepted);
}

void TFGeraParcelasContasReceber::Cancelar() {
  // Nothing was written: the entries of the CT-e stay as they were.
  geracao_.reset();
  previstas_.clear();
  MostrarParcelas();
  ui_->BtnConfirmar->setEnabled(false);
  gerado = false;
  done(QDialog::Rejected);
}

}  // namespace cte::gestao::telas
