#pragma once
// How a connection to the PostgreSQL server uses TLS: libpq's sslmode values,
// and the mode a host gets when nothing is chosen. A server on this machine
// (loopback address, "localhost", libpq's socket) is reached without TLS, since
// nothing travels over a network; any other host gets verify-full, so that a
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
  // True for an empty host (libpq's default socket), a socket folder (a path),
  // "localhost" and the loopback addresses 127.0.0.0/8 and ::1.
  [[nodiscard]] static bool IsLocal(std::string_view host);
  // disable for a local host, verify-full for any other.
  [[nodiscard]] static std::string Default(std::string_view host);
  // The mode chosen when it is one of libpq's, else the host's default.
  [[nodiscard]] static std::string Choose(std::string_view chosen, std::string_view host);
  // True when the mode refuses a server whose certificate does not verify
  // (verify-ca, verify-full).
  [[nodiscard]] static bool Verifies(std::string_view mode);
};

}  // namespace platform::db
