/*
 * Describes the chart-of-accounts register to the shared forms and prepares its edit form.
 * AoMostrar finds the panel's controls by name, fills the lookup combos and ties the exit and
 * change handlers to them. The nature combo and the cod_nat_cc field follow each other through the
 * positions of Naturezas: leaving the combo stores a position, and leaving the number selects the
 * text at that position. A chosen bank reaches the bank-account register as a filter. Exceptions
 * caught in the handlers go to Log.
 */
#include "registers/planoconta/TFuncoesModuloPlano_de_Contas.h"

#include <QPushButton>
#include <exception>

#include "app/forms/TFCadastroPadrao.h"
#include "app/kit/TAoSair.h"
#include "app/kit/TDBComboBoxC.h"
#include "app/kit/TDBEditC.h"
#include "app/kit/TDBLookupComboBoxC.h"
#include "app/kit/TDataSource.h"
#include "app/shell/TLogErro.h"
#include "platform/dataset/DataField.h"
#include "platform/dataset/DataSet.h"
#include "registers/banco/TFuncoesModuloBanco.h"
#include "registers/banco/TFuncoesModuloBanco_Conta.h"
#include "registers/planoconta/TFuncoesModuloCentro_de_Custo.h"
#include "ui_PainelCadastroPlano_de_Contas.h"

namespace registers {

namespace ds = platform::dataset;
using app::forms::TFCadastroPadrao;
using app::kit::TDBLookupComboBoxC;
using Modulo = TFuncoesModuloPlano_de_Contas;

namespace {

void Log(const char* rotina, const std::exception& e) {
  app::TLogErro::GravaLog(Modulo::kModulo, Modulo::kTabela, rotina, e, true, false);
}

// Leaving the nature: its position in the list (1 to 6) into cod_nat_cc, or nothing.
void NaturezaAoSair(TFCadastroPadrao& f, app::kit::TDBComboBoxC& natureza) {
  try {
    ds::DataSet* d = f.DSTabela->DataSet();
    // A new row being inserted is not among the rows yet, but has its fields.
    if (d == nullptr || !d->Active() || (d->IsEmpty() && !d->Editing())) return;
    ds::DataField& cod = d->FieldByName("cod_nat_cc");
    const auto& lista = Modulo::Naturezas();
    const std::string texto = natureza.currentText().trimmed().toStdString();
    // novo starts null and is filled by a text of the list: "Patrimônio líquido" stands at index 2
    // and gives 3. An empty or unlisted text leaves it null, which clears the field.
    platform::db::Value novo;
    if (!texto.empty()) {
      for (std::size_t i = 0; i < lista.size(); ++i)
        if (lista[i] == texto) novo = platform::db::Value(static_cast<std::int32_t>(i + 1));
    }
    // An unchanged value returns before Editar, so passing through the control does not put the
    // record into edit.
    if (novo == cod.Value() || (novo.IsNull() && cod.IsNull())) return;
    // Editar has to succeed first; on a refusal the field keeps its value.
    if (!f.DSTabela->Editar()) return;
    cod.SetValue(novo);
  } catch (const std::exception& e) {
    Log("DBComboBox3_OnExit", e);
  }
}

// Leaving "C. NAT": a number n shows the n-th nature.
void CodNatAoSair(app::kit::TDBEditC& cod, app::kit::TDBComboBoxC& natureza) {
  try {
    bool ok = false;
    // toInt reports empty text, letters and overflow through ok, and those leave the nature as it
    // is.
    const int n = cod.text().trimmed().toInt(&ok);
    const auto& lista = Modulo::Naturezas();
    if (!ok || n < 1 || n > static_cast<int>(lista.size())) return;
    // n counts from 1 and the list from 0: 4 takes index 3, "Contas de resultado".
    const QString texto = QString::fromStdString(lista[static_cast<std::size_t>(n - 1)]);
    if (natureza.currentText() == texto) return;
    // The user is leaving the number, not this combo, so the combo's own exit handler does not run
    // and its text is written to the field explicitly.
    natureza.setCurrentIndex(natureza.findText(texto));
    (void)natureza.GravarNoCampo();
  } catch (const std::exception& e) {
    Log("DBEdit3_OnExit", e);
  }
}

// A chosen bank narrows the bank-account lookup to its accounts.
void FiltrarPeloBanco(TDBLookupComboBoxC& banco) {
  bool ok = false;
  // A key that is not a positive number leaves the account filter in force as it was.
  const int codbanco = banco.KeyValue().toInt(&ok);
  if (ok && codbanco > 0) TFuncoesModuloBanco_Conta::FiltraBanco(codbanco);
}

// A control the panel lacks is skipped. An exception ends the wiring at that point: what was bound
// so far stays bound, the rest is left undone and the reason goes to the log.
void AoMostrar(TFCadastroPadrao& f) {
  try {
    auto* analitica = f.findChild<TDBLookupComboBoxC*>("dblContaAnalitica");
    auto* ambos = f.findChild<TDBLookupComboBoxC*>("dblContaAmbos");
    auto* estorno = f.findChild<TDBLookupComboBoxC*>("dblContaEstorno");
    auto* banco = f.findChild<TDBLookupComboBoxC*>("dblBanco");
    auto* conta = f.findChild<TDBLookupComboBoxC*>("dblBancoConta");
    auto* centro = f.findChild<TDBLookupComboBoxC*>("dblCentrodeCusto");
    auto* natureza = f.findChild<app::kit::TDBComboBoxC*>("cbNatureza");
    auto* cod = f.findChild<app::kit::TDBEditC*>("edCodNat");
    if (analitica != nullptr) Modulo::Lista_Analitica(*analitica);
    if (ambos != nullptr) Modulo::Lista_Ambos(*ambos);
    if (estorno != nullptr) Modulo::Lista(*estorno);
    if (banco != nullptr) {
      TFuncoesModuloBanco::Lista(*banco);
      // Connected after the bank combo is bound, so a change signalled by the binding itself would
      // not reach the filter.
      QObject::connect(banco, &TDBLookupComboBoxC::_OnChange, banco, [banco] { FiltrarPeloBanco(*banco); });
      if (auto* b = f.findChild<QPushButton*>("btnPesquisaBanco"))
        QObject::connect(b, &QPushButton::clicked, banco, [banco] {
          if (Modulo::PesquisaBanco) (void)Modulo::PesquisaBanco(*banco);
        });
    }
    if (conta != nullptr) {
      TFuncoesModuloBanco_Conta::Lista(*conta);
      // The filter is set again as the account combo takes the focus, so it follows the bank shown
      // at that moment and not just the last change signal.
      if (banco != nullptr) app::kit::TAoSair::Instalar(*conta, [banco] { FiltrarPeloBanco(*banco); }, QEvent::FocusIn);
    }
    if (centro != nullptr) {
      TFuncoesModuloCentro_de_Custo::Lista(*centro);
      if (auto* b = f.findChild<QPushButton*>("btnPesquisaCentrodeCusto"))
        QObject::connect(b, &QPushButton::clicked, centro,
                         [centro] { (void)TFuncoesModuloCentro_de_Custo::Pesquisa(*centro); });
    }
    if (natureza != nullptr) {
      // The handler keeps a reference to the form; the combo was found inside that form and is
      // destroyed with it.
      app::kit::TAoSair::Instalar(*natureza, [&f, natureza] { NaturezaAoSair(f, *natureza); });
      // The number's handler needs both controls, because it writes into the nature combo.
      if (cod != nullptr) app::kit::TAoSair::Instalar(*cod, [cod, natureza] { CodNatAoSair(*cod, *natureza); });
    }
  } catch (const std::exception& e) {
    Log("FormShow", e);
  }
}

}  // namespace

std::function<long long(TDBLookupComboBoxC&)> TFuncoesModuloPlano_de_Contas::PesquisaBanco;

// The position in this list is what cod_nat_cc stores, so reordering or inserting an entry would
// change the meaning of numbers already saved. The texts must also equal the combo's items, since
// both handlers match them whole. The static vector is built at the first call and lives to the
// end of the program, which keeps the returned reference valid.
const std::vector<std::string>& TFuncoesModuloPlano_de_Contas::Naturezas() {
  static const std::vector<std::string> n{"Contas de ativo",     "Contas de passivo",     "Patrimônio líquido",
                                          "Contas de resultado", "Contas de compensação", "Outras"};
  return n;
}

// The list query delivers datacadastro as text; the edit query leaves it in its own type and adds
// inativo, detalhamentorelatoriocaixa and abrirgavetaaolancarnolivrocaixa, which the list does not
// carry. descicao is the column's spelling and has to match in the queries, the orders and the
// field declarations. The aposGravarCadastro hook calls AtualizaSaldoContas of the bank-account
// register and drops its result.
app::forms::TDefinicaoRegistro TFuncoesModuloPlano_de_Contas::Definicao() {
  return {
      .modulo = kModulo,
      .tabela = kTabela,
      .campoChave = kCampoChave,
      .select = "select pn.codplanoconta, pn.descicao, pn.tipo, pn.naturezaconta, pn.tipoconta, pn.nivelconta, "
                "to_char(pn.datacadastro, 'DD/MM/YYYY') as datacadastro, pn.cod_nat_cc, pn.ind_cta, pn.cod_cta, "
                "pn.nome_cta, pn.numeroplanocontacontabil, pn.influenciarelatoriofechamento, pn.planoanual, "
                "pn.contarelacionada, pn.codcentrocusto, pn.codbanco, pn.codcontabanco, pn.codplanocontaambos, "
                "pn.influenciarelatoriogerencial, pn.influenciarelatoriocaixa, pn.codplanocontaestorno, "
                "pn.tipodinheiro from planoconta pn",
      .selectCadastro =
          "select pn.codplanoconta, pn.descicao, pn.tipo, pn.naturezaconta, pn.tipoconta, pn.nivelconta, "
          "pn.datacadastro, pn.cod_nat_cc, pn.ind_cta, pn.cod_cta, pn.nome_cta, pn.numeroplanocontacontabil, "
          "pn.influenciarelatoriofechamento, pn.planoanual, pn.contarelacionada, pn.codcentrocusto, pn.codbanco, "
          "pn.codcontabanco, pn.codplanocontaambos, pn.influenciarelatoriogerencial, pn.influenciarelatoriocaixa, "
          "pn.codplanocontaestorno, pn.tipodinheiro, pn.inativo, pn.detalhamentorelatoriocaixa, "
          "pn.abrirgavetaaolancarnolivrocaixa from planoconta pn",
      .ordemLista = "descicao",
      .colunaDescricao = "descicao",
      .rotuloDescricao = "Descrição",
      .captionCadastro = "Cadastro Plano de Contas",
      .captionLista = "Lista Plano de Contas",
      .captionPesquisa = "Pesquisa Plano de Contas",
      .captionHistorico = "Histórico Plano de Contas",
      .criarPainel = app::forms::PainelDe<Ui::PainelCadastroPlano_de_Contas>(),
      .campos = {{"codplanoconta", ds::FieldDeclaration().Label("Código").Width(8)},
                 {"descicao", ds::FieldDeclaration().Label("Descrição").Width(35)},
                 {"tipo", ds::FieldDeclaration().Label("Tipo").Width(5)},
                 {"naturezaconta", ds::FieldDeclaration().Label("Natureza").Width(22)},
                 {"tipoconta", ds::FieldDeclaration().Label("Tipo").Width(10)},
                 {"nivelconta", ds::FieldDeclaration().Label("Nível").Width(10)},
                 {"datacadastro", ds::FieldDeclaration().Label("Data Cadastro").Width(12)},
                 {"cod_nat_cc", ds::FieldDeclaration().Label("C. NAT").Width(6)},
                 {"ind_cta", ds::FieldDeclaration().Label("Indicador").Width(10)},
                 {"cod_cta", ds::FieldDeclaration().Label("Conta Analítica").Width(8)},
                 {"nome_cta", ds::FieldDeclaration().Label("Nome Conta").Width(20)},
                 {"numeroplanocontacontabil", ds::FieldDeclaration().Label("Nº Plano Contas Contábil").Width(15)},
                 {"influenciarelatoriofechamento",
                  ds::FieldDeclaration().Label("Influência Rel. De Despesas").Width(8).BooleanTexts("Sim", "Não")},
                 {"planoanual", ds::FieldDeclaration().Label("Anual").Width(6).BooleanTexts("Sim", "Não")},
                 {"contarelacionada",
                  ds::FieldDeclaration().Label("Conta Relacionada no Plano de Contas Referenciado da RFB").Width(20)},
                 {"codcentrocusto", ds::FieldDeclaration().Label("Cód. Centro de Custo").Width(8)},
                 {"codbanco", ds::FieldDeclaration().Label("Cód. Banco").Width(8)},
                 {"codcontabanco", ds::FieldDeclaration().Label("Cód. Conta Bancária").Width(8)},
                 {"codplanocontaambos", ds::FieldDeclaration().Label("Plano de Conta Ambos").Width(8)},
                 {"influenciarelatoriogerencial",
                  ds::FieldDeclaration().Label("Influência Rel. Gerencial").Width(8).BooleanTexts("Sim", "Não")},
                 {"influenciarelatoriocaixa",
                  ds::FieldDeclaration().Label("Influência Rel. Caixa").Width(8).BooleanTexts("Sim", "Não")},
                 {"codplanocontaestorno", ds::FieldDeclaration().Label("Cód. Plano de Conta Estorno").Width(8)},
                 {"tipodinheiro", ds::FieldDeclaration().Label("Tipo Dinheiro").Width(8).BooleanTexts("Sim", "Não")},
                 {"inativo", ds::FieldDeclaration().Label("Inativo")},
                 {"detalhamentorelatoriocaixa", ds::FieldDeclaration().Label("Plano de Conta Detalhado")},
                 {"abrirgavetaaolancarnolivrocaixa", ds::FieldDeclaration().Label("Abrir Gaveta Livro Caixa")}},
      .selectLookup = "select pn.codplanoconta, pn.descicao from planoconta pn",
      .colunaLookup = "descicao",
      .ordemLookup = "descicao",
      .aoMostrarCadastro = AoMostrar,
      .aposGravarCadastro = [](TFCadastroPadrao&) { (void)TFuncoesModuloBanco_Conta::AtualizaSaldoContas(); },
  };
}

void TFuncoesModuloPlano_de_Contas::Lista_Ambos(TDBLookupComboBoxC& combo) { CriarDM().Lista(combo); }
void TFuncoesModuloPlano_de_Contas::Lista_Analitica(TDBLookupComboBoxC& combo) { CriarDM().Lista(combo); }

}  // namespace registers
