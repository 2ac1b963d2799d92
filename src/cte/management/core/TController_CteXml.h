#pragma once
// Reads and writes of the stored outcome of a CT-e (table xmlcte).
#include <memory>
#include <optional>
#include <string>

#include "cte/management/core/TCteXml.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CteXml {
 public:
  static vx::ivxDAO<TCteXml>::Ptr GetDao();
  // The CT-e's row (the first with that codcte), or an empty one (empty key).
  static std::unique_ptr<TCteXml> Get(int32_t codcte);
  // Inserts or updates the row by its key.
  static void Salvar(TCteXml& xml);
  // Sets status of the CT-e's rows; without a row nothing changes.
  static void AtualizarStatus(int32_t codcte, const std::string& status);

  // What one write changes in the stored outcome; a column left unset keeps its value.
  struct TAlteracao {
    std::optional<std::string> Numerorecibo;
    std::optional<std::string> Numeroprotocolo;
    std::optional<std::string> Chaveacesso;
    std::optional<std::string> Status;
  };
  // The one way the CT-e service writes xmlcte: in its own transaction, locks
  // the CT-e's row, then updates the CT-e's newest xmlcte row or inserts one, so
  // two writers of the same CT-e never leave two rows.
  static void Gravar(int32_t codcte, int32_t empresa_id, const TAlteracao& alteracao);
  // Undoes what one attempt wrote (key `chave` with status `status`), and only
  // while the row still holds it: puts it back as `anterior` held it, or deletes
  // that row when the CT-e had none (`anterior` without a key). A row another
  // writer changed since is left as it is. True when something was undone.
  static bool Restaurar(int32_t codcte, const TCteXml& anterior, const std::string& chave,
                        const std::string& status);
};

}  // namespace cte::gestao
