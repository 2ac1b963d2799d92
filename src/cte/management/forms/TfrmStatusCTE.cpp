/*
 * Shows the component's current activity in a single shared window. Each status goes through
 * Exibir, which takes its wording from Texto and reaches the window through the pointer kept by
 * Janela. Instancia reads that same pointer, so it sees exactly the window that Exibir made.
 */
#include "cte/management/forms/TfrmStatusCTE.h"

#include <QApplication>
#include <QPointer>

#include "ui_TfrmStatusCTE.h"

namespace cte::gestao::telas {

namespace {
// QPointer turns null by itself when the window is destroyed, so neither Exibir nor Instancia can
// be left with a dangling address.
QPointer<TfrmStatusCTE>& Janela() {
  static QPointer<TfrmStatusCTE> janela;
  return janela;
}
}  // namespace

TfrmStatusCTE::TfrmStatusCTE(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TfrmStatusCTE>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

// Defined here, where the Ui class is complete, because unique_ptr needs the full type to delete
// it.
TfrmStatusCTE::~TfrmStatusCTE() = default;

std::string TfrmStatusCTE::Texto(cte::TStatusZORoCTe status) {
  switch (status) {
    case cte::stCTeIdle: return "";
    case cte::stCTeStatusServico: return "Verificando Status do serviço...";
    case cte::stCTeRecepcao: return "Enviando dados do CT-e...";
    case cte::stCTeRetRecepcao: return "Recebendo dados do CT-e...";
    case cte::stCTeConsulta: return "Consultando CT-e...";
    case cte::stCTeCancelamento: return "Enviando Cancelamento do CT-e...";
    case cte::stCTeInutilizacao: return "Enviando Inutilização...";
    case cte::stCTeRecibo: return "Consultando Recibo de Lote...";
    case cte::stCTeEmail: return "Enviando Email...";
    case cte::stCTeCCe: return "Enviando CC-e...";
    case cte::stCTeEvento: return "Enviando Evento de CT-e...";
    case cte::stCTeCadastro:
    case cte::stCTeDistDFeInt:
    case cte::stCTeEnvioWebService: return "...";
  }
  return "...";
}

void TfrmStatusCTE::Exibir(cte::TStatusZORoCTe status) {
  QPointer<TfrmStatusCTE>& janela = Janela();
  if (status == cte::stCTeIdle) {
    if (janela) janela->hide();
    // Handles the pending events now instead of at the caller's return to the event loop. Other
    // handlers may therefore run before Exibir returns.
    QApplication::processEvents();
    return;
  }
  // Owned by no window: it outlives every form of the module and goes with the run.
  if (!janela) {
    janela = new TfrmStatusCTE;
    // Keeps this window from counting when Qt decides whether the last window has closed and the
    // application should quit.
    janela->setAttribute(Qt::WA_QuitOnClose, false);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, janela.data(), &QObject::deleteLater);
  }
  janela->ui_->lblStatus->setText(QString::fromStdString(Texto(status)));
  janela->show();
  janela->raise();
  QApplication::processEvents();
}

TfrmStatusCTE* TfrmStatusCTE::Instancia() { return Janela().data(); }

}  // namespace cte::gestao::telas
