#include "platform/zip/SafeUnzip.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <map>
#include <memory>

namespace platform::zip {

namespace {

struct ZipClose {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileClose {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// Unix file type from the entry's external attributes, when the archive was
// made on a system that records one.
bool IsLink(zip_t* z, zip_uint64_t i) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, i, 0, &system, &attributes) != 0) return false;
  if (system != ZIP_OPSYS_UNIX) return false;
  const mode_t mode = static_cast<mode_t>(attributes >> 16);
  return S_ISLNK(mode) || ((mode & S_IFMT) != 0 && !S_ISREG(mode) && !S_ISDIR(mode));
}

struct Entry {
  zip_uint64_t index = 0;
  std::string name;  // without the trailing "/" of a folder
  bool folder = false;
};

// Every path the archive names, files and folders alike (a folder also when
// it is only implied by a longer name), keyed by its letters folded to lower
// case: where the program folder ignores case, "A" and "a" are one file.
class Names {
 public:
  explicit Names(const std::string& archive) : archive_(archive) {}

  void Add(const Entry& e) {
    const std::string label = e.folder ? e.name + "/" : e.name;  // as the archive spells it
    for (std::size_t slash = e.name.find('/'); slash != std::string::npos; slash = e.name.find('/', slash + 1))
      Put(e.name.substr(0, slash), Kind::ImpliedFolder, label);
    Put(e.name, e.folder ? Kind::Folder : Kind::File, label);
  }

 private:
  enum class Kind { File, Folder, ImpliedFolder };
  struct Seen {
    std::string spelling;
    Kind kind;
    std::string entry;  // the entry that named it
  };

  static std::string Fold(std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  }

  void Put(const std::string& path, Kind kind, const std::string& entry) {
    const auto [it, added] = seen_.emplace(Fold(path), Seen{path, kind, entry});
    if (added) return;
    Seen& before = it->second;
    if (before.spelling != path)
      throw ZipError(archive_, "entries \"" + before.entry + "\" and \"" + entry + "\" differ only in letter case");
    const bool file = kind == Kind::File, fileBefore = before.kind == Kind::File;
    if (file != fileBefore) {
      const std::string& asFile = file ? entry : before.entry;
      const std::string& other = file ? before.entry : entry;
      throw ZipError(archive_, "entry \"" + asFile + "\" is a file and also the folder of \"" + other + "\"");
    }
    if (kind == Kind::ImpliedFolder) return;
    if (before.kind == Kind::ImpliedFolder) {
      before.kind = kind;  // the folder named on its own after a longer name implied it
      return;
    }
    throw ZipError(archive_, "duplicate entry \"" + entry + "\"");
  }

  std::string archive_;
  std::map<std::string, Seen> seen_;
};

// Empties the target after a failed write; the caller gave it empty.
void RemoveWritten(const std::filesystem::path& target) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec))
    std::filesystem::remove_all(it->path(), ec);
}

void WriteEntry(zip_t* z, const std::string& archive, const Entry& e, const std::filesystem::path& target,
                const UnzipLimits& limits, std::uint64_t& written) {
  const auto destination = target / e.name;
  if (e.folder) {
    std::filesystem::create_directories(destination);
    return;
  }
  std::filesystem::create_directories(destination.parent_path());
  std::unique_ptr<zip_file_t, ZipFileClose> f(zip_fopen_index(z, e.index, 0));
  if (!f) throw ZipError(archive, "cannot read entry \"" + e.name + "\"");
  std::ofstream out(destination, std::ios::binary | std::ios::trunc);
  if (!out) throw ZipError(archive, "cannot write " + destination.string());
  char buffer[64 * 1024];
  for (;;) {
    const zip_int64_t n = zip_fread(f.get(), buffer, sizeof buffer);
    if (n < 0) throw ZipError(archive, "damaged entry \"" + e.name + "\"");
    if (n == 0) break;
    // The sizes in the directory can lie; the bytes actually unpacked count.
    written += static_cast<std::uint64_t>(n);
    if (written > limits.maxTotalBytes) throw ZipError(archive, "unpacked size beyond the limit");
    out.write(buffer, n);
  }
  out.close();
  if (!out) throw ZipError(archive, "cannot write " + destination.string());
}

}  // namespace

bool SafeUnzip::SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos || name.find(':') != std::string::npos)
    return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    const std::size_t end = name.find('/', start);
    const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") return false;
    if (part == "." || (part.empty() && end != std::string::npos)) return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

namespace {
// The checks and the writing, on an archive however it was opened.
std::vector<std::string> Unpack(zip_t* z, const std::string& nome, const std::filesystem::path& target,
                                const UnzipLimits& limits);
}  // namespace

std::vector<std::string> SafeUnzip::Extract(const std::filesystem::path& archive, const std::filesystem::path& target,
                                            const UnzipLimits& limits) {
  const std::string nome = archive.string();
  int error = 0;
  std::unique_ptr<zip_t, ZipClose> z(zip_open(nome.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!z) throw ZipError(nome, "not a readable ZIP archive");
  return Unpack(z.get(), nome, target, limits);
}

std::vector<std::string> SafeUnzip::ExtractBytes(const std::string& nome, std::string_view bytes,
                                                 const std::filesystem::path& target, const UnzipLimits& limits) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* fonte = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* aberto = fonte == nullptr ? nullptr : zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &error);
  zip_error_fini(&error);
  if (aberto == nullptr) {
    if (fonte != nullptr) zip_source_free(fonte);  // the archive takes it over only when it opens
    throw ZipError(nome, "not a readable ZIP archive");
  }
  std::unique_ptr<zip_t, ZipClose> z(aberto);
  return Unpack(z.get(), nome, target, limits);
}

namespace {

std::vector<std::string> Unpack(zip_t* z, const std::string& nome, const std::filesystem::path& target,
                                const UnzipLimits& limits) {
  const zip_int64_t count = zip_get_num_entries(z, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) throw ZipError(nome, "too many entries");
  std::error_code ec;
  if (!std::filesystem::is_directory(target, ec) || !std::filesystem::is_empty(target, ec) || ec)
    throw ZipError(nome, "the target folder must exist and be empty");

  // First pass: every name, its relation to every other name, and the sizes
  // are checked before anything is written.
  std::vector<Entry> entries;
  Names names(nome);
  std::uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, i, ZIP_FL_ENC_GUESS, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0 || st.name == nullptr)
      throw ZipError(nome, "unreadable entry " + std::to_string(i));
    const std::string entrada = st.name;
    Entry e;
    e.index = i;
    e.folder = !entrada.empty() && entrada.back() == '/';
    e.name = e.folder ? entrada.substr(0, entrada.size() - 1) : entrada;
    if (!SafeUnzip::SafeName(e.name)) throw ZipError(nome, "refused entry name \"" + entrada + "\"");
    if (IsLink(z, i)) throw ZipError(nome, "refused link or special file \"" + entrada + "\"");
    names.Add(e);
    if ((st.valid & ZIP_STAT_SIZE) != 0) total += st.size;
    if (total > limits.maxTotalBytes) throw ZipError(nome, "unpacked size beyond the limit");
    entries.push_back(std::move(e));
  }

  std::vector<std::string> escritos;
  std::uint64_t escrito = 0;
  try {
    for (const auto& e : entries) {
      WriteEntry(z, nome, e, target, limits, escrito);
      if (!e.folder) escritos.push_back(e.name);
    }
  } catch (const ZipError&) {
    RemoveWritten(target);
    throw;
  } catch (const std::exception& e) {
    RemoveWritten(target);
    throw ZipError(nome, std::string("cannot unpack: ") + e.what());
  }
  return escritos;
}

}  // namespace

}  // namespace platform::zip
