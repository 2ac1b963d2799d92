/*
 * Supplies the CFOP register's queries, field labels and edit-form handlers, and narrows its
 * lookup and search to one kind of operation. Definicao hands the register framework the select
 * texts together with AoMostrarCadastro, which prepares the edit form, and VerificarCadastro,
 * which checks its values. Lista and Pesquisa build their SQL through ComCondicao; Lista leaves
 * that text in the kept lookup query, while Pesquisa puts the base text back when the search ends.
 * The chart-of-accounts hooks must be set before the edit form is shown, or its account combo
 * stays unbound.
 */
#include "registers/cfop/TFuncoesModuloCFOP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QTabWidget>
#include <cctype>
#include <exception>

#include "app/forms/TFCadastroPadrao.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Query.h"
#include "platform/db/Connection.h"
#include "ui_PainelCadastroCFOP.h"

namespace registers {

namespace ds = platform::dataset;
using app::forms::TModuloRegistro;

// Both hooks start empty, and calling an empty std::function throws std::bad_function_call, so
// AoMostrarCadastro tests each before using it.
std::function<void(app::kit::TDBLookupComboBoxC&)> TFuncoesModuloCFOP::ListaPlanoConta;
std::function<long long(app::kit::TDBLookupComboBoxC&)> TFuncoesModuloCFOP::PesquisaPlanoConta;

namespace {

// Each entry is a column name of cfop; it also yields the column's label and, after "ed_", the
// name of its edit control. A new entry therefore needs both the column and a control of that
// name. The order here is the order of the columns in the selects.
constexpr const char* kEstados[] = {"am", "ac", "al", "ap", "ba", "ce", "df", "es", "go", "ma",
                                    "mg", "mt", "ms", "pa", "pb", "pe", "pi", "pr", "rj", "rn",
                                    "ro", "rr", "rs", "sc", "se", "sp", "to_2", "ex"};

// The list's and the search's columns: the code to the IPI CST.
std::string ColunasLista() {
  // The state columns go between nomecfop and observacao, as ", cf.am", ", cf.ac" and so on up to
  // ", cf.ex".
  std::string c = "cf.codcfop, cf.codigo, cf.nomecfop";
  for (const char* uf : kEstados) c += std::string(", cf.") + uf;
  return c +
         ", cf.observacao, cf.referenciado, cf.naoalteraestoque, cf.mantemcustoatual, cf.gerafinanceiro, cf.servico, "
         "cf.pdvcfop, cf.devolucao, cf.frete, cf.tributacoesespecificas, cf.genero, cf.codbc, cf.cstpis, "
         "cf.cstcofins, cf.codcredito, cf.aliquotadiferenciadapis, cf.aliquotadiferenciadacofins, "
         "cf.aliquotaporunidadepis, cf.aliquotaporunidadecofins, cf.codreceitapagamentopis, "
         "cf.codreceitapagamentocofins, cf.codcreditonaotributado, cf.codcreditoexterior, cf.cstipi";
}

// The edit query's columns: the list's and the rest of what the edit form sets.
// The engine's classification flags are not among them: a save keeps theirs.
std::string ColunasCadastro() {
  // Built on the list's columns, so a column added there reaches the edit query too.
  return ColunasLista() +
         ", cf.tipopreco, cf.tipocfop, cf.informarbaseicmsoutros, cf.codplanoconta, cf.naoconsiderarpiscofins, "
         "cf.informardocumentoreferente, cf.finalidade, cf.zeravaloresicmsestspedfiscal, "
         "cf.zeravaloresipispedfiscal, cf.cod_sit_sped, cf.cstpiscofinssaida, cf.aliqpis, cf.aliqcofins, "
         "cf.zerarbasepiscofins, cf.csticmssped, cf.zeraricms, cf.zeraricmsst, cf.zerarvalorcontabilentradasped, "
         "cf.cstpiscofinstrocar, cf.estoqueaoagruparnotasentrada, cf.apuracaoregimeespecial_estornodebitodireto, "
         "cf.transferencia";
}

std::string SelectLista() { return "select " + ColunasLista() + " from cfop cf"; }

// The coalesce keeps a code without a name visible: 5353 with a null nomecfop shows as "5353 - ",
// where a plain concatenation would give null. The result is again called codigo, so the lookup's
// codigo is this text and not the bare code.
constexpr const char* kSelectLookup =
    "select cf.codcfop, cast(cf.codigo || ' - ' || coalesce(cf.nomecfop, '') as varchar(87)) as codigo from cfop cf";

// Appends its own " where ", so the select passed in must not have one yet nor end in an order by.
// For TCfSaida the lookup ends in "from cfop cf where cf.codigo > 5000"; for TCfTodos the select
// comes back unchanged.
std::string ComCondicao(const std::string& select, TTipoCFOP tipo) {
  const std::string condicao = TFuncoesModuloCFOP::CondicaoTipo(tipo);
  return condicao.empty() ? select : select + " where " + condicao;
}

// Gives the fields their labels and widths, the state columns in a loop of their own. The state
// labels also appear in VerificarCadastro's message, which names the refused rate by its
// displayLabel.
void Declarar(ds::DataSet& d) {
  const struct {
    const char *campo, *rotulo;
    int largura;
  } campos[] = {{"codcfop", "Código", 8},
                {"codigo", "CFOP", 6},
                {"nomecfop", "Natureza da Operação", 40},
                {"observacao", "Observação", 30},
                {"referenciado", "Referenciado / Manifesto", 10},
                {"naoalteraestoque", "Não Altera Estoque", 10},
                {"mantemcustoatual", "Mantém Custo Atual", 10},
                {"gerafinanceiro", "Gerar Financeiro", 10},
                {"tipopreco", "Tipo Preço", 6},
                {"tipocfop", "Tipo CFOP", 10},
                {"servico", "Serviço", 8},
                {"pdvcfop", "PDV", 6},
                {"devolucao", "Devolução", 8},
                {"frete", "Frete", 6},
                {"tributacoesespecificas", "Tributação Específica", 10},
                {"genero", "Gênero", 6},
                {"codbc", "Cód. B.C.C", 6},
                {"cstpis", "CST PIS", 6},
                {"cstcofins", "CST COFINS", 6},
                {"codcredito", "C. Créd. T", 6},
                {"aliquotadiferenciadapis", "% Dif. PIS", 8},
                {"aliquotadiferenciadacofins", "% Dif. COFINS", 8},
                {"aliquotaporunidadepis", "% Und. PIS", 8},
                {"aliquotaporunidadecofins", "% Und. COFINS", 8},
                {"codreceitapagamentopis", "Receita Pag. PIS", 10},
                {"codreceitapagamentocofins", "Receita Pag. COFINS", 10},
                {"codcreditonaotributado", "C. Créd. N", 6},
                {"codcreditoexterior", "C. Créd. E", 6},
                {"cstipi", "CST IPI", 6},
                {"informarbaseicmsoutros", "Base Calc. Outros", 8},
                {"codplanoconta", "Cód. Plano de Contas", 8},
                {"finalidade", "Finalidade", 10},
                {"aliqpis", "% PIS", 8},
                {"aliqcofins", "% COFINS", 8}};
  for (const auto& c : campos) d.DeclareField(c.campo, ds::FieldDeclaration().Label(c.rotulo).Width(c.largura));
  for (const char* uf : kEstados) {
    // "to_2" is a column name and would show its suffix, so it becomes "TO"; the others are only
    // put in capitals, "sp" to "SP".
    std::string rotulo = std::string(uf) == "to_2" ? "TO" : uf;
    // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned
    // char.
    for (char& ch : rotulo) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    d.DeclareField(uf, ds::FieldDeclaration().Label(rotulo).Width(4));
  }
}

// The search of one kind of codes; the list form's own search finds the base query again.
class PesquisaDoTipo {
 public:
  PesquisaDoTipo(platform::dataset::Query& q, TTipoCFOP tipo) : q_(q) { q_.SetSQL(ComCondicao(SelectLista(), tipo)); }
  // Runs also when the search throws, so one search's condition cannot remain for the next. Copies
  // are deleted because each would reset the query again at its own end.
  ~PesquisaDoTipo() { q_.SetSQL(SelectLista()); }
  PesquisaDoTipo(const PesquisaDoTipo&) = delete;
  PesquisaDoTipo& operator=(const PesquisaDoTipo&) = delete;

 private:
  platform::dataset::Query& q_;
};

constexpr const char* kSoDigitos[] = {"cbCstIpi", "cbReceitaPis", "cbReceitaCofins"};

// Swallows a key press whose text has a non-digit: returning true stops the event before the
// watched widget sees it. Pasted text does not come through here as typed characters, which is why
// VerificarCadastro tests the whole text again.
class FiltroDigitos : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* alvo, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const QString t = static_cast<QKeyEvent*>(e)->text();
      // Keys such as Backspace, Enter or Ctrl+C carry no text or a control character, so they pass
      // and the field stays editable.
      if (!t.isEmpty() && t.at(0).isPrint())
        for (QChar c : t)
          if (!c.isDigit()) return true;
    }
    return QObject::eventFilter(alvo, e);
  }
};

// Tests the digit-only combos first and then the state rates, stopping at the first failure with a
// message and the focus on the control at fault. True means that no test failed.
bool VerificarCadastro(app::forms::TFCadastroPadrao& f) {
  for (const char* nome : kSoDigitos) {
    auto* c = f.findChild<app::kit::TDBComboBoxC*>(nome);
    // A panel without this combo skips its test instead of failing the save.
    if (c == nullptr) continue;
    const QString t = c->currentText().trimmed();
    bool digitos = true;
    // Only the ASCII digits count here, whereas QChar::isDigit in the key filter also takes digits
    // of other scripts. An empty text leaves digitos true, so a blank combo is accepted.
    for (QChar ch : t) digitos = digitos && ch >= '0' && ch <= '9';
    if (digitos) continue;
    (void)app::TShell::Alerta().Alerta((c->Rotulo() + ": \"" + t + "\" não é um número").toStdString(),
                                       app::TTipoAlerta::TAPressioneESC);
    c->setFocus();
    return false;
  }
  // A state's rate is the ICMS rate a CT-e to a taker there takes by default: a percentage.
  ds::DataSet* d = f.DSTabela->DataSet();
  for (const char* uf : kEstados) {
    // Without an open dataset there are no rates to read, and the check ends as passed.
    if (d == nullptr || !d->Active()) break;
    const ds::DataField& campo = d->FieldByName(uf);
    // A null rate is allowed, as are 0 and 100 themselves; -1 or 101 is refused.
    if (campo.IsNull() || (campo.AsInteger() >= 0 && campo.AsInteger() <= 100)) continue;
    (void)app::TShell::Alerta().Alerta(campo.displayLabel() + ": alíquota deve estar entre 0 e 100",
                                       app::TTipoAlerta::TAPressioneESC);
    if (auto* e = f.findChild<QWidget*>(QString("ed_") + uf)) e->setFocus();
    return false;
  }
  return true;
}

// Reads the state of the check boxes, so the record's values must already be in the controls when
// this runs.
void AoMostrarCadastro(app::forms::TFCadastroPadrao& f) {
  auto* abas = f.findChild<QTabWidget*>("pcCFOP");
  auto* especifica = f.findChild<QCheckBox*>("DBCheckBox9");
  auto* naoAltera = f.findChild<QCheckBox*>("DBCheckBox2");
  auto* pdv = f.findChild<QCheckBox*>("DBCheckBox6");
  // Without one of these four controls nothing below is done either, neither the digit filters nor
  // the account combo.
  if (abas == nullptr || especifica == nullptr || naoAltera == nullptr || pdv == nullptr) return;
  QWidget* aba = f.findChild<QWidget*>("tsTributacaoEspecifica");
  const auto mostrarAba = [abas, aba](bool v) { abas->setTabVisible(abas->indexOf(aba), v); };
  abas->setCurrentIndex(0);
  // Under the simple regime the specific taxation is not offered, unless the
  // CFOP already has it.
  const bool simples = TFuncoesModuloCFOP::NomeRegimeEmitente() == "Simples";
  mostrarAba(!simples);
  especifica->setEnabled(!simples);
  mostrarAba(especifica->isChecked());
  // clicked comes from the user's action and not from setChecked, so the tab's first state has to
  // be set directly above.
  QObject::connect(especifica, &QCheckBox::clicked, abas, mostrarAba);
  // Stock left alone and point of sale exclude each other: ticking one locks the other.
  QObject::connect(naoAltera, &QCheckBox::clicked, pdv, [pdv](bool marcado) {
    if (marcado) pdv->setEnabled(false);
  });
  QObject::connect(pdv, &QCheckBox::clicked, naoAltera, [naoAltera](bool marcado) {
    if (marcado) naoAltera->setEnabled(false);
  });
  // The codes without a fixed list take digits only: a typed letter never
  // appears (a pasted one is refused at the save).
  for (const char* nome : kSoDigitos) {
    // Only an editable combo has a line edit; the others need no filter. The filter is a child of
    // the combo and is deleted with it.
    if (auto* c = f.findChild<QComboBox*>(nome); c != nullptr && c->lineEdit() != nullptr) {
      // The box hands its keys to its line edit directly: both are watched.
      auto* filtro = new FiltroDigitos(c);
      c->installEventFilter(filtro);
      c->lineEdit()->installEventFilter(filtro);
    }
  }
  if (auto* conta = f.findChild<app::kit::TDBLookupComboBoxC*>("dblPlanoConta")) {
    if (TFuncoesModuloCFOP::ListaPlanoConta) {
      // The list is bound first, so that LerDoCampo can then show the record's account from it.
      TFuncoesModuloCFOP::ListaPlanoConta(*conta);
      conta->LerDoCampo();
    }
    // The hook is tested at the click, not here, so one set after the form was shown still works.
    // With conta as the context object, the connection ends when the combo is destroyed.
    if (auto* b = f.findChild<QPushButton*>("btnPesquisaPlanoConta"))
      QObject::connect(b, &QPushButton::clicked, conta, [conta] {
        if (TFuncoesModuloCFOP::PesquisaPlanoConta) (void)TFuncoesModuloCFOP::PesquisaPlanoConta(*conta);
      });
  }
}

}  // namespace

// The list's select is the same text that PesquisaDoTipo restores, both taken from SelectLista so
// they cannot drift apart. The edit query has its own, wider select.
app::forms::TDefinicaoRegistro TFuncoesModuloCFOP::Definicao() {
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = SelectLista(),
      .selectCadastro = "select " + ColunasCadastro() + " from cfop cf",
      .ordemLista = "codigo",
      .colunaDescricao = "codigo",
      .rotuloDescricao = "CFOP",
      .captionCadastro = "Cadastro CFOP",
      .captionLista = "Lista CFOP",
      .captionPesquisa = "Pesquisa CFOP",
      .captionHistorico = "Histórico CFOP",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroCFOP>(),
      .declararCampos = Declarar,
      .selectLookup = kSelectLookup,
      .colunaLookup = "codigo",
      .ordemLookup = "codigo",
      .aoMostrarCadastro = AoMostrarCadastro,
      .verificarCadastro = VerificarCadastro,
  };
}

// "is true" leaves out codes whose pdvcfop is null as well as false. The other two kinds compare
// the code as a number: 1353 is under TCfEntrada, 5353 under TCfSaida. The cf alias must be the
// one used by the selects this is appended to.
std::string TFuncoesModuloCFOP::CondicaoTipo(TTipoCFOP tipo) {
  switch (tipo) {
    case TTipoCFOP::TCfPDV: return "cf.pdvcfop is true";
    case TTipoCFOP::TCfEntrada: return "cf.codigo < 5000";
    case TTipoCFOP::TCfSaida: return "cf.codigo > 5000";
    case TTipoCFOP::TCfTodos: break;
  }
  return {};
}

void TFuncoesModuloCFOP::Lista(app::kit::TDBLookupComboBoxC& combo, TTipoCFOP tipo) {
  try {
    TModuloRegistro& modulo = CriarDM();
    // The kept base query with this kind's condition, never an earlier one.
    auto& q = modulo.QLookup();
    const std::string sql = ComCondicao(kSelectLookup, tipo);
    // Compares the whole text, so binding the same kind again leaves the query's SQL alone.
    if (q.SQL() != sql) q.SetSQL(sql);
    modulo.Lista(combo);
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "Lista", e, true, false);
  }
}

// Unlike Lista, this catches nothing: an error in the search reaches the caller, after the base
// query has been restored.
long long TFuncoesModuloCFOP::Pesquisa(platform::dataset::DataSet* lista, TTipoCFOP tipo) {
  TModuloRegistro& modulo = CriarDM();
  // Must be a named local: a temporary would end with its own statement and restore the base query
  // before the search ran.
  const PesquisaDoTipo doTipo(modulo.QPesquisa(), tipo);
  return modulo.Pesquisa(lista);
}

long long TFuncoesModuloCFOP::Pesquisa(app::kit::TDBLookupComboBoxC& combo, TTipoCFOP tipo) {
  TModuloRegistro& modulo = CriarDM();
  const PesquisaDoTipo doTipo(modulo.QPesquisa(), tipo);
  // The return value is computed before doTipo is destroyed, so the search still runs on the
  // narrowed query.
  return modulo.Pesquisa(combo);
}

// Takes the issuer with the lowest codemitente. The left join keeps an issuer that has no regime,
// whose null name then becomes "". An error also gives "", which AoMostrarCadastro treats like any
// regime other than "Simples", leaving the specific-taxation box enabled.
std::string TFuncoesModuloCFOP::NomeRegimeEmitente() {
  try {
    const auto r = app::GetConn().ExecuteRaw(
        "select rg.nomeregime from emitente e left join regimetributario rg on rg.codregime = e.codregime "
        "order by e.codemitente limit 1");
    return r.rowCount() == 0 || r.field(0, 0).IsNull() ? std::string() : r.field(0, 0).AsText();
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(kModulo, kTabela, "FormShow", e, true, false);
    return {};
  }
}

}  // namespace registers
