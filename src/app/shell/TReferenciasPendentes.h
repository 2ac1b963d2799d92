#pragma once
// The foreign keys a schema script added NOT VALID because rows of an older
// database might already point at nothing. Nothing is deleted to make a key
// hold: each key no row breaks is validated; for each other one, the rows that
// break it are listed (their primary key and the columns that point at
// nothing), so that someone can correct them, and the key is tried again at
// the next update. A NOT VALID key already refuses new broken rows and the
// delete of a row in use; validating it records that the old rows hold too.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::db {
class Connection;
}

namespace app {

class TReferenciasPendentes {
 public:
  // Rows listed per key; the count says how many there are in all.
  static constexpr int kMaximoLinhas = 50;

  struct Chave {
    std::string tabela, nome, tabelaReferida;
    std::vector<std::string> colunas;   // the key's columns in the table
    std::int64_t linhasQuebradas = 0;   // rows pointing at nothing
    std::vector<std::string> linhas;    // up to kMaximoLinhas of them: "codparticipante 12, codcidade 999"
    bool validada = false;
  };

  // Every key of the database not yet validated, each validated when nothing
  // breaks it, or else listed. Throws the connection's DbError; a key whose
  // validation fails for another reason (another session changed the rows
  // meanwhile) stays unvalidated and is reported with its rows again.
  [[nodiscard]] static std::vector<Chave> ValidarOuListar(platform::db::Connection& conexao);

  // The text of a key left unvalidated, for the error log.
  [[nodiscard]] static std::string Texto(const Chave& chave);
};

}  // namespace app
