#pragma once
// Unpacking a downloaded ZIP archive into a folder without letting the archive
// choose where its files go: every entry name must be a plain relative path
// (no absolute name, no "..", no backslash, no drive), no entry may be a link,
// and the entries must name distinct things: a name may appear only once, two
// names may not differ only in letter case (they are one file where the
// program folder ignores case), and no file may also be the folder of another
// entry ("a" beside "a/b", in either order). The number of entries and the
// unpacked size are bounded. Nothing is written until every entry has passed;
// a failure while writing (a damaged entry, a full disk) removes what was
// written, so the target folder is left empty. Every failure is a ZipError.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::zip {

class ZipError : public std::runtime_error {
 public:
  ZipError(const std::string& archive, const std::string& message)
      : std::runtime_error(archive + ": " + message), archive_(archive) {}
  [[nodiscard]] const std::string& archive() const { return archive_; }

 private:
  std::string archive_;
};

struct UnzipLimits {
  std::size_t maxEntries = 10000;
  std::uint64_t maxTotalBytes = 2ull * 1024ull * 1024ull * 1024ull;
};

class SafeUnzip {
 public:
  // Unpacks the archive into target (which must exist and be empty) and
  // returns the relative names of the files written. Throws ZipError naming
  // the archive and the refused entry, and nothing else.
  static std::vector<std::string> Extract(const std::filesystem::path& archive, const std::filesystem::path& target,
                                          const UnzipLimits& limits = {});
  // The same for an archive held in memory (named nome in messages): what is
  // unpacked is exactly the bytes given, e.g. those whose signature was checked.
  static std::vector<std::string> ExtractBytes(const std::string& nome, std::string_view bytes,
                                               const std::filesystem::path& target, const UnzipLimits& limits = {});
  // Whether an entry name is a plain relative path (as Extract checks it).
  [[nodiscard]] static bool SafeName(const std::string& name);
};

}  // namespace platform::zip
