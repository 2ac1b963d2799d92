#pragma once
// The audit trail: one historicoregistro row per insert, delete, and update
// that changed at least one field, with a readable text of the change:
//
//   Nome Funcionario.......: <user>
//   Data / Hora Alteração..: dd/mm/yyyy hh:mm:ss
//   Modulo.................: <module>
//   Tabela Banco...........: <table>
//   Codigo.................: <key>
//   sequência..............: <sequence>
//   (empty)
//   insert: "********** Registro Inserido **********", per field
//           "Campo..: <label>", ".......: <value>", "-----------------------------"
//   update: "---------- Informações Alteradas ----------", (empty), per changed
//           field "Campo......: <label>", "-Anterior..: <old>", "-Novo......: <new>",
//           "-----------------------------"
//   delete: "********** REGISTRO EXCLUÍDO **********", fields as for an insert
//
// each line followed by CR LF. Plain binary fields (TBlobField) are left out; a
// credential column (DeclararSegredo) gives "(alterado)" for its value when set
// or changed, and an update lists it without its old value.
// Values are the fields' texts: dates dd/mm/yyyy, Booleans "True"/"False".
#include <string>
#include <string_view>

#include "platform/types/TDateTime.h"

namespace platform::dataset {
class DataSet;
}
namespace platform::db {
class Connection;
}

namespace app {

enum class TTipoAlteracao { Insercao = 0, Alteracao = 1, Exclusao = 2 };

class THistoricoRegistro {
 public:
  // The text of the entry; empty for an update in which no field differs.
  [[nodiscard]] static std::string Texto(const platform::dataset::DataSet& dados, std::string_view modulo,
                                         std::string_view tabela, int codregistro, int sequencia, TTipoAlteracao tipo,
                                         std::string_view nomeFuncionario, vx::TDateTime momento);
  // A column of that table holds a credential: its entries never carry its value.
  static void DeclararSegredo(std::string_view tabela, std::string_view coluna);
  [[nodiscard]] static bool EhSegredo(std::string_view tabela, std::string_view coluna);
  // "Inserção", "Alteração", "Exclusão".
  [[nodiscard]] static const char* NomeTipo(TTipoAlteracao tipo);
  // Writes the entry of the logged-in user on conexao; false (nothing written)
  // for an update that changed nothing. Throws when the insert fails. Run it in
  // the transaction of the change it records (TProjeto::Gravar does).
  static bool GravaHistoricoRegistro(platform::db::Connection& conexao, const platform::dataset::DataSet& dados,
                                     std::string_view modulo, std::string_view tabela, int codregistro, int sequencia,
                                     TTipoAlteracao tipo);
};

}  // namespace app
