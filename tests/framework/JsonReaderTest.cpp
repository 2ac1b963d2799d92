/*
 * Checks how JSON text is turned into entities and lists, from lenient syntax to nulls, dates,
 * nesting and errors. Reading takes two stages: the text is first read whole into members, then
 * each member that matches a property, whatever its case, is set. Text that is not a complete
 * object therefore leaves the entity as it was, while an error raised by a property comes out as
 * an exception naming it. Many tests give fields a marker value first, to tell "left alone" from
 * "set to zero or empty". The last test looks below the entities, at the member list that
 * JsonLerMembros fills.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "EntidadesTeste.h"
#include "framework/EJsonBrException.h"
#include "framework/TJsonBr.h"
#include "framework/TJsonBrObject.h"
#include "framework/TJsonData.h"

using namespace vx;
using namespace teste;

namespace {
// The plain day number, for comparison with the value inside a TDate.
double Dia(int y, int m, int d) { return TDayCount::EncodeDate(y, m, d); }

// Returns the message of the exception that f raises. When f ends normally the result is "(no
// error)", so a missing exception shows up as a plain text mismatch.
std::string MensagemDe(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no error)";
}
}  // namespace

TEST(JsonReader, RoundTripsEveryKind) {
  TTodos t;
  t.Inteiro = -5;
  // Too large for 32 bits, so a reader that narrows the number is caught.
  t.Grande = 3000000000LL;
  t.Logico = true;
  t.Cor = TCor::Vermelho;
  t.Real = 0.1;
  // Raw units are ten-thousandths: 123456 stands for 12.3456, which uses all four decimals.
  t.Valor = Currency::FromRaw(123456);
  t.Data = TDate::Encode(2026, 3, 5);
  t.Momento = TDateTime::Encode(2026, 3, 5, 14, 7, 9);
  t.Texto = "a\"b\\c\r\n\x01 ção";
  t.Livre = TVariant("livre");
  t.Nomes = {"x", "y,z"};
  t.Numeros = {1, -2};
  t.Reais = {1.5, 1e20};
  t.Foto.SetBytes(std::vector<uint8_t>(100, 0xAB));
  // The empty text, false and 0 given to the nullables are values, and must not come back as null.
  t.NTexto = "";
  t.NLogico = false;
  t.NInteiro = 0;
  t.NGrande = int64_t(-1);
  t.NValor = Currency::FromRaw(5);
  t.NData = TDate::Encode(2024, 1, 31);
  t.NMomento = TDateTime::Encode(2024, 1, 31, 23, 59, 59);
  TTodos lido;
  lido.Parse(t.ToJSON());
  EXPECT_EQ(lido.Inteiro, t.Inteiro);
  EXPECT_EQ(lido.Grande, t.Grande);
  EXPECT_EQ(lido.Logico, t.Logico);
  EXPECT_EQ(lido.Cor, t.Cor);
  EXPECT_EQ(lido.Real, t.Real);
  EXPECT_EQ(lido.Valor, t.Valor);
  EXPECT_EQ(lido.Data, t.Data);
  EXPECT_EQ(lido.Momento, t.Momento);
  EXPECT_EQ(lido.Texto, t.Texto);
  EXPECT_EQ(lido.Livre, t.Livre);
  EXPECT_EQ(lido.Nomes, t.Nomes);
  EXPECT_EQ(lido.Numeros, t.Numeros);
  EXPECT_EQ(lido.Reais, t.Reais);
  EXPECT_EQ(lido.Foto.ToBytes(), t.Foto.ToBytes());
  EXPECT_EQ(lido.NTexto, t.NTexto);
  EXPECT_EQ(lido.NLogico, t.NLogico);
  EXPECT_EQ(lido.NInteiro, t.NInteiro);
  EXPECT_EQ(lido.NGrande, t.NGrande);
  // NReal was not set above, so it must return without a value, not as 0.
  EXPECT_FALSE(lido.NReal.HasValue());
  EXPECT_EQ(lido.NValor, t.NValor);
  EXPECT_EQ(lido.NData, t.NData);
  EXPECT_EQ(lido.NMomento, t.NMomento);
  // Also covers the properties with no check of their own, such as Hora and NHora.
  EXPECT_EQ(lido.ToJSON(), t.ToJSON());
}

TEST(JsonReader, DoublesOutsideJsonDoNotLoseTheEntity) {
  // NaN and infinity have no JSON text: written as null, so the rest still reads;
  // the extremes of the range read back as they were.
  struct Case {
    double real;
    double reais;
    // The value Real must hold after the trip. For NaN and infinity it is 0, because they are
    // written as null and a null sets a double to 0.
    double lidoReal;
  } cases[] = {
      {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(), 0},
      {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::max(), 0},
      {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
       std::numeric_limits<double>::max()},
  };
  for (const auto& c : cases) {
    TTodos t;
    t.Inteiro = 7;
    t.Real = c.real;
    t.Reais = {c.reais, 0.1};
    t.Texto = "depois";
    const std::string json = t.ToJSON();
    SCOPED_TRACE(json);
    TTodos lido;
    // The marker shows that a null really sets Real to 0; if the member were skipped, 99 would
    // remain.
    lido.Real = 99;
    lido.Parse(json);
    EXPECT_EQ(lido.Inteiro, 7);
    EXPECT_EQ(lido.Real, c.lidoReal);
    EXPECT_EQ(lido.Reais, t.Reais);
    // Texto is declared after Real, so this shows that reading went on past the null.
    EXPECT_EQ(lido.Texto, "depois");
  }
}

TEST(JsonReader, NullRules) {
  TTodos t;
  t.Inteiro = 4;
  t.Real = 2;
  t.Data = TDate::Encode(2020, 1, 1);
  t.Texto = "x";
  t.Cor = TCor::Verde;
  t.NData = TDate::Encode(2020, 1, 1);
  // The effect of null depends on the type: the integer and the enum keep their value, the double
  // and the date become 0, the text becomes empty and the nullable loses its value.
  t.Parse(R"({"inteiro":null,"real":null,"data":null,"texto":null,"cor":null,"ndata":null})");
  EXPECT_EQ(t.Inteiro, 4);
  EXPECT_EQ(t.Real, 0);
  EXPECT_EQ(t.Data.value, 0);
  EXPECT_EQ(t.Texto, "");
  EXPECT_EQ(t.Cor, TCor::Verde);
  EXPECT_FALSE(t.NData.HasValue());
  // An empty text given to an integer is skipped, just like null.
  t.Parse(R"({"inteiro":""})");
  EXPECT_EQ(t.Inteiro, 4);
  // A bool has no null rule, so this one raises an error. The message names the property as
  // declared, Logico, not the JSON member.
  std::string msg = MensagemDe([&] { t.Parse(R"({"logico":null})"); });
  EXPECT_EQ(msg.rfind("Erro no SetValue() da propriedade [Logico]\r\n", 0), 0u) << msg;
}

TEST(JsonReader, DatesAndNullableDates) {
  struct Case { const char* json; double data; } cases[] = {
      {R"({"data":"05/03/2026"})", Dia(2026, 3, 5)},
      {R"({"data":"2026-03-05"})", Dia(2026, 3, 5)},
      {R"({"data":"2026-3-5"})", 0},
  };
  for (const auto& c : cases) {
    TTodos t;
    t.Parse(c.json);
    // Both the day-first and the ISO form are read, but month and day need two digits: "2026-3-5"
    // gives 0 and no error.
    EXPECT_EQ(t.Data.value, c.data) << c.json;
  }
  TTodos t;
  t.Parse(R"({"ndata":"nada"})");
  EXPECT_TRUE(t.NData.HasValue());  // unreadable text: a value 0, not null
  EXPECT_EQ(t.NData.Value().value, 0);
}

TEST(JsonReader, NamesIgnoreCaseUnknownMembersAndReadOnly) {
  TPai p;
  // An unknown member is passed over without an error.
  p.Parse(R"({"classificacoesTributarias":"x","CODPAI":7,"desconhecido":1})");
  EXPECT_EQ(p.ClassificacoesTributarias, "x");
  EXPECT_EQ(p.Codpai, 7);
  TTodos t;
  // Writing to a read-only property is ignored in silence.
  t.Parse(R"({"somente":"mudou"})");
  EXPECT_EQ(t.Somente, "fixo");
  // Of two members reaching one property the later wins.
  t.Parse(R"({"inteiro":1,"INTEIRO":2})");
  EXPECT_EQ(t.Inteiro, 2);
}

TEST(JsonReader, NotAnObjectChangesNothing) {
  // The list mixes broken texts, values that are no object, and "null" and "{}", which read well
  // but have no members to set.
  for (const char* json : {"", "[1]", "5", "{\"inteiro\":3", "null", "{}"}) {
    TTodos t;
    t.Inteiro = 9;
    t.Parse(json);
    EXPECT_EQ(t.Inteiro, 9) << json;
  }
  TTodos t;
  // The result tells whether an object was read: a missing target or an array gives false, while
  // "null" counts as an object without members and gives true.
  EXPECT_FALSE(TJsonBrObject::JsonToObject(nullptr, "{}"));
  EXPECT_FALSE(TJsonBrObject::JsonToObject(&t, "[]"));
  EXPECT_TRUE(TJsonBrObject::JsonToObject(&t, "null"));
}

TEST(JsonReader, NestedObjectsAndLists) {
  TPai p;
  p.Parse(R"({"Principal":{"codigo":1},"Extras":[{"codigo":2}]})");
  EXPECT_EQ(p.Principal, nullptr);  // null nested objects and lists stay null
  EXPECT_EQ(p.Extras, nullptr);

  // The reader fills a nested object that already exists but does not create one, so the caller
  // has to make it first.
  p.Principal = std::make_unique<TFilho>();
  p.Parse(R"({"Principal":{"codigo":1,"nome":"n"}})");
  EXPECT_EQ(p.Principal->Codigo, 1);
  EXPECT_EQ(p.Principal->Nome, "n");
  // With the object in place, null neither clears nor skips it: it raises an error.
  std::string msg = MensagemDe([&] { p.Parse(R"({"Principal":null})"); });
  EXPECT_EQ(msg, "Erro no SetValue() da propriedade [Principal]\r\nJSONBrVariantData.Data(1<>JSONVariant)");

  p.Items.Add().Codigo = 10;
  p.Items.Add().Codigo = 11;
  p.Parse(R"({"Items":[{"codigo":1},{"codigo":2},{"codigo":3}]})");
  // The two items added by hand plus the three read make 5, so the last one read sits at index 4.
  ASSERT_EQ(p.Items.Count(), 5u);  // appended, not replaced
  EXPECT_EQ(p.Items[4].Codigo, 3);
}

TEST(JsonReader, Arrays) {
  TTodos t;
  // The list for numeros arrives as text inside a string; its items are still read, and the gap
  // between the two commas is skipped.
  t.Parse(R"({"nomes":["a", 1, {"k":2}],"numeros":"[1, 2,,3]","reais":[1.5, 2],"bytes":[1,2]})");
  // In a list of texts, numbers and objects are kept as their JSON text.
  EXPECT_EQ(t.Nomes, (std::vector<std::string>{"a", "1", R"({"k":2})"}));
  EXPECT_EQ(t.Numeros, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(t.Reais, (std::vector<double>{1.5, 2}));
  EXPECT_TRUE(t.Bytes.empty());  // byte arrays are not read
}

TEST(JsonReader, ListReaders) {
  auto l = TvxEntidadeLista<TFilho>::ParseJson(R"([{"codigo":1},{"codigo":2},{"codigo":3}])");
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Count(), 3u);
  EXPECT_EQ((*l)[2].Codigo, 3);
  // An empty array gives an empty list, while a text that is no array gives null, so callers have
  // to check the pointer before counting.
  auto vazia = TvxEntidadeLista<TFilho>::ParseJson("[]");
  ASSERT_NE(vazia, nullptr);
  EXPECT_EQ(vazia->Count(), 0u);
  EXPECT_EQ(TvxEntidadeLista<TFilho>::ParseJson("{}"), nullptr);
  EXPECT_EQ(TvxEntidadeLista<TFilho>::ParseJson(""), nullptr);
  EXPECT_EQ(TvxEntidadeLista<TFilho>::ParseJson("[[1]]"), nullptr);  // an element that is no object
  try {
    // A number after a good object raises an error, unlike the nested array above, which gives
    // null.
    TvxEntidadeLista<TFilho>::ParseJson(R"([{"codigo":1},5])");
    FAIL();
  } catch (const EJsonBrException& e) {
    EXPECT_STREQ(e.what(), "JSONBrVariantData.Data(20<>JSONVariant)");
  }
  // By class name, through the registry.
  auto r = TJsonBr::JsonToObjectList(R"([{"codigo":4}])", "Teste.TFilho");
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->Count(), 1u);
  // The class is chosen by name at run time, so the item has to be cast to the class that was
  // asked for.
  EXPECT_EQ(static_cast<TFilho*>(r->Item(0))->Codigo, 4);
  // A class name that is not registered gives null, not an exception.
  EXPECT_EQ(TJsonBr::JsonToObjectList("[]", "Teste.Desconhecida"), nullptr);
}

TEST(JsonReader, EntityReadAgreesWithTheDocumentRules) {
  // An entity read from its text sets each property as a parsed document's
  // ToObject does: same values, same errors, same texts left unread.
  const char* valores[] = {
      "5", "-5", "0", "-0", "007", "2147483647", "2147483648", "-2147483649", "9223372036854775807",
      "99999999999999999999", "1.5", "2.5", "-0.0", "0.1", "1234.567", "123456789012345.6", "1.", "1e5",
      "1E-7", "+5", "-", "1.2.3", "1e400", "1e30", "true", "false", "null", "\"\"", "\"12\"", "\"x\"",
      "\"true\"", "\"2026-03-05\"", "\"05/03/2026 14:07:09\"", "\"2026-03-05 14:07:09\"", "\"nada\"",
      "\"a\\\"b\\\\c\\n\\u00e7\\ud83d\\ude00\"", "\"quebrado\\x\"", "\"1,5\"", "[1, 2]", "{\"k\":1}", "[]"};
  const char* membros[] = {"inteiro", "grande", "logico", "cor",    "real",  "valor",   "data",    "hora",
                           "momento", "texto",  "livre",  "nomes",  "ntexto", "nlogico", "ninteiro",
                           "ngrande", "nreal",  "nvalor", "ndata",  "nhora", "nmomento", "foto"};
  // Runs one way of reading on a fresh entity and returns all it did as one text: the JSON
  // afterwards, or the error message. The markers make a skipped member differ from one set to 0
  // or empty.
  auto resultado = [](const std::function<void(TTodos&)>& ler) {
    TTodos t;
    t.Inteiro = 9;
    t.Texto = "antes";
    t.NTexto = "antes";
    try {
      ler(t);
    } catch (const std::exception& e) {
      return std::string("error: ") + e.what();
    }
    return t.ToJSON();
  };
  for (const char* membro : membros) {
    for (const char* valor : valores) {
      // The member serie matches no property. It keeps the tested value from being the last thing
      // in the text, so a malformed value such as "1." is also judged by what follows it.
      const std::string json = std::string("{\"") + membro + "\":" + valor + ",\"serie\":1}";
      const std::string direto = resultado([&](TTodos& t) { t.Parse(json); });
      // The second way parses the whole text into a document and sets the properties from there;
      // it serves as the reference for the direct read.
      const std::string documento = resultado([&](TTodos& t) {
        TJsonData d;
        d.Init(json);
        d.ToObject(&t);
      });
      EXPECT_EQ(direto, documento) << json;
    }
  }
}

TEST(JsonReader, LenientTextsReadTheSameWay) {
  struct Case {
    const char* json;
    // The values expected after reading; 9 and "x" are the markers set in the loop, so a row with
    // both expects no change at all.
    int32_t inteiro;
    const char* texto;
  } cases[] = {
      {R"({inteiro:5,texto:"a"})", 5, "a"},
      {R"({inteiro=5,TEXTO:"a"})", 5, "a"},
      {R"({inteiro=5,texto :"a"})", 9, "x"},  // an unquoted name is followed at once by ":" or "="
      {"  \n{ \"inteiro\" : 5 , \"texto\":\"a\" }  lixo", 5, "a"},
      {R"({"\u0069nteiro":5})", 5, "x"},
      {R"({"inteiro":1,"inteiro":2,"texto":"b","texto":"c"})", 2, "c"},
      {R"({"texto":"a","inteiro":5)", 9, "x"},   // no closing brace: nothing changes
      {R"({"texto":"a","inteiro":})", 9, "x"},
      {R"({"texto":"a" "inteiro":5})", 9, "x"},
      {R"({"desconhecido":{"a":[1,{"b":2}]},"inteiro":3})", 3, "x"},
  };
  for (const auto& c : cases) {
    TTodos t;
    t.Inteiro = 9;
    t.Texto = "x";
    t.Parse(c.json);
    EXPECT_EQ(t.Inteiro, c.inteiro) << c.json;
    EXPECT_EQ(t.Texto, c.texto) << c.json;
  }
  // Nesting past the limit inside a member leaves the entity as it was.
  std::string fundo = R"({"inteiro":3,"nomes":)" + std::string(600, '[') + std::string(600, ']') + "}";
  // 600 levels pass the limit of 512. The member inteiro stands before the deep one and is well
  // formed, yet it must not be applied either.
  TTodos t;
  t.Inteiro = 9;
  t.Parse(fundo);
  EXPECT_EQ(t.Inteiro, 9);
}

// Names and texts with escapes are read into each member's own buffer; short
// ones live inside the member, so the list growing (and a copy of it) must
// take the views along. Checked by where each view points, which holds with or
// without a memory checker.
TEST(JsonReader, EscapedNamesAndTextsFollowTheirMembersWhenTheListGrows) {
  // Names and texts without escapes are views into this string, so it must stay alive and
  // unchanged while any member list is in use.
  std::string json = "{";
  std::vector<std::pair<std::string, std::string>> esperado;
  for (int i = 0; i < 70; ++i) {
    const std::string n = std::to_string(i);
    // short (kept inside the member), long (kept on the heap), and plain (a view into the text)
    const std::string nomeJson = i % 3 == 0 ? "n\\u0041" + n : i % 3 == 1 ? "nome\\\"" + std::string(20, 'x') + n : "p" + n;
    // What the name should be once decoded: member 0 gives "nA0", member 1 a quote followed by
    // twenty x and the number, member 2 plain "p2". Names repeat every three members and texts
    // every two, so six members in a row cover each pairing.
    const std::string nome = i % 3 == 0 ? "nA" + n : i % 3 == 1 ? "nome\"" + std::string(20, 'x') + n : "p" + n;
    const std::string textoJson = i % 2 == 0 ? "t\\n" + n : "\\u00e7" + std::string(30, 'y');
    const std::string texto = i % 2 == 0 ? "t\n" + n : "\xC3\xA7" + std::string(30, 'y');
    json += (i ? "," : "") + std::string("\"") + nomeJson + "\":\"" + textoJson + "\"";
    esperado.emplace_back(nome, texto);
  }
  json += "}";

  // Checks the first n members against the expected pairs, and then where their views point.
  const auto confere = [&](const std::vector<TJsonMembro>& membros, size_t n, const char* qual) {
    // ASSERT returns from this lambda alone; the test itself goes on to the next step.
    ASSERT_EQ(n, esperado.size()) << qual;
    // True when v lies wholly inside onde. std::less_equal orders pointers into different buffers,
    // for which a plain <= gives no dependable answer.
    const auto dentro = [](std::string_view v, std::string_view onde) {
      return !onde.empty() && std::less_equal<const char*>()(onde.data(), v.data()) &&
             std::less_equal<const char*>()(v.data() + v.size(), onde.data() + onde.size());
    };
    for (size_t i = 0; i < n; ++i) {
      const TJsonMembro& m = membros[i];
      EXPECT_EQ(m.Nome, esperado[i].first) << qual << " member " << i;
      EXPECT_EQ(m.Texto, esperado[i].second) << qual << " member " << i;
      // A view must point into the JSON text or into this member's own buffer. One still aimed at
      // the buffer of another member could show the right characters and pass the comparison
      // above, but fails here.
      EXPECT_TRUE(dentro(m.Nome, json) || dentro(m.Nome, m.BufferNome)) << qual << " name of member " << i;
      EXPECT_TRUE(dentro(m.Texto, json) || dentro(m.Texto, m.BufferTexto)) << qual << " text of member " << i;
    }
  };
  std::vector<TJsonMembro> membros;  // empty: it grows while the object is read
  size_t n = 0;
  ASSERT_EQ(JsonLerMembros(json, membros, n), TJsonObjetoLido::Lido);
  confere(membros, n, "read");
  std::vector<TJsonMembro> copia = membros;
  // Destroys the originals and gives their memory back, so the copies have to stand on their own
  // buffers.
  membros.clear();
  membros.shrink_to_fit();
  confere(copia, n, "copied");
  std::vector<TJsonMembro> movida = std::move(copia);
  // Moving the vector only hands over its storage; asking for four times the capacity forces a new
  // block, and with it a move of each member and its short buffers.
  movida.reserve(movida.capacity() * 4);  // moves every element once more
  confere(movida, n, "moved");
}
