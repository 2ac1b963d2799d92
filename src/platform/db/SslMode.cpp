#include "platform/db/SslMode.h"

#include <arpa/inet.h>

#include <array>

namespace platform::db {

bool SslMode::Known(std::string_view mode) {
  static constexpr std::array<std::string_view, 6> kModes{"disable", "allow", "prefer", "require", "verify-ca",
                                                          "verify-full"};
  for (const auto m : kModes)
    if (m == mode) return true;
  return false;
}

namespace {

// One entry of a host or hostaddr list.
bool EntryIsLocal(std::string_view host) {
  if (host.empty() || host.front() == '/' || host == "localhost") return true;
  const std::string text(host);
  in_addr v4{};
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, text.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// libpq tries every entry of the list in turn, and the first that answers
// gets the password: each one is judged.
bool ListIsLocal(std::string_view list) {
  for (;;) {
    const auto comma = list.find(',');
    if (!EntryIsLocal(list.substr(0, comma))) return false;
    if (comma == std::string_view::npos) return true;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace

bool SslMode::IsLocal(std::string_view host, std::string_view hostaddr) {
  return ListIsLocal(host) && ListIsLocal(hostaddr);
}

std::string SslMode::Default(std::string_view host, std::string_view hostaddr) {
  return IsLocal(host, hostaddr) ? kDisable : kVerifyFull;
}

std::string SslMode::Choose(std::string_view chosen, std::string_view host, std::string_view hostaddr) {
  return Known(chosen) ? std::string(chosen) : Default(host, hostaddr);
}

bool SslMode::Verifies(std::string_view mode) { return mode == "verify-ca" || mode == "verify-full"; }

}  // namespace platform::db
