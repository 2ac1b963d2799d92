#pragma once
// Property attribute: the column in each dialect, the alias of the table it is
// read from in each dialect, and an optional JSON member name. The one default:
// a PostgreSQL table alias with an empty MySQL alias serves both dialects.
#include <string>

namespace vx {

class Campo {
 public:
  explicit Campo(std::string aNamePg, std::string aNameMY = {}, std::string aAliasPg = {}, std::string aAliasMy = {},
                 std::string aJsonName = {})
      : FNamePg(std::move(aNamePg)),
        FNameMy(std::move(aNameMY)),
        FAliasPg(std::move(aAliasPg)),
        FAliasMy(std::move(aAliasMy)),
        FJsonName(std::move(aJsonName)) {
    if (!FAliasPg.empty() && FAliasMy.empty()) FAliasMy = FAliasPg;
  }
  [[nodiscard]] const std::string& NamePg() const { return FNamePg; }
  [[nodiscard]] const std::string& NameMy() const { return FNameMy; }
  [[nodiscard]] const std::string& AliasPg() const { return FAliasPg; }
  [[nodiscard]] const std::string& AliasMy() const { return FAliasMy; }
  [[nodiscard]] const std::string& JsonName() const { return FJsonName; }

 private:
  std::string FNamePg, FNameMy, FAliasPg, FAliasMy, FJsonName;
};

}  // namespace vx
