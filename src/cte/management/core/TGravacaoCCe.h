#pragma once
// Stores a correction letter as the letter screen edits it: the header, then
// the removal of its stored corrections, then each correction of the list, in
// one transaction, so that a failed save leaves the letter as it was before.
#include <vector>

#include "cte/management/core/TCteCCe.h"
#include "cte/management/core/TCteCCeCorrecao.h"

namespace cte::gestao {

class TGravacaoCCe {
 public:
  // Inserts the header when its key is 0 (the key is written back), else
  // updates it; the corrections are stored under that key with ordem 1, 2, 3
  // ... in list order (their keys and ordem written back). Database errors
  // reach the caller with nothing changed, the objects' keys included.
  static void Gravar(TCteCCe& carta, std::vector<TCteCCeCorrecao>& correcoes);
};

}  // namespace cte::gestao
