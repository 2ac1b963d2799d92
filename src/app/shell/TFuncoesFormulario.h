#pragma once
// The data side of the routines every register's forms call: the
// required-field and duplicate checks before a save, the positioning of a list
// after a search, the reload of an edit query from the list's current row, and
// the key sequence check. (Walking a form's controls comes with the forms; they
// hand the fields to these routines.)
//
// Failures are written to the error log and shown; the checks then answer
// false, so a failing check never lets a save go on.
#include <string>
#include <string_view>
#include <vector>

namespace platform::dataset {
class DataSet;
class DataField;
class Query;
}  // namespace platform::dataset
namespace platform::db {
class Connection;
}

namespace app {

class TFuncoesFormulario {
 public:
  // One control's part in the required-field check: the field and the caption
  // of its title label ("" when it has none).
  struct CampoObrigatorio {
    const platform::dataset::DataField* campo;
    std::string titulo;
  };
  // False at once (no message) when the dataset is not editing or inserting.
  // Otherwise the first field whose text is empty is reported as
  // "<título> Não Informado" (or "Verifique Os Campos Em Negrito!" without a
  // title) and the answer is false; *primeiroFaltando receives its index.
  [[nodiscard]] static bool VerificaCamposObrigatorios(const platform::dataset::DataSet& dados,
                                                       const std::vector<CampoObrigatorio>& campos,
                                                       int* primeiroFaltando = nullptr);
  // The fields of the dataset marked required, titled by their display labels.
  [[nodiscard]] static std::vector<CampoObrigatorio> CamposMarcados(const platform::dataset::DataSet& dados);

  // True when no other row of the table (key column differs; same parent when a
  // parent field is given) holds the value of campoValor in the column of that
  // name. Texts compare trimmed, ignoring case and accents, floating-point
  // columns as numbers; all values are bound parameters, the table and column
  // names are the module's own constants checked against the table. On a
  // duplicate shows
  // "<label> <value> já Informado no <key label> <key>" and answers false.
  [[nodiscard]] static bool TestaCampoDuplicado(platform::db::Connection& conexao, std::string_view tabela,
                                                const platform::dataset::DataField* campoPai,
                                                const platform::dataset::DataField& campoChave,
                                                const platform::dataset::DataField& campoValor);
  // The same check without showing anything or catching: its message, "" when
  // no other row holds the value.
  [[nodiscard]] static std::string CampoDuplicado(platform::db::Connection& conexao, std::string_view tabela,
                                                  const platform::dataset::DataField* campoPai,
                                                  const platform::dataset::DataField& campoChave,
                                                  const platform::dataset::DataField& campoValor);
  // Holds, to the end of the caller's transaction, the lock of one value of a
  // table's column, its text compared as the duplicate check compares it
  // (blanks around, case and accents aside): two stations that find or create
  // a row by that value (a participant's CNPJ/CPF, a city's name) do it one
  // after the other, so the second finds the first's row. Another station's
  // hold is waited for with "Aguardando outra estação…" and given up after
  // segundosEspera (lock_not_available, which the clerk reads as a wait given
  // up). Outside a transaction throws std::logic_error: the lock would end
  // with the statement.
  static void TravarValor(platform::db::Connection& conexao, std::string_view tabela, std::string_view coluna,
                          const std::string& valor);
  static inline int segundosEspera = 30;

  // Positions the list on the key (exact match); when the row is not loaded,
  // refreshes the list and tries once more. A key of 0 or less does nothing.
  static void PesquisaPadrao(std::string_view campoChave, long long codigo, platform::dataset::DataSet& lista);
  // Closes the edit query, sets each of its parameters from the same-named
  // field of the list's current row and opens it again.
  static void PreencheParametro(platform::dataset::Query& edicao, const platform::dataset::DataSet& lista);

  // Moves the key sequence of the table forward when rows hold higher keys
  // (rows imported with explicit keys); a sequence is never set back, so a key
  // is never used twice. Errors are logged and shown, not raised.
  static void AtualizaSequencia(platform::db::Connection& conexao, std::string_view tabela, std::string_view campo);
};

}  // namespace app
