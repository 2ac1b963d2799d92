#pragma once
// Stores or deletes a correction letter as the letter screens ask, under the
// CT-e's lock with the letter's stored row read there (TAlteracaoCCe): the
// header, then the removal of its stored corrections, then each correction of
// the list, in one transaction, so that a failed save leaves the letter as it
// was before.
#include <string>
#include <vector>

#include "cte/management/core/TCteCCe.h"
#include "cte/management/core/TCteCCeCorrecao.h"

namespace cte::gestao {

class TGravacaoCCe {
 public:
  // Key 0 stores a new letter of carta.Codcte with the sequence drawn under
  // the lock (the highest of the CT-e plus one); when that is not the one the
  // screen showed (carta.Nseqevento, another letter took it meanwhile),
  // Aviso says so. Another key saves that stored letter, which keeps its
  // sequence and message, while it is "Pendente" or "Erro". Either becomes
  // "Pendente"; the corrections are stored under it with ordem 1, 2, 3 ... in
  // list order, and the objects get what was stored. The refusal, with
  // nothing written, or empty; database errors reach the caller with nothing
  // changed, the objects' keys included.
  [[nodiscard]] static std::string Gravar(TCteCCe& carta, std::vector<TCteCCeCorrecao>& correcoes,
                                          std::string& Aviso);
  // Deletes the letter with its corrections unless it was sent or may have
  // been; the refusal, with nothing deleted, or empty.
  [[nodiscard]] static std::string Excluir(int32_t codcte, int32_t codcte_cce);
  // "A CC-e nº <seq> já foi usada por outra carta deste CT-e: esta carta foi
  // gravada com o nº <new>."
  [[nodiscard]] static std::string AvisoSequencia(int32_t vista, int32_t gravada);
};

}  // namespace cte::gestao
