/*
 * Lists history entries through one parameterised query, narrowed by period, user and record. The
 * opener supplies the dataset, modulo and CodigoSelecionado before the show; FormShow then sets
 * the default filters. The date button and both radio groups lead to FiltrarHistoricoRegistro,
 * which closes the query, binds the parameters and opens it again. The text box instead narrows
 * the rows already loaded.
 */
#include "app/forms/TFHistoricoPadrao.h"

#include <QDate>
#include <QShowEvent>
#include <exception>

#include "app/forms/TConsultaFormulario.h"
#include "app/forms/TFVisualizaHistoricoRegistro.h"
#include "app/forms/TPesquisaLista.h"
#include "app/kit/TFADM.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TRelogio.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataSet.h"
#include "platform/types/TDateTime.h"
#include "ui_TFHistoricoPadrao.h"

namespace app::forms {

namespace ds = platform::dataset;
namespace db = platform::db;

TFHistoricoPadrao::TFHistoricoPadrao(QWidget* parent)
    : QDialog(parent), dsHistoricoRegistro(new kit::TDataSource(this)), ui_(std::make_unique<Ui::TFHistoricoPadrao>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  ui_->DGLista->SetDataSource(dsHistoricoRegistro);
  connect(ui_->btnFiltroData, &QPushButton::clicked, this, [this] { FiltrarHistoricoRegistro(); });
  // clicked is emitted for the user's action and not by setChecked, so the resets made in code do
  // not come back into rgUsuarioClick and ask for a password.
  connect(ui_->rbUsuarioTodos, &QRadioButton::clicked, this, [this] { rgUsuarioClick(); });
  connect(ui_->rbUsuarioLogado, &QRadioButton::clicked, this, [this] { rgUsuarioClick(); });
  connect(ui_->rbRegistroSelecionado, &QRadioButton::clicked, this, [this] { rgFiltroRegistroClick(); });
  connect(ui_->rbRegistroTodos, &QRadioButton::clicked, this, [this] { rgFiltroRegistroClick(); });
  connect(ui_->DGLista, &QAbstractItemView::doubleClicked, this, [this] { VisualizaHistorico(); });
  // textChanged also fires when the code clears the box, so the clear() in
  // FiltrarHistoricoRegistro passes through here with an empty text.
  connect(ui_->edtFiltro, &QLineEdit::textChanged, this, [this](const QString& t) {
    ds::DataSet* d = dsHistoricoRegistro->DataSet();
    if (d == nullptr || !d->Active()) return;
    // Only columns now visible are searched, so a row is not kept for a match the user cannot see.
    std::vector<std::string> visiveis;
    for (const auto& c : ui_->DGLista->ColunasAtuais())
      if (c.visivel) visiveis.push_back(c.campo.toStdString());
    TPesquisaLista::PesquisaFiltrarLista(*d, t.toStdString(), 1, visiveis);
  });
}

TFHistoricoPadrao::~TFHistoricoPadrao() = default;

void TFHistoricoPadrao::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (!e->spontaneous()) FormShow();
}

// Runs at each show made by the program, so a reopened window returns to the current month, the
// logged-in user and the selected record.
void TFHistoricoPadrao::FormShow() {
  try {
    const auto hoje = TRelogio::Hoje().Parts();
    const QDate inicio(hoje.year, hoje.month, 1);
    ui_->dtInicial->setDate(inicio);
    // One month on and one day back gives the month's last day whatever its length: in a leap year
    // 1 February becomes 1 March, then 29 February.
    ui_->dtFinal->setDate(inicio.addMonths(1).addDays(-1));
    ui_->rbUsuarioLogado->setChecked(true);
    ui_->rbRegistroSelecionado->setChecked(true);
    FiltrarHistoricoRegistro();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("TFHistoricoPadrao", "", "FormShow", e, true, false);
  }
}

void TFHistoricoPadrao::FiltrarHistoricoRegistro() {
  try {
    // Done before Close, because the search handler ignores a dataset that is not active.
    ui_->edtFiltro->clear();
    ds::DataSet* q = dsHistoricoRegistro->DataSet();
    if (!TConsultaFormulario::EhConsulta(q)) return;
    q->Close();
    // With the 31st as last day, b is the 1st of the next month, so an entry at 23:59 on the 31st
    // still counts.
    const QDate a = ui_->dtInicial->date(), b = ui_->dtFinal->date().addDays(1);
    const auto parametro = [q](const char* nome, const db::Value& valor) {
      TConsultaFormulario::DefinirParametro(q, nome, valor);
    };
    // Whole days: from the first day's midnight to (not including) the midnight after the last.
    parametro("d1", db::Value(vx::TDateTime::Encode(a.year(), a.month(), a.day())));
    parametro("d2", db::Value(vx::TDateTime::Encode(b.year(), b.month(), b.day())));
    parametro("modulo", db::Value(modulo));
    parametro("codigo", db::Value(static_cast<std::int64_t>(CodigoSelecionado)));
    const bool todosUsuarios = ui_->rbUsuarioTodos->isChecked();
    parametro("tipofuncionario", db::Value(todosUsuarios ? "Todos" : "Logado"));
    parametro("codfuncionario",
              db::Value(static_cast<std::int32_t>(TConexaoPrincipal::Instancia().FuncionarioLogado().codfuncionario)));
    parametro("tiporegistro", db::Value(ui_->rbRegistroTodos->isChecked() ? "Todos" : "Selecionado"));
    // Opened once all parameters are set. If anything above throws after the Close, the error is
    // logged and the list stays closed.
    q->Open();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("FHistoricoPadrao", "", "FiltrarHistoricoRegistro", e, true, false);
  }
}

void TFHistoricoPadrao::rgUsuarioClick() {
  try {
    if (ui_->rbUsuarioTodos->isChecked() &&
        !kit::TFADM::SolicitaSenhaADM(0, "Histórico de todos os usuários", objectName().toStdString()))
      ui_->rbUsuarioLogado->setChecked(true);
    FiltrarHistoricoRegistro();
  } catch (const std::exception& e) {
    // A failure also falls back to "Logado", so the wider choice does not stay checked; the query
    // is not repeated here.
    ui_->rbUsuarioLogado->setChecked(true);
    TLogErro::GravaLog("TFHistoricoPadrao", "", "rgUsuarioClick", e, true, false);
  }
}

// Tells the user which scope was chosen, then reloads the list.
void TFHistoricoPadrao::rgFiltroRegistroClick() {
  try {
    TShell::Alerta().Alerta(ui_->rbRegistroSelecionado->isChecked()
                                ? "Será Exibido o Histórico do Item Selecionado na Lista Principal!"
                                : "Será Exibido o Histórico de todos os Itens deste Módulo!",
                            TTipoAlerta::TAPressioneESC);
    FiltrarHistoricoRegistro();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("TFHistoricoPadrao", "", "rgFiltroRegistroClick", e, true, false);
  }
}

void TFHistoricoPadrao::VisualizaHistorico() {
  // The viewer works on this window's own data source, and exec() blocks until it closes, so the
  // local object lives long enough.
  TFVisualizaHistoricoRegistro viewer(*dsHistoricoRegistro, this);
  viewer.exec();
}

}  // namespace app::forms
