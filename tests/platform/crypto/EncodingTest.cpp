/*
 * Checks the conversions used when serials, signature values and passwords are handled as text:
 * one normal form for serial numbers, Base64 and hexadecimal, and a secret holder that can be
 * compared, moved and cleared. The conversion tests walk tables of input and expected output.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Encoding.h"
#include "platform/crypto/SecretText.h"
#include "platform/crypto/SerialNumber.h"

using namespace platform::crypto;

TEST(SerialNumberTest, NormalFormOfTypedSerials) {
  struct Case {
    const char* typed;
    const char* normal;
  } cases[] = {
      {"8F73FFE079C6E578", "8F73FFE079C6E578"},
      {"8f1a2b3c4d5e6f70", "8F73FFE079C6E578"},
      {" 8f 1a 2b 3c\t4d 5e 6f 70 ", "8F73FFE079C6E578"},
      {"008F73FFE079C6E578", "8F73FFE079C6E578"},  // DER sign byte shown by some tools
      {"00008F73FFE079C6E578", "8F73FFE079C6E578"},
      {"A0201", "0A0201"},  // odd digit count: whole bytes
      {"0A0201", "0A0201"},  // a leading zero nibble is not a zero byte
      {"00", "00"},
      {"0000", "00"},
      {"", ""},
      {"xyz 12", "XYZ12"},  // not hexadecimal: kept, matches no certificate
  };
  // Blanks go, letters become upper case, an odd count gains a leading zero and whole zero bytes
  // in front are dropped, except that a zero serial keeps one: "A0201" gives "0A0201", "0000"
  // gives "00".
  for (const auto& c : cases) EXPECT_EQ(SerialNumber::Normalize(c.typed), c.normal) << c.typed;
  EXPECT_TRUE(SerialNumber::Same("00 8f1a2b3c4d5e6f70", "8F73FFE079C6E578"));
  EXPECT_FALSE(SerialNumber::Same("8F1A2B3C4D5E6F71", "8F73FFE079C6E578"));
  // Two empty serials are not the same serial, so a search with nothing typed cannot match by both
  // sides being empty.
  EXPECT_FALSE(SerialNumber::Same("", ""));
}

TEST(EncodingTest, Base64RoundTripAndTolerantDecoding) {
  struct Case {
    // A std::string because the last case starts with a zero byte; its explicit length of 3 keeps
    // that byte from ending the text.
    std::string bytes;
    const char* text;
  } cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {std::string("\x00\xff\xfe", 3), "AP/+"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encoding::Base64(c.bytes), c.text);
    EXPECT_EQ(Encoding::FromBase64(c.text), c.bytes);
  }
  // Pretty-printed signature values carry line breaks and blanks.
  EXPECT_EQ(Encoding::FromBase64("Zm9v\r\n  Yg==\n"), "foob");
  EXPECT_EQ(Encoding::HexUpper(std::string("\x0a\x02\x01\xff", 4)), "0A0201FF");
}

TEST(SecretTextTest, CompareClearAndCopy) {
  SecretText s("1234");
  EXPECT_TRUE(s.Equals("1234"));
  EXPECT_FALSE(s.Equals("12345"));
  EXPECT_FALSE(s.Equals("4321"));
  SecretText copy = s;
  SecretText moved = std::move(copy);
  EXPECT_TRUE(moved.Equals("1234"));
  // Moving takes the secret out of the source, so no second copy stays behind in it.
  EXPECT_TRUE(copy.Empty());
  s.Clear();
  EXPECT_TRUE(s.Empty());
  EXPECT_TRUE(s.Equals(""));
}
