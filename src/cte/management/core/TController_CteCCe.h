#pragma once
// Reads and writes of the correction letters of a CT-e (table cte_cce).
#include <memory>
#include <string>

#include "cte/management/core/TCteCCe.h"
#include "framework/dao/ivxDAO.h"

namespace cte::gestao {

class TController_CteCCe {
 public:
  static vx::ivxDAO<TCteCCe>::Ptr GetDao();
  // The letter of that key, or an empty one.
  static std::unique_ptr<TCteCCe> Get(int32_t codcte_cce);
  // Copies of the CT-e's letters by nseqevento ascending.
  static std::unique_ptr<vx::TvxEntidadeLista<TCteCCe>> ListarPorCte(int32_t codcte);
  // The highest nseqevento of the CT-e's letters, whatever their status; 0 when none.
  static int32_t UltimaSequencia(int32_t codcte);
  // Key 0 inserts (the key drawn from the column's sequence is written back into
  // the object); any other key updates that row. A letter without a
  // registration time gets the current one.
  static void Salvar(TCteCCe& cce);
  // Its corrections go with it (cascading key).
  static void Excluir(int32_t codcte_cce);
  // The outcome of sending the letter: status, mensagem and numeroprotocolo,
  // and with a registered event its sending time, in the same statement.
  static void AtualizarRetorno(int32_t codcte_cce, const std::string& status, const std::string& mensagem,
                               const std::string& numeroprotocolo, const vx::TDateTime* datahoraevento = nullptr);
  static void AtualizarArquivoXml(int32_t codcte_cce, const std::string& nomearquivoxml);
};

}  // namespace cte::gestao
