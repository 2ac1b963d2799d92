#pragma once
// The city register: its list, edit, search and history forms, the lookup and
// search that other registers' edit forms use for their city combos (each city
// as its name, " - " and its state, by name then state), and the city of an
// IBGE municipality code.
#include "app/forms/TFuncoesModulo.h"

namespace platform::db {
class Connection;
}

namespace registers {

class TFuncoesModuloCidade : public app::forms::TRotinasCadastro<TFuncoesModuloCidade>,
                             public app::forms::TRotinasLista<TFuncoesModuloCidade>,
                             public app::forms::TRotinasLookup<TFuncoesModuloCidade> {
 public:
  static constexpr const char* kModulo = "Cidade";
  static constexpr const char* kTabela = "cidade";
  static constexpr const char* kCampoChave = "codcidade";

  // Queries, labels, captions and the edit panel of the register.
  [[nodiscard]] static app::forms::TDefinicaoRegistro Definicao();

  using TRotinasLista::Pesquisa;
  using TRotinasLookup::Pesquisa;

  // The city of that IBGE code (the lowest key when two cities have it); 0 when
  // none has it, or on an error (logged and shown).
  [[nodiscard]] static int CodcidadeMunicipio(int codigomunicipio);
  // The same on that connection (a caller's transaction), raising what fails.
  [[nodiscard]] static int CodcidadeMunicipio(platform::db::Connection& conexao, int codigomunicipio);
};

}  // namespace registers
