/*
 * Exercises a certificate store kept as plain folders: a root per location, a subfolder per store
 * name, PKCS#12 files inside. The fixture builds a fresh root for each test and points the current
 * user's location at it through SetRoot, a static setting that has to be in place before Open.
 * Open tries the given passwords on the files and separates those it can index from those it
 * skips; the lookups then work on that index.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TestPki.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/CryptoError.h"

using namespace platform::crypto;
namespace fs = std::filesystem;

namespace {

// A user store root with a "My" store holding the test files.
class CertStoreTest : public ::testing::Test {
 protected:
  // The folder is named after the running test and wiped first, so leftovers of an earlier run
  // cannot change the counts.
  void SetUp() override {
    root_ = fs::path(FX_TEST_TMP) / "certstore" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    fs::create_directories(root_ / "My");
    for (const char* f : {"cliente.pfx", "vencido.pfx", "semchave.pfx", "outro.pfx", "lixo.pfx", "pessoa.pfx"})
      fs::copy_file(fxtest::PkiFile(f), root_ / "My" / f);
    // Extension letter case does not matter.
    fs::rename(root_ / "My" / "pessoa.pfx", root_ / "My" / "PESSOA.P12");
    fs::create_directories(root_ / "My" / "sub.pfx");  // a folder is not a certificate
    CertStore::SetRoot(StoreLocation::CurrentUser, root_);
  }
  fs::path root_;
};

}  // namespace

TEST_F(CertStoreTest, IndexesWhatThePasswordsOpenAndListsTheRest) {
  const auto store = CertStore::Open(StoreLocation::CurrentUser, "My", {SecretText("1234")});
  EXPECT_EQ(store.Entries().size(), 4u);  // cliente, vencido, semchave, PESSOA
  // Skipped files are listed in name order and with distinct reasons, so a damaged file is not
  // mistaken for a wrong password.
  ASSERT_EQ(store.Skipped().size(), 2u);
  EXPECT_EQ(store.Skipped()[0].file.filename(), "lixo.pfx");
  EXPECT_EQ(store.Skipped()[0].reason, "not a PKCS#12 file");
  EXPECT_EQ(store.Skipped()[1].file.filename(), "outro.pfx");
  EXPECT_EQ(store.Skipped()[1].reason, "password refused");

  const auto both = CertStore::Open(StoreLocation::CurrentUser, "My", {SecretText("1234"), SecretText("abcd")});
  // The second password moves outro.pfx from the skipped list to the entries.
  EXPECT_EQ(both.Entries().size(), 5u);
  EXPECT_EQ(both.Skipped().size(), 1u);
}

TEST_F(CertStoreTest, FindsBySerialInAnyTypedForm) {
  const auto store = CertStore::Open(StoreLocation::CurrentUser, "My", {SecretText("1234")});
  struct Case {
    const char* serial;
    // Case, blanks and leading zeros do not count, so "a0201" finds 0A0201. A blank serial matches
    // nothing rather than everything.
    size_t found;
  } cases[] = {
      {"8F1A2B3C4D5E6F70", 3},      {"8f1a2b3c4d5e6f70", 3}, {"00 8F 1A 2B 3C 4D 5E 6F 70", 3},
      {"0A0201", 1},                {"a0201", 1},            {"000A0201", 1},
      {"8F1A2B3C4D5E6F71", 0},      {"", 0},                 {"   ", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(store.FindBySerial(c.serial).size(), c.found) << "'" << c.serial << "'";
  const auto matches = store.FindBySerial("8F1A2B3C4D5E6F70");
  // File order: cliente, semchave, vencido.
  EXPECT_TRUE(matches[0]->HasKey());
  // semchave.pfx has no private key but is still indexed, so callers must check HasKey before
  // using a match.
  EXPECT_FALSE(matches[1]->HasKey());
  EXPECT_TRUE(matches[2]->HasKey());
}

TEST_F(CertStoreTest, FindsByThumbprint) {
  const auto store = CertStore::Open(StoreLocation::CurrentUser, "My", {SecretText("1234")});
  const auto* person = store.FindBySerial("0A0201").front();
  std::string lower;
  for (char c : person->thumbprint) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Compares pointers: both lookups must return the same entry of the store.
  EXPECT_EQ(store.FindByThumbprint(lower), person);
  EXPECT_EQ(store.FindByThumbprint("00"), nullptr);
}

TEST_F(CertStoreTest, MissingStoreIsEmptyAndNamesCannotLeaveTheRoot) {
  // SetUp creates only "My"; a store folder that is absent opens as empty.
  EXPECT_TRUE(CertStore::Open(StoreLocation::CurrentUser, "Root", {}).Entries().empty());
  for (const char* bad : {"", ".", "..", "../My", "a/b", "a\\b"}) {
    try {
      (void)CertStore::Folder(StoreLocation::CurrentUser, bad);
      // Reached only when Folder accepts the name; without it, a missing exception would pass
      // silently.
      ADD_FAILURE() << bad;
    } catch (const CryptoError& e) {
      EXPECT_EQ(e.kind(), CryptoError::Kind::InvalidStoreName);
    }
  }
  CertStore::SetRoot(StoreLocation::LocalMachine, root_ / "maquina");
  EXPECT_EQ(CertStore::Folder(StoreLocation::LocalMachine, "My"), root_ / "maquina" / "My");
}
