#include "app/shell/TVersaoPrograma.h"

#include <charconv>

namespace app {

int TVersaoPrograma::Major(std::string_view versao) {
  const auto ponto = versao.find('.');
  const std::string_view parte = versao.substr(0, ponto);
  int n = 0;
  const auto [fim, erro] = std::from_chars(parte.data(), parte.data() + parte.size(), n);
  if (erro != std::errc() || fim != parte.data() + parte.size() || parte.empty() || n < 0) return 0;
  return n;
}

std::string TVersaoPrograma::VersaoExe() {
  const int v = Versao();
  return v == 0 ? std::string() : std::to_string(v);
}

}  // namespace app
