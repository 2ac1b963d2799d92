#include "platform/zip/SafeUnzip.h"

#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <memory>
#include <set>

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

std::vector<std::string> SafeUnzip::Extract(const std::filesystem::path& archive, const std::filesystem::path& target,
                                            const UnzipLimits& limits) {
  const std::string nome = archive.string();
  int error = 0;
  std::unique_ptr<zip_t, ZipClose> z(zip_open(nome.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!z) throw ZipError(nome, "not a readable ZIP archive");
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > limits.maxEntries) throw ZipError(nome, "too many entries");
  if (!std::filesystem::is_directory(target) || !std::filesystem::is_empty(target))
    throw ZipError(nome, "the target folder must exist and be empty");

  // First pass: every name and size is checked before anything is written.
  std::set<std::string> nomes;
  std::uint64_t total = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), i, ZIP_FL_ENC_GUESS, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0)
      throw ZipError(nome, "unreadable entry " + std::to_string(i));
    std::string entrada = st.name;
    const bool pasta = !entrada.empty() && entrada.back() == '/';
    const std::string semBarra = pasta ? entrada.substr(0, entrada.size() - 1) : entrada;
    if (!SafeName(semBarra)) throw ZipError(nome, "refused entry name \"" + entrada + "\"");
    if (IsLink(z.get(), i)) throw ZipError(nome, "refused link or special file \"" + entrada + "\"");
    if (!nomes.insert(semBarra).second) throw ZipError(nome, "duplicate entry \"" + entrada + "\"");
    if ((st.valid & ZIP_STAT_SIZE) != 0) total += st.size;
    if (total > limits.maxTotalBytes) throw ZipError(nome, "unpacked size beyond the limit");
  }

  std::vector<std::string> escritos;
  std::uint64_t escrito = 0;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    const std::string entrada = zip_get_name(z.get(), i, ZIP_FL_ENC_GUESS);
    const auto destino = target / entrada;
    if (entrada.back() == '/') {
      std::filesystem::create_directories(destino);
      continue;
    }
    std::filesystem::create_directories(destino.parent_path());
    std::unique_ptr<zip_file_t, ZipFileClose> f(zip_fopen_index(z.get(), i, 0));
    if (!f) throw ZipError(nome, "cannot read entry \"" + entrada + "\"");
    std::ofstream out(destino, std::ios::binary | std::ios::trunc);
    if (!out) throw ZipError(nome, "cannot write " + destino.string());
    char buffer[64 * 1024];
    for (;;) {
      const zip_int64_t n = zip_fread(f.get(), buffer, sizeof buffer);
      if (n < 0) throw ZipError(nome, "damaged entry \"" + entrada + "\"");
      if (n == 0) break;
      // The sizes in the directory can lie; the bytes actually unpacked count.
      escrito += static_cast<std::uint64_t>(n);
      if (escrito > limits.maxTotalBytes) throw ZipError(nome, "unpacked size beyond the limit");
      out.write(buffer, n);
    }
    out.close();
    if (!out) throw ZipError(nome, "cannot write " + destino.string());
    escritos.push_back(entrada);
  }
  return escritos;
}

}  // namespace platform::zip
