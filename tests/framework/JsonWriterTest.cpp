/*
 * Pins the exact JSON text produced for entities, entity lists and plain arrays. The tests fill an
 * entity in memory, call ToJSON or the static TJsonBr and TJsonBrObject functions, and compare
 * strings, so member order, spacing, escaping and the choice between null, empty text and [] all
 * form part of the contract. The last test also feeds written text back through Parse.
 */
#include <gtest/gtest.h>

#include "EntidadesTeste.h"
#include "framework/TJsonBr.h"
#include "framework/TJsonBrObject.h"

using namespace vx;
using namespace teste;

TEST(JsonWriter, SmallEntityPinnedText) {
  TABC e;
  EXPECT_EQ(e.ToJSON(), R"({"a":5,"b":"a\"b","c":true,"d":1.5,"e":null,"f":null})");
}

TEST(JsonWriter, EveryPropertyKind) {
  TTodos t;
  t.Inteiro = 5;
  t.Grande = 3000000000LL;
  t.Logico = true;
  t.Cor = TCor::Verde;
  t.Real = 1e20;
  // Raw units are 1/10000, so 125000 is written as 12.5, and the raw 1 given to NValor below
  // becomes 0.0001.
  t.Valor = Currency::FromRaw(125000);
  t.Data = TDate::Encode(2026, 3, 5);
  t.Hora = TTime::Encode(14, 7, 9);
  t.Momento = TDateTime::Encode(2026, 3, 5, 14, 7, 9, 500);
  t.Texto = "a\"b\\c\n\t\x01/ç";
  t.Livre = TVariant(int32_t(7));
  // Filled on purpose: a byte array is written as null even when it holds data.
  t.Bytes = {1, 2};
  t.Nomes = {"x", "y\""};
  t.Numeros = {1, -2};
  t.Reais = {1.5, 0.1};
  t.Foto.SetBytes(std::vector<uint8_t>(58, 'x'));
  t.NTexto = "ok";
  t.NLogico = false;
  t.NInteiro = 0;
  t.NReal = 2.25;
  t.NValor = Currency::FromRaw(1);
  // A nullable date that holds zero is written as empty text, while the unset NMomento is written
  // as null.
  t.NData = TDate(0);
  t.NHora = TTime::Encode(10, 0, 0);
  std::string b64;
  // 57 of the 58 bytes make 19 groups of four characters, a full line of 76. The CRLF that follows
  // appears in JSON as \r\n, and the last byte becomes eA==.
  for (int i = 0; i < 19; ++i) b64 += "eHh4";
  std::string esperado =
      R"({"inteiro":5,"grande":3000000000,"logico":true,"cor":1,"real":1E20,"valor":12.5,)"
      R"("data":"2026-03-05","hora":"1899-12-30 14:07:09","momento":"2026-03-05 14:07:09",)"
      R"("texto":"a\"b\\c\n\t\u0001/ç","livre":7,"bytes":null,"nomes":["x", "y\""],"numeros":[1, -2],)"
      R"("reais":[1.5, 0.1],"foto":")" + b64 + R"(\r\neA==",)"
      R"("ntexto":"ok","nlogico":false,"ninteiro":0,"ngrande":null,"nreal":2.25,"nvalor":0.0001,)"
      R"("ndata":"","nhora":"1899-12-30 10:00:00","nmomento":null})";
  EXPECT_EQ(t.ToJSON(), esperado);  // the read-only "somente" is never written
}

TEST(JsonWriter, DefaultsAndEmptyVariant) {
  TTodos t;
  std::string s = t.ToJSON();
  // Only a fragment is searched for, so this test does not depend on the remaining members. Plain
  // dates that were never set give null, but unset text gives "".
  EXPECT_NE(s.find(R"("data":null,"hora":null,"momento":null,"texto":"","livre":null,)"), std::string::npos) << s;
  EXPECT_NE(s.find(R"("foto":"",)"), std::string::npos) << s;
}

TEST(JsonWriter, DateTimeAtMidnightHasNoTime) {
  TTodos t;
  t.Momento = TDateTime::Encode(2026, 3, 5);
  EXPECT_NE(t.ToJSON().find(R"("momento":"2026-03-05",)"), std::string::npos);
}

TEST(JsonWriter, NestedObjectsAndLists) {
  TPai p;
  p.Codpai = 1;
  // An empty list is written as [], whereas an object that was never created is written as null.
  EXPECT_EQ(p.ToJSON(), R"({"codpai":1,"classificacoestributarias":"","Principal":null,"Items":[],"Extras":null})");
  p.Principal = std::make_unique<TFilho>();
  p.Principal->Codigo = 9;
  p.Items.Add().Codigo = 1;
  p.Items.Add().Codigo = 2;
  EXPECT_EQ(p.ToJSON(),
            R"({"codpai":1,"classificacoestributarias":"","Principal":{"codigo":9,"nome":""},)"
            R"("Items":[{"codigo":1,"nome":""}, {"codigo":2,"nome":""}],"Extras":null})");
}

TEST(JsonWriter, ClassNameAndEmptyObjects) {
  TX x;
  EXPECT_EQ(TJsonBr::ObjectToJsonString(&x, true), R"({"ClassName":"TX"})");
  EXPECT_EQ(TJsonBr::ObjectToJsonString(&x, false), "{}");
  // A null pointer gives the text null instead of failing.
  EXPECT_EQ(TJsonBr::ObjectToJsonString(nullptr, false), "null");
  TFilho f;
  EXPECT_EQ(TJsonBr::ObjectToJsonString(&f, true), R"({"ClassName":"TFilho","codigo":0,"nome":""})");
}

TEST(JsonWriter, ListSeparators) {
  TvxEntidadeLista<TFilho> l;
  EXPECT_EQ(TJsonBr::ObjectListToJsonString(&l, false), "[]");
  EXPECT_EQ(l.ToJSON(), "[]");
  l.Add().Codigo = 1;
  l.Add().Codigo = 2;
  // The serialiser separates with ", ", the entity list with a bare ",".
  EXPECT_EQ(TJsonBr::ObjectListToJsonString(&l, false), R"([{"codigo":1,"nome":""}, {"codigo":2,"nome":""}])");
  EXPECT_EQ(l.ToJSON(), R"([{"codigo":1,"nome":""},{"codigo":2,"nome":""}])");
}

TEST(JsonWriter, DynArrays) {
  EXPECT_EQ(TJsonBrObject::DynArrayStringToJson({}), "[]");
  EXPECT_EQ(TJsonBrObject::DynArrayStringToJson({"a", "b"}), R"(["a", "b"])");
  EXPECT_EQ(TJsonBrObject::DynArrayIntegerToJson({3, 4}), "[3, 4]");
  EXPECT_EQ(TJsonBrObject::DynArrayDoubleToJson({0.5, 12}), "[0.5, 12]");
}

TEST(JsonWriter, DescendantWritesOwnPropertiesFirst) {
  TFilhoEspecial f;
  f.Codigo = 3;
  f.Apelido = "ap";
  EXPECT_EQ(f.ToJSON(), R"({"apelido":"ap","codigo":3,"nome":""})");
  TFilhoEspecial lido;
  // Reading back must fill both the inherited Codigo and the descendant's own Apelido.
  lido.Parse(f.ToJSON());
  EXPECT_EQ(lido.Codigo, 3);
  EXPECT_EQ(lido.Apelido, "ap");
  // A list of the ancestor class refuses an entity of another class.
  TvxEntidadeLista<TCidade> cidades;
  // The call compiles with a TFilho, so the class check takes place at run time and reports
  // through the exception.
  EXPECT_THROW(cidades.Adiciona(std::make_unique<TFilho>()), std::invalid_argument);
}
