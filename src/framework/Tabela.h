#pragma once
// Class attribute: the entity's table in each SQL dialect and its table alias.
// Texts are kept as declared; consumers lower-case them.
#include <string>

namespace vx {

class Tabela {
 public:
  Tabela(std::string aNamePg, std::string aNameMY, std::string aAlias)
      : FNamePg(std::move(aNamePg)), FNameMy(std::move(aNameMY)), FAlias(std::move(aAlias)) {}
  [[nodiscard]] const std::string& NamePg() const { return FNamePg; }
  [[nodiscard]] const std::string& NameMy() const { return FNameMy; }
  [[nodiscard]] const std::string& Alias() const { return FAlias; }

 private:
  std::string FNamePg, FNameMy, FAlias;
};

}  // namespace vx
