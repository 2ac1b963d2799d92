#pragma once
// A facade over a private certificate store holding the generated test files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "TestPki.h"
#include "dfe/base/EZORoDFeException.h"
#include "dfe/security/TDFeSSL.h"
#include "platform/crypto/CertStore.h"
#include "platform/crypto/TokenStore.h"

namespace fxtest {

class SecurityFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Validity dates are shown in local time.
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    namespace fs = std::filesystem;
    root_ = fs::path(FX_TEST_TMP) / "dfe-security" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(root_);
    fs::create_directories(root_ / "My");
    for (const char* f : {"cliente.pfx", "vencido.pfx", "semchave.pfx", "outro.pfx", "lixo.pfx", "pessoa.pfx"})
      fs::copy_file(PkiFile(f), root_ / "My" / f);
    fs::create_directories(root_ / "Vencidos");
    for (const char* f : {"vencido.pfx", "semchave.pfx"}) fs::copy_file(PkiFile(f), root_ / "Vencidos" / f);
    platform::crypto::CertStore::SetRoot(platform::crypto::StoreLocation::CurrentUser, root_);
    // No token of the machine's joins the store's list.
    platform::crypto::SetTokenModulesSource([] { return platform::crypto::TokenModules{false, {}, {}}; });
    ssl_.SetSSLCryptLib(dfe::cryWinCrypt);
    ssl_.SetSSLXmlSignLib(dfe::xsLibXml2);
  }
  std::filesystem::path root_;
  dfe::TDFeSSL ssl_;
};

// Runs fn and returns the message of the EZORoDFeException it raises ("" when none).
template <typename Fn>
std::string MensagemDe(Fn&& fn) {
  try {
    fn();
  } catch (const dfe::EZORoDFeException& e) {
    return e.what();
  }
  return "";
}

}  // namespace fxtest
