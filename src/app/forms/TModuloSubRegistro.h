#pragma once
// What every module of a parent record's child rows repeats (the remarks,
// documents, components... of one CT-e), from its three constants (module
// name, table, key column), its parent column and its SELECT: the edit query
// of one row, the list query of one parent's rows, the delete of all rows of a
// parent, the embedded list, the edit dialog and the routines Novo, Alterar,
// Excluir, ChamaLista, LiberaLista, ChamaCadastro, ConfirmarCadastro and
// CancelarCadastro. A module's own class (see TRotinasSubRegistro below) owns
// one, made on first use and kept to the end.
//
//   TDefinicaoSubRegistro d;
//   d.modulo = "Percurso"; d.tabela = "cte_percurso"; d.campoChave = "codcte_percurso";
//   d.campoPai = "codcte"; d.alias = "p";
//   d.select = "select p.codcte_percurso, p.codcte, p.ufper from cte_percurso p";
//   d.dialogos = {{"TFCadastroCTE_Percurso", "Percurso", PainelDe<Ui::PainelCadastroCTE_Percurso>()}};
//   TModuloSubRegistro percurso(d);
//   percurso.ChamaLista(*pnPercurso, codcte, dsCTe);   // on the tab page
//   percurso.LiberaLista();                            // when the page is left
//
// A row is written when its dialog is confirmed, independently of the parent's
// own save. The queries follow the program's main connection.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/forms/TFCadastroBasicoPadrao.h"
#include "app/forms/TFListaBasicoPadrao.h"
#include "app/forms/TModuloRegistro.h"  // PainelDe
#include "platform/dataset/Query.h"
#include "platform/db/Value.h"

namespace platform::dataset {
class DataSet;
}
namespace app::kit {
class TDataSource;
}

namespace app::forms {

class TModuloSubRegistro;

// One edit dialog of a module: its object name (the dialog class's name), its
// caption and its panel (the module's Designer form).
struct TDialogoSubRegistro {
  std::string nome{}, caption{};
  std::function<QWidget*()> criarPainel{};
};

// Column values a list is limited to (a remark's kind): its query's parameters
// of those names, and the values a new row of that list takes.
using TFiltroSubRegistro = std::vector<std::pair<std::string, platform::db::Value>>;

// The embedded list: its buttons run the module's routines for the parent in
// CodigoPai; DSPai is the host's data source on the parent row being edited.
class TFListaSubRegistro : public TFListaBasicoPadrao {
  Q_OBJECT
 public:
  TFListaSubRegistro(TModuloSubRegistro& modulo, QWidget* parent);
  TFiltroSubRegistro Filtro;
  void FormShow() override;
  void IniciaLista() override;
  void BtnNovoClick() override;
  void BtnAlterarClick() override;
  void BtnApagarClick() override;

 private:
  TModuloSubRegistro& modulo_;
};

// The edit dialog: Confirmar and Cancelar run the module's routines (always closing on a save).
class TFCadastroSubRegistro : public TFCadastroBasicoPadrao {
  Q_OBJECT
 public:
  explicit TFCadastroSubRegistro(TModuloSubRegistro& modulo, QWidget* parent = nullptr);
  // The host's data source on the parent row (the list's DSPai).
  kit::TDataSource* DSPai = nullptr;
  void BtnConfirmarClick() override;
  void BtnCancelarClick() override;
  void FormShow() override;

 private:
  TModuloSubRegistro& modulo_;
};

// Written with designated initializers, in this order; what is left out keeps its default.
struct TDefinicaoSubRegistro {
  std::string modulo{}, tabela{}, campoChave{};
  std::string campoPai = "codcte";
  // The short alias of the table in the SELECTs.
  std::string alias{};
  // The edit query's SELECT of every column, "from <tabela> <alias>" (no WHERE):
  // the module adds "where <alias>.<key> = :<key> and <alias>.<pai> = :<pai>".
  std::string select{};
  // The list's SELECT (dates as texts...), written as the edit query's (empty:
  // the edit query's); the module adds "where <alias>.<pai> = :<pai>" and one
  // "and <alias>.<coluna> = :<coluna>" per filter column.
  std::string selectLista{};
  std::vector<std::string> colunasFiltro{};
  // The edit dialogs; the first unless escolherDialogo says otherwise.
  std::vector<TDialogoSubRegistro> dialogos{};
  // The dialog for the parent row (the host's data source, null when none):
  // its index in dialogos, or -1 for none (nothing opens, nothing is said).
  std::function<int(kit::TDataSource*)> escolherDialogo{};
  // Labels, widths and visibility of the fields of both queries.
  std::vector<std::pair<std::string, platform::dataset::FieldDeclaration>> campos{};
  std::function<void(platform::dataset::DataSet&)> declararCampos{};
  // Whether the list restores the user's saved grid layout when it shows.
  bool restaurarLayout = true;
  // Whether the duplicate check runs among the parent's rows (controls marked for it).
  bool verificarDuplicados = true;
  // Before a new row: false stops Novo (the routine has said why).
  std::function<bool(TModuloSubRegistro&, long long codigoPai, const TFiltroSubRegistro&)> podeIncluir{};
  // A write of the parent's rows (a confirm or a delete) runs while what this
  // returns lives (the parent held against other stations, say); null stops
  // the write (the routine has said why). Unset: nothing is held.
  std::function<std::shared_ptr<void>(long long codigoPai)> travarPai{};
  // Values of a new row beyond the column defaults, the parent and the filter.
  std::function<void(platform::dataset::DataSet&)> novoRegistro{};
  // The dialog's own steps when it shows (after the base's).
  std::function<void(TFCadastroSubRegistro&)> aoMostrarCadastro{};
  // After a confirm whose checks passed (whether or not the save ran to its
  // end), after a cancel, and after a delete the user confirmed that went
  // through; given the host's data source (null when none).
  std::function<void(kit::TDataSource*)> aposGravar{}, aposCancelar{}, aposExcluir{};
};

class TModuloSubRegistro {
 public:
  explicit TModuloSubRegistro(TDefinicaoSubRegistro definicao);
  ~TModuloSubRegistro();
  TModuloSubRegistro(const TModuloSubRegistro&) = delete;
  TModuloSubRegistro& operator=(const TModuloSubRegistro&) = delete;

  [[nodiscard]] const TDefinicaoSubRegistro& Definicao() const { return def_; }
  [[nodiscard]] platform::dataset::Query& QLista();
  [[nodiscard]] platform::dataset::Query& Tab();

  // Builds the module's list into painel (which it fills), on the rows of
  // codigoPai limited to the filter, and shows it; the module's previous list
  // is freed first (one list per module at a time). Errors are logged under
  // "ChamaLista" and shown; then there is no list.
  TFListaSubRegistro* ChamaLista(QWidget& painel, long long codigoPai, kit::TDataSource* dsPai,
                                 const TFiltroSubRegistro& filtro = {});
  // Frees the module's list, when there is one (the host's tab page was left).
  void LiberaLista();
  // The list shown now (null when none).
  [[nodiscard]] TFListaSubRegistro* Lista() const { return lista_; }

  // Opens the dialog on a new row of codigoPai (key from its sequence, the
  // parent and the list's filter set) / on the list's current row; false when
  // nothing was opened.
  bool Novo(platform::dataset::DataSet* lista, long long codigoPai);
  bool Alterar(platform::dataset::DataSet* lista, long long codigoPai);
  // Asks, then deletes the list's current row with its audit entry (together,
  // or neither: "Não Foi Possível Excluir O Registro Selecionado!"); leaves the
  // list on the row before it. True when it deleted.
  bool Excluir(platform::dataset::DataSet* lista, long long codigoPai);
  // Deletes every row of codigoPai (no audit entry; none to delete is a
  // success). A failure is logged under "Excluir", the user sees "Não Foi
  // Possível Excluir O Registro Selecionado!" and the answer is false; false
  // too, deleting nothing, when travarPai refuses (the routine has said why).
  [[nodiscard]] bool ExcluirPorPai(long long codigoPai);
  // Stores one row of codigoPai with these column values (the others keep their
  // defaults) at once, without dialog, audit entry or message; codigoPai <= 0
  // stores nothing. Throws platform::db::DbError (or std::exception) when the
  // row cannot be stored, so that a caller's transaction is rolled back whole.
  void InserirDireto(long long codigoPai, const std::vector<std::pair<std::string, platform::db::Value>>& valores);
  // Whether a row of codigoPai holds the value in that column of the module's
  // table (compared as text, without the blanks around): a key its parent may
  // hold once. Throws platform::db::DbError when it cannot be read.
  [[nodiscard]] bool PaiTem(long long codigoPai, const std::string& coluna, const platform::db::Value& valor);

  // The dialog for the row already loaded in Tab (see Novo, Alterar).
  void ChamaCadastro(platform::dataset::DataSet* lista, long long codigoPai);
  // Confirmar: required fields, duplicates among the parent's rows, then the
  // save with its audit entry, which closes the dialog. True when it saved.
  bool ConfirmarCadastro(TFCadastroSubRegistro& formulario, bool fechar);
  // Cancelar: the row is dropped (a drawn key is never given back) and the dialog closes.
  void CancelarCadastro(TFCadastroSubRegistro& formulario);

  // Called with every window the module creates, before it is shown (tests take pictures here).
  std::function<void(QWidget&)> aoCriarJanela;

 private:
  void CarregarTab(long long chave, long long codigoPai);
  void Declarar(platform::dataset::DataSet& d);
  void Conectar();
  [[nodiscard]] kit::TDataSource* DSPai() const;
  // The focus back on the list's grid after the row's dialog closed.
  void VoltarParaLista() const;
  TDefinicaoSubRegistro def_;
  std::uint64_t conexao_ = 0;
  std::unique_ptr<platform::dataset::Query> lista_q_, tab_;
  QPointer<TFListaSubRegistro> lista_;
  // The filter of the list in use (a new row takes it).
  TFiltroSubRegistro filtro_;
};

// The routines of one sub-record module class (TFuncoesModulo<module>), which
// names itself as the argument and gives kModulo/kTabela/kCampoChave and its
// definition. Its queries and forms are made on first use and kept to the end.
template <class Modulo>
class TRotinasSubRegistro {
 public:
  static TModuloSubRegistro& CriarDM() {
    static TModuloSubRegistro modulo(Modulo::Definicao());
    return modulo;
  }
  static TFListaSubRegistro* ChamaLista(QWidget& painel, int32_t codcte, kit::TDataSource* host) {
    return CriarDM().ChamaLista(painel, codcte, host);
  }
  static void LiberaLista() { CriarDM().LiberaLista(); }
  static bool Novo(platform::dataset::DataSet* lista, int32_t codcte) { return CriarDM().Novo(lista, codcte); }
  static bool Alterar(platform::dataset::DataSet* lista, int32_t codcte) { return CriarDM().Alterar(lista, codcte); }
  static bool Excluir(platform::dataset::DataSet* lista, int32_t codcte) { return CriarDM().Excluir(lista, codcte); }
};

// The by-CT-e delete, for the modules whose rows are removed with their CT-e by the CT-e module.
template <class Modulo>
class TRotinasSubRegistroExcluirPorCte {
 public:
  [[nodiscard]] static bool Excluir(int32_t codcte) { return Modulo::CriarDM().ExcluirPorPai(codcte); }
};

}  // namespace app::forms
