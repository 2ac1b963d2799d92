// Whether a note is the document its access key names: every field the key
// repeats is compared with the note's own, the check digit is checked and a
// key of zeros names nothing. Notes are read from files as the import reads
// them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "NotasXmlTeste.h"
#include "dfe/nfe/EZORoNFeException.h"
#include "dfe/nfe/TConferenciaNFe.h"
#include "dfe/nfe/TNotasFiscais.h"

namespace {

using namespace nfetest;

// The file is named after the running test, so two tests never share one, while repeated calls
// within one test overwrite the same file. The note is returned by value and outlives the local
// collection it was loaded into.
nfe::TNFe Ler(const std::string& texto) {
  const std::string pasta = std::string(FX_TEST_TMP) + "/dfe_nfe_conferencia";
  std::filesystem::create_directories(pasta);
  const std::string arquivo =
      pasta + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".xml";
  // The stream is a temporary: it is destroyed at the end of this statement, which flushes and
  // closes the file before LoadFromFile opens it. A named stream would still hold the text in its
  // buffer.
  std::ofstream(arquivo, std::ios::binary | std::ios::trunc) << texto;
  nfe::TNotasFiscais notas;
  notas.LoadFromFile(arquivo);
  return notas.Items(0);
}

// kChave with the positions from `inicio` (0-based) replaced, and its check digit.
std::string Trocar(std::size_t inicio, const std::string& por) {
  // Positions in the key: state 0, YYMM 2, issuer 6, model 20, series 22, number 25, emission form
  // 34, numeric code 35. Trocar(2, "2504") thus changes only the month. The old check digit is cut
  // off and computed again, so that a case fails on its field and not on the digit.
  std::string corpo = kChave.substr(0, 43);
  corpo.replace(inicio, por.size(), por);
  return ComDigito(corpo);
}

// Replaces the first occurrence only. A text that is not found fails the test instead of silently
// leaving the note unchanged, which would make the case check something else.
std::string Trocado(std::string texto, const std::string& de, const std::string& para) {
  const auto p = texto.find(de);
  EXPECT_NE(p, std::string::npos) << de;
  if (p != std::string::npos) texto.replace(p, de.size(), para);
  return texto;
}

// Processada writes the key into the Id, the protocol and cNF, so a case with a foreign key
// differs from the note only in the fields under test. For the same reason the numeric code case
// edits cNF after Processada; edited before, it would be overwritten by the key's code.
TEST(ConferenciaNFe, ChaveQueNaoEDaNota) {
  const std::string nota = Nota("10.00", {});
  // The key has 14 positions for the issuer, so a CPF stands there with zeros in front:
  // 12345678909 becomes 00012345678909.
  const std::string pessoa = Trocado(nota, "<CNPJ>12345678000195</CNPJ>", "<CPF>12345678909</CPF>");
  // Letters are accepted in the first 12 positions of the CNPJ only; 123456780001AB, with letters
  // in the last two, counts as no issuer at all.
  const std::string letras = Trocado(nota, "<CNPJ>12345678000195</CNPJ>", "<CNPJ>12ABC345000195</CNPJ>");
  struct Caso {
    const char* oque;
    std::string texto;
    std::string erro;  // "" accepted
  } casos[] = {
      {"own key", Processada(nota), ""},
      {"check digit", Processada(nota, kChave.substr(0, 43) + "3"),
       "Dígito verificador da chave de acesso inválido (3; o correto é 9)"},
      {"zeros", Processada(nota, std::string(44, '0')), "Chave de acesso da NF-e com todos os dígitos zero"},
      {"letters", Processada(nota, kChave.substr(0, 43) + "X"), "NF-e sem chave de acesso própria (Id de infNFe)"},
      {"state that exists nowhere", Processada(Trocado(nota, "<cUF>35</cUF>", "<cUF>99</cUF>"), Trocar(0, "99")),
       "UF da chave de acesso inválida (99)"},
      {"state", Processada(nota, Trocar(0, "41")), "UF da chave de acesso (41) difere da NF-e (cUF 35)"},
      {"month", Processada(nota, Trocar(2, "2504")),
       "Ano e mês de emissão da chave de acesso (2504) difere da NF-e (emissão 2503)"},
      {"year", Processada(nota, Trocar(2, "2403")),
       "Ano e mês de emissão da chave de acesso (2403) difere da NF-e (emissão 2503)"},
      {"CNPJ", Processada(nota, Trocar(6, "11222333000181")),
       "CNPJ/CPF do emitente da chave de acesso (11222333000181) difere da NF-e (CNPJ 12345678000195)"},
      {"an issuer with a CPF", Processada(pessoa, Trocar(6, "00012345678909")), ""},
      // A CNPJ of letters and digits, as the schema allows in the key.
      {"an issuer whose CNPJ has letters", Processada(letras, Trocar(6, "12ABC345000195")), ""},
      {"letters in the key, digits in the note", Processada(nota, Trocar(6, "12ABC345000195")),
       "CNPJ/CPF do emitente da chave de acesso (12ABC345000195) difere da NF-e (CNPJ 12345678000195)"},
      {"letters outside the issuer", Processada(nota, Trocar(25, "0000012A4")),
       "NF-e sem chave de acesso própria (Id de infNFe)"},
      {"letters in the CNPJ's check digits", Processada(Trocado(nota, "<CNPJ>12345678000195</CNPJ>", "<CNPJ>123456780001AB</CNPJ>")),
       "NF-e sem CNPJ/CPF do emitente (emit)"},
      {"another CPF", Processada(pessoa, Trocar(6, "00098765432100")),
       "CNPJ/CPF do emitente da chave de acesso (00098765432100) difere da NF-e (CPF 12345678909)"},
      {"no issuer", Processada(Trocado(nota, "<CNPJ>12345678000195</CNPJ>", "")),
       "NF-e sem CNPJ/CPF do emitente (emit)"},
      {"model 65", Processada(nota, Trocar(20, "65")), "Modelo da chave de acesso (65) difere da NF-e (mod 55)"},
      {"series", Processada(nota, Trocar(22, "002")), "Série da chave de acesso (002) difere da NF-e (serie 001)"},
      {"number", Processada(nota, Trocar(25, "000005678")),
       "Número da chave de acesso (000005678) difere da NF-e (nNF 000001234)"},
      {"emission form", Processada(nota, Trocar(34, "9")), "Tipo de emissão da chave de acesso (9) difere da NF-e (tpEmis 1)"},
      {"numeric code", Trocado(Processada(nota), "<cNF>00001234</cNF>", "<cNF>00001235</cNF>"),
       "Código numérico da chave de acesso (00001234) difere da NF-e (cNF 00001235)"},
      // Where the note does not carry them, the key is judged on the rest.
      {"no tpEmis or cNF", Processada(Trocado(Trocado(nota, "<tpEmis>1</tpEmis>", ""), "<cNF>00001234</cNF>", ""), Trocar(34, "912345678")),
       ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    const nfe::TNFe n = Ler(c.texto);
    EXPECT_FALSE(n.assinada);
    // Recusa returns the reason as text and an empty string when the note is accepted, so one
    // comparison covers both outcomes.
    EXPECT_EQ(nfe::TConferenciaNFe::Recusa(n), c.erro);
  }
}

// The fields the key repeats are read as the note writes them.
TEST(ConferenciaNFe, CamposDaChaveLidos) {
  const nfe::TNFe n = Ler(Processada(Nota("10.00", {})));
  EXPECT_EQ(n.ide.cUF, 35);
  // The code is kept as text: as a number it would lose the four leading zeros and no longer match
  // the eight positions of the key.
  EXPECT_EQ(n.ide.cNF, "00001234");
  EXPECT_EQ(n.ide.tpEmis, 1);
  EXPECT_EQ(n.emitente.CNPJ, "12345678000195");
  EXPECT_EQ(n.emitente.CPF, "");
  // One digit too many, a sign, a letter and an exponent. These are refused while the file is
  // read, so Recusa never gets to compare them.
  for (const char* cNF : {"123456789", "-1234567", "1234567a", "1e7"}) {
    SCOPED_TRACE(cNF);
    EXPECT_THROW((void)Ler(Trocado(Processada(Nota("10.00", {})), "<cNF>00001234</cNF>", std::string("<cNF>") + cNF + "</cNF>")),
                 nfe::EZORoNFeException);
  }
}

}  // namespace
