#pragma once
// The time zone every session of the program works in: the zone of the
// program's own clock, so that a column default such as current_date gives the
// day the clerk sees, not the server's (a server in UTC is a day ahead in a
// Brazilian evening). The program's clock is the process's local time (TZ, else
// the machine's zone); the server is told that zone by its name in the
// time-zone database.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::db {

class SessionTimeZone {
 public:
  // When the process's zone has no name the server knows.
  static constexpr const char* kDefault = "America/Sao_Paulo";

  // The process's zone: TZ when it names a zone of the database (a leading ":"
  // allowed), else the machine's (/etc/localtime's link, /etc/timezone), else
  // kDefault. A TZ that is a rule rather than a name ("BRT3") gives kDefault;
  // an empty TZ, UTC (as the C library reads it).
  [[nodiscard]] static std::string OfProcess();

  struct Sources {
    const char* tz = nullptr;                  // the TZ variable; nullptr when unset
    std::filesystem::path localtime = "/etc/localtime";
    std::filesystem::path timezoneFile = "/etc/timezone";
    std::filesystem::path zoneinfo = "/usr/share/zoneinfo";
  };
  // The same from the sources given.
  [[nodiscard]] static std::string Resolve(const Sources& sources);
  // True when name is a zone file of the database under zoneinfo ("America/Manaus",
  // "UTC"); a path that climbs out of it, or any other character than letters,
  // digits, "_", "+", "-" and "/", is not.
  [[nodiscard]] static bool IsZoneName(std::string_view name, const std::filesystem::path& zoneinfo);
};

}  // namespace platform::db
