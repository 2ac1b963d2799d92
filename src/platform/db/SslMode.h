#pragma once
// How a connection to the PostgreSQL server uses TLS: libpq's sslmode values,
// and the mode a host gets when nothing is chosen. A server on this machine
// (loopback address, "localhost", libpq's socket) is reached without TLS, since
// nothing travels over a network; any other host, also as one entry of a
// list, gets verify-full, so that a
// password never reaches a server that has not proved its name.
#include <string>
#include <string_view>

namespace platform::db {

class SslMode {
 public:
  static constexpr const char* kDisable = "disable";
  static constexpr const char* kVerifyFull = "verify-full";

  // disable, allow, prefer, require, verify-ca or verify-full.
  [[nodiscard]] static bool Known(std::string_view mode);
  // True when every entry of the host list and of the hostaddr list (libpq's
  // comma-separated forms, tried in turn) is this machine: an empty entry
  // (libpq's default socket, or for hostaddr the host's own entry), a socket
  // folder (a path), "localhost" and the loopback addresses 127.0.0.0/8 and
  // ::1. One sslmode covers every entry, so one remote entry makes the whole
  // list remote.
  [[nodiscard]] static bool IsLocal(std::string_view host, std::string_view hostaddr = {});
  // disable for a local host list, verify-full for any other.
  [[nodiscard]] static std::string Default(std::string_view host, std::string_view hostaddr = {});
  // The mode chosen when it is one of libpq's, else the hosts' default.
  [[nodiscard]] static std::string Choose(std::string_view chosen, std::string_view host,
                                          std::string_view hostaddr = {});
  // True when the mode refuses a server whose certificate does not verify
  // (verify-ca, verify-full).
  [[nodiscard]] static bool Verifies(std::string_view mode);
};

}  // namespace platform::db
