#pragma once
// The settings files beside the executable (arquivo.ini, configcte.ini,
// confignfe.ini): "[section]" headers and "key=value" lines. Sections and keys
// are matched without regard to ASCII case, as the desktop's INI reader did;
// values are kept as written (blanks around them trimmed). Lines starting with
// ";" or "#" are comments. A file with a UTF-8 byte-order mark reads the same.
//
// Reading never fails: a missing file or key gives the caller's default. A
// write goes to a temporary file in the same folder that is renamed over the
// original, so a crash never leaves half a settings file. Files larger than
// 4 MiB are not settings files and are read as empty.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::ini {

class IniFile {
 public:
  explicit IniFile(std::filesystem::path path);

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] bool Exists() const;
  // Reads the file again (the constructor reads it once).
  void Reload();

  [[nodiscard]] bool HasKey(std::string_view section, std::string_view key) const;
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key, std::string_view def = {}) const;
  // A value that is not a whole number gives the default.
  [[nodiscard]] long long ReadInteger(std::string_view section, std::string_view key, long long def) const;
  // "1"/"0", "true"/"false" (any case); anything else gives the default.
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  [[nodiscard]] std::vector<std::string> Sections() const;
  [[nodiscard]] std::vector<std::string> Keys(std::string_view section) const;

  // Changes are kept in memory until Save.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void EraseKey(std::string_view section, std::string_view key);
  // Writes the whole file through a temporary file renamed into place; throws
  // std::filesystem::filesystem_error (naming the file) when it cannot.
  void Save() const;

 private:
  struct Entry {
    std::string key, value;
  };
  // Entries in file order (for writing back) and their positions by folded key.
  struct Section {
    std::string name;
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::size_t> index;
  };
  const Section* FindSection(std::string_view name) const;
  // The section of that name, appended when there is none.
  Section& SectionFor(std::string_view name);
  const Entry* Find(std::string_view section, std::string_view key) const;

  std::filesystem::path path_;
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> sectionIndex_;  // by folded name
};

}  // namespace platform::ini
