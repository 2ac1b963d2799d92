/*
 * Adds to the base list form the CT-e's own actions, period filters and pop-up entries. The
 * constructor moves the panels designed for them into the base form's layouts and connects the
 * buttons. Filters fill Parametros and start the list again through IniciaLista; actions take the
 * key, and where it matters the status, from the list's current record, create a service for that
 * one step and tell its outcome. Steps that may change the CT-e then end in AtualizarNoCTe.
 * Optional features are hooks in TGanchosModuloCTE, which must be set before the form is created,
 * because the constructor shows or hides their controls by them.
 */
#include "cte/management/forms/TFListaCTE.h"

#include <QMenu>
#include <QPainter>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>
#include <vector>

#include "app/kit/TDBGridC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDelegadoCorLinha.h"
#include "app/kit/TFObterCampo.h"
#include "app/shell/IAlerta.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "app/shell/TUteis.h"
#include "cte/management/core/TvxCTe.h"
#include "cte/management/forms/TFValidacaoCTe.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "cte/management/forms/TGanchosModuloCTE.h"
#include "framework/controllers/TController_ModeloSerie.h"
#include "platform/dataset/DataField.h"
#include "registers/documentos/TFuncoesDocumentos.h"
#include "platform/dataset/DataSet.h"
#include "ui_TFListaCTE.h"

namespace cte::gestao::telas {

namespace ds = platform::dataset;
using app::kit::TCOperacaoCampo;
using app::kit::TFObterCampo;

namespace {

constexpr const char* kFormatoData = "dd/MM/yyyy";

std::string Aparado(const std::string& s) { return app::TUteis::Trim(s); }

// Used for the status rules of PngBitBtn1Click and BtnCartaCorrecaoClick, where "PENDENTE" passes
// as "Pendente"; CorStatus, by contrast, compares exactly.
bool IguaisSemCaixa(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Finds a child widget by its object name. A name that does not exist throws while the form is
// being built, where the message tells which one, instead of failing later on a null pointer.
template <class T>
T* TFListaCTE::Filho(const char* nome) {
  T* w = findChild<T*>(nome);
  if (w == nullptr) throw std::logic_error(std::string("TFListaCTE: sem ") + nome);
  return w;
}

TFListaCTE::TFListaCTE(QWidget* parent)
    : TFListaPadrao(parent), uiCTe_(std::make_unique<Ui::TFListaCTE>()), paineisCTe_(new QWidget(this)) {
  // paineisCTe_ is just a carrier for setupUi and stays hidden. The two panels become visible
  // because inserting them into the base layouts gives them a new parent.
  uiCTe_->setupUi(paineisCTe_);
  paineisCTe_->hide();
  // The actions go below the base buttons, the filters into the footer.
  auto* base = findChild<QVBoxLayout*>("layout");
  // One past the index of PainelBotoes puts the actions right under it. Were that panel not in
  // this layout, indexOf would give -1 and the actions would land at the top.
  base->insertWidget(base->indexOf(Filho<QWidget>("PainelBotoes")) + 1, uiCTe_->PainelAcoes);
  auto* rodape = findChild<QHBoxLayout*>("layoutRodape");
  rodape->insertWidget(0, uiCTe_->PainelFiltros);
  // The filters lie first in the footer: the footer's own fields (the sort
  // choice, the navigation) follow them in the Tab order.
  std::vector<QWidget*> depois;
  // The focus chain is a ring, so the walk ends when it is back at the form. It gathers the
  // footer's fields that Tab can reach, in their present order, and skips the filters and widgets
  // that pass their focus to another. Gathering comes first because setTabOrder relinks the very
  // chain being walked.
  for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
    if (rodape->parentWidget()->isAncestorOf(w) && !uiCTe_->PainelFiltros->isAncestorOf(w) &&
        (w->focusPolicy() & Qt::TabFocus) && w->focusProxy() == nullptr)
      depois.push_back(w);
  // Starting at the last filter control, each field is placed after the one before it: fields A
  // and B give btnFiltraLista, A, B.
  QWidget* antes = uiCTe_->btnFiltraLista;
  for (QWidget* w : depois) {
    QWidget::setTabOrder(antes, w);
    antes = w;
  }
  Filho<QPushButton>("BtnHistorico")->setVisible(false);
  // A CT-e is entered and edited only in its own entry form.
  const bool cadastro = static_cast<bool>(TGanchosModuloCTE::CriarCadastro);
  Filho<QPushButton>("BtnNovo")->setVisible(cadastro);
  Filho<QPushButton>("BtnAlterar")->setVisible(cadastro);
  uiCTe_->BtnCartaCorrecao->setVisible(static_cast<bool>(TGanchosModuloCTE::CartaCorrecao));

  auto* grade = Filho<app::kit::TDBGridC>("DGLista");
  grade->setItemDelegate(new app::kit::TDelegadoCorLinha(
      [this](int linha) -> std::optional<QColor> {
        // A CT-e without a state is drawn as any other row, with no mark.
        const auto cor = CorLinha(linha);
        if (cor && *cor == QColor(Qt::black)) return std::nullopt;
        return cor;
      },
      grade));

  connect(uiCTe_->dblMoseloSerie, &app::kit::TDBLookupComboBoxC::_OnChange, this, [this] { dblMoseloSerie_OnChange(); });
  // clicked is raised by the user and not by setChecked, so code can mark an option without
  // running the filter.
  for (QRadioButton* rb : {uiCTe_->rbMesAtual, uiCTe_->rbAnoAtual, uiCTe_->rbMesAnterior, uiCTe_->rbAnoAnterior})
    connect(rb, &QRadioButton::clicked, this, [this] { rgFiltroClick(); });
  connect(uiCTe_->btnFiltraLista, &QPushButton::clicked, this, [this] { btnFiltraListaClick(); });
  connect(uiCTe_->BitBtn9, &QPushButton::clicked, this, [this] { BitBtn9Click(); });
  connect(uiCTe_->BitBtn10, &QPushButton::clicked, this, [this] { BitBtn10Click(); });
  connect(uiCTe_->BitBtn13, &QPushButton::clicked, this, [this] { BitBtn13Click(); });
  connect(uiCTe_->BitBtn11, &QPushButton::clicked, this, [this] { BitBtn11Click(); });
  connect(uiCTe_->BitBtn12, &QPushButton::clicked, this, [this] { BitBtn12Click(); });
  connect(uiCTe_->BitBtn15, &QPushButton::clicked, this, [this] { BitBtn15Click(); });
  connect(uiCTe_->PngBitBtn1, &QPushButton::clicked, this, [this] { PngBitBtn1Click(); });
  connect(uiCTe_->BtnCartaCorrecao, &QPushButton::clicked, this, [this] { BtnCartaCorrecaoClick(); });

  // The pop-up menu: boletos, substitution and complement when their modules
  // are in the program, and the status set by hand.
  auto acao = [this](QMenu* menu, const char* texto, const std::function<void()>& f) {
    QAction* a = menu != nullptr ? menu->addAction(texto) : new QAction(texto, this);
    connect(a, &QAction::triggered, this, f);
    return a;
  };
  // One hook is enough for the submenu to exist; the loop then adds only the entries whose hook is
  // set.
  if (TGanchosModuloCTE::GerarBoleto || TGanchosModuloCTE::GerarRemessa || TGanchosModuloCTE::ListaBoletos) {
    auto* boleto = new QMenu("Boleto", this);
    struct Item {
      QAction** campo;
      const char* texto;
      const TAcaoListaCTe& gancho;
    };
    for (const Item& i : {Item{&GerarBoleto1, "Gerar Boleto", TGanchosModuloCTE::GerarBoleto},
                          Item{&GerarRemessa1, "Gerar Remessa", TGanchosModuloCTE::GerarRemessa},
                          Item{&ListaBoleto1, "Lista de Boletos", TGanchosModuloCTE::ListaBoletos}}) {
      if (!i.gancho) continue;
      // Bound to the static hook itself, not to the loop's Item, which is gone by the time of the
      // click. The lambda keeps this reference, and Lista() is asked for only when the entry is
      // chosen.
      const TAcaoListaCTe& gancho = i.gancho;
      *i.campo = acao(boleto, i.texto, [this, &gancho] { gancho(Lista()); });
    }
    AcoesExtras.append(boleto->menuAction());
  }
  if (TGanchosModuloCTE::GerarCTeSubstituicao) {
    GerarCTeSubistituto1 = acao(nullptr, "Gerar CT-e de Substituição",
                                [this] { TGanchosModuloCTE::GerarCTeSubstituicao(Modelo(), Lista()); });
    AcoesExtras.append(GerarCTeSubistituto1);
  }
  if (TGanchosModuloCTE::GerarCTeComplemento) {
    GerarCTedeSubstituio1 = acao(nullptr, "Gerar CT-e de Complemento de Valores",
                                 [this] { TGanchosModuloCTE::GerarCTeComplemento(Modelo(), Lista()); });
    AcoesExtras.append(GerarCTedeSubstituio1);
  }
  auto* status = new QMenu("Alterar Status", this);
  Transmitida1 = acao(status, "Transmitida", [this] { TFuncoesModuloCTE::AlterarStatus(Lista(), "Transmitida"); });
  Cancelada1 = acao(status, "Cancelada", [this] { TFuncoesModuloCTE::AlterarStatus(Lista(), "Cancelada"); });
  // An empty status puts the CT-e back among those without a state: BitBtn9Click lets it be
  // transmitted again and the list draws it as a plain row.
  ApagarStatus1 = acao(status, "Apagar Status", [this] { TFuncoesModuloCTE::AlterarStatus(Lista(), ""); });
  AcoesExtras.append(status->menuAction());
}

TFListaCTE::~TFListaCTE() = default;

// May be null when no data set is attached; the methods here that read the current record test for
// it.
ds::DataSet* TFListaCTE::Lista() const { return DSLista->DataSet(); }

void TFListaCTE::Mensagem(const std::string& texto) {
  (void)app::TShell::Alerta().Alerta(texto, app::TTipoAlerta::TAPressioneESC);
}

// The actions get their service through this static function, so replacing it changes the service
// for all of them.
std::function<std::unique_ptr<TvxCTe>()> TFListaCTE::CriarServico = [] { return std::make_unique<TvxCTe>(0, true); };

// Both ends belong to the period. A month ends at its first day plus its length less one: 30 days
// give 1 + 29 = 30. Months are counted from day 1, so going back one is not shortened by a missing
// day 31, and January gives December of the year before.
std::pair<QDate, QDate> TFListaCTE::Periodo(TPeriodo opcao, const QDate& hoje) {
  switch (opcao) {
    case TPeriodo::AnoAtual: return {QDate(hoje.year(), 1, 1), QDate(hoje.year(), 12, 31)};
    case TPeriodo::MesAnterior: {
      const QDate mes = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
      return {mes, mes.addDays(mes.daysInMonth() - 1)};
    }
    case TPeriodo::AnoAnterior: return {QDate(hoje.year() - 1, 1, 1), QDate(hoje.year() - 1, 12, 31)};
    case TPeriodo::MesAtual:
    default: {
      const QDate mes(hoje.year(), hoje.month(), 1);
      return {mes, mes.addDays(mes.daysInMonth() - 1)};
    }
  }
}

// No status gives black and a status without a colour of its own gives nothing, so a caller can
// tell the two apart; the delegate set in the constructor draws both as a plain row.
std::optional<QColor> TFListaCTE::CorStatus(const std::string& status) {
  const std::string s = Aparado(status);
  if (s == "Cancelada") return QColor(Qt::red);
  if (s == "Transmitida") return QColor(0, 128, 0);
  if (s == "Inutilizada" || s == "Denegado") return QColor(Qt::gray);
  if (s.empty()) return QColor(Qt::black);
  return std::nullopt;
}

// Asked for a row at a time while the grid paints, so it gives no colour, rather than failing, for
// a closed list, a row out of range or a missing field.
std::optional<QColor> TFListaCTE::CorLinha(int linha) const {
  ds::DataSet* d = Lista();
  if (d == nullptr || !d->Active() || linha < 0 || linha >= d->RecordCount()) return std::nullopt;
  const int f = d->FindField("status");
  if (f < 0) return std::nullopt;
  // Grid rows count from 0 and records from 1: row 0 reads record 1. A value that holds no text is
  // treated as an empty status.
  const platform::db::Value v = d->ValueAt(linha + 1, f);
  const std::string* texto = v.text();
  return CorStatus(texto != nullptr ? *texto : std::string());
}

// Gives 0 when no series is chosen, which Modelo turns into an empty model.
int TFListaCTE::CodModeloSerie() const {
  const QVariant v = uiCTe_->dblMoseloSerie->KeyValue();
  return v.isValid() ? v.toInt() : 0;
}

std::string TFListaCTE::Modelo() const {
  const int serie = CodModeloSerie();
  return serie > 0 ? Aparado(vx::TController_ModeloSerie::GetModelo(serie)) : std::string();
}

// Gives 0 when there is no current record; the actions take 0 or less as "nothing selected" and
// stop with a message.
int TFListaCTE::CodCteAtual() const {
  ds::DataSet* d = Lista();
  if (d == nullptr || !d->Active() || d->IsEmpty()) return 0;
  return static_cast<int>(d->FieldByName("codcte").AsInteger());
}

// Empty both for a CT-e without a status and for no record at all, so callers check CodCteAtual
// first.
std::string TFListaCTE::StatusAtual() const {
  ds::DataSet* d = Lista();
  if (d == nullptr || !d->Active() || d->IsEmpty()) return {};
  return Aparado(d->FieldByName("status").AsString());
}

void TFListaCTE::AtualizarNoCTe(int codcte) {
  ds::DataSet* d = Lista();
  if (d == nullptr || !d->Active()) return;
  // Every caller has just told the clerk how its step ended: a list that
  // cannot be read again is logged, not a second message (RelerLista).
  app::TProjeto::RelerLista(TFuncoesModuloCTE::kModulo, TFuncoesModuloCTE::kTabela, *d, "codcte", codcte);
  PreencheStatusBar();
}

void TFListaCTE::BtnNovoClick() {
  TFListaPadrao::BtnNovoClick();
  if (!TGanchosModuloCTE::CriarCadastro) return;
  const std::string modelo = Modelo();
  // With no series chosen the model is empty and is refused by this same test.
  if (modelo != "57" && modelo != "67") {
    Mensagem("Selecione um Modelo/Serie 57 ou 67!");
    return;
  }
  (void)TFuncoesModuloCTE::Novo(modelo, Lista());
}

void TFListaCTE::BtnAlterarClick() {
  TFListaPadrao::BtnAlterarClick();
  if (!TGanchosModuloCTE::CriarCadastro) return;
  (void)TFuncoesModuloCTE::Alterar(Modelo(), Lista());
}

void TFListaCTE::BtnApagarClick() {
  TFListaPadrao::BtnApagarClick();
  (void)TFuncoesModuloCTE::Excluir(Lista());
}

void TFListaCTE::BtnPesquisaClick() {
  TFListaPadrao::BtnPesquisaClick();
  (void)TFuncoesModuloCTE::Pesquisa(Lista());
}

void TFListaCTE::BtnHistoricoClick() {
  TFListaPadrao::BtnHistoricoClick();
  TFuncoesModuloCTE::ChamaHistorico(Lista());
}

void TFListaCTE::dblMoseloSerie_OnChange() {
  // Clearing the combo also raises the change; it is ignored, and the list stays as it was.
  if (CodModeloSerie() > 0) TFuncoesModuloCTE::AlterarModeloSerie(*this);
}

// DataReferencia, when valid, stands in for today. The period is written into the date boxes and
// the filter button is clicked, so a marked option takes the same checks and the same path as
// dates typed by hand.
void TFListaCTE::MarcarPeriodo(TPeriodo opcao) {
  const auto [inicio, fim] = Periodo(opcao, DataReferencia.isValid() ? DataReferencia : QDate::currentDate());
  uiCTe_->edtDataInicial->setText(inicio.toString(kFormatoData));
  uiCTe_->edtDataFinal->setText(fim.toString(kFormatoData));
  uiCTe_->btnFiltraLista->click();
}

void TFListaCTE::rgFiltroClick() {
  TPeriodo opcao = TPeriodo::MesAtual;
  // The current month is what remains when none of the other three is marked.
  if (uiCTe_->rbAnoAtual->isChecked()) opcao = TPeriodo::AnoAtual;
  else if (uiCTe_->rbMesAnterior->isChecked()) opcao = TPeriodo::MesAnterior;
  else if (uiCTe_->rbAnoAnterior->isChecked()) opcao = TPeriodo::AnoAnterior;
  MarcarPeriodo(opcao);
}

void TFListaCTE::btnFiltraListaClick() {
  const std::string inicio = uiCTe_->edtDataInicial->text().toStdString();
  const std::string fim = uiCTe_->edtDataFinal->text().toStdString();
  if (!app::TUteis::ValidaData(inicio)) {
    Mensagem("Data Inicial Inválida");
    uiCTe_->edtDataInicial->setFocus();
    return;
  }
  if (!app::TUteis::ValidaData(fim)) {
    Mensagem("Data Final Inválida");
    uiCTe_->edtDataFinal->setFocus();
    return;
  }
  // Reached only when both dates are valid, so a wrong one leaves the parameters and the list
  // untouched. Entry 0 is not set here; entries 1 and 2 must be in place before IniciaLista uses
  // them.
  Parametros[1] = {"d1", inicio};
  Parametros[2] = {"d2", fim};
  IniciaLista();
}

void TFListaCTE::BitBtn9Click() {
  const int codcte = CodCteAtual();
  if (codcte <= 0) return Mensagem("Selecione um CT-e para transmitir!");
  const std::string status = StatusAtual();
  // A CT-e sent without an answer is sent again: the service asks the
  // authority first, so it is never authorised twice.
  if (!status.empty() && status != TvxCTe::kEnviadaSemRetorno)
    return Mensagem("CT-e " + status + " não pode ser transmitido!");
  auto servico = CriarServico();
  std::vector<std::string> erros, avisos;
  (void)servico->ValidarCTeAntesTransmissao(codcte, erros, avisos);
  // The two lists decide, not the return value: a warning alone is enough to open the window.
  // Going on or stopping depends on how it is closed, and anything but Accepted ends here with
  // nothing sent.
  if (!erros.empty() || !avisos.empty()) {
    TFValidacaoCTe validacao(this);
    validacao.setWindowTitle("Validação do CT-e");
    validacao.CarregarResultado(erros, avisos);
    // Lets the program act on the window before exec blocks on it.
    if (TFuncoesModuloCTE::aoCriarJanela) TFuncoesModuloCTE::aoCriarJanela(validacao);
    if (validacao.exec() != QDialog::Accepted) return;
  }
  std::string mensagem;
  if (servico->Transmitir(codcte, mensagem)) Mensagem("CT-e transmitido com sucesso.\r\n" + mensagem);
  else Mensagem("Falha na transmissão do CT-e:\r\n" + mensagem);
  // The service is released before the list is read again; codcte was taken at the start, so the
  // row is found by that key and not by the current record.
  servico.reset();
  AtualizarNoCTe(codcte);
}

void TFListaCTE::BitBtn10Click() {
  const int codcte = CodCteAtual();
  if (codcte <= 0) return Mensagem("Selecione um CT-e para imprimir!");
  const auto servico = CriarServico();
  std::string mensagem;
  // Only a failure is told, and the list is not read again, since printing is not expected to
  // change the CT-e.
  if (!servico->Imprimir(codcte, mensagem)) Mensagem("Falha ao imprimir CT-e:\r\n" + mensagem);
}

void TFListaCTE::BitBtn13Click() {
  const int codcte = CodCteAtual();
  if (codcte <= 0) return Mensagem("Selecione um CT-e para enviar por e-mail!");
  std::string endereco;
  if (!TFObterCampo::ObterCampo("Envio de CT-e por e-mail", "Destinatario:", endereco, 0, 0, TCOperacaoCampo::tcString))
    return;
  endereco = Aparado(endereco);
  // Checked after trimming, so an entry of spaces is refused before a service is created.
  if (endereco.empty()) return Mensagem("Informe um destinatário válido.");
  const auto servico = CriarServico();
  std::string mensagem;
  if (servico->EnviarEmail(codcte, endereco, "", mensagem)) Mensagem(mensagem);
  else Mensagem("Falha ao enviar e-mail:\r\n" + mensagem);
}

void TFListaCTE::BitBtn11Click() {
  const int codcte = CodCteAtual();
  if (codcte <= 0) return Mensagem("Selecione um CT-e para consultar!");
  std::string chave;
  // The access key is asked for only when the CT-e has no status; otherwise chave goes to the
  // service empty, with codcte to identify the CT-e.
  if (StatusAtual().empty()) {
    if (!TFObterCampo::ObterCampo("Consulta de CT-e", "Chave de acesso (44 digitos)", chave, 44, 44,
                                  TCOperacaoCampo::tcString))
      return;
    chave = registers::TFuncoesDocumentos::SomenteLetrasNumerosMaiusculas(chave);
    // The length is tested after the cleaning, which can leave fewer than the 44 characters typed.
    if (chave.size() != 44) return Mensagem("Chave inválida: deve ter 44 dígitos numéricos.");
  }
  std::string mensagem;
  {
    // The block ends the service before the message waits for the clerk, so what it holds is not
    // kept meanwhile.
    const auto servico = CriarServico();
    (void)servico->Consultar(codcte, chave, mensagem);
  }
  Mensagem(mensagem);
  AtualizarNoCTe(codcte);
}

// Works without a current CT-e: only the model of the chosen series is passed, empty when none is
// chosen.
void TFListaCTE::BitBtn12Click() {
  std::string mensagem;
  {
    const auto servico = CriarServico();
    (void)servico->StatusServico(Modelo(), mensagem);
  }
  Mensagem(mensagem);
}

void TFListaCTE::BitBtn15Click() {
  const int codcte = CodCteAtual();
  if (codcte <= 0) return Mensagem("Selecione um CT-e para cancelar!");
  std::string justificativa;
  if (!TFObterCampo::ObterCampo("Cancelamento de CT-e", "Justificativa", justificativa, 255, 15,
                                TCOperacaoCampo::tcString))
    return;
  std::string mensagem;
  bool ok = false;
  {
    const auto servico = CriarServico();
    // The status is not tested here: whether the CT-e can be cancelled is left to the service's
    // result.
    ok = servico->Cancelar(codcte, Aparado(justificativa), mensagem);
  }
  Mensagem(ok ? "CT-e cancelado.\r\n" + mensagem : "Falha no cancelamento:\r\n" + mensagem);
  // Told only of a cancellation that succeeded, after the clerk has seen the message and before
  // the list is read again.
  if (ok && TGanchosModuloCTE::CTeCancelado) TGanchosModuloCTE::CTeCancelado(codcte);
  AtualizarNoCTe(codcte);
}

void TFListaCTE::PngBitBtn1Click() {
  const int codcte = CodCteAtual();
  if (codcte <= 0) return Mensagem("Selecione um CT-e para inutilizar!");
  const std::string status = StatusAtual();
  // Blank, "Pendente" and "Erro" go on; "Transmitida", for one, stops here with the message.
  if (!status.empty() && !IguaisSemCaixa(status, "Pendente") && !IguaisSemCaixa(status, "Erro"))
    return Mensagem("CT-e com status \"" + status + "\" não pode ser inutilizado.\r\n" +
                    "Para CT-e já transmitido use Cancelar (até 168h) ou Anular (Prestacao em Desacordo).");
  std::string justificativa;
  if (!TFObterCampo::ObterCampo("Inutilizar CT-e", "Justificativa", justificativa, 255, 15, TCOperacaoCampo::tcString))
    return;
  std::string mensagem;
  bool ok = false;
  {
    const auto servico = CriarServico();
    ok = servico->Inutilizar(codcte, Aparado(justificativa), mensagem);
  }
  Mensagem(ok ? "CT-e inutilizado.\r\n" + mensagem : "Falha na inutilizacao:\r\n" + mensagem);
  AtualizarNoCTe(codcte);
}

void TFListaCTE::BtnCartaCorrecaoClick() {
  const int codcte = CodCteAtual();
  if (codcte <= 0) return Mensagem("Selecione um CT-e para abrir as Cartas de Correção.");
  const std::string status = StatusAtual();
  // A CT-e without a status is refused too, and the message then shows empty quotes.
  if (!IguaisSemCaixa(status, "Transmitida"))
    return Mensagem("A Carta de Correção exige CT-e Transmitida/Autorizada. Esta está como \"" + status + "\".");
  // The button is hidden when the hook was empty at construction; this test covers a hook emptied
  // since then.
  if (TGanchosModuloCTE::CartaCorrecao) TGanchosModuloCTE::CartaCorrecao(Lista());
}

}  // namespace cte::gestao::telas
