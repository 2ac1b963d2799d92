// Secrets stored encrypted: what comes back, and what is refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/CryptoError.h"
#include "platform/crypto/Encoding.h"
#include "platform/crypto/SecretCipher.h"

using platform::crypto::CryptoError;
using platform::crypto::Encoding;
using platform::crypto::SecretCipher;
using platform::crypto::SecretText;

namespace {

// Repeats one character to the exact key size, so two different letters give two valid but
// different keys.
SecretText Key(char fill) { return SecretText(std::string(SecretCipher::kKeySize, fill)); }

TEST(SecretCipher, RoundTripsEveryKindOfText) {
  const SecretCipher cipher(Key('k'));
  for (const std::string& plain : {std::string(), std::string("client-secret-123"), std::string("Açúcar Ñandú çã"),
                                  std::string(300, 'x')}) {
    const std::string stored = cipher.Encrypt(SecretText(plain));
    EXPECT_TRUE(SecretCipher::IsEncrypted(stored));
    EXPECT_EQ(stored.rfind("enc1:", 0), 0u);
    // The empty text is found in every string, so this check would fail for it without saying
    // anything about a leak.
    if (!plain.empty()) {
      EXPECT_EQ(stored.find(plain), std::string::npos);
    }
    EXPECT_TRUE(cipher.Decrypt(stored).Equals(plain)) << plain;
  }
}

TEST(SecretCipher, OneTextEncryptedTwiceGivesTwoStoredValues) {
  const SecretCipher cipher(Key('k'));
  const std::string a = cipher.Encrypt(SecretText("mesmo"));
  const std::string b = cipher.Encrypt(SecretText("mesmo"));
  // Equal stored values would show that two secrets are the same, so each encryption has to differ
  // even under one key and one text.
  EXPECT_NE(a, b);
  EXPECT_TRUE(cipher.Decrypt(a).Equals("mesmo"));
  EXPECT_TRUE(cipher.Decrypt(b).Equals("mesmo"));
}

// Each refusal is the same error kind, and its text never repeats the value,
// the plain text or the key.
TEST(SecretCipher, RefusesWhatItDidNotWriteWithoutLeakingIt) {
  const SecretCipher cipher(Key('k'));
  const std::string plain = "segredo-do-banco";
  const std::string stored = cipher.Encrypt(SecretText(plain));
  // Skips the five characters of "enc1:" to reach the Base64 part. The decoded bytes start with
  // the nonce and end with the tag, so the middle byte changed below lies in the cipher text and
  // the last one in the tag.
  std::string raw = Encoding::FromBase64(stored.substr(5));
  std::string byteChanged = raw;
  byteChanged[byteChanged.size() / 2] ^= 0x01;
  std::string tagChanged = raw;
  tagChanged.back() ^= 0x80;

  struct Case {
    const char* what;
    std::string value;
    // Points at the cipher that tries to read the value; both ciphers are declared before the
    // table and outlive it.
    const SecretCipher* with;
  };
  const SecretCipher other(Key('o'));
  // Cutting four characters removes one whole Base64 group, so the length still fits the encoding.
  // The blank and line break are refused here although Encoding::FromBase64 skips them, and the
  // long case exceeds the limit by the five characters of the prefix.
  const Case cases[] = {
      {"a changed byte of the cipher text", "enc1:" + Encoding::Base64(byteChanged), &cipher},
      {"a changed byte of the tag", "enc1:" + Encoding::Base64(tagChanged), &cipher},
      {"another key", stored, &other},
      {"truncated", stored.substr(0, stored.size() - 4), &cipher},
      {"truncated to the nonce", "enc1:" + Encoding::Base64(raw.substr(0, 12)), &cipher},
      {"the prefix alone", "enc1:", &cipher},
      {"no prefix", stored.substr(5), &cipher},
      {"another prefix", "enc2:" + stored.substr(5), &cipher},
      {"a value in clear", plain, &cipher},
      {"the empty text", "", &cipher},
      {"stray characters in the Base64", "enc1:" + stored.substr(5, 8) + " \n" + stored.substr(13), &cipher},
      {"longer than any stored secret", "enc1:" + std::string(SecretCipher::kMaxStoredSize, 'A'), &cipher},
  };
  for (const auto& c : cases) {
    try {
      (void)c.with->Decrypt(c.value);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const CryptoError& e) {
      EXPECT_EQ(e.kind(), CryptoError::Kind::SecretData) << c.what;
      const std::string msg = e.what();
      EXPECT_EQ(msg.find(plain), std::string::npos) << c.what;
      // Leaves out the empty text, where substr(5) would throw, and the bare prefix, where it
      // would give an empty string that every message contains.
      if (c.value.size() > 5) {
        EXPECT_EQ(msg.find(c.value.substr(5, 10)), std::string::npos) << c.what;
      }
      // The key is a run of the letter k, so four in a row in the message would mean that part of
      // it was printed.
      EXPECT_EQ(msg.find("kkkk"), std::string::npos) << c.what;
    }
  }
}

TEST(SecretCipher, KeysMustBeThirtyTwoBytes) {
  EXPECT_NO_THROW(SecretCipher(SecretCipher::KeyFromBase64(Encoding::Base64(std::string(32, '\x7f')))));
  // A key may end in a line break, as one read from a text file does, while stored values allow no
  // such extra characters.
  const auto key = SecretCipher::KeyFromBase64(Encoding::Base64(std::string(32, '\x01')) + "\n");
  EXPECT_EQ(key.Reveal().size(), 32u);
  // Lengths of 31 and 33 bytes sit on either side of the accepted 32, so a key is neither padded
  // nor cut to fit.
  for (const std::string& bad : {std::string(), Encoding::Base64(std::string(31, 'a')),
                                Encoding::Base64(std::string(33, 'a')), std::string("não é base64")}) {
    try {
      (void)SecretCipher::KeyFromBase64(bad);
      ADD_FAILURE() << bad;
    } catch (const CryptoError& e) {
      EXPECT_EQ(e.kind(), CryptoError::Kind::SecretKey);
    }
  }
  // The constructor checks the length itself, so a key that did not come through KeyFromBase64 is
  // held to the same rule.
  EXPECT_THROW(SecretCipher{SecretText(std::string(16, 'k'))}, CryptoError);
  EXPECT_THROW(SecretCipher{SecretText{}}, CryptoError);
}

}  // namespace
