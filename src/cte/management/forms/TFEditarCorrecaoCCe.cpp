/*
 * Lets the user choose one correctable field and type its new value, and keeps the result for the
 * caller to read after the dialog is accepted. The combo box and FCampos run in parallel: item i
 * of the one is entry i of the other, and Selecionado() relies on it. Calls go in the order
 * SetModelo, SetCteContexto, SetValoresIniciais, because the first two rebuild the list and select
 * its first entry again. A change of selection updates the hint, the item box and the counter, and
 * the confirm button checks everything before storing the result.
 */
#include "cte/management/forms/TFEditarCorrecaoCCe.h"


#include "app/kit/TEnterTabC.h"
#include "app/shell/TShell.h"
#include "cte/management/core/TCTE.h"
#include "ui_TFEditarCorrecaoCCe.h"

namespace cte::gestao::telas {

namespace {

// Used by the counter and by the check on confirming; the message of that check spells out 500
// itself, so a new limit has to be changed there too.
constexpr int kMaximoValor = 500;
const char* const kDicaTomador = " [Este envolvido também é o tomador do CT-e.]";

// Goes through QString because lowering UTF-8 byte by byte would leave accented letters such as
// "Á" unchanged.
std::string Minusculo(std::string s) {
  return QString::fromStdString(s).toLower().toStdString();
}

bool Igual(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// Characters, not bytes: a value of 500 accented letters is 500 long.
int Comprimento(const QString& texto) { return static_cast<int>(texto.toUcs4().size()); }

void Avisar(const char* texto, QWidget& foco) {
  (void)app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TAPressioneESC);
  foco.setFocus();
}

}  // namespace

TFEditarCorrecaoCCe::TFEditarCorrecaoCCe(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFEditarCorrecaoCCe>()) {
  ui_->setupUi(this);
  // Enter goes from field to field.
  new app::kit::TEnterTabC(this);
  connect(ui_->cbCampo, &QComboBox::currentIndexChanged, this, [this] { SelecaoMudou(); });
  connect(ui_->memValor, &QPlainTextEdit::textChanged, this, [this] { AtualizarContador(); });
  connect(ui_->btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
  connect(ui_->btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
  // Enter in the item box moves on, as in every other field of the program.
  connect(ui_->edtNroItem, &QLineEdit::returnPressed, this, [this] { ui_->btnConfirmar->setFocus(); });
  // Loads the catalogue of the default model, so the dialog is usable even if the caller sets
  // none. It comes after the connections and once the widgets exist.
  SetModelo(FModelo);
}

TFEditarCorrecaoCCe::~TFEditarCorrecaoCCe() = default;

void TFEditarCorrecaoCCe::SetModelo(const std::string& Modelo) {
  FModelo = Modelo;
  // The full catalogue replaces the list, so a filter from an earlier SetCteContexto is lost and
  // has to be applied again.
  FCampos = CamposCorrigiveisCCe(FModelo);
  PreencherCampos();
}

void TFEditarCorrecaoCCe::SetCteContexto(const TCTE* Cte) {
  // Starts again from the full catalogue, so a second call for another CT-e neither filters an
  // already reduced list nor adds the taker's note twice.
  FCampos = CamposCorrigiveisCCe(FModelo);
  if (Cte != nullptr) {
    std::vector<TCampoCorrigivelCCe> mantidos;
    // The address group of the party that is also the taker.
    std::string enderTomador;
    if (Igual(Cte->Tipotomador, "Remetente")) enderTomador = "enderreme";
    else if (Igual(Cte->Tipotomador, "Expeditor")) enderTomador = "enderexped";
    else if (Igual(Cte->Tipotomador, "Recebedor")) enderTomador = "enderreceb";
    else if (Igual(Cte->Tipotomador, "Destinatário")) enderTomador = "enderdest";
    // Taken by copy, since the hint may be extended and the entry is then moved to the new list.
    // Groups not named in the tests below stay. With "Remetente" as taker and "Com Remetente",
    // enderreme stays and gets the note, rem stays without it, and endertoma and toma4 go, as they
    // need "Outros".
    for (TCampoCorrigivelCCe c : FCampos) {
      const std::string g = Minusculo(c.GrupoAlterado);
      bool aplica = true;
      if (g == "enderreme" || g == "rem") aplica = Igual(Cte->Tiporemetente, "Com Remetente");
      else if (g == "enderexped" || g == "exped") aplica = Igual(Cte->Tipoexpeditor, "Com Expeditor");
      else if (g == "enderreceb" || g == "receb") aplica = Igual(Cte->Tiporecebedor, "Com Recebedor");
      else if (g == "enderdest" || g == "dest") aplica = Igual(Cte->Tipodestinatario, "Com Destinatário");
      else if (g == "endertoma" || g == "toma4") aplica = Igual(Cte->Tipotomador, "Outros");
      if (!aplica) continue;
      if (!enderTomador.empty() && g == enderTomador) c.Dica += kDicaTomador;
      mantidos.push_back(std::move(c));
    }
    FCampos = std::move(mantidos);
  }
  PreencherCampos();
}

void TFEditarCorrecaoCCe::SetValoresIniciais(const std::string& Grupo, const std::string& Campo,
                                             const std::string& Valor, int NroItem) {
  ui_->memValor->setPlainText(QString::fromStdString(Valor));
  // Set before the selection, so that SelecaoMudou can put it back to 0 if the field chosen takes
  // no item number.
  ui_->edtNroItem->setText(QString::number(NroItem));
  for (std::size_t i = 0; i < FCampos.size(); ++i) {
    if (Igual(FCampos[i].GrupoAlterado, Grupo) && Igual(FCampos[i].CampoAlterado, Campo)) {
      ui_->cbCampo->setCurrentIndex(static_cast<int>(i));
      break;
    }
  }
  // Called explicitly because setCurrentIndex sends no signal when the match is already selected,
  // such as entry 0, or when nothing matched.
  SelecaoMudou();
}

void TFEditarCorrecaoCCe::PreencherCampos() {
  // Clearing and filling would otherwise call SelecaoMudou while the combo box and FCampos are out
  // of step; one call at the end does it for all.
  const QSignalBlocker bloqueio(ui_->cbCampo);
  ui_->cbCampo->clear();
  for (const auto& c : FCampos) ui_->cbCampo->addItem(QString::fromStdString(c.NomeAmigavel));
  ui_->cbCampo->setCurrentIndex(FCampos.empty() ? -1 : 0);
  SelecaoMudou();
}

const TCampoCorrigivelCCe* TFEditarCorrecaoCCe::Selecionado() const {
  const int i = ui_->cbCampo->currentIndex();
  // The pointer leads into FCampos, so it is valid only until the list is next rebuilt.
  return i < 0 || i >= static_cast<int>(FCampos.size()) ? nullptr : &FCampos[static_cast<std::size_t>(i)];
}

void TFEditarCorrecaoCCe::SelecaoMudou() {
  const TCampoCorrigivelCCe* c = Selecionado();
  ui_->lblDica->setText(c == nullptr ? QString() : QString::fromStdString(c->Dica));
  const bool item = c != nullptr && c->ExigeNroItem;
  ui_->edtNroItem->setEnabled(item);
  // Clears a number left from a previous list field, since the box is now disabled and the user
  // could not change it.
  if (c != nullptr && !item) ui_->edtNroItem->setText("0");
  AtualizarContador();
}

void TFEditarCorrecaoCCe::AtualizarContador() {
  const int n = Comprimento(ui_->memValor->toPlainText());
  ui_->lblContador->setText(QString("%1 / %2").arg(n).arg(kMaximoValor));
  // Typing past the limit is allowed: 500 is still gray, 501 turns red, and the refusal comes on
  // confirming.
  ui_->lblContador->setStyleSheet(n > kMaximoValor ? "color: red;" : "color: gray;");
}

void TFEditarCorrecaoCCe::btnConfirmarClick() {
  const TCampoCorrigivelCCe* c = Selecionado();
  if (c == nullptr) return Avisar("Selecione o campo a corrigir.", *ui_->cbCampo);
  const QString valor = ui_->memValor->toPlainText();
  // Trimming serves this test only; the value is stored as typed, with its outer spaces and line
  // breaks.
  if (valor.trimmed().isEmpty()) return Avisar("Informe o novo valor.", *ui_->memValor);
  if (Comprimento(valor) > kMaximoValor) return Avisar("Valor excede 500 caracteres.", *ui_->memValor);
  int item = 0;
  if (c->ExigeNroItem) {
    bool ok = false;
    // Text that is not a number ends as 0 and is refused by the range test, as are 0 and 100; " 7
    // " gives 7. A field outside a list keeps item 0.
    item = ui_->edtNroItem->text().trimmed().toInt(&ok);
    if (!ok) item = 0;
    if (item < 1 || item > 99)
      return Avisar("Este campo é item de lista — informe o número do item (1 a 99).", *ui_->edtNroItem);
  }
  if (CampoProibidoCCe(FModelo, c->GrupoAlterado, c->CampoAlterado))
    return Avisar("Este campo é PROIBIDO de alteração por CC-e segundo MOC §13. Selecione outro campo.",
                  *ui_->cbCampo);
  // The results are written only after every check has passed, so a refused or cancelled dialog
  // leaves the earlier values in the getters.
  FGrupoAlterado = c->GrupoAlterado;
  FCampoAlterado = c->CampoAlterado;
  FValorAlterado = valor.toStdString();
  FNroItemAlterado = item;
  accept();
}

}  // namespace cte::gestao::telas
