#pragma once
// One program version as the update service reports it (answer of
// "getversao"): the newest version number and the address of its archive.
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct TPrograma {
  int codprogramas = 0;
  std::string nomeprograma;
  std::string obs;
  int versao = 0;
  std::string projeto;
  std::string url;
  std::string nomeexe;

  // Reads the JSON object of an answer, members matched without regard to
  // case; nullopt when the text is not a JSON object (or is larger than 64 KiB).
  [[nodiscard]] static std::optional<TPrograma> DoJson(std::string_view json);
};

}  // namespace app
