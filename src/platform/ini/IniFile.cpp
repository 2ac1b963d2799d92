/*
 * Parses an INI text into an ordered list of sections, each with its ordered entries, and writes
 * that list back. Beside each list a hash map holds positions by case-folded name, so a lookup
 * goes from name to position to entry. List and map must change together, or a lookup would return
 * another key's value. Lookups use the copy in memory; Reload replaces it and drops unsaved
 * changes, and Save puts it on disk.
 */
#include "platform/ini/IniFile.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/ini/CaseFold.h"

namespace platform::ini {
namespace {

constexpr std::uintmax_t kMaxSize = 4 * 1024 * 1024;

// The carriage return counts as a blank because the file is read in binary and getline removes
// only the line feed of a CRLF ending.
std::string Trim(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

bool Same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) { Reload(); }

// Asks the disk at each call, not the copy in memory; an error while asking counts as false.
bool IniFile::Exists() const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path_, ec);
}

void IniFile::Reload() {
  sections_.clear();
  sectionIndex_.clear();
  std::error_code ec;
  // The error_code form reports a missing file without throwing; the lists are already cleared, so
  // returning here leaves an empty file.
  const auto size = std::filesystem::file_size(path_, ec);
  if (ec || size > kMaxSize) return;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  std::string line;
  bool first = true;
  // Points into sections_, which may move when it grows; it stays valid because each SectionFor
  // call in this loop assigns it anew.
  Section* current = nullptr;
  while (std::getline(in, line)) {
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    const std::string t = Trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t.front() == '[') {
      // For "[Geral]" the bracket closes at 6, so 5 characters are taken from position 1; without
      // a closing bracket the rest of the line is the name.
      const auto close = t.find(']');
      // A section named twice gathers the keys of both.
      current = &SectionFor(Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
      continue;
    }
    // Only the first equals sign splits, so "a=b=c" gives key "a" and value "b=c". Lines with
    // none, or ahead of the first section, are skipped.
    const auto eq = t.find('=');
    if (eq == std::string::npos || current == nullptr) continue;
    std::string key = Trim(t.substr(0, eq));
    // The first of two equal keys wins, as the desktop reader returned the first.
    if (current->index.try_emplace(CaseFold(key), current->entries.size()).second)
      current->entries.push_back({std::move(key), Trim(t.substr(eq + 1))});
  }
}

// The first spelling of a name is the one kept. The reference holds only until another section is
// appended.
IniFile::Section& IniFile::SectionFor(std::string_view name) {
  const auto [it, added] = sectionIndex_.try_emplace(CaseFold(name), sections_.size());
  if (added) sections_.push_back({std::string(name), {}, {}});
  return sections_[it->second];
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
  const auto it = sectionIndex_.find(CaseFold(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const IniFile::Entry* IniFile::Find(std::string_view section, std::string_view key) const {
  const Section* s = FindSection(section);
  if (s == nullptr) return nullptr;
  const auto it = s->index.find(CaseFold(key));
  return it == s->index.end() ? nullptr : &s->entries[it->second];
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const { return Find(section, key) != nullptr; }

// A key present with an empty value returns the empty text, not the default.
std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  const Entry* e = Find(section, key);
  return e != nullptr ? e->value : std::string(def);
}

long long IniFile::ReadInteger(std::string_view section, std::string_view key, long long def) const {
  const Entry* e = Find(section, key);
  if (e == nullptr) return def;
  long long v = 0;
  const auto& s = e->value;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must fill the whole value: "12x", "+5", an empty value or one too large for long
  // long gives the default.
  return (r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty()) ? v : def;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  const Entry* e = Find(section, key);
  if (e == nullptr) return def;
  if (e->value == "1" || Same(e->value, "true")) return true;
  if (e->value == "0" || Same(e->value, "false")) return false;
  return def;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> out;
  for (const auto& s : sections_) out.push_back(s.name);
  return out;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> out;
  if (const Section* s = FindSection(section))
    for (const auto& e : s->entries) out.push_back(e.key);
  return out;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // A line break in a value would start a new key in the file.
  std::string v;
  for (char c : value) v += (c == '\r' || c == '\n') ? ' ' : c;
  Section& target = SectionFor(section);
  // An existing key keeps its place and spelling and only its value changes.
  const auto [it, added] = target.index.try_emplace(CaseFold(key), target.entries.size());
  if (added) target.entries.push_back({std::string(key), Trim(v)});
  else target.entries[it->second].value = Trim(v);
}

void IniFile::EraseKey(std::string_view section, std::string_view key) {
  const auto s = sectionIndex_.find(CaseFold(section));
  if (s == sectionIndex_.end()) return;
  Section& target = sections_[s->second];
  const auto it = target.index.find(CaseFold(key));
  if (it == target.index.end()) return;
  // Erasing shifts the later entries down by one, so every position is computed again: with three
  // keys, removing position 1 turns 2 into 1.
  target.entries.erase(target.entries.begin() + static_cast<std::ptrdiff_t>(it->second));
  target.index.clear();
  for (std::size_t i = 0; i < target.entries.size(); ++i) target.index.emplace(CaseFold(target.entries[i].key), i);
}

void IniFile::Save() const {
  std::ostringstream text;
  for (const auto& s : sections_) {
    text << '[' << s.name << "]\r\n";
    for (const auto& e : s.entries) text << e.key << '=' << e.value << "\r\n";
    text << "\r\n";
  }
  const std::string data = text.str();
  auto tmp = path_;
  // The process id keeps two processes saving the same file from sharing a temporary file.
  tmp += "." + std::to_string(::getpid()) + ".tmp";
  {
    // The inner block closes the stream before the rename. The flush brings out buffered write
    // errors in time for the test.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.flush();
    if (!out) {
      // Taken before the removal, which could change errno; a zero falls back to EIO.
      const int err = errno;
      std::error_code ignored;
      std::filesystem::remove(tmp, ignored);
      throw std::filesystem::filesystem_error("cannot write the settings file", tmp, std::error_code(err ? err : EIO, std::generic_category()));
    }
  }
  try {
    std::filesystem::rename(tmp, path_);  // throws filesystem_error naming both files
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(tmp, ignored);
    throw;
  }
}

}  // namespace platform::ini
