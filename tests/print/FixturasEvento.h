#pragma once
// CT-e events written in code for the event print tests: one registered event of a kind
// about a key, with the content its kind prints.
#include <string>

#include "cte/transmission/TInfEventoCollectionItem.h"

namespace fxtest {

// A registered (135) production event of the kind about the key, sequence 'seq', sent
// 11/12/2026 09:10:00 and registered 09:15:30, its Id built from kind, key and sequence.
void PreencherEvento(cte::TInfEventoCollectionItem& ev, dfe::TZORoTipoEvento tipo, const std::string& chave,
                     int seq = 1);

}  // namespace fxtest
