/*
 * Dialog that creates or changes one filter of a report. The chosen field's type selects a page of
 * the tab control, and that page supplies both the operator combo and the value editor. The
 * constructor loads a stored filter and only then connects the field combo, whose changes run
 * MudarCampo and reset the page. FiltroGravar reads the active page back, checks the operator
 * against the type and saves through the data module. The field list in the data module is shared
 * state: TipoEscolhido moves its cursor, and saving relies on that position.
 */
#include "app/reports/TFCadastroFiltro.h"


#include <QRegularExpressionValidator>

#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/reports/TDMRelatorio.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "ui_PainelCadastroFiltro.h"

namespace app::reports {

namespace db = platform::db;

namespace {
// The visible page decides which operator combo counts, so switch the page before calling this.
// The string page is the fallback.
QComboBox* Operadores(Ui::PainelCadastroFiltro& ui) {
  auto* pagina = ui.PcFiltro->currentWidget();
  if (pagina == ui.TabInteiroFloat) return ui.CbFiltroInteiro;
  if (pagina == ui.TabDate) return ui.CbFiltroDate;
  return ui.CbFiltroString;
}
}  // namespace

TFCadastroFiltro::TFCadastroFiltro(TDMRelatorio& dm, int codrelatorio, int codrelatoriofiltro, QWidget* parent)
    : TFCadastroBasicoPadrao(parent),
      dm_(dm),
      codrelatorio_(codrelatorio),
      codrelatoriofiltro_(codrelatoriofiltro),
      campos_(new kit::TDataSource(this)),
      painel_(std::make_unique<Ui::PainelCadastroFiltro>()) {
  auto* p = new QWidget;
  painel_->setupUi(p);
  DefinirPainel(p);
  setWindowTitle("Cadastro Filtro");
  resize(323, 159 + 56);
  CodigoPai = codrelatorio;
  CampoPai = "codrelatorio";
  // Reopened for this report before the combo is bound, since the data module's list may have been
  // opened for another one.
  dm_.ReabrirLista(dm_.QListaCamposFiltro, codrelatorio);
  campos_->SetDataSet(&dm_.QListaCamposFiltro);
  painel_->CbCampo->SetLista(campos_, "campo", "caption");
  // A new filter starts on the text page until a field is chosen.
  painel_->PcFiltro->setCurrentWidget(painel_->TabString);
  for (auto* c : {painel_->CbFiltroInteiro, painel_->CbFiltroString, painel_->CbFiltroDate}) c->clear();
  // Integers and floats share this page, so it is filled once, from the integer operators.
  // FiltroGravar still checks the choice against the list of the actual type.
  for (const auto& o : TDMRelatorio::Operadores("TIntegerField")) painel_->CbFiltroInteiro->addItem(QString::fromStdString(o));
  for (const auto& o : TDMRelatorio::Operadores("TStringField")) painel_->CbFiltroString->addItem(QString::fromStdString(o));
  for (const auto& o : TDMRelatorio::Operadores("TDateField")) painel_->CbFiltroDate->addItem(QString::fromStdString(o));
  painel_->edtDate->setDate(QDate::currentDate());
  if (codrelatoriofiltro_ > 0) {
    // If no such filter is found, the editors keep the defaults set above.
    if (const auto filtro = dm_.LerFiltro(codrelatorio, codrelatoriofiltro)) {
      painel_->CbCampo->SetKeyValue(QString::fromStdString(filtro->campo));
      const std::string& tipo = filtro->tipocampo;
      const QString valor = QString::fromStdString(filtro->valorpadrao);
      if (tipo == "TIntegerField" || tipo == "TFloatField") {
        painel_->PcFiltro->setCurrentWidget(painel_->TabInteiroFloat);
        painel_->edtInteiro->setText(valor);
      } else if (tipo == "TDateField") {
        painel_->PcFiltro->setCurrentWidget(painel_->TabDate);
        // Month is "MM"; in Qt formats "mm" means minutes. Text that does not parse, such as an
        // empty default, leaves today's date in place.
        const QDate d = QDate::fromString(valor, "dd/MM/yyyy");
        if (d.isValid()) painel_->edtDate->setDate(d);
      } else {
        painel_->edtString->setText(valor);
      }
      // Must follow the page switch above: Operadores looks at the current page, and earlier it
      // would still return the text combo.
      Operadores(*painel_)->setCurrentText(QString::fromStdString(filtro->filtro));
    }
  }
  // Connected after loading on purpose. Were it connected earlier, SetKeyValue could run
  // MudarCampo, which resets the page's value. Two signals lead to the same handler, and running
  // it twice for one change gives the same result as once.
  connect(painel_->CbCampo, &kit::TDBLookupComboBoxC::_OnChange, this, [this] { MudarCampo(); });
  connect(painel_->CbCampo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { MudarCampo(); });
}

// Out of line because unique_ptr needs the complete panel type, which the header only declares.
TFCadastroFiltro::~TFCadastroFiltro() = default;

// Finds the type by locating the chosen key in the field list. Though const, it moves the list's
// cursor to that field. Returns an empty string when nothing is chosen or the key is not in the
// list.
std::string TFCadastroFiltro::TipoEscolhido() const {
  const QVariant chave = painel_->CbCampo->KeyValue();
  auto& q = dm_.QListaCamposFiltro;
  if (!chave.isValid() || !q.Locate("campo", {db::Value(chave.toString().toStdString())})) return {};
  return q.FieldByName("tipocampo").AsString();
}

// Switches to the page of the new type and drops the old value, which may make no sense for the
// new field. With an unknown or empty type no branch runs and the page stays as it was.
void TFCadastroFiltro::MudarCampo() {
  const std::string tipo = TipoEscolhido();
  if (tipo == "TStringField") {
    painel_->PcFiltro->setCurrentWidget(painel_->TabString);
    painel_->edtString->clear();
  } else if (tipo == "TIntegerField" || tipo == "TFloatField") {
    painel_->PcFiltro->setCurrentWidget(painel_->TabInteiroFloat);
    painel_->edtInteiro->clear();
    // Float fields take "12,5", with a comma as decimal mark; integer fields refuse the comma. The
    // line edit is the validator's parent and so deletes it, because setValidator does not take
    // ownership.
    painel_->edtInteiro->setValidator(new QRegularExpressionValidator(
        QRegularExpression(tipo == "TIntegerField" ? "[0-9]*" : "[0-9,]*"), painel_->edtInteiro));
  } else if (tipo == "TDateField") {
    painel_->PcFiltro->setCurrentWidget(painel_->TabDate);
    painel_->edtDate->setDate(QDate::currentDate());
  }
}

// The checks run in a fixed order: field, then operator. Either failure shows its message and
// returns false with the dialog still open; an exception is logged and also returns false.
bool TFCadastroFiltro::FiltroGravar() {
  try {
    const QVariant chave = painel_->CbCampo->KeyValue();
    if (!chave.isValid() || chave.toString().isEmpty()) {
      TShell::Alerta().Alerta("Campo Obrigatório: Campo", TTipoAlerta::TAPressioneESC);
      return false;
    }
    // Call this before reading the caption: it leaves the list on the chosen field, and the
    // caption below is taken from the list's current row.
    const std::string tipo = TipoEscolhido();
    auto& q = dm_.QListaCamposFiltro;
    const std::string caption = q.FieldByName("caption").AsString();
    const std::string operador = Operadores(*painel_)->currentText().toStdString();
    const auto ofertados = TDMRelatorio::Operadores(tipo);
    // The stored operator must be one the prompt can turn into a condition for this type.
    if (std::find(ofertados.begin(), ofertados.end(), operador) == ofertados.end()) {
      TShell::Alerta().Alerta("Selecione o Filtro Para Continuar!", TTipoAlerta::TAPressioneESC);
      return false;
    }
    // Each type reads its own editor and everything is stored as text: the 5th of March 2020
    // becomes "05/03/2020", the format the constructor parses. An empty default is accepted.
    std::string valor;
    if (tipo == "TStringField") valor = painel_->edtString->text().toStdString();
    else if (tipo == "TIntegerField" || tipo == "TFloatField") valor = painel_->edtInteiro->text().toStdString();
    else if (tipo == "TDateField") valor = painel_->edtDate->date().toString("dd/MM/yyyy").toStdString();
    // Keeps the returned key, so the dialog now refers to the stored filter.
    codrelatoriofiltro_ = dm_.GravarFiltro(codrelatorio_, codrelatoriofiltro_,
                                           {chave.toString().toStdString(), operador, valor, tipo}, caption);
    TShell::Alerta().Alerta("Operação realizada com sucesso!", TTipoAlerta::TAPressioneESC);
    accept();
    return true;
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Relatório", "relatoriofiltro", "FiltroGravar", e, true, false);
    return false;
  }
}

void TFCadastroFiltro::FiltroCancelar() {
  TShell::Alerta().Alerta("Operação Cancelada Com Sucesso!", TTipoAlerta::TAPressioneESC);
  reject();
}


// The outcome needs no handling here: FiltroGravar closes the dialog itself on success and reports
// its own failures.
void TFCadastroFiltro::BtnConfirmarClick() {
  TFCadastroBasicoPadrao::BtnConfirmarClick();
  (void)FiltroGravar();
}

void TFCadastroFiltro::BtnCancelarClick() {
  TFCadastroBasicoPadrao::BtnCancelarClick();
  FiltroCancelar();
}

}  // namespace app::reports
