#pragma once
// The fixed vocabulary of correction letters: the fields the correction editor
// offers, one catalogue per CT-e model, and the group/field names no correction
// may change (the tax authority rejects such a letter). The excluded test runs
// when the user confirms a correction and again before a letter is sent, so a
// correction that reaches the event another way (a stored pending letter, another
// caller) is stopped too.
#include <string>
#include <string_view>
#include <vector>

namespace cte::gestao {

// One correctable field. GrupoAlterado + CampoAlterado identify the entry
// (compared without regard to case by every user of the catalogue).
struct TCampoCorrigivelCCe {
  std::string NomeAmigavel;   // label of the editor's field picker
  std::string GrupoAlterado;  // XML group, as the event names it (at most 20 characters)
  std::string CampoAlterado;  // XML field, as the event names it (at most 20 characters)
  bool ExigeNroItem = false;  // repeated group: the correction needs an item number 1..99
  std::string Dica;           // hint under the picker
};

// The catalogue of model 67 when Modelo is "67", otherwise (any other text, the
// empty one included) the catalogue of model 57. A new array on every call.
[[nodiscard]] std::vector<TCampoCorrigivelCCe> CamposCorrigiveisCCe(std::string_view Modelo);

// True when the trimmed group + "." + the trimmed field is on the excluded list of
// model "57" or "67" (case ignored throughout). Any other model text, or an empty
// group with an empty field, is never excluded.
[[nodiscard]] bool CampoProibidoCCe(std::string_view Modelo, std::string_view Grupo, std::string_view Campo);

}  // namespace cte::gestao
