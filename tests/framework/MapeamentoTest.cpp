/*
 * Checks how attributes on entity properties turn into the metadata used for SQL and JSON.
 * Attribute objects are tested alone first, then the registered types and the free functions that
 * read them, where a bool selects PostgreSQL (true) or MySQL (false). Properties come either from
 * a registered entity through VxTipo or are built on the spot with Prop to try one combination of
 * attributes. The closing test covers the text cache, which is reached through static calls and so
 * keeps its entries after the test ends.
 */
#include <gtest/gtest.h>

#include "EntidadesTeste.h"
#include "framework/RTTIHelper.h"
#include "framework/TCacheMetaRTTI.h"

using namespace vx;
using namespace teste;

namespace {
// Finds a property by its declared name for the tables below. EXPECT_NE is used because ASSERT_NE
// cannot return from a function that yields a value. Callers must pass a name that exists, since
// the result is dereferenced.
const TPropriedade& P(const TvxTipo& t, const char* nome) {
  const TPropriedade* p = t.Propriedade(nome);
  EXPECT_NE(p, nullptr) << nome;
  return *p;
}
}  // namespace

TEST(Atributos, CampoDefaultsOnlyMySqlAliasFromPostgresAlias) {
  // The arguments are column, MySQL column, PostgreSQL alias and MySQL alias. A missing MySQL
  // alias takes over the PostgreSQL one, but a missing MySQL column name stays empty here, and an
  // alias given only for MySQL does not flow back to PostgreSQL.
  Campo a("col", "", "x");
  EXPECT_EQ(a.AliasMy(), "x");
  EXPECT_EQ(a.NameMy(), "");
  Campo b("col", "COL", "", "y");
  EXPECT_EQ(b.AliasPg(), "");
  EXPECT_EQ(b.AliasMy(), "y");
  EXPECT_EQ(b.NameMy(), "COL");  // case kept as declared
}

TEST(Atributos, FormatFieldConstructors) {
  // With three numbers the first becomes MinSize and the last MaxSize, while Precision stays 0
  // despite the 9 in the middle.
  FormatField r{5, 9, 40};
  EXPECT_EQ(r.MinSize, 5);
  EXPECT_EQ(r.MaxSize, 40);
  EXPECT_EQ(r.Precision, 0);
  EXPECT_EQ(r.Mask, "");
  // A single number sets both limits, whereas a mask alone leaves the size at 0.
  FormatField um{7};
  EXPECT_EQ(um.MinSize, 7);
  EXPECT_EQ(um.MaxSize, 7);
  FormatField m("##0.00");
  EXPECT_EQ(m.MaxSize, 0);
  EXPECT_EQ(m.Precision, 0);
  EXPECT_EQ(m.Mask, "##0.00");
}

TEST(Atributos, GetNumericMask) {
  // The size counts the digits on both sides of the point: size 10 with precision 2 gives 8 zeros,
  // the point and 2 zeros. A precision above the size leaves nothing before the point, as in 1 and
  // 2 giving .00, and the point stays even when no decimals follow.
  struct Case { int size, precision; const char* mask; } cases[] = {
      {10, 2, "00000000.00"}, {3, 0, "000."}, {1, 2, ".00"}, {0, 0, "."}};
  for (const auto& c : cases) EXPECT_EQ(FormatField(c.size, c.precision).GetNumericMask(), c.mask) << c.size;
}

TEST(Metadados, ClassAttributesAndRegistry) {
  const TvxTipo& t = TEmitenteDFe::VxTipo();
  ASSERT_TRUE(HasTabela(t));
  EXPECT_EQ(GetTabela(t)->NamePg(), "emitente");
  EXPECT_EQ(GetTabela(t)->NameMy(), "empresas");
  EXPECT_EQ(GetTabela(t)->Alias(), "e");
  EXPECT_TRUE(HasRelacionamentoPg(t));
  EXPECT_TRUE(HasRelacionamentoMy(t));
  EXPECT_FALSE(HasTabela(TSemCampo::VxTipo()));
  // The registry is searched by the qualified name and must return the very same object as VxTipo,
  // hence the address comparison. An unknown name gives nullptr, and NomeClasse leaves out the
  // prefix.
  EXPECT_EQ(TRegistroTipos::Busca("Teste.TEmitenteDFe"), &t);
  EXPECT_EQ(TRegistroTipos::Busca("Teste.TNada"), nullptr);
  EXPECT_EQ(t.NomeClasse(), "TEmitenteDFe");
}

TEST(Metadados, PropertiesKeepDeclarationOrder) {
  const TvxTipo& t = TCidade::VxTipo();
  // The size is asserted, not just expected, because the indexes below would run past the end of a
  // shorter list.
  ASSERT_EQ(t.Propriedades.size(), 4u);
  EXPECT_EQ(t.Propriedades[0].Nome, "Codcidade");
  EXPECT_EQ(t.Propriedades[3].Nome, "Uf");
  EXPECT_EQ(t.Propriedades[0].Tipo.Kind, TTypeKind::tkInteger);
  EXPECT_EQ(t.Propriedades[2].Tipo.Kind, TTypeKind::tkUString);
}

TEST(Metadados, DialectPredicates) {
  const TvxTipo& e = TEmitenteDFe::VxTipo();
  const TvxTipo& o = TCteObs::VxTipo();
  // One row is one property in one dialect, with the answers of the five calls made in the loop.
  // The insertable column is asked with the last argument false and insertableIgnoringAutoInc with
  // it true. Codobscte in PostgreSQL shows the difference, going from true to false. In the rows
  // where a property is a key, it is not updatable.
  struct Case {
    const TPropriedade* p;
    bool pg;
    bool selectable, insertable, insertableIgnoringAutoInc, updatable, key;
  } cases[] = {
      // Key that is also join-only in PostgreSQL: no key there, not updatable, still selected.
      {&P(e, "Contador_Cnpj"), true, true, false, false, false, false},
      {&P(e, "Contador_Cnpj"), false, false, false, false, false, false},
      {&P(e, "Empresa_id"), true, false, false, false, false, false},
      {&P(e, "Empresa_id"), false, true, true, true, false, true},
      {&P(e, "Cep"), false, true, false, false, false, false},
      {&P(o, "Codobscte"), true, true, true, false, false, true},
      {&P(o, "Codobscte"), false, true, true, true, true, false},
      {&P(o, "Empresa_id"), true, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p->Nome + (c.pg ? " pg" : " my"));
    EXPECT_EQ(IsSelectable(*c.p, c.pg), c.selectable);
    EXPECT_EQ(IsInsertable(*c.p, c.pg, false), c.insertable);
    EXPECT_EQ(IsInsertable(*c.p, c.pg, true), c.insertableIgnoringAutoInc);
    EXPECT_EQ(IsUpdatable(*c.p, c.pg), c.updatable);
    EXPECT_EQ(IsKey(*c.p, c.pg), c.key);
  }
  // Foreign keys are also declared per dialect: Codcte is one in PostgreSQL only.
  EXPECT_TRUE(IsFK(P(o, "Codcte"), true));
  EXPECT_FALSE(IsFK(P(o, "Codcte"), false));
  EXPECT_TRUE(IsFK(P(o, "Empresa_id"), false));
}

TEST(Metadados, PrimaryKeyWithJoinMarkerIsNoKey) {
  // The join marker wins over the key marker: the column belongs to a joined table, so it can be
  // read but neither identifies the row nor gets updated.
  TPropriedade p = Prop<&TCidade::Codcidade>("Codcidade", Campo("codcidade"), PKPg{}, CampoJoinPg{});
  EXPECT_FALSE(IsKey(p, true));
  EXPECT_FALSE(IsUpdatable(p, true));
  EXPECT_TRUE(IsSelectable(p, true));
}

TEST(Metadados, IgnoreMyOnlyCountsInMySql) {
  TPropriedade p = Prop<&TCidade::Uf>("Uf", Campo("uf"), IgnoreMy{});
  EXPECT_TRUE(IsSelectable(p, true));
  EXPECT_TRUE(IsInsertable(p, true, true));
  EXPECT_TRUE(IsUpdatable(p, true));
  EXPECT_FALSE(IsSelectable(p, false));
  EXPECT_FALSE(IsInsertable(p, false, false));
  EXPECT_FALSE(IsUpdatable(p, false));
}

TEST(Metadados, Names) {
  const TvxTipo& e = TEmitenteDFe::VxTipo();
  // Expected names for one property in one dialect. ColumnName may keep the declared case, as
  // Codigo does, while ColumnText is lower case. A property without a table alias gets no dot when
  // qualified, and one without a column alias gets no "as" part. JsonMemberName takes no dialect,
  // so Empresa_id stays empresa_id in JSON even though its MySQL column is id.
  struct Case {
    const TPropriedade* p;
    bool pg;
    const char *column, *tableAlias, *textPlain, *textQualified, *select, *result, *json;
  } cases[] = {
      {&P(e, "Contador_Cnpj"), true, "cnpj", "cont", "cnpj", "cont.cnpj", "cont.cnpj as contador_cnpj",
       "contador_cnpj", "contador_cnpj"},
      // Stored "UF" is lower-cased when used.
      {&P(e, "Uf"), false, "uf", "c", "uf", "c.uf", "c.uf", "uf", "uf"},
      {&P(e, "Empresa_id"), false, "id", "e", "id", "e.id", "e.id", "id", "empresa_id"},
      {&P(TSemCampo::VxTipo(), "Codigo"), true, "Codigo", "", "codigo", "codigo", "codigo", "codigo", "Codigo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p->Nome);
    EXPECT_EQ(ColumnName(*c.p, c.pg), c.column);
    EXPECT_EQ(TableAlias(*c.p, c.pg), c.tableAlias);
    EXPECT_EQ(ColumnText(*c.p, c.pg, false), c.textPlain);
    EXPECT_EQ(ColumnText(*c.p, c.pg, true), c.textQualified);
    EXPECT_EQ(SelectExpression(*c.p, c.pg), c.select);
    EXPECT_EQ(ResultColumnName(*c.p, c.pg), c.result);
    EXPECT_EQ(JsonMemberName(*c.p), c.json);
  }
  EXPECT_EQ(MaxSize(P(TCidade::VxTipo(), "Nomecidade")), 41);
  EXPECT_EQ(MaxSize(P(TSemCampo::VxTipo(), "Codigo")), 0);
}

TEST(Metadados, AliasCampoWithoutCampoCountsForNothing) {
  TPropriedade p = Prop<&TCidade::Uf>("Uf", AliasCampo("x"), FormatField(5, 2));
  EXPECT_EQ(ColumnAlias(p), "");
  EXPECT_EQ(MaxSize(p), 0);  // FormatField counts only with Campo
  EXPECT_EQ(Precision(p), 0);
}

TEST(Metadados, JsonNameArgumentIsTrimmedAndKeepsCase) {
  // The fifth argument replaces the JSON name derived from the column. Its outer spaces are
  // removed but its capitals stay, unlike the lower-cased column text.
  TPropriedade p = Prop<&TCidade::Uf>("Uf", Campo("uf", "", "", "", "  SiglaUF "));
  EXPECT_EQ(JsonMemberName(p), "SiglaUF");
}

TEST(Metadados, FindProperty) {
  struct Case { const TvxTipo* t; const char* name; const char* found; } cases[] = {
      {&TCidade::VxTipo(), "codcidade", "Codcidade"},
      {&TCidade::VxTipo(), "CODCIDADE", "Codcidade"},
      {&TCidade::VxTipo(), "id", nullptr},  // MySQL column names never match
      {&TSemCampo::VxTipo(), "CODIGO", "Codigo"},
      {&TEmitenteDFe::VxTipo(), "contador_cnpj", "Contador_Cnpj"},
      {&TEmitenteDFe::VxTipo(), "cnpj", nullptr},  // aliased: found by its alias only
  };
  for (const auto& c : cases) {
    // The lookup ignores case and returns nullptr for an unknown name, so callers must test the
    // result before use.
    const TPropriedade* p = FindProperty(*c.t, c.name);
    if (c.found == nullptr) EXPECT_EQ(p, nullptr) << c.name;
    else {
      ASSERT_NE(p, nullptr) << c.name;
      EXPECT_EQ(p->Nome, c.found);
    }
  }
}

TEST(Metadados, TypeTestsByName) {
  // The last row is a record whose name merely starts with Nullable; it must not count as
  // nullable, so a prefix test alone would be wrong. A nullable TDateTime answers true to both
  // date tests, which means code that needs to tell the two apart has to ask IsTDateTimeRecord.
  struct Case {
    TTipoInfo t;
    bool nullable, blob, dateRec, dateTimeRec, timeRec, boolean;
  } cases[] = {
      {TipoDe<Nullable<TDateTime>>::Info(), true, false, true, true, false, false},
      {TipoDe<Nullable<TDate>>::Info(), true, false, true, false, false, false},
      {TipoDe<Nullable<TTime>>::Info(), true, false, false, false, true, false},
      {TipoDe<TBlob>::Info(), false, true, false, false, false, false},
      {TipoDe<bool>::Info(), false, false, false, false, false, true},
      {TipoDe<TDate>::Info(), false, false, false, false, false, false},  // a float, not a record
      {{TTypeKind::tkRecord, TValorTipo::Outro, "NullableSemTipo"}, false, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t.Nome);
    EXPECT_EQ(IsNullable(c.t), c.nullable);
    EXPECT_EQ(IsTBlob(c.t), c.blob);
    EXPECT_EQ(IsTDateRecord(c.t), c.dateRec);
    EXPECT_EQ(IsTDateTimeRecord(c.t), c.dateTimeRec);
    EXPECT_EQ(IsTTimeRecord(c.t), c.timeRec);
    EXPECT_EQ(IsBooleanType(c.t), c.boolean);
  }
  // NullableKind reports the kind of the wrapped type, so Currency comes out as a float and bool
  // as an enumeration. A type that is not nullable gives tkUnknown.
  EXPECT_EQ(NullableKind(TipoDe<Nullable<int32_t>>::Info()), TTypeKind::tkInteger);
  EXPECT_EQ(NullableKind(TipoDe<Nullable<Currency>>::Info()), TTypeKind::tkFloat);
  EXPECT_EQ(NullableKind(TipoDe<Nullable<bool>>::Info()), TTypeKind::tkEnumeration);
  EXPECT_EQ(NullableKind(TipoDe<int32_t>::Info()), TTypeKind::tkUnknown);
  // The value type is finer than the kind and names TTime itself. For a type that is not nullable
  // the optional is empty.
  EXPECT_EQ(NullableValueType(TipoDe<Nullable<TTime>>::Info()), TValorTipo::TTime);
  EXPECT_FALSE(NullableValueType(TipoDe<TBlob>::Info()).has_value());
}

TEST(CacheMeta, StoresAndReplaces) {
  // The variable starts with junk to show that a miss clears the output instead of leaving the old
  // text.
  std::string v = "lixo";
  EXPECT_FALSE(TCacheMetaRTTI::Obter("Teste.X|True|nunca", v));
  EXPECT_EQ(v, "");
  TCacheMetaRTTI::Guardar("Teste.X|True|select", "a");
  // Storing again under the same key replaces the text, so the later read gives b.
  TCacheMetaRTTI::Guardar("Teste.X|True|select", "b");
  EXPECT_TRUE(TCacheMetaRTTI::Obter("Teste.X|True|select", v));
  EXPECT_EQ(v, "b");
  EXPECT_FALSE(TCacheMetaRTTI::Obter("teste.x|True|select", v));  // keys compare exactly
}
