#pragma once
// One ORDER BY column with its direction. AdicionaAlias prefixes the column with
// its table alias; Raw writes the name as it stands, which is accepted only for
// plain (optionally qualified) column names so that no caller text reaches the
// statement unchecked.
#include <string>

namespace vx {

enum class TCOType { tcoCrescente, tcoDecrescente };
using enum TCOType;

class TCampoOrder {
 public:
  TCampoOrder(const std::string& aNome, TCOType aTipo);
  static TCampoOrder New(const std::string& aNome, TCOType aTipo, bool aAdicionaAlias = true);
  // Throws EvxColunaDesconhecida when aNome is not a plain column name.
  static TCampoOrder NewRaw(const std::string& aNome, TCOType aTipo);

  [[nodiscard]] const std::string& Nome() const { return FNome; }
  [[nodiscard]] TCOType Tipo() const { return FTipo; }
  [[nodiscard]] bool AdicionaAlias() const { return FAdicionaAlias; }
  [[nodiscard]] bool Raw() const { return FRaw; }

 private:
  std::string FNome;
  TCOType FTipo;
  bool FAdicionaAlias = true;
  bool FRaw = false;
};

}  // namespace vx
