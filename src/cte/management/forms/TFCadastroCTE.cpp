/*
 * Runs the CT-e entry form over the row held by DSTabela, for model 57 and for the CT-e OS, which
 * differ in pages, lists and required fields. The constructor builds the controls and connects the
 * events; FormShow then fits the form to the row. User choices land in the fields, and the
 * handlers read the fields back to adjust the screen or have calculos_ recompute. Saving or moving
 * to another row first goes through GravarValoresDigitados, then the module's confirmation.
 * Sub-record lists are embedded in their panels as tabs are opened, and FormClose releases them.
 */
#include "cte/management/forms/TFCadastroCTE.h"

#include <QLabel>
#include <QLocale>
#include <QTabWidget>

#include "app/forms/TModuloRegistro.h"
#include "app/kit/TAbasRolaveis.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/forms/TVerificaFormulario.h"
#include "cte/management/forms/TCalculosCTe.h"
#include "cte/management/forms/TDMCTE.h"
#include "cte/management/forms/TDMCadastroCTE.h"
#include "cte/management/forms/TFuncoesModuloCET_Doc_Anterior.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "cte/management/forms/TFuncoesModuloCTE_InfDocRef.h"
#include "cte/management/forms/TFuncoesModuloCTE_NF.h"
#include "cte/management/forms/TFuncoesModuloCTE_Outros_Valores.h"
#include "cte/management/forms/TFuncoesModuloCTE_Percurso.h"
#include "cte/management/forms/TFuncoesModuloCTE_Seguro.h"
#include "cte/management/forms/TFuncoesModuloOBS_CTe.h"
#include "cte/management/forms/TFuncoesModuloQTD_Carga_CTE.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Query.h"
#include "platform/types/NumeroTexto.h"
#include "registers/cfop/TFuncoesModuloCFOP.h"
#include "registers/cidade/TFuncoesModuloCidade.h"
#include "registers/participante/TFuncoesModuloParticipante.h"
#include "registers/veiculomdfe/TFuncoesModuloVeiculoMDFe.h"
#include "tax/forms/TFuncoesModuloRT_Classificacao.h"
#include "tax/forms/TFuncoesModuloTipoOperacao.h"
#include "ui_TFCadastroCTE.h"

namespace cte::gestao::telas {

namespace ds = platform::dataset;
namespace db = platform::db;
using app::kit::TDBComboBoxC;
using app::kit::TDBLookupComboBoxC;
using registers::TFuncoesModuloParticipante;

// Both hooks are static and empty until other code assigns them, so the handlers test them before
// calling. This one gets the form, whose AplicarCTeAnterior writes imported data into the row.
std::function<void(TFCadastroCTE&)> TFCadastroCTE::ImportarCTeAnterior;
// Gets the CT-e's code and gives the cargo value, or nothing when there is none to store.
std::function<std::optional<double>(long long)> TFCadastroCTE::ImportarXMLNFe;

namespace {

// Compared with the text stored in finalidade, so another spelling here would make FormShow treat
// linked CT-es as ordinary ones.
constexpr const char* kSubstituicao = "Substituição";
constexpr const char* kComplemento = "Complemento de Valores";

// The columns the form shows but never lets the user type into: the sum of the
// price components and what the reform calculation writes.
constexpr const char* kSomenteLeitura[] = {"outrosvalores",
                                           "ibscbs_cst",
                                           "ibscbs_gibscbs_vbc",
                                           "ibscbs_gibscbs_vibs",
                                           "ibscbs_gibscbs_gibsuf_vibs",
                                           "ibscbs_gibscbs_gibsmun_vibs",
                                           "ibscbs_gibscbs_gcbs_vcbs"};

// The amounts the form shows as money ("1.555,50"); rates and quantities are no money.
constexpr const char* kMoeda[] = {"valorcte",          "outrosvalores",          "valortotal",
                                  "valorreceber",      "baseicms",               "valoricms",
                                  "creditopresumido",  "vpis",                   "vcofins",
                                  "vir",               "vinss",                  "vcsll",
                                  "valordacarga",      "valordacargaaverbacao",  "ibscbs_gibscbs_vbc",
                                  "ibscbs_gibscbs_vibs", "ibscbs_gibscbs_gibsuf_vibs", "ibscbs_gibscbs_gibsmun_vibs",
                                  "ibscbs_gibscbs_gcbs_vcbs"};

// The page stays in the tab widget at its index, so its controls can still be found and filled
// while the tab is hidden.
void Mostrar(QTabWidget& pagina, QWidget* aba, bool visivel) { pagina.setTabVisible(pagina.indexOf(aba), visivel); }

// The sub-record list each host panel shows: built into the panel for the
// CT-e's key with the form's data source (the CT-e row), and released.
struct TListaSubRegistro {
  // Plain function pointers, so the lambdas that fill them may capture nothing.
  void (*chamaLista)(QWidget& painel, int32_t codcte, app::kit::TDataSource* dsTabela);
  void (*liberaLista)();
};

// Fits a module that has a static ChamaLista taking panel, code and data source, and a static
// LiberaLista without arguments.
template <class M>
TListaSubRegistro Lista() {
  return {[](QWidget& painel, int32_t codcte, app::kit::TDataSource* ds) { (void)M::ChamaLista(painel, codcte, ds); },
          [] { M::LiberaLista(); }};
}

// The kind is a template argument because a lambda without captures could not carry it as a value.
// Both kinds release through the same LiberaLista, which is not told which one is meant.
template <TTipoOBS tipo>
TListaSubRegistro ListaObs() {
  return {[](QWidget& painel, int32_t codcte, app::kit::TDataSource* ds) {
            (void)TFuncoesModuloOBS_CTe::ChamaLista(painel, codcte, ds, tipo);
          },
          [] { TFuncoesModuloOBS_CTe::LiberaLista(); }};
}

// The keys are object names from the form's layout: Embutir finds the host widget by the key, so a
// panel renamed there must be renamed here and in AtualizarListas. The map is built on first use
// and shared by all instances of the form.
const std::map<std::string, TListaSubRegistro>& ListasSubRegistro() {
  static const std::map<std::string, TListaSubRegistro> listas = {
      {"pnOutrosValores", Lista<TFuncoesModuloCTE_Outros_Valores>()},
      {"pnDocAnterior", Lista<TFuncoesModuloCET_Doc_Anterior>()},
      {"pnPercurso", Lista<TFuncoesModuloCTE_Percurso>()},
      {"pnQuantidadesCarga", Lista<TFuncoesModuloQTD_Carga_CTE>()},
      {"pnDocumentosCTE", Lista<TFuncoesModuloCTE_NF>()},
      {"pnInfDocRef", Lista<TFuncoesModuloCTE_InfDocRef>()},
      {"pnSeguroCarga", Lista<TFuncoesModuloCTE_Seguro>()},
      {"pnObsContribuinte", ListaObs<TTipoOBS::TOContribuinte>()},
      {"pnObsFisco", ListaObs<TTipoOBS::ToFisco>()},
  };
  return listas;
}

}  // namespace

// calculos_ is given dm_ and *consultas_, and members are built in the order the class declares
// them, so both must stay declared before it.
TFCadastroCTE::TFCadastroCTE(app::forms::TModuloRegistro& modulo, const std::string& modelo, QWidget* parent)
    : TFCadastroRegistro(modulo, parent),
      Modelo(QString::fromStdString(modelo)),
      modulo_(modulo),
      painel_(std::make_unique<Ui::TFCadastroCTE>()),
      dm_(TFuncoesModuloCTE::CriarDM()),
      consultas_(std::make_unique<TDMCadastroCTE>()),
      calculos_(std::make_unique<TCalculosCTe>(modulo.Tab(), dm_, *consultas_)) {
  setWindowTitle("Cadastro CTE");
  auto* w = new QWidget;
  painel_->setupUi(w);
  // The tab titles stay in view while a long page scrolls.
  app::kit::TAbasRolaveis::Montar(*painel_->rolagemAbas, *painel_->pcPrincipal);
  DefinirPainel(w);
  // Chartering and the trip's date open only for a passenger service of a CT-e OS.
  painel_->dbcTipoFretamento->setEnabled(false);
  painel_->edDhViagem->setEnabled(false);
  // Comes after setupUi, which creates the controls being connected.
  LigarEventos();
  // A component saved, cancelled or deleted in the other-values list brings
  // the totals of this CT-e up to date.
  TFuncoesModuloCTE_Outros_Valores::CalcularTotais = [this] { calculos_->CalcularTotais(); };
}

// The lists are released while their host panels still exist.
TFCadastroCTE::~TFCadastroCTE() {
  FormClose();
  // The hook is static and its lambda holds this form's pointer. Left in place, a later change in
  // the other-values list would call a destroyed form.
  TFuncoesModuloCTE_Outros_Valores::CalcularTotais = nullptr;
}

// Small helpers pair a control with a member function, one helper for each kind of signal. Passing
// the form as context makes Qt drop the connections when the form is destroyed.
void TFCadastroCTE::LigarEventos() {
  auto& p = *painel_;
  const auto clique = [this](QPushButton* b, void (TFCadastroCTE::*h)()) {
    connect(b, &QPushButton::clicked, this, [this, h] { (this->*h)(); });
  };
  clique(p.btnPesquisaCidadeInicio, &TFCadastroCTE::btnPesquisaCidadeInicioClick);
  clique(p.btnPesquisaCidadeFim, &TFCadastroCTE::btnPesquisaCidadeFimClick);
  clique(p.btnPesquisaRemetente, &TFCadastroCTE::btnPesquisaRemetenteClick);
  clique(p.btnPesquisaDestinatario, &TFCadastroCTE::btnPesquisaDestinatarioClick);
  clique(p.btnPesquisaTomador, &TFCadastroCTE::btnPesquisaTomadorClick);
  clique(p.btnPesquisaExpeditor, &TFCadastroCTE::btnPesquisaExpeditorClick);
  clique(p.btnPesquisaRecebedor, &TFCadastroCTE::btnPesquisaRecebedorClick);
  clique(p.btnPesquisaCFOP, &TFCadastroCTE::btnPesquisaCFOPClick);
  clique(p.btnPesquisaVeiculo, &TFCadastroCTE::btnPesquisaVeiculoClick);
  clique(p.btnPesquisaXXX, &TFCadastroCTE::btnPesquisaXXXClick);
  clique(p.btnPesquisaTipoOperacaoCTe, &TFCadastroCTE::btnPesquisaTipoOperacaoCTeClick);
  clique(p.PngSpeedButton1, &TFCadastroCTE::PngSpeedButton1Click);

  // After the combo's own handler, which has written the choice into its field.
  const auto escolha = [this](QComboBox* c, void (TFCadastroCTE::*h)()) {
    // Qt emits activated only for a user's choice, not when code fills or sets the combo. FormShow
    // and AplicarCTeAnterior therefore call the handlers they need themselves.
    connect(c, &QComboBox::activated, this, [this, h] { (this->*h)(); });
  };
  escolha(p.dbcTipoRemetente, &TFCadastroCTE::dbcTipoRemetenteChange);
  escolha(p.dbcTipoDestinatario, &TFCadastroCTE::dbcTipoDestinatarioChange);
  escolha(p.dbcTipoTomador, &TFCadastroCTE::dbcTipoTomadorChange);
  escolha(p.dbcTipoExpeditor, &TFCadastroCTE::dbcTipoExpeditorChange);
  escolha(p.dbcTipoRecebedor, &TFCadastroCTE::dbcTipoRecebedorChange);
  escolha(p.dbcTipoFretamento, &TFCadastroCTE::dbcTipoFRetamentoChange);
  escolha(p.dblCClassTrib, &TFCadastroCTE::dblCClassTrib_OnChange);
  escolha(p.dblTipoOperacaoCTe, &TFCadastroCTE::dblTipoOperacaoCTe_OnChange);

  const auto troca = [this](TDBLookupComboBoxC* c, void (TFCadastroCTE::*h)()) {
    connect(c, &TDBLookupComboBoxC::_OnChange, this, [this, h] { (this->*h)(); });
  };
  troca(p.dblRemetente, &TFCadastroCTE::dblRemetente_OnChange);
  troca(p.dblDestinatario, &TFCadastroCTE::dblDestinatario_OnChange);
  troca(p.dblTomador, &TFCadastroCTE::dblTomador_OnChange);
  troca(p.dblExpeditor, &TFCadastroCTE::dblExpeditor_OnChange);
  troca(p.dblRecebedor, &TFCadastroCTE::dblRecebedor_OnChange);

  const auto saida = [this](app::kit::TLigacaoControle& l, void (TFCadastroCTE::*h)()) {
    connect(&l, &app::kit::TLigacaoControle::_OnExit, this, [this, h] { (this->*h)(); });
  };
  const auto entrada = [this](app::kit::TLigacaoControle& l, void (TFCadastroCTE::*h)()) {
    connect(&l, &app::kit::TLigacaoControle::_OnEnter, this, [this, h] { (this->*h)(); });
  };
  // The enter and exit signals come from the control's link object, not from the control, which is
  // why Ligacao() is passed.
  saida(p.dbcTipoServico->Ligacao(), &TFCadastroCTE::dbcTipoServicoExit);
  saida(p.dbcTipoCST->Ligacao(), &TFCadastroCTE::dbcTipoCSTExit);
  saida(p.DBEditC11->Ligacao(), &TFCadastroCTE::DBEditC11_OnExit);
  saida(p.edtOutrosValores->Ligacao(), &TFCadastroCTE::edtOutrosValores_OnExit);
  saida(p.DBEditC18->Ligacao(), &TFCadastroCTE::DBEditC18_OnExit);
  entrada(p.dbBaseICMS->Ligacao(), &TFCadastroCTE::dbBaseICMS_OnEnter);
  saida(p.dbAliquotaICMS->Ligacao(), &TFCadastroCTE::dbAliquotaICMS_OnExit);
  entrada(p.dbValorICMS->Ligacao(), &TFCadastroCTE::dbValorICMS_OnEnter);

  LigarRegrasICMS();

  connect(p.pcPrincipal, &QTabWidget::currentChanged, this, [this] { pcPrincipalChange(); });
  connect(p.pcCTENormal, &QTabWidget::currentChanged, this, [this] { pcCTENormalChange(); });
  connect(p.pcOutros, &QTabWidget::currentChanged, this, [this] { pcOutrosChange(); });

  // The rate boxes are filled by hand, not by a field link, so they are refreshed when a field
  // changes, when the data changes and when another row becomes current.
  connect(DSTabela, &app::kit::TDataSource::campoAlterado, this, [this] { MostrarAliquotas(); });
  connect(DSTabela, &app::kit::TDataSource::dadosAlterados, this, [this] { MostrarAliquotas(); });
  connect(DSTabela, &app::kit::TDataSource::rolou, this, [this] { MostrarAliquotas(); });
}

// The guard for writing: a missing, closed or merely viewed data set gives false.
bool TFCadastroCTE::Editando() const {
  const ds::DataSet* d = DSTabela->DataSet();
  return d != nullptr && d->Active() && d->Editing();
}

// Uses the data set unchecked. Texto and Gravar test it first; direct callers must know that it is
// there.
ds::DataField& TFCadastroCTE::Campo(const char* nome) { return DSTabela->DataSet()->FieldByName(nome); }

// Empty text stands alike for no data set, a closed one and a field without text.
std::string TFCadastroCTE::Texto(const char* campo) {
  const ds::DataSet* d = DSTabela->DataSet();
  if (d == nullptr || !d->Active()) return {};
  return Campo(campo).AsString();
}

// Does nothing when the row is not being edited, so a handler that runs while a record is only
// viewed leaves it untouched.
void TFCadastroCTE::Gravar(const char* campo, const std::string& valor) {
  if (Editando()) Campo(campo).SetValue(db::Value(valor));
}

// The order matters: field declarations come before the edits are read again, the model's rules
// before those of the row, and the lookup lists before the handlers that show the chosen parties.
void TFCadastroCTE::FormShow() {
  // Keeps AtualizarListas quiet while tabs are hidden and selected below; those page changes would
  // otherwise already build lists.
  mostrando_ = true;
  TFCadastroRegistro::FormShow();
  HabilitaBotoesNavegacao(false);
  if (ds::DataSet* d = DSTabela->DataSet()) {
    for (const char* c : kSomenteLeitura) d->DeclareField(c, ds::FieldDeclaration().ReadOnly(true));
    for (const char* c : kMoeda) d->DeclareField(c, ds::FieldDeclaration().Currency(true));
    // The edits may already show their values, so they read them again to take on the money format
    // and the read-only state.
    for (auto* e : findChildren<app::kit::TDBEditC*>()) e->LerDoCampo();
  }
  auto& p = *painel_;

  ConfiguraReformaTributaria();
  ConfiguraTipoModal();
  ConfiguraTipoServico();
  ConfiguraTomador();
  ConfiguraAbaValores();
  ConfiguraAbaCteNormal();
  ConfiguraCabecalho();
  // The constructor left the chartering and the trip's date disabled; a stored passenger service
  // needs them open from the start.
  TrataTipoServicoSelecionado();

  Mostrar(*p.pcPrincipal, p.tabPercurso, !Modelo57());
  for (QWidget* w : std::initializer_list<QWidget*>{static_cast<QWidget*>(p.lbXCaracAd), static_cast<QWidget*>(p.edXCaracAd),
                     static_cast<QWidget*>(p.lbXCaracSer), static_cast<QWidget*>(p.edXCaracSer)})
    w->setVisible(!Modelo57());

  registers::TFuncoesModuloCidade::Lista(*p.dblCidadeInicio);
  registers::TFuncoesModuloCidade::Lista(*p.dblCidadeFim);
  registers::TFuncoesModuloVeiculoMDFe::Lista(*p.dblVeiculo);
  registers::TFuncoesModuloCFOP::Lista(*p.dblCFOP, registers::TTipoCFOP::TCfSaida);
  for (TDBLookupComboBoxC* l : {p.dblTomador, p.dblRemetente, p.dblDestinatario, p.dblExpeditor, p.dblRecebedor})
    TFuncoesModuloParticipante::Lista(*l);

  dbcTipoRemetenteChange();
  dbcTipoDestinatarioChange();
  dbcTipoTomadorChange();
  dbcTipoExpeditorChange();
  dbcTipoRecebedorChange();
  // The lookups may have shown their participant before the lists were bound.
  dblRemetente_OnChange();
  dblDestinatario_OnChange();
  dblTomador_OnChange();
  dblExpeditor_OnChange();
  dblRecebedor_OnChange();

  p.pcPrincipal->setCurrentIndex(0);
  p.pcEnvolvidos->setCurrentIndex(0);
  // The page selected here must be one that ConfiguraAbaCteNormal left visible for the model.
  p.pcCTENormal->setCurrentWidget(Modelo57() ? p.tabInfoCarga : p.tabServicoPrestado);
  p.pcOutros->setCurrentIndex(0);

  const std::string finalidade = Texto("finalidade");
  const bool vinculado = finalidade == kSubstituicao || finalidade == kComplemento;
  // A CT-e that replaces or complements another is tied to it: the other's number, date and key
  // are shown, while the parties, cities, service and documents are locked.
  if (vinculado) {
    consultas_->AbrirCteSubstituido(Campo("codctesubistituido").AsInteger());
    ds::Query& q = consultas_->QCteSubstituido();
    // A referenced CT-e that is not found blanks the three boxes, so nothing remains in them from
    // an earlier showing.
    const bool tem = !q.IsEmpty();
    p.edSubNumero->setText(tem ? QString::fromStdString(q.FieldByName("numerocte").AsString()) : QString());
    p.edSubData->setText(tem ? QString::fromStdString(q.FieldByName("datahoraemissao").AsString()) : QString());
    p.edSubChave->setText(tem ? QString::fromStdString(q.FieldByName("chaveacesso").AsString()) : QString());
  }
  // This loop only disables: an unlinked CT-e keeps whatever state the steps above gave these
  // controls. The loop after it sets both states.
  for (QWidget* w : std::initializer_list<QWidget*>{p.dbcTipoRemetente, p.dbcTipoDestinatario, p.dbcTipoExpeditor, p.dbcTipoRecebedor,
                     static_cast<QWidget*>(p.caixaRemetente), static_cast<QWidget*>(p.caixaDestinatario),
                     static_cast<QWidget*>(p.caixaExpeditor), static_cast<QWidget*>(p.caixaRecebedor)})
    if (vinculado) w->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{static_cast<QWidget*>(p.caixaCidadeInicio), static_cast<QWidget*>(p.caixaCidadeFim),
                     static_cast<QWidget*>(p.pnDocumentosCTE), static_cast<QWidget*>(p.dbcTipoServico),
                     static_cast<QWidget*>(p.caixaTipoDocumentos)})
    w->setEnabled(!vinculado);
  Mostrar(*p.pcPrincipal, p.tabCteSubstituido, vinculado);
  MostrarAliquotas();
  // From here on tab changes build lists again, and the two calls below run with the form counted
  // as shown.
  mostrando_ = false;
  ValorRetidoDoRegistro();
  AplicarRegrasCST(TRegrasICMSCTe::TMomento::Aberto);
}

// Brings what is still only text in a control into the fields, then recomputes. False means that
// some text could not be written, and the callers then neither confirm nor move.
bool TFCadastroCTE::GravarValoresDigitados() {
  auto& p = *painel_;
  // A service chosen and saved without leaving "Tipo Serviço" still asks for its chartering.
  TrataTipoServicoSelecionado();
  // The edits whose leaving recalculates the totals. An edit writes its text
  // when it loses the focus; one whose text changed while another control
  // held the focus (the CST's exit moves it to the ICMS fields as the next
  // field is entered) is written only here, and its value must still reach
  // the totals as leaving it would have done.
  const std::pair<app::kit::TDBEditC*, void (TFCadastroCTE::*)()> valores[] = {
      {p.DBEditC11, &TFCadastroCTE::DBEditC11_OnExit},
      {p.edtOutrosValores, &TFCadastroCTE::edtOutrosValores_OnExit},
      {p.DBEditC18, &TFCadastroCTE::DBEditC18_OnExit}};
  // Writing 150 over a stored 100 runs that edit's exit handler; writing 100 over 100 does not.
  for (const auto& [edit, saida] : valores) {
    ds::DataField* campo = edit->Campo();
    // With no field bound or no edit in progress there is nothing to write, which does not count
    // as a failure.
    if (campo == nullptr || !Editando()) continue;
    const db::Value antes = campo->Value();
    if (!edit->GravarNoCampo()) return false;
    // Only a value this write changed: totals already run keep what the user
    // typed afterwards (a "Valor a Receber" set by hand).
    if (!(campo->Value() == antes)) (this->*saida)();
  }
  // Whatever order the fields were filled in (a CST chosen before the value
  // leaves "Base ICMS" at 0), what is stored carries its own totals and ICMS,
  // computed from every typed text ("% Redução" still being typed counts).
  if (!app::forms::TVerificaFormulario::GravaTextosDigitados(*this)) return false;
  RecalcularParaGravar();
  return true;
}

void TFCadastroCTE::BtnConfirmarClick() {
  TFCadastroPadrao::BtnConfirmarClick();
  // A text that cannot be written stops here, so the module does not confirm a row that differs
  // from what the user typed.
  if (!GravarValoresDigitados()) return;
  (void)TFuncoesModuloCTE::ConfirmarCadastro(*this, true);
}

void TFCadastroCTE::BtnCancelarClick() {
  TFCadastroPadrao::BtnCancelarClick();
  TFuncoesModuloCTE::CancelarCadastro(*this);
}

// The order around && is the rule for all four moves: typed values are written, the row is
// confirmed, and only then does the base class move. A failure at either step means no move.
void TFCadastroCTE::BtnPrimeiroClick() {
  if (GravarValoresDigitados() && TFuncoesModuloCTE::ConfirmarCadastro(*this, false)) TFCadastroPadrao::BtnPrimeiroClick();
}
void TFCadastroCTE::BtnAnteriorClick() {
  if (GravarValoresDigitados() && TFuncoesModuloCTE::ConfirmarCadastro(*this, false)) TFCadastroPadrao::BtnAnteriorClick();
}
void TFCadastroCTE::BtnProximoClick() {
  if (GravarValoresDigitados() && TFuncoesModuloCTE::ConfirmarCadastro(*this, false)) TFCadastroPadrao::BtnProximoClick();
}
void TFCadastroCTE::BtnUltimoClick() {
  if (GravarValoresDigitados() && TFuncoesModuloCTE::ConfirmarCadastro(*this, false)) TFCadastroPadrao::BtnUltimoClick();
}

// Starts from hidden and not required, then turns the reform controls on only if a configuration
// row exists and enables them. The early return thus leaves no invisible lookup marked as
// required.
void TFCadastroCTE::ConfiguraReformaTributaria() {
  auto& p = *painel_;
  p.gbReforma->setVisible(false);
  p.lbTipoOperacaoCTe->setVisible(false);
  p.caixaTipoOperacao->setVisible(false);
  p.dblTipoOperacaoCTe->set_01Obrigatorio(false);
  ds::DataSet& c2 = dm_.TabConfiguracao2();
  // Opened on demand, since the configuration may not have been read yet when the form is shown.
  if (!c2.Active()) dm_.AbrirConfiguracao();
  // An absent configuration row counts as switched off; emptiness is tested first so that the flag
  // is read only from a real row.
  if (c2.IsEmpty() || !c2.FieldByName("ativaregrasreforma").AsBoolean()) return;
  p.gbReforma->setVisible(true);
  if (Modelo57()) tax::forms::TFuncoesModuloRT_Classificacao::Lista_CTE(*p.dblCClassTrib);
  else tax::forms::TFuncoesModuloRT_Classificacao::Lista_CTEOs(*p.dblCClassTrib);
  tax::forms::TFuncoesModuloTipoOperacao::Lista_PorDocumento(*p.dblTipoOperacaoCTe,
                                                             tax::rt::TTipoPesquisaTipoOperacao::tpoCTe);
  p.lbTipoOperacaoCTe->setVisible(true);
  p.caixaTipoOperacao->setVisible(true);
  p.dblTipoOperacaoCTe->set_01Obrigatorio(true);
}

// Emptying the combo loses the choice it showed, so the choice is read back from the field once
// the new items are in.
void TFCadastroCTE::DefinirItens(TDBComboBoxC& combo, const QStringList& itens) {
  combo.clear();
  combo.addItems(itens);
  combo.LerDoCampo();
}

void TFCadastroCTE::ConfiguraTipoModal() {
  // Model 57 ends up with six items, the CT-e OS with these four.
  QStringList itens{"Rodoviário", "Aéreo", "Aquaviário", "Ferroviário"};
  if (Modelo57()) itens << "Dutoviário" << "Multimodal";
  DefinirItens(*painel_->dbcTipoModal, itens);
}

void TFCadastroCTE::ConfiguraTipoServico() {
  // A new CT-e OS keeps the column's "Normal", which is none of its items: the
  // combo shows no choice until the user picks one.
  DefinirItens(*painel_->dbcTipoServico,
               Modelo57() ? QStringList{"Normal", "Subcontratação", "Redespacho", "Redespacho Intermediário",
                                        "Serviço Vinculado a Multimodal"}
                          : QStringList{"Transporte de Pessoas", "Transporte de Valores", "Excesso de Bagagem"});
}

// Model 57 requires the kind of each of the four parties and leaves the lookups' own required
// flags as they are. In a CT-e OS only the tomador takes part: its kind is fixed, its lookup is
// required, and the lookups of the hidden groups are made optional, as nobody could fill them in.
void TFCadastroCTE::ConfiguraTomador() {
  auto& p = *painel_;
  const bool m57 = Modelo57();
  for (QWidget* g : std::initializer_list<QWidget*>{p.gbRemetente, p.gbDestinatario, p.gbExpeditor, p.gbRecebedor}) g->setVisible(m57);
  Mostrar(*p.pcEnvolvidos, p.tabExpeditorRecebedor, m57);
  for (TDBComboBoxC* c : {p.dbcTipoRemetente, p.dbcTipoDestinatario, p.dbcTipoExpeditor, p.dbcTipoRecebedor})
    c->set_01Obrigatorio(m57);
  p.dbcTipoTomador->setEnabled(m57);
  if (m57) return;
  for (TDBLookupComboBoxC* l : {p.dblRemetente, p.dblDestinatario, p.dblExpeditor, p.dblRecebedor})
    l->set_01Obrigatorio(false);
  p.dblTomador->set_01Obrigatorio(true);
}

void TFCadastroCTE::ConfiguraAbaValores() {
  auto& p = *painel_;
  for (QWidget* w : std::initializer_list<QWidget*>{static_cast<QWidget*>(p.lbOutrosValores), static_cast<QWidget*>(p.edtOutrosValores),
                     static_cast<QWidget*>(p.lbValorTotal), static_cast<QWidget*>(p.edValorTotal)})
    w->setEnabled(Modelo57());
  p.gbTributosFederais->setVisible(!Modelo57());
}

// The required flags follow the model along with the pages: cargo value and main product for 57,
// the service description for the CT-e OS. A flag left over from the other model would demand a
// value that has no place in this one.
void TFCadastroCTE::ConfiguraAbaCteNormal() {
  auto& p = *painel_;
  const bool m57 = Modelo57();
  Mostrar(*p.pcCTENormal, p.tabInfoCarga, m57);
  Mostrar(*p.pcCTENormal, p.tabDocumentos, m57);
  Mostrar(*p.pcCTENormal, p.tabServicoPrestado, !m57);
  Mostrar(*p.pcCTENormal, p.tabDocReferenciados, !m57);
  Mostrar(*p.pcCTENormal, p.tabSeguroCarga, !m57);
  p.edValorCarga->set_01Obrigatorio(m57);
  p.edProdutoPredominante->set_01Obrigatorio(m57);
  p.edDescServ->set_01Obrigatorio(!m57);
}

void TFCadastroCTE::ConfiguraCabecalho() {
  auto& p = *painel_;
  const bool m57 = Modelo57();
  p.pn57->setVisible(m57);
  p.edRNTRC->set_01Obrigatorio(m57);
  p.dbcIndicadorPagamento->set_01Obrigatorio(m57);
  p.pn67->setVisible(!m57);
  // Model 57 stops requiring these two; a CT-e OS keeps the setting they came with.
  if (m57) {
    p.edTAF->set_01Obrigatorio(false);
    p.edNroRegEstadual->set_01Obrigatorio(false);
  }
}

// Acts only for a CT-e OS whose service is passenger transport; in other cases it returns with the
// controls as they were. It runs when the form opens, on leaving the service, on choosing the
// chartering and before saving, so repeated calls must give the same result.
void TFCadastroCTE::TrataTipoServicoSelecionado() {
  if (Modelo57() || Texto("tiposervico") != "Transporte de Pessoas") return;
  auto& p = *painel_;
  p.dbcTipoFretamento->setEnabled(true);
  p.dbcTipoFretamento->set_01Obrigatorio(true);
  p.edDhViagem->setEnabled(true);
  // An "Eventual" charter needs its trip date. With another kind, or none chosen yet, the date
  // becomes optional.
  if (Texto("tpfretamento") == "Eventual") {
    p.edDhViagem->set_01Obrigatorio(true);
    return;
  }
  p.edDhViagem->set_01Obrigatorio(false);
  // A date typed before the kind was changed must not be stored. Only a row being edited is
  // cleared, so opening a record to look at it changes nothing.
  if (Editando()) Campo("dhviagem").Clear();
}

// A row without a code yet, or no open data set, gives 0.
int32_t TFCadastroCTE::CodigoCTe() {
  return Texto("codcte").empty() ? 0 : static_cast<int32_t>(Campo("codcte").AsInteger());
}

// Writes the earlier CT-e's data into the row, then brings the screen in line. The lists are
// reloaded first, the fields set next and the handlers run last, so that they meet the new values.
void TFCadastroCTE::AplicarCTeAnterior(const TDadosCTeAnterior& d) {
  // Campo does not check the data set, so this test covers the direct assignments below.
  if (!Editando()) return;
  // The import may have just created these parties: lists loaded when the
  // form opened would not hold them and the lookups would show nobody.
  for (TDBLookupComboBoxC* l : {painel_->dblRemetente, painel_->dblDestinatario, painel_->dblExpeditor})
    TFuncoesModuloParticipante::Lista(*l);
  Campo("codcidadeinicioprestacao").SetValue(db::Value(d.codcidadeinicioprestacao));
  Campo("codcidadefimprestacao").SetValue(db::Value(d.codcidadefimprestacao));
  Campo("codremetente").SetValue(db::Value(d.codremetente));
  Campo("coddestinatario").SetValue(db::Value(d.coddestinatario));
  Campo("codexpeditor").SetValue(db::Value(d.codexpeditor));
  Gravar("tiporemetente", d.tiporemetente);
  Gravar("tipodestinatario", d.tipodestinatario);
  Gravar("tipoexpeditor", d.tipoexpeditor);
  Gravar("tipotomador", d.tipotomador);
  Campo("valordacarga").SetValue(db::Value(d.valordacarga));
  Gravar("produtopredominante", d.produtopredominante);
  // Setting fields in code emits none of the combos' user signals, so the handlers are called
  // here. The recebedor is not part of the imported data and keeps its choice.
  dbcTipoRemetenteChange();
  dbcTipoDestinatarioChange();
  dbcTipoExpeditorChange();
  dbcTipoTomadorChange();
  dblRemetente_OnChange();
  dblDestinatario_OnChange();
  dblExpeditor_OnChange();
}

void TFCadastroCTE::dbcTipoServicoExit() {
  // Tests what the field holds on leaving, not whether it changed. The import comes first, so the
  // service rules below see the row as the import left it.
  if (Texto("tiposervico") == "Subcontratação" && ImportarCTeAnterior) ImportarCTeAnterior(*this);
  TrataTipoServicoSelecionado();
}

void TFCadastroCTE::dbcTipoFRetamentoChange() { TrataTipoServicoSelecionado(); }

void TFCadastroCTE::DBEditC11_OnExit() {
  if (calculos_->AlteradoDesdeLeitura("outrosvalores")) calculos_->CalcularTotais();
}
void TFCadastroCTE::edtOutrosValores_OnExit() {
  if (calculos_->AlteradoDesdeLeitura("outrosvalores")) calculos_->CalcularTotais();
}
// Leaving the field without a change runs no calculation, so a total the user set by hand is not
// overwritten by a mere visit.
void TFCadastroCTE::DBEditC18_OnExit() {
  if (calculos_->AlteradoDesdeLeitura("vinss")) calculos_->CalcularTotais();
}
void TFCadastroCTE::dbBaseICMS_OnEnter() { MostrarICMS(); }
void TFCadastroCTE::dbAliquotaICMS_OnExit() { MostrarICMS(); }
void TFCadastroCTE::dbValorICMS_OnEnter() { MostrarICMS(); }
void TFCadastroCTE::dblCClassTrib_OnChange() { calculos_->CalcularIBSCBS(); }
void TFCadastroCTE::dblTipoOperacaoCTe_OnChange() { calculos_->AlterarTipoOperacao(); }

void TFCadastroCTE::PngSpeedButton1Click() {
  if (!ImportarXMLNFe) return;
  // An import that gives no value leaves the cargo value alone, and so does a row that is not
  // being edited. Notes of 0.10 and 0.20, for example, add up to 0.30000000000000004 as doubles,
  // so the sum goes through Centavos before it is stored.
  const std::optional<double> carga = ImportarXMLNFe(Campo("codcte").AsInteger());
  // The notes' values summed as binary fractions: the cargo value is the cents they add up to.
  if (carga && Editando()) Campo("valordacarga").SetValue(db::Value(vx::NumeroTexto::Centavos(*carga)));
  // The documents list shows what the import added.
  TFuncoesModuloCTE_NF::AtualizaLista();
}

// Fills the boxes from the row and writes nothing back to it, so it can run on each data signal
// without setting off another change.
void TFCadastroCTE::MostrarAliquotas() {
  auto& p = *painel_;
  const ds::DataSet* d = DSTabela->DataSet();
  // A new row can be in edit while the data set still counts as empty, so Editing is tested as
  // well.
  const bool ativo = d != nullptr && d->Active() && (!d->IsEmpty() || d->Editing());
  const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
  // A null rate leaves the box empty, while a rate of 0 shows as 0,0000 and one of 0.1 as 0,1000.
  const auto mostrar = [&](QLineEdit* e, const char* campo) {
    e->setText(ativo && !Campo(campo).IsNull() ? ptBR.toString(Campo(campo).AsFloat(), 'f', 4) : QString());
  };
  mostrar(p.edPIbsUF, "ibscbs_gibscbs_gibsuf_pibs");
  mostrar(p.edPIbsMun, "ibscbs_gibscbs_gibsmun_pibs");
  mostrar(p.edPCbs, "ibscbs_gibscbs_gcbs_pcbs");
  // A classification the reform tables lack has no IBS/CBS: the empty fields say
  // nothing of why, this line does. It only tells: a table that cannot be read
  // now fails the calculation, the save or the check that needs it, with its message.
  std::string aviso;
  try {
    if (ativo) aviso = calculos_->AvisoReforma();
  } catch (const std::exception&) {
    aviso.clear();
  }
  p.lbAvisoReforma->setText(QString::fromStdString(aviso));
  p.lbAvisoReforma->setVisible(!aviso.empty());
}

// ---- the sub-record lists

void TFCadastroCTE::Embutir(const std::string& painel) {
  // Does nothing for an unknown panel or one already filled. The flag is set only after the list
  // was built, so a build that throws can be tried again.
  const auto it = ListasSubRegistro().find(painel);
  if (it == ListasSubRegistro().end() || embutidas_[painel]) return;
  auto* host = findChild<QWidget*>(QString::fromStdString(painel));
  if (host == nullptr) return;
  it->second.chamaLista(*host, static_cast<int32_t>(Campo("codcte").AsInteger()), DSTabela);
  embutidas_[painel] = true;
}

// The counterpart of Embutir: without the flag there is nothing to release, so a second call has
// no effect.
void TFCadastroCTE::Liberar(const std::string& painel) {
  if (!embutidas_[painel]) return;
  embutidas_[painel] = false;
  ListasSubRegistro().at(painel).liberaLista();
}

// Leaves a page control with no list but the one of its current tab. Each of the three controls
// has its own table from tab to panel, and one that is neither pcPrincipal nor pcCTENormal is
// taken as pcOutros.
void TFCadastroCTE::AtualizarListas(QTabWidget& pagina) {
  if (mostrando_) return;
  auto& p = *painel_;
  // The lists hosted by the tabs of each page control.
  static const std::map<std::string, std::string> kPrincipal = {
      {"tabServicosImpostos", "pnOutrosValores"}, {"tabCteAnterior", "pnDocAnterior"}, {"tabPercurso", "pnPercurso"}};
  static const std::map<std::string, std::string> kCTeNormal = {{"tabInfoCarga", "pnQuantidadesCarga"},
                                                                {"tabDocumentos", "pnDocumentosCTE"},
                                                                {"tabDocReferenciados", "pnInfDocRef"},
                                                                {"tabSeguroCarga", "pnSeguroCarga"}};
  static const std::map<std::string, std::string> kOutros = {{"tabObsContribuinte", "pnObsContribuinte"},
                                                             {"tabObsFisco", "pnObsFisco"}};
  const std::map<std::string, std::string>& listas =
      &pagina == p.pcPrincipal ? kPrincipal : (&pagina == p.pcCTENormal ? kCTeNormal : kOutros);
  // With no current page the name is empty and matches no tab, so the lists of this control are
  // all released.
  const std::string ativa = pagina.currentWidget() != nullptr ? pagina.currentWidget()->objectName().toStdString() : "";
  // Releasing must come before embedding: the two observation tabs share one module, and its
  // LiberaLista run afterwards would hit the list just built.
  for (const auto& [aba, lista] : listas)
    if (aba != ativa) Liberar(lista);
  if (const auto it = listas.find(ativa); it != listas.end()) Embutir(it->second);
  // Showing an outer page does not change the tab selected inside it, so the inner control sends
  // no signal and its list must be asked for here. Opening tabOutros with tabObsContribuinte
  // selected fills pnObsContribuinte this way.
  if (&pagina == p.pcPrincipal && ativa == "tabCTeNormal") RegrasCTeNormal();
  if (&pagina == p.pcPrincipal && ativa == "tabOutros") RegrasOutros();
}

// Leaving the outer page does not release the inner lists; on return Embutir finds the current one
// already embedded.
void TFCadastroCTE::RegrasCTeNormal() { AtualizarListas(*painel_->pcCTENormal); }
void TFCadastroCTE::RegrasOutros() { AtualizarListas(*painel_->pcOutros); }

void TFCadastroCTE::pcPrincipalChange() { AtualizarListas(*painel_->pcPrincipal); }
void TFCadastroCTE::pcCTENormalChange() { AtualizarListas(*painel_->pcCTENormal); }
void TFCadastroCTE::pcOutrosChange() { AtualizarListas(*painel_->pcOutros); }

// Runs from done and again from the destructor, and goes over all nine panels whether they were
// filled or not, which reaches the observation module twice. A module's LiberaLista must therefore
// accept a call when it has no list.
void TFCadastroCTE::FormClose() {
  // Every module, whatever this form embedded: a list left by an earlier
  // form must not outlive its host either.
  for (const auto& [painel, lista] : ListasSubRegistro()) lista.liberaLista();
  // Forgets the flags as well, so a form shown again builds its lists anew.
  embutidas_.clear();
}

// Accepting, rejecting and closing a dialog end here, so the lists are released even if the form
// object itself lives on.
void TFCadastroCTE::done(int r) {
  FormClose();
  TFCadastroRegistro::done(r);
}

}  // namespace cte::gestao::telas
