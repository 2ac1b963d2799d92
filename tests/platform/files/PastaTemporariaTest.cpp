/*
 * Checks a temporary folder that lives as long as its object: made private under the system's
 * temporary folder, then removed with its contents. The cases redirect TMPDIR through a guard that
 * restores it on scope exit, so each case must work out its own paths before the guard takes
 * effect. Failures to make the folder must surface as std::system_error.
 */
#include "platform/files/PastaTemporaria.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using platform::files::PastaTemporaria;

// Points the system's temporary folder elsewhere for one case.
class TmpDir {
 public:
  explicit TmpDir(const fs::path& pasta) {
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    if (const char* v = std::getenv("TMPDIR")) antes_ = v;
    ::setenv("TMPDIR", pasta.c_str(), 1);
  }
  ~TmpDir() {
    if (antes_) ::setenv("TMPDIR", antes_->c_str(), 1);
    else ::unsetenv("TMPDIR");
  }

 private:
  // Empty means TMPDIR was not set, so the destructor unsets it instead of leaving an empty value.
  std::optional<std::string> antes_;
};

TEST(PastaTemporaria, PrivateFolderNamedByThePrefixAndRemovedWithWhatItHolds) {
  const fs::path base = fs::temp_directory_path() / ("fx-pasta-teste-" + std::to_string(::getpid()));
  fs::create_directories(base);
  // The folder must exist by now: temp_directory_path refuses a TMPDIR that is not a directory.
  const TmpDir tmp(base);
  fs::path caminho;
  {
    const PastaTemporaria a("fretix-teste-");
    const PastaTemporaria b("fretix-teste-");
    caminho = a.Caminho();
    EXPECT_EQ(caminho.parent_path(), base);
    EXPECT_EQ(caminho.filename().string().rfind("fretix-teste-", 0), 0u);
    // The six extra characters are those mkdtemp puts in place of its XXXXXX.
    EXPECT_EQ(caminho.filename().string().size(), std::string("fretix-teste-").size() + 6);
    EXPECT_NE(a.Caminho(), b.Caminho());
    struct stat st {};
    ASSERT_EQ(::stat(caminho.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    fs::create_directories(caminho / "sub");
    std::ofstream(caminho / "sub" / "arquivo.pdf") << "x";
  }
  // Both objects ended with the inner block, so the nested folder and its file must be gone too.
  EXPECT_FALSE(fs::exists(caminho));
  EXPECT_TRUE(fs::is_empty(base));
  fs::remove_all(base);
}

TEST(PastaTemporaria, AFolderThatCannotBeMadeThrowsNamingIt) {
  // mkdtemp's refusal: the prefix's folder is not there.
  try {
    const std::string prefixo = "nao-existe-" + std::to_string(::getpid()) + "/fretix-teste-";
    // The slash in the prefix puts the new folder inside one that does not exist.
    const PastaTemporaria p(prefixo);
    ADD_FAILURE() << "made " << p.Caminho();
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
    EXPECT_NE(std::string(e.what()).find("/nao-existe-" + std::to_string(::getpid()) + "/fretix-teste-"),
              std::string::npos)
        << e.what();
  }
  // A system temporary folder that does not exist.
  const TmpDir tmp(fs::temp_directory_path() / ("fx-nao-existe-" + std::to_string(::getpid())));
  EXPECT_THROW(PastaTemporaria("fretix-teste-"), std::system_error);
}

}  // namespace
