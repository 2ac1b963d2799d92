// Stored password hashes.
#include <gtest/gtest.h>

#include "platform/crypto/PasswordHash.h"

using platform::crypto::PasswordHash;

namespace {

TEST(PasswordHash, MakesSaltedHashesThatVerify) {
  const std::string a = PasswordHash::Make("segredo", 1000);
  const std::string b = PasswordHash::Make("segredo", 1000);
  EXPECT_NE(a, b) << "a fresh salt each time";
  // The stored text names the scheme and the iteration count ahead of the salt, so a hash made
  // with another count can be told from this one.
  EXPECT_EQ(a.rfind("pbkdf2-sha256$1000$", 0), 0u);
  EXPECT_TRUE(PasswordHash::IsHash(a));
  EXPECT_TRUE(PasswordHash::Verify("segredo", a));
  EXPECT_FALSE(PasswordHash::Verify("Segredo", a));
  EXPECT_FALSE(PasswordHash::Verify("", a));
}

TEST(PasswordHash, MalformedStoredTextsAreNeverAccepted) {
  const std::string ok = PasswordHash::Make("x", 1000);
  // Cutting at the last '$' keeps the scheme, count and salt of a genuine hash. The last two cases
  // therefore differ from it only in the digest, which is empty or the short "AAAA".
  const auto salt = ok.substr(0, ok.rfind('$'));
  for (const std::string& bad : {std::string("x"), std::string(""), std::string("pbkdf2-sha256$"),
                                 std::string("pbkdf2-sha256$0$AAAA$AAAA"), std::string("pbkdf2-sha256$abc$AAAA$AAAA"),
                                 std::string("pbkdf2-sha256$999999999$AAAA$") + std::string(44, 'A'),
                                 salt + "$", salt + "$AAAA"}) {
    EXPECT_FALSE(PasswordHash::IsHash(bad)) << bad;
    // The password is the one the genuine hash was made from, so the right password does not
    // rescue a damaged digest.
    EXPECT_FALSE(PasswordHash::Verify("x", bad)) << bad;
  }
}

TEST(PasswordHash, APasswordStillInClearMatchesOnlyItself) {
  const struct {
    const char* guardada;
    const char* dada;
    bool confere;
  } casos[] = {{"segredo", "segredo", true},   {"segredo", "Segredo", false}, {"segredo", "segred", false},
               {"segredo", "segredo ", false}, {"", "", true},                {"", "x", false},
               {"x", "", false}};
  // The given password goes first and the stored one second, the reverse of the table's columns.
  // An empty stored password matches only an empty given one.
  for (const auto& c : casos) EXPECT_EQ(PasswordHash::VerifyPlain(c.dada, c.guardada), c.confere) << c.guardada << "/" << c.dada;
}

}  // namespace
