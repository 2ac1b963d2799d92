/*
 * Checks that the exception classes can be caught through their bases, up to std::exception, and
 * that their message comes back unchanged.
 */
#include <gtest/gtest.h>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/base/EZORoDFeExceptionNoPrivateKey.h"
#include "dfe/base/EZORoDFeExceptionTimeOut.h"

using namespace dfe;

TEST(Excecoes, SubclassesAreCaughtByTheirBases) {
  try {
    throw EZORoDFeExceptionTimeOut("Tempo esgotado");
  } catch (const EZORoDFeException& e) {
    EXPECT_STREQ(e.what(), "Tempo esgotado");
    // Catching by reference keeps the dynamic type, so a handler for the base can still tell a
    // timeout from other errors.
    EXPECT_NE(dynamic_cast<const EZORoDFeExceptionTimeOut*>(&e), nullptr);
  }
  try {
    throw EZORoDFeExceptionNoPrivateKey("Chave não exportável", 0);
  } catch (const EZORoException& e) {
    EXPECT_EQ(e.Message(), "Chave não exportável");
    EXPECT_EQ(dynamic_cast<const EZORoDFeExceptionTimeOut*>(&e), nullptr);
  }
  try {
    throw EZORoDFeException("x");
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "x");
  }
}

TEST(Excecoes, MessageIsStoredUnchanged) {
  EXPECT_EQ(EZORoDFeException("").Message(), "");
  EXPECT_EQ(EZORoDFeException("Falha: ção\r\n", 7).Message(), "Falha: ção\r\n");
}
