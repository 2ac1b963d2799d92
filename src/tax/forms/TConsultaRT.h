#pragma once
// What the six read-only modules of the reform tables share: their columns
// are declared read-only (labels, widths, Booleans as "Sim" / "Não", the key
// hidden), their list, view and search forms are the read-only ones, and
// "Visualizar" opens the view on the caller's current row.
//
// The tables are written only by the official download: nothing on these
// screens inserts, changes or deletes a row.
#include <string>
#include <utility>

#include "app/forms/TModuloRegistro.h"

namespace platform::dataset {
class DataSet;
}

namespace tax::forms {

class TConsultaRT {
 public:
  using Campo = std::pair<std::string, platform::dataset::FieldDeclaration>;
  // A column shown with its label (and a width in characters, 0: the type's).
  [[nodiscard]] static Campo Coluna(std::string campo, std::string rotulo, int largura = 0);
  // A Boolean column, shown "Sim" / "Não".
  [[nodiscard]] static Campo Logico(std::string campo, std::string rotulo);
  // The hidden key column "id".
  [[nodiscard]] static Campo Chave();
  // "cast(to_char(<coluna>, 'DD/MM/YYYY') as varchar(10)) as <nome>": a date
  // the lists and searches show as text.
  [[nodiscard]] static std::string DataTexto(const std::string& coluna, const std::string& nome);

  // The definition with the read-only forms (a search form the definition
  // brings stays) and record navigation in the view.
  [[nodiscard]] static app::forms::TDefinicaoRegistro SomenteLeitura(app::forms::TDefinicaoRegistro d);
  // The view's query refuses to edit, insert or delete, whoever asks.
  static void Proteger(app::forms::TModuloRegistro& modulo);

  // Opens the view on the caller's current row; nothing (no message) when the
  // caller has no row. Errors are logged under "Alterar" and shown.
  static void Alterar(app::forms::TModuloRegistro& modulo, platform::dataset::DataSet* lista);
};

}  // namespace tax::forms
