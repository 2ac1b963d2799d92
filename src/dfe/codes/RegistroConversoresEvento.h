#pragma once
// Registries of event-code converters by document name. Each document's code unit
// registers its converter while the program starts (from a static initialiser),
// before any other thread exists; afterwards the registries are only read, so they
// carry no lock.
//
// There are two registries: the one read by TextoParaTipoEventoDFe, and the older
// one in namespace dfe::legado, which receives the CT-e converter and which nothing
// reads but its own listing.
#include <string>
#include <string_view>
#include <vector>

#include "dfe/codes/Enumeracoes.h"

namespace dfe {

using TStrToTpEvento = TZORoTipoEvento (*)(bool& ok, std::string_view s);

struct TStrToTpEventoDFe {
  TStrToTpEvento StrToTpEventoMethod = nullptr;
  std::string NomeDFe;  // upper-cased (ASCII a-z only)
};

// Appends the converter under the upper-cased name; a name already present keeps its
// first converter.
void RegistrarConversorTpEvento(TStrToTpEvento conversor, std::string_view nomeDFe);
// Calls the converter registered under the upper-cased name; teNaoMapeado with ok
// false when there is none.
[[nodiscard]] TZORoTipoEvento TextoParaTipoEventoDFe(bool& ok, std::string_view codigo, std::string_view nomeDFe);
// The entries in registration order.
[[nodiscard]] const std::vector<TStrToTpEventoDFe>& ConversoresTpEventoRegistrados();

namespace legado {
void RegistrarConversorTpEvento(TStrToTpEvento conversor, std::string_view nomeDFe);
[[nodiscard]] const std::vector<TStrToTpEventoDFe>& ConversoresTpEventoRegistrados();
}  // namespace legado

}  // namespace dfe
