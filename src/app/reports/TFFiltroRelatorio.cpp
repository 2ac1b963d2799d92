/*
 * Builds a prompt at run time from a list of report filters and hands the typed texts back. The
 * constructor stacks a label and an edit per filter and keeps the edits in edicoes_ in that order;
 * Valores walks the same list, so value i belongs to filter i. The caller runs the dialog, tests
 * Confirmou and reads the values while the dialog still exists.
 */
#include "app/reports/TFFiltroRelatorio.h"

#include <QLabel>
#include <QLineEdit>

#include "app/forms/TEditFiltroC.h"
#include "app/forms/TVerificaFormulario.h"
#include "app/kit/TDBDateEditC.h"
#include "app/shell/TProjeto.h"
#include "ui_TFFiltroRelatorio.h"

namespace app::reports {

QSize TFFiltroRelatorio::Tamanho(int filtros) {
  // The 4 is the constructor's starting y and 40 the 16 + 24 its loop adds per filter, so these
  // numbers must change together; 85 is the height outside the rows. Three filters give 4 + 120 +
  // 85 = 209.
  const int y = 4 + 40 * filtros + 85;
  return y >= 650 ? QSize(255, 440) : QSize(230, y);
}

TFFiltroRelatorio::TFFiltroRelatorio(const std::vector<TFiltroRelatorio>& filtros, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFFiltroRelatorio>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Tool);
  QWidget* c = ui_->Conteudo;
  int y = 4;
  for (const auto& f : filtros) {
    auto* rotulo = new QLabel(QString::fromStdString(f.caption + " (" + f.filtro + ")"), c);
    rotulo->setGeometry(4, y, 220, 13);
    y += 16;
    if (f.tipocampo == "TDateField") {
      // The kit's date edit may stay empty: an empty date adds no condition.
      auto* data = new kit::TDBDateEditC(c);
      data->setText(QString::fromStdString(f.valorpadrao));
      data->setGeometry(4, y, 220, 21);
      edicoes_.push_back(data);
    } else {
      // The filter edit keeps integers to digits and floats to digits and ",". Its
      // condition is taken from the value by TDadosRelatorio, which also knows "Não Contém".
      auto* edicao = new forms::TEditFiltroC(c);
      edicao->setText(QString::fromStdString(f.valorpadrao));
      edicao->Campo = QString::fromStdString(f.campo);
      edicao->Filtro = QString::fromStdString(f.filtro);
      edicao->Tipo = f.tipocampo == "TIntegerField" ? forms::TEditFiltroC::TTipoValor::TInteiro
                     : f.tipocampo == "TFloatField" ? forms::TEditFiltroC::TTipoValor::TFloat
                                                    : forms::TEditFiltroC::TTipoValor::TNenhum;
      edicao->setGeometry(4, y, 220, 21);
      edicoes_.push_back(edicao);
    }
    y += 24;
  }
  c->resize(228, y);
  setFixedSize(Tamanho(static_cast<int>(filtros.size())));
  // Closing the window by its frame runs neither handler, so Confirmou keeps its initial false and
  // the caller takes it as a cancel.
  connect(ui_->BtnConfirmar, &QPushButton::clicked, this, [this] {
    forms::TVerificaFormulario::SairDoControle(*this);
    Confirmou = true;
    accept();
  });
  connect(ui_->BtnCancelar, &QPushButton::clicked, this, [this] {
    Confirmou = false;
    reject();
  });
  connect(ui_->BtnSuporte, &QPushButton::clicked, this, [] { TProjeto::ChamaSuporte(); });
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TFFiltroRelatorio::~TFFiltroRelatorio() = default;

std::vector<std::string> TFFiltroRelatorio::Valores() const {
  std::vector<std::string> v;
  for (auto* e : edicoes_) {
    // An empty date comes back as an empty string whatever the edit displays. The other branch
    // casts unchecked, so a new kind of edit must be a QLineEdit or get its own test here.
    if (auto* d = qobject_cast<kit::TDBDateEditC*>(e))
      v.push_back(d->Vazio() ? std::string() : d->text().toStdString());
    else
      v.push_back(static_cast<QLineEdit*>(e)->text().toStdString());
  }
  return v;
}

}  // namespace app::reports
