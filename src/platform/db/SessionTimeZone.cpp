#include "platform/db/SessionTimeZone.h"

#include <cstdlib>
#include <fstream>

namespace platform::db {

namespace fs = std::filesystem;

bool SessionTimeZone::IsZoneName(std::string_view name, const fs::path& zoneinfo) {
  if (name.empty() || name.size() > 64 || name.front() == '/' || name.back() == '/') return false;
  for (const char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                    c == '+' || c == '-' || c == '/';
    if (!ok) return false;
  }
  for (const auto& parte : fs::path(std::string(name)))
    if (parte == "." || parte == ".." || parte.empty()) return false;
  // A zone file of the database starts with its magic; a folder or any other file is no zone.
  std::ifstream in(zoneinfo / std::string(name), std::ios::binary);
  char magic[4] = {};
  return in.read(magic, sizeof magic) && std::string_view(magic, sizeof magic) == "TZif";
}

std::string SessionTimeZone::Resolve(const Sources& s) {
  // An empty TZ puts the C library's clock on UTC.
  if (s.tz != nullptr && *s.tz == '\0') return "UTC";
  if (s.tz != nullptr) {
    std::string_view tz = s.tz;
    if (tz.front() == ':') tz.remove_prefix(1);
    // The process keeps to the TZ it was given, even when it is a rule the server may read otherwise.
    return IsZoneName(tz, s.zoneinfo) ? std::string(tz) : kDefault;
  }
  std::error_code ec;
  const fs::path alvo = fs::read_symlink(s.localtime, ec);
  if (!ec) {
    // ../usr/share/zoneinfo/America/Manaus: what follows the last "zoneinfo/".
    const std::string texto = alvo.lexically_normal().generic_string();
    const auto p = texto.rfind("zoneinfo/");
    if (p != std::string::npos) {
      const std::string nome = texto.substr(p + 9);
      if (IsZoneName(nome, s.zoneinfo)) return nome;
    }
  }
  std::ifstream arquivo(s.timezoneFile);
  std::string nome;
  if (arquivo && std::getline(arquivo, nome)) {
    while (!nome.empty() && (nome.back() == ' ' || nome.back() == '\r')) nome.pop_back();
    if (IsZoneName(nome, s.zoneinfo)) return nome;
  }
  return kDefault;
}

std::string SessionTimeZone::OfProcess() {
  Sources s;
  s.tz = std::getenv("TZ");
  return Resolve(s);
}

}  // namespace platform::db
