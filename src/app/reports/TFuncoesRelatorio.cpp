/*
 * Ties the base forms' report buttons to the report routines and carries each one through to its
 * window or preview. Registrar installs the two handlers: one leads to a module's report list,
 * where reports are created, edited, deleted and printed, the other to the quick list of a search
 * grid. Creating and editing share the data module's TabRelatorio, so a Prepara step must position
 * it before ChamaCadastroRelatorio opens the designer on it. Both ways of printing end in
 * Visualizar.
 */
#include "app/reports/TFuncoesRelatorio.h"

#include <QApplication>
#include <QTimer>

#include "app/forms/TComandosFormulario.h"
#include "app/forms/TFListaPadrao.h"
#include "app/forms/TFPesquisaPadrao.h"
#include "app/kit/TDBGridC.h"
#include "app/kit/TDataSource.h"
#include "app/reports/ERelatorioUsuario.h"
#include "app/reports/TDMRelatorio.h"
#include "app/reports/TDadosRelatorio.h"
#include "app/reports/TFCadastroRelatorio.h"
#include "app/reports/TFFiltroRelatorio.h"
#include "app/reports/TFListaRelatorio.h"
#include "app/reports/TFSelecionaOrientacao.h"
#include "app/reports/TImpressaoRelatorio.h"
#include "app/reports/TListaRapida.h"
#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProjeto.h"
#include "app/shell/TShell.h"
#include "platform/dataset/Query.h"
#include "platform/report/TSaidaRelatorio.h"
#include "ui_TFListaPadrao.h"
#include "ui_TFPesquisaPadrao.h"

namespace app::reports {

namespace ds = platform::dataset;
namespace db = platform::db;
namespace rp = platform::report;

namespace {

const char* const kFabricante =
    "Relatório Elaborado Pela Tarvisk, Caso Seja Necessário Altera-lo Entre em Contato Com o Suporte!";

void Log(const char* rotina, const std::exception& e) {
  TLogErro::GravaLog("Relatório", "relatorio", rotina, e, true, false);
}

// A report is the maker's when numerorelatorio is above 0; null, 0 or a dataset without that
// column count as the user's own. The delete routine passes the list itself, so the list's query
// has to select the column for the refusal to work.
bool DoFabricante(const ds::DataSet& d) {
  const int i = d.FindField("numerorelatorio");
  return i >= 0 && !d.Value(i).IsNull() && d.Fields(i).AsInteger() > 0;
}

}  // namespace

void TFuncoesRelatorio::Registrar() {
  forms::TComandosFormulario::relatorio = [](forms::TFListaPadrao& lista) {
    // The report list is itself a list form, so its button arrives here too. It must print the
    // selected report, not open a second report list over the first.
    if (auto* r = dynamic_cast<TFListaRelatorio*>(&lista)) {
      r->BtnRelatorioClick();
      return;
    }
    try {
      ChamaListaRelatorio(lista.Modulo, TGradeModulo::DaGrade(*lista.ui().DGLista));
    } catch (const std::exception& e) {
      Log("ChamaListaRelatorio", e);
    }
  };
  forms::TComandosFormulario::imprimir = [](forms::TFPesquisaPadrao& p) {
    try {
      ImprimeLista(p);
    } catch (const std::exception& e) {
      TLogErro::GravaLog("Relatório", "", "ImprimeLista", e, true, false);
    }
  };
}

void TFuncoesRelatorio::ChamaListaRelatorio(const std::string& modulo, const TGradeModulo& grade) {
  auto& dm = TDMRelatorio::CriarDM();
  TFListaRelatorio f(dm, modulo, grade, QApplication::activeWindow());
  if (aoMostrarJanela) QTimer::singleShot(0, &f, [&f] { aoMostrarJanela(&f); });
  f.exec();
  TProjeto::LiberaMemoria();
}

int TFuncoesRelatorio::PreparaNovo(TDMRelatorio& dm, const std::string& modulo, const TGradeModulo& grade) {
  dm.TabRelatorio.Close();
  // Code 0 stands for no report, as it does in ImprimeRelatorio, so the table is opened without
  // asking for an existing one and Append starts the new row.
  dm.TabRelatorio.Params().Set("codrelatorio", db::Value(std::int64_t{0}));
  dm.TabRelatorio.Open();
  dm.TabRelatorio.Append();
  dm.TabRelatorio.FieldByName("modulo").SetValue(db::Value(modulo));
  // The key is read while the row is still unposted, because the definitions and the grid's
  // columns are filed under it before the designer opens.
  const int cod = static_cast<int>(dm.TabRelatorio.FieldByName("codrelatorio").AsInteger());
  dm.AbreDefinicoesRelatorio(cod);
  // A grid description without a dataset skips this step, and no columns are copied from the grid.
  if (grade.dados) dm.CarregaCamposRelatorio(cod, grade.colunas, *grade.dados);
  return cod;
}

bool TFuncoesRelatorio::PreparaAlterar(TDMRelatorio& dm, const ds::DataSet& lista) {
  if (!lista.Active() || lista.IsEmpty()) {
    TShell::Alerta().Alerta("Não Existe Informação A Ser Alterada!", TTipoAlerta::TAPressioneESC);
    return false;
  }
  const db::Value cod = lista.Value(lista.FindField("codrelatorio"));
  dm.TabRelatorio.Close();
  dm.TabRelatorio.Params().Set("codrelatorio", cod);
  dm.TabRelatorio.Open();
  const int c = static_cast<int>(dm.TabRelatorio.FieldByName("codrelatorio").AsInteger());
  dm.AbreDefinicoesRelatorio(c);
  // Checked on the freshly opened row rather than on the list, so the list need not carry
  // numerorelatorio. A refusal comes before Edit and leaves the table open but not in edit state.
  if (DoFabricante(dm.TabRelatorio)) {
    TShell::Alerta().Alerta(kFabricante, TTipoAlerta::TAPressioneESC);
    return false;
  }
  dm.TabRelatorio.Edit();
  return true;
}

void TFuncoesRelatorio::ChamaCadastroRelatorio(TDMRelatorio& dm, ds::DataSet* lista, const TGradeModulo& grade) {
  TFCadastroRelatorio f(dm, grade, QApplication::activeWindow());
  f.ListaChamada = lista;
  if (aoMostrarJanela) QTimer::singleShot(0, &f, [&f] { aoMostrarJanela(&f); });
  f.exec();
  TProjeto::LiberaMemoria();
}

void TFuncoesRelatorio::RelatorioNovo(ds::DataSet* lista, const std::string& modulo, const TGradeModulo& grade) {
  try {
    auto& dm = TDMRelatorio::CriarDM();
    // The returned key is not needed here: the designer works on the row that the data module now
    // holds.
    PreparaNovo(dm, modulo, grade);
    ChamaCadastroRelatorio(dm, lista, grade);
  } catch (const std::exception& e) {
    Log("RelatorioNovo", e);
  }
}

void TFuncoesRelatorio::RelatorioAlterar(ds::DataSet* lista, const TGradeModulo& grade) {
  try {
    auto& dm = TDMRelatorio::CriarDM();
    // A missing list ends quietly, while an empty list or a maker's report has already raised its
    // alert inside PreparaAlterar.
    if (lista == nullptr || !PreparaAlterar(dm, *lista)) return;
    ChamaCadastroRelatorio(dm, lista, grade);
  } catch (const std::exception& e) {
    Log("RelatorioAlterar", e);
  }
}

void TFuncoesRelatorio::RelatorioExcluir(ds::Query& lista) { RelatorioExcluir(TDMRelatorio::CriarDM(), lista); }

void TFuncoesRelatorio::RelatorioExcluir(TDMRelatorio& dm, ds::Query& lista) {
  if (!lista.Active() || lista.IsEmpty()) {
    TShell::Alerta().Alerta("Não Existe Informação A Ser Excluída!", TTipoAlerta::TAPressioneESC);
    return;
  }
  if (DoFabricante(lista)) {
    TShell::Alerta().Alerta(kFabricante, TTipoAlerta::TAPressioneESC);
    return;
  }
  // Asked last, so the user is never asked to confirm a deletion that the checks above refuse.
  if (!TShell::Alerta().Alerta("Deseja Excluir O Registro Selecionado?", TTipoAlerta::TASimNao)) return;
  try {
    const db::Value cod = lista.FieldByName("codrelatorio").Value();
    dm.TabRelatorio.Close();
    dm.TabRelatorio.Params().Set("codrelatorio", cod);
    dm.TabRelatorio.Open();
    dm.ExcluirRelatorio(static_cast<int>(lista.FieldByName("codrelatorio").AsInteger()), true, true);
    // Steps off the deleted row before the reload: from record 3 the cursor goes to 2, while at
    // record 1 there is no earlier row to go to.
    if (lista.RecNo() > 1) lista.Prior();
    lista.Refresh();
  } catch (const std::exception& e) {
    TLogErro::GravaLog("Relatório", "relatorio", "RelatorioExcluir", e.what(), false, false);
    TShell::Alerta().Alerta("Não Foi Possível Excluir o Registro Selecionado!", TTipoAlerta::TAPressioneESC);
  }
}

void TFuncoesRelatorio::Visualizar(rp::TRelatorio& relatorio) {
  rp::TDocumentoPdf doc;
  doc.titulo = relatorio.titulo;
  // The preview window is created inside the call below, so there is no reference to capture. The
  // timer fires once an event loop runs and finds the window as the active modal one.
  if (aoMostrarJanela)
    QTimer::singleShot(0, [] {
      if (auto* w = QApplication::activeModalWidget()) aoMostrarJanela(w);
    });
  rp::TSaidaRelatorio::Visualizar(relatorio, QString::fromStdString(relatorio.titulo), doc);
}

void TFuncoesRelatorio::ImprimeRelatorio(int codrelatorio, const TGradeModulo& grade) {
  // Both report windows send 0 when no row is current, so this is where an empty selection gets
  // its message.
  if (codrelatorio <= 0) {
    TShell::Alerta().Alerta("Não Existe Relatório Para Ser Impresso!", TTipoAlerta::TAPressioneESC);
    return;
  }
  auto& conexao = GetConn();
  const auto d = TDefinicaoRelatorio::Carregar(conexao, codrelatorio);
  // Thrown rather than shown as an alert; the click handlers of the list and search windows catch
  // it and pass it to the log routine.
  if (grade.sql.empty()) throw ERelatorioUsuario("A lista deste módulo não tem consulta de onde o relatório leia suas linhas.");
  // Stored field names are checked before the prompt: nothing is asked for a report
  // that cannot print.
  const std::string base = TDadosRelatorio::TextoBase(grade.sql);
  TDadosRelatorio::VerificarCampos(
      d, TDadosRelatorio::Colunas(conexao, base, TDadosRelatorio::ParametrosDoTexto(conexao, base, grade.params)));
  // Without filters no prompt appears and this result goes on as it is. A confirmed prompt
  // replaces it whole with one text per filter, in the order of d.filtros.
  std::vector<std::string> valores = TImpressaoRelatorio::ValoresPadrao(d);
  if (!d.filtros.empty()) {
    TFFiltroRelatorio prompt(d.filtros, QApplication::activeWindow());
    if (aoMostrarJanela) QTimer::singleShot(0, &prompt, [&prompt] { aoMostrarJanela(&prompt); });
    prompt.exec();
    if (!prompt.Confirmou) return;
    valores = prompt.Valores();
  }
  // Declared before r so that it is destroyed after it: the query then lives as long as the report
  // laid out from it, through the whole preview.
  ds::Query dados(conexao);
  auto r = TImpressaoRelatorio::Preparar(d, dados, grade.sql, grade.params, valores,
                                         TImpressaoRelatorio::Cabecalho(conexao, d.nomerelatorio));
  Visualizar(*r);
}

void TFuncoesRelatorio::ImprimeLista(forms::TFPesquisaPadrao& p) {
  int orientacao = 0;
  {
    // The inner scope destroys the chooser before the list is built; only the number is carried
    // out of it.
    TFSelecionaOrientacao escolha(&p);
    if (aoMostrarJanela) QTimer::singleShot(0, &escolha, [&escolha] { aoMostrarJanela(&escolha); });
    escolha.exec();
    orientacao = escolha.orientacao;
  }
  auto& grade = *p.ui().DGLista;
  ds::DataSet* dados = grade.DataSource() ? grade.DataSource()->DataSet() : nullptr;
  // A grid without a dataset, or with a closed one, prints nothing and gives no message.
  if (dados == nullptr || !dados->Active()) return;
  std::string pesquisa = p.ui().edtPesquisaSimples->text().toStdString();
  const std::string avancada = p.ui().edtPesquisaAvancada->text().toStdString();
  // The space is added only between two texts: "abc" and "def" give "abc def", while "def" alone
  // gets no leading space.
  if (!avancada.empty()) pesquisa += (pesquisa.empty() ? "" : " ") + avancada;
  const std::string filtro = p.ui().mFiltroAplicado->toPlainText().toStdString();
  // A list prints also without a company row to head it (no row reads as "");
  // a database that fails the read stops the print, with its one message.
  const std::string razao = TImpressaoRelatorio::RazaoSocial(GetConn());
  TCabecalhoRelatorio cab{p.Modulo, razao, QDateTime::currentDateTime()};
  // This is the same dataset the grid shows, so its controls are switched off while the list is
  // built and previewed. Each DisableControls needs one EnableControls, on the normal way out and
  // in the catch alike.
  dados->DisableControls();
  try {
    auto r = TListaRapida::Montar(grade.ColunasAtuais(), *dados, grade.font(), cab, pesquisa, filtro, orientacao == 1);
    Visualizar(*r);
  } catch (...) {
    // Without this a failed print would leave the search grid cut off from its data. The exception
    // then goes on to the handler set in Registrar, which logs it.
    dados->EnableControls();
    throw;
  }
  dados->EnableControls();
}

}  // namespace app::reports
