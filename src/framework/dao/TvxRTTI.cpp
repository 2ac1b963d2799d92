// The value operations of the row mapper: parameters, literals, rows and entities.
#include "framework/dao/TvxRTTI.h"

#include <charconv>
#include <cmath>

#include "framework/Nullable.h"
#include "framework/RTTIHelper.h"
#include "framework/TBlob.h"
#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"
#include "framework/TransferenciaValor.h"
#include "framework/dao/EvxDAO.h"
#include "framework/dao/TCampoQuery.h"
#include "framework/dao/TvxExcelReader.h"
#include "framework/dao/TvxValorSQL.h"

namespace vx {
namespace {

using V = TValorTipo;

// How a property's value is written, after a Nullable is unwrapped.
enum class Classe { Inteiro, Logico, DataHora, Data, Hora, Real, Texto, Bytes };

// Both integer widths share one class, as do Double and Currency. Kinds without a case of their
// own, enumerations and variants among them, are written as text.
Classe ClasseDe(TValorTipo t) {
  switch (t) {
    case V::Integer: case V::Int64: return Classe::Inteiro;
    case V::Boolean: return Classe::Logico;
    case V::TDateTime: return Classe::DataHora;
    case V::TDate: return Classe::Data;
    case V::TTime: return Classe::Hora;
    case V::Double: case V::Currency: return Classe::Real;
    case V::Bytes: return Classe::Bytes;
    default: return Classe::Texto;
  }
}

// The type tells the class, not the width: a 64-bit integer property is declared ftInteger too.
TFieldType TipoCampoDe(Classe c) {
  switch (c) {
    case Classe::Inteiro: return TFieldType::ftInteger;
    case Classe::Logico: return TFieldType::ftBoolean;
    case Classe::DataHora: return TFieldType::ftDateTime;
    case Classe::Data: return TFieldType::ftDate;
    case Classe::Hora: return TFieldType::ftTime;
    case Classe::Real: return TFieldType::ftFloat;
    case Classe::Bytes: return TFieldType::ftBlob;
    case Classe::Texto: return TFieldType::ftString;
  }
  return TFieldType::ftString;
}

// The class and the value of P on the entity (a Nullable holding a value gives its inner value).
Classe Valor(const TPropriedade& P, const TvxEntidade& e, TVariant& v) {
  // A Nullable is classed by its inner type, so a Nullable<double> follows the rules of Real.
  // Whether it is empty is not reported here: the parameter and literal writers ask
  // IsNullableEmpty themselves.
  if (auto inner = NullableValueType(P.Tipo)) {
    v = GetNullableAsVariant(P, e, *inner);
    return ClasseDe(*inner);
  }
  v = GetValueUnwrapped(P, &e);
  return ClasseDe(P.Tipo.Valor);
}

// An absent value counts as day 0, so the callers need a single test for "no date".
double DiaDe(const TVariant& v) { return v.HasValue() ? v.ToDateTime() : 0.0; }

// T must be the exact storage type of both properties, since Ref gives raw access to the member.
// CopiaValor picks T from the source's kind alone, so its callers must pass two properties of the
// same kind.
template <class T>
void Copia(const TPropriedade& ps, const TvxEntidade& s, const TPropriedade& pd, TvxEntidade& d) {
  pd.Ref<T>(d) = ps.Ref<T>(s);
}

void CopiaValor(const TPropriedade& ps, const TvxEntidade& s, const TPropriedade& pd, TvxEntidade& d) {
  switch (ps.Tipo.Valor) {
    case V::Integer: return Copia<int32_t>(ps, s, pd, d);
    case V::Int64: return Copia<int64_t>(ps, s, pd, d);
    case V::Boolean: return Copia<bool>(ps, s, pd, d);
    // The enumeration's own C++ type is not known here, so the value travels as its ordinal.
    // Without a reader on the source or a writer on the destination, the destination keeps its
    // value.
    case V::Enumeration:
      if (ps.OrdinalDe && pd.DefineOrdinal) pd.DefineOrdinal(d, ps.OrdinalDe(s));
      return;
    case V::Double: return Copia<double>(ps, s, pd, d);
    case V::Currency: return Copia<Currency>(ps, s, pd, d);
    case V::TDate: return Copia<TDate>(ps, s, pd, d);
    case V::TTime: return Copia<TTime>(ps, s, pd, d);
    case V::TDateTime: return Copia<TDateTime>(ps, s, pd, d);
    case V::String: return Copia<std::string>(ps, s, pd, d);
    case V::Variant: return Copia<TVariant>(ps, s, pd, d);
    case V::Bytes: return Copia<std::vector<uint8_t>>(ps, s, pd, d);
    case V::ArrayString: return Copia<std::vector<std::string>>(ps, s, pd, d);
    case V::ArrayInteger: return Copia<std::vector<int32_t>>(ps, s, pd, d);
    case V::ArrayInt64: return Copia<std::vector<int64_t>>(ps, s, pd, d);
    case V::ArrayDouble: return Copia<std::vector<double>>(ps, s, pd, d);
    case V::ArrayCurrency: return Copia<std::vector<Currency>>(ps, s, pd, d);
    case V::Blob: return Copia<TBlob>(ps, s, pd, d);
    case V::NullableString: return Copia<Nullable<std::string>>(ps, s, pd, d);
    case V::NullableBoolean: return Copia<Nullable<bool>>(ps, s, pd, d);
    case V::NullableInteger: return Copia<Nullable<int32_t>>(ps, s, pd, d);
    case V::NullableInt64: return Copia<Nullable<int64_t>>(ps, s, pd, d);
    case V::NullableDouble: return Copia<Nullable<double>>(ps, s, pd, d);
    case V::NullableCurrency: return Copia<Nullable<Currency>>(ps, s, pd, d);
    case V::NullableTDate: return Copia<Nullable<TDate>>(ps, s, pd, d);
    case V::NullableTTime: return Copia<Nullable<TTime>>(ps, s, pd, d);
    case V::NullableTDateTime: return Copia<Nullable<TDateTime>>(ps, s, pd, d);
    default: return;  // objects and lists stay as the destination's constructor left them
  }
}

}  // namespace

// The result starts as null with its type already set, and a value is put in only when no null
// rule applies. A case that just breaks therefore yields a typed SQL null.
TvxParam TvxRTTI::ValorVariant(const TPropriedade& P, const TvxEntidade& e) const {
  TvxParam r;
  TVariant v;
  const Classe c = Valor(P, e, v);
  r.Tipo = TipoCampoDe(c);
  r.Valor = TVariant::Null();
  // This comes before the class rules, so an empty Nullable<bool> is null and not false. A filled
  // Nullable still goes through them: one holding 0 in a foreign key becomes null as well.
  if (IsNullable(P) && IsNullableEmpty(P, e)) return r;
  switch (c) {
    case Classe::Inteiro:
      // Zero in a foreign key means "no reference". Sent as 0, it would point at a row with id 0
      // and could fail the constraint.
      if (!(IsFK(P, Fpg) && v.ToInt64() == 0)) r.Valor = std::move(v);
      break;
    case Classe::Logico:
      if (v.ToBoolean() || !IsBooleanFalseNull(P)) r.Valor = v.ToBoolean();
      break;
    case Classe::DataHora:
      if (DiaDe(v) != 0) r.Valor = TDateTime(TvxValorSQL::SemMilissegundos(DiaDe(v)));
      break;
    case Classe::Data:
      // The time of day is dropped: 45000.75 becomes 45000. Day 0 is written as a date here,
      // whereas a date-time of 0 becomes null.
      r.Valor = TDateTime(std::floor(DiaDe(v)));
      break;
    case Classe::Hora: {
      const double d = DiaDe(v);
      // Only the fraction of the day is kept: 45000.75 gives 0.75, which is 18:00.
      r.Valor = TDateTime(TvxValorSQL::SemMilissegundos(d - std::floor(d)));
      break;
    }
    case Classe::Real: {
      const double d = v.HasValue() ? v.ToDouble() : 0.0;
      // The zero test looks at the value before rounding, so a tiny amount that rounds to zero is
      // written as zero and not as null.
      if (!(d == 0 && IsDoubleZeroNull(P))) r.Valor = TvxValorSQL::Arredonda(d, Precision(P));
      break;
    }
    case Classe::Bytes:
      if (v.HasValue()) r.Valor = std::move(v);
      break;
    case Classe::Texto: {
      std::string s = v.ToText();
      // The cut comes first, so the NUL and empty tests see the text as it will be stored, and a
      // NUL byte beyond the cut raises nothing. A size of 0 means no limit.
      if (MaxSize(P) > 0) s = TruncateText(s, MaxSize(P));
      // The statement's parameters are numbered, so the database layer could only
      // name "p_n": say which column it is.
      if (s.find('\0') != std::string::npos)
        throw EvxDAO("o texto da coluna \"" + ResultColumnName(P, Fpg) +
                     "\" contém um byte NUL, que o PostgreSQL não guarda em texto");
      if (!(s.empty() && IsVazioNull(P))) r.Valor = std::move(s);
      break;
    }
  }
  return r;
}

namespace {

// How a many-row insert takes a property's value: plain kinds straight from
// the entity, anything else through its variant.
enum class Escrita { Geral, Int32, Int64, Logico, Real, Texto, DataHora };

// Each shortcut must end in the same value ValorVariant gives for the property, so a rule changed
// there has to be changed in ValoresInsert too. Nullables, Currency, plain dates, times and bytes
// have no shortcut.
Escrita EscritaDe(const TPropriedade& p) {
  if (IsNullable(p)) return Escrita::Geral;
  switch (p.Tipo.Valor) {
    case V::Integer: return Escrita::Int32;
    case V::Int64: return Escrita::Int64;
    case V::Boolean: return Escrita::Logico;
    case V::Double: return Escrita::Real;
    case V::String: return Escrita::Texto;
    case V::TDateTime: return Escrita::DataHora;
    default: return Escrita::Geral;
  }
}

}  // namespace

// Lays the rows from inicio up to, but not including, fim end to end in one flat list. With 3
// columns, inicio 10 and fim 12, the list has 6 values, and index 4 is the second column of row
// 11. The insert's text must name its columns in the same order.
TvxRTTI& TvxRTTI::ValoresInsert(bool IgnoreAutoInc, const IvxListaEntidades& Lista,
                                std::vector<platform::db::Value>& valores, size_t inicio, size_t fim) {
  std::vector<ColunaInsert>& colunas = FColunasInsert[IgnoreAutoInc ? 1 : 0];
  // The column plan is built once for each setting of IgnoreAutoInc, as its flags depend on the
  // type and not on the entity. It keeps pointers into FTipo's property list, which must not
  // change or move while this object is in use.
  if (!FColunasInsertProntas[IgnoreAutoInc ? 1 : 0]) {
    colunas.clear();
    for (const auto& p : FTipo->Propriedades)
      if (IsInsertable(p, Fpg, IgnoreAutoInc))
        colunas.push_back({&p, static_cast<int>(EscritaDe(p)), IsFK(p, Fpg), IsBooleanFalseNull(p),
                           IsDoubleZeroNull(p), IsVazioNull(p), MaxSize(p), Precision(p)});
    FColunasInsertProntas[IgnoreAutoInc ? 1 : 0] = true;
  }
  // A fim beyond the list is trimmed, so a caller may step through in fixed blocks without working
  // out the size of the last one.
  fim = std::min(fim, Lista.Count());
  valores.clear();
  // The comparison guards the unsigned subtraction: with inicio 5 and fim 3 the difference would
  // wrap round to a huge number and the reserve would fail.
  valores.reserve(colunas.size() * (fim > inicio ? fim - inicio : 0));
  for (size_t i = inicio; i < fim; ++i) {
    const TvxEntidade& e = *Lista.Item(i);
    for (const ColunaInsert& c : colunas) {
      const TPropriedade& p = *c.prop;
      switch (static_cast<Escrita>(c.escrita)) {
        case Escrita::Int32: {
          const int32_t v = p.Ref<int32_t>(e);
          // A null still takes its place in the list. Leaving it out would shift the values after
          // it into the wrong columns.
          if (c.fk && v == 0) valores.emplace_back();
          else valores.emplace_back(v);
          break;
        }
        case Escrita::Int64: {
          const int64_t v = p.Ref<int64_t>(e);
          if (c.fk && v == 0) valores.emplace_back();
          else valores.emplace_back(v);
          break;
        }
        case Escrita::Logico: {
          const bool b = p.Ref<bool>(e);
          if (b || !c.falsoNulo) valores.emplace_back(b);
          else valores.emplace_back();
          break;
        }
        case Escrita::Real: {
          const double d = p.Ref<double>(e);
          if (d == 0 && c.zeroNulo) valores.emplace_back();
          else valores.emplace_back(TvxValorSQL::Arredonda(d, c.precisao));
          break;
        }
        case Escrita::DataHora: {
          // As in ValorVariant, day 0 is null and the milliseconds are dropped, so a row is stored
          // alike whichever way it is inserted.
          const double dia = p.Ref<TDateTime>(e).value;
          if (dia != 0) valores.emplace_back(TDateTime(TvxValorSQL::SemMilissegundos(dia)));
          else valores.emplace_back();
          break;
        }
        case Escrita::Texto: {
          const std::string& s = p.Ref<std::string>(e);
          // The order is that of ValorVariant: cut, then the NUL test, then the empty test.
          std::string t = c.tamanho > 0 ? TruncateText(s, c.tamanho) : s;
          if (t.find('\0') != std::string::npos)
            throw EvxDAO("o texto da coluna \"" + ResultColumnName(p, Fpg) +
                         "\" contém um byte NUL, que o PostgreSQL não guarda em texto");
          if (t.empty() && c.vazioNulo) valores.emplace_back();
          else valores.emplace_back(std::move(t));
          break;
        }
        case Escrita::Geral: {
          // ValorVariant has already applied the null rules here. The field type goes along with
          // the variant because ParaValor needs both to make the driver's value.
          const TvxParam par = ValorVariant(p, e);
          valores.push_back(TCampoQuery::ParaValor(par.Valor, par.Tipo));
          break;
        }
      }
    }
  }
  return *this;
}

// Returns only the marker, such as ":p_3". The parameter it stands for is appended to AParams, so
// the call must not be repeated for the same fragment.
std::string TvxRTTI::NovoParametro(const TPropriedade& P, const TvxEntidade& e, TvxParams& AParams) const {
  std::string marca;
  AcrescentaParametro(P, e, AParams, marca);
  return marca;
}

// The name comes from the list's size before the append: with three entries present, the new one
// is "p_3" and the text gains ":p_3". Entries must not be removed while a statement is being
// built, or a later name would repeat an earlier one.
void TvxRTTI::AcrescentaParametro(const TPropriedade& P, const TvxEntidade& e, TvxParams& AParams,
                                  std::string& aTexto) const {
  // Two letters and at most 20 digits of a 64-bit size fit in 24 bytes, so to_chars cannot run out
  // of room.
  char nome[24] = "p_";
  const auto fim = std::to_chars(nome + 2, nome + sizeof nome, AParams.size()).ptr;
  TvxParam& par = AParams.emplace_back(ValorVariant(P, e));
  par.Nome.assign(nome, fim);
  aTexto += ':';
  aTexto.append(nome, fim);
}

// Gives the value as SQL text instead of a parameter, with null rules parallel to those of
// ValorVariant. A change to one of these rules belongs in both methods.
std::string TvxRTTI::ValorLiteral(const TPropriedade& P, const TvxEntidade& e) const {
  if (IsNullable(P) && IsNullableEmpty(P, e)) return "null";
  TVariant v;
  const Classe c = Valor(P, e, v);
  switch (c) {
    case Classe::Inteiro:
      if (IsFK(P, Fpg) && v.ToInt64() == 0) return "null";
      return std::to_string(v.ToInt64());
    case Classe::Logico: {
      const bool b = v.ToBoolean();
      if (!b && IsBooleanFalseNull(P)) return "null";
      // PostgreSQL takes a quoted word, the MySQL dialect 1 or 0. A false whose property maps
      // false to null never gets this far.
      if (Fpg) return b ? "'true'" : "'false'";
      return b ? "1" : "0";
    }
    case Classe::DataHora:
      if (DiaDe(v) == 0) return "null";
      // The format has no part for milliseconds, so they are left out of the literal. Minutes are
      // "nn" because "mm" is the month.
      return "'" + FormatDateTime("yyyy-mm-dd hh:nn:ss", DiaDe(v), FormatoRegional()) + "'";
    case Classe::Data: return "'" + FormatDateTime("yyyy-mm-dd", DiaDe(v), FormatoRegional()) + "'";
    case Classe::Hora: return "'" + FormatDateTime("hh:nn:ss", DiaDe(v), FormatoRegional()) + "'";
    case Classe::Real: {
      const double d = v.HasValue() ? v.ToDouble() : 0.0;
      if (d == 0 && IsDoubleZeroNull(P)) return "null";
      return TvxValorSQL::NumeroSQL(d, Precision(P));
    }
    case Classe::Bytes:
    case Classe::Texto: {
      std::string s = EscapeSqlText(v.ToText());
      if (MaxSize(P) > 0) s = TruncateText(s, MaxSize(P));
      if (s.empty() && IsVazioNull(P)) return "null";
      return "'" + s + "'";
    }
  }
  return "null";
}

namespace {

namespace db = platform::db;

// A plain property whose column type it reads as it stands: such values are
// taken from the result's field with the conversion the row value would have
// had, skipping the general field view (lists of thousands of rows come this
// way). Anything else goes the general way.
enum class Direto { Nao, Int32, Int64, Texto, Real, Logico, DataHora };

// Direct reading is allowed only where the column's value fits the property as it stands. An Int64
// property accepts 32-bit and 64-bit columns, but an Integer property over a LargeInt column goes
// the general way, since the value may exceed 32 bits.
Direto LeituraDireta(const TPropriedade& p, db::FieldType t, bool geral) {
  if (geral) return Direto::Nao;
  const bool inteiro = t == db::FieldType::Integer || t == db::FieldType::SmallInt;
  switch (p.Tipo.Valor) {
    case V::Integer: return inteiro ? Direto::Int32 : Direto::Nao;
    case V::Int64: return inteiro || t == db::FieldType::LargeInt ? Direto::Int64 : Direto::Nao;
    case V::String: return t == db::FieldType::String || t == db::FieldType::Unknown ? Direto::Texto : Direto::Nao;
    case V::Double: return t == db::FieldType::Float ? Direto::Real : Direto::Nao;
    case V::Boolean: return t == db::FieldType::Boolean ? Direto::Logico : Direto::Nao;
    case V::TDateTime:
      return t == db::FieldType::DateTime || t == db::FieldType::Date ? Direto::DataHora : Direto::Nao;
    default: return Direto::Nao;
  }
}

// Same outcome as the general transfer: a null integer, number or date leaves
// the property as it is, a null text empties it, a null Boolean is false, and a
// zero day count is null. `membro` is the property's storage on the entity.
void LeDireto(Direto d, void* membro, const db::Field& f, db::FieldType t) {
  // Text is settled before the null test, because the text of a null field is already the value
  // wanted.
  if (d == Direto::Texto) {
    static_cast<std::string*>(membro)->assign(f.text());  // "" for null
    return;
  }
  // Null reads as empty text: only an empty text needs the null test.
  const bool nulo = f.text().empty() && f.IsNull();
  // Boolean is let through because a null must overwrite the property with false, even if the
  // constructor set it to true.
  if (nulo && d != Direto::Logico) return;
  switch (d) {
    case Direto::Int32:
      *static_cast<int32_t*>(membro) = f.AsInt32();
      return;
    // The field is read at the column's own width and then widened, so a 32-bit column also fills
    // a 64-bit property.
    case Direto::Int64:
      *static_cast<int64_t*>(membro) = t == db::FieldType::LargeInt ? f.AsInt64() : f.AsInt32();
      return;
    case Direto::Real:
      *static_cast<double*>(membro) = f.AsDouble();
      return;
    case Direto::Logico:
      *static_cast<bool*>(membro) = !nulo && f.AsBool();
      return;
    case Direto::DataHora: {
      // The field's day count is already whole milliseconds, as the row value
      // would have made it; zero is no date.
      const double dia = t == db::FieldType::Date ? f.AsDate().value : f.AsDateTime().value;
      if (dia != 0) *static_cast<TDateTime*>(membro) = TDateTime(dia);
      return;
    }
    // Text has returned above and the callers do not pass Nao; the two cases only complete the
    // switch.
    case Direto::Texto:
    case Direto::Nao: return;
  }
}

// Every entity of a list is made by the same factory, so a property lies at the
// same distance from the start of each: taken once from a sample, it spares an
// indirect call per value.
std::ptrdiff_t Deslocamento(const TPropriedade& p, TvxEntidade& amostra) {
  // The distance is measured in bytes from the TvxEntidade pointer, so it must be added to a
  // TvxEntidade pointer and not to one of a derived class, whose address can differ.
  return static_cast<char*>(p.Endereco(amostra)) - reinterpret_cast<char*>(&amostra);
}

}  // namespace

// Columns are looked up and conversions chosen once, in a plan. Each row then gets a new entity
// that the plan fills. The dataset is left at its end, and what the list held before is gone.
TvxRTTI& TvxRTTI::DataSetToEntityList(platform::dataset::Query& ds, IvxListaEntidades& aList) {
  aList.Limpa();
  struct Plano {
    const TPropriedade* Prop;
    TCampoQuery Campo;
    bool Nullable, FotoBytea, Pfx;
    Direto Leitura;
    db::FieldType Tipo;
    std::ptrdiff_t Deslocamento;  // of the property's storage from the entity's start
  };
  const std::unique_ptr<TvxEntidade> amostra = FTipo->Cria();
  std::vector<Plano> plano;
  plano.reserve(64);
  for (const auto& p : FTipo->Propriedades) {
    const int col = ds.FindField(ResultColumnName(p, Fpg));
    // A property the result has no column for stays out of the plan and keeps the value its
    // constructor gave it.
    if (col < 0) continue;
    const bool nullable = IsNullable(p), foto = IsFotoBytea(p), pfx = IsPfx(p, Fpg);
    const db::FieldType tipo = ds.FieldTypeOf(col);
    const Direto leitura = LeituraDireta(p, tipo, nullable || foto || pfx);
    plano.push_back({&p, TCampoQuery(ds, col), nullable, foto, pfx, leitura, tipo,
                     leitura == Direto::Nao ? 0 : Deslocamento(p, *amostra)});
  }
  for (ds.First(); !ds.Eof(); ds.Next()) {
    std::unique_ptr<TvxEntidade> e = FTipo->Cria();
    const platform::db::Result* resultado = nullptr;
    // A negative row number means there is no result row to read from directly. The columns
    // planned as direct then go through the dataset's field view as well.
    const int linha = ds.SourceRow(resultado);
    for (const auto& x : plano) {
      if (x.Leitura != Direto::Nao && linha >= 0) {
        LeDireto(x.Leitura, reinterpret_cast<char*>(e.get()) + x.Deslocamento,
                 db::Field(*resultado, linha, x.Campo.column()), x.Tipo);
        continue;
      }
      // The three flags were worked out in the plan, which spares asking the property for them
      // again on each row.
      SetValueFromFieldFlags(*x.Prop, Fpg, x.Campo, *e, x.Nullable, x.FotoBytea, x.Pfx);
    }
    aList.Adiciona(std::move(e));
  }
  return *this;
}

// Works straight on a driver result, without a dataset, and is all or nothing. One matching column
// that needs the general conversion makes it return false, and the caller must then load the rows
// another way.
bool TvxRTTI::ResultToEntityList(const db::Result& r, IvxListaEntidades& aList) {
  struct Plano {
    int Coluna;
    Direto Leitura;
    db::FieldType Tipo;
    std::ptrdiff_t Deslocamento;
  };
  const std::unique_ptr<TvxEntidade> amostra = FTipo->Cria();
  std::vector<Plano> plano;
  plano.reserve(64);
  for (const auto& p : FTipo->Propriedades) {
    const int col = r.columnIndex(ResultColumnName(p, Fpg));
    if (col < 0) continue;
    const db::FieldType tipo = r.columnType(col);
    const Direto leitura = LeituraDireta(p, tipo, IsNullable(p) || IsFotoBytea(p) || IsPfx(p, Fpg));
    if (leitura == Direto::Nao) return false;
    plano.push_back({col, leitura, tipo, Deslocamento(p, *amostra)});
  }
  // The list is cleared only once the plan is known to work, so a false return leaves it as it
  // was.
  aList.Limpa();
  const int linhas = r.rowCount();
  for (int linha = 0; linha < linhas; ++linha) {
    std::unique_ptr<TvxEntidade> e = FTipo->Cria();
    char* base = reinterpret_cast<char*>(e.get());
    for (const Plano& x : plano) LeDireto(x.Leitura, base + x.Deslocamento, db::Field(r, linha, x.Coluna), x.Tipo);
    aList.Adiciona(std::move(e));
  }
  return true;
}

// Reads the dataset's current row without moving it. Columns are looked up by name on each call,
// so the list form is the cheaper one for many rows. Properties without a column keep their
// values.
TvxRTTI& TvxRTTI::DataSetToEntity(platform::dataset::Query& ds, TvxEntidade& aEntity) {
  for (const auto& p : FTipo->Propriedades) {
    const int col = ds.FindField(ResultColumnName(p, Fpg));
    if (col >= 0) SetValueFromField(p, Fpg, TCampoQuery(ds, col), aEntity);
  }
  return *this;
}

TvxRTTI& TvxRTTI::EntityToDataSet(platform::dataset::Query& ds, const TvxEntidade& aEntity, bool IgnorePKPg) {
  // The dataset reads the table's own columns under their names (no select
  // aliases, no joins): a property is found by its column, and one read through
  // a join is skipped, as it may share a column name with the table.
  for (const auto& p : FTipo->Propriedades) {
    if (!IsInsertable(p, Fpg, false)) continue;
    const int col = ds.FindField(ColumnText(p, Fpg, false));
    if (col < 0) continue;
    // The key column is skipped altogether, so the row keeps whatever key it has; it is not set to
    // null.
    if (IgnorePKPg && IsPKPg(p)) continue;
    TCampoQuery f(ds, col);
    TVariant v;
    const Classe c = Valor(p, aEntity, v);
    bool nulo = !v.HasValue();
    if (!nulo && IsVazioNull(p) && v.ToText().empty()) nulo = true;
    if (!nulo && IsDoubleZeroNull(p) && c == Classe::Real && v.ToDouble() == 0) nulo = true;
    if (!nulo && IsFK(p, Fpg) && c == Classe::Inteiro && v.ToInt64() == 0) nulo = true;
    // Day 0 is null here for dates and times too, and not just for date-times as in the
    // parameters, provided the target column is itself of a date or time type.
    if (!nulo && f.IsDateTimeType() && (c == Classe::DataHora || c == Classe::Data || c == Classe::Hora) &&
        DiaDe(v) == 0)
      nulo = true;
    if (!nulo && c == Classe::Logico && !v.ToBoolean() && IsBooleanFalseNull(p)) nulo = true;
    // Text is cut to the declared size here as in the parameters, so that a
    // value longer than its column is stored cut instead of failing the save.
    if (!nulo && c == Classe::Texto && MaxSize(p) > 0 && v.IsString()) v = TruncateText(*v.AsString(), MaxSize(p));
    f.SetVariant(nulo ? TVariant::Null() : v);
  }
  return *this;
}

// Goes by the two objects' own types, so FTipo plays no part. Objects of the same type are copied
// property by property without a lookup; otherwise properties are paired by name, and those
// without a partner are left alone.
void TvxRTTI::CopyObject(const TvxEntidade& Source, TvxEntidade& Dest) {
  const TvxTipo& ts = Source.VxTipoEntidade();
  const TvxTipo& td = Dest.VxTipoEntidade();
  if (&ts == &td) {
    for (const auto& p : ts.Propriedades) CopiaValor(p, Source, p, Dest);
    return;
  }
  for (const auto& ps : ts.Propriedades) {
    const TPropriedade* pd = td.Propriedade(ps.Nome);
    // The kinds must be equal because CopiaValor reads and writes both sides as one C++ type: an
    // Integer is not copied to an Int64, nor a string to a Nullable string. Two enumerations match
    // by kind alone, so ordinal 2 of one becomes ordinal 2 of the other.
    if (pd != nullptr && pd->Tipo.Valor == ps.Tipo.Valor) CopiaValor(ps, Source, *pd, Dest);
  }
}

TvxRTTI& TvxRTTI::SetEmpresaID(int32_t EmpresaID, TvxEntidade& aEntity) {
  // An entity without an empresa_id property is left unchanged and no error is raised.
  if (const TPropriedade* p = FindProperty(*FTipo, "empresa_id")) SetValueFromVariant(*p, EmpresaID, aEntity);
  return *this;
}

// Brings key values from the dataset's current row back to the entity, for instance after an
// insert. It does nothing in the MySQL dialect.
TvxRTTI& TvxRTTI::SetPKPgNaEntidade(platform::dataset::Query& ds, TvxEntidade& aEntity) {
  if (!Fpg) return *this;
  for (const auto& p : FTipo->Propriedades) {
    // The entity keeps its own empresa_id, even where that column is part of the key.
    if (!IsPKPg(p) || ColumnText(p, true, false) == "empresa_id") continue;
    const int col = ds.FindField(ColumnText(p, true, false));
    if (col < 0) continue;
    TCampoQuery f(ds, col);
    // A null in the row does not wipe a key the entity already holds.
    if (!f.IsNull()) SetValueFromField(p, true, f, aEntity);
  }
  return *this;
}

// The first auto-increment property decides. A result of 0 can mean that the type has none or that
// its value is still zero.
int32_t TvxRTTI::GetAutoIncMy(const TvxEntidade& aEntity) const {
  for (const auto& p : FTipo->Propriedades)
    if (IsAutoIncMy(p)) return GetValueUnwrapped(p, &aEntity).ToInt32();
  return 0;
}

void TvxRTTI::SetAutoIncMY(int32_t idItem, TvxEntidade& aEntity) const {
  for (const auto& p : FTipo->Propriedades)
    if (IsAutoIncMy(p)) SetValueFromVariant(p, idItem, aEntity);
}

// Tells whether a key has yet to be generated, and for which table and column. A key of 0 gives
// true with both names filled in; a key of 42 gives false with both names empty.
bool TvxRTTI::PKPgParaGerar(const TvxEntidade& aEntity, std::string& aTabela, std::string& aColuna) {
  aTabela.clear();
  aColuna.clear();
  if (!Fpg) return false;
  for (const auto& p : FTipo->Propriedades) {
    // Keys of other kinds, such as text, are passed over, as no number can be generated for them.
    if (!IsPKPg(p) || (p.Tipo.Valor != V::Integer && p.Tipo.Valor != V::Int64)) continue;
    // A key already set ends the search at once; later key properties are not looked at.
    if (GetValueUnwrapped(p, &aEntity).ToInt64() != 0) return false;
    TableName(aTabela, false);
    aColuna = ColumnText(p, true, false);
    return true;
  }
  return false;
}

// Writes to the first integer key property, which is the one PKPgParaGerar reports, since both
// walk the properties in the same order. The type is left unchanged if it has no such key.
void TvxRTTI::SetPKPg(TvxEntidade& aEntity, int64_t AId) const {
  for (const auto& p : FTipo->Propriedades) {
    if (!IsPKPg(p)) continue;
    if (p.Tipo.Valor == V::Integer) {
      // The id is narrowed without a check, so it must fit in 32 bits.
      p.Ref<int32_t>(aEntity) = static_cast<int32_t>(AId);
      return;
    }
    if (p.Tipo.Valor == V::Int64) {
      p.Ref<int64_t>(aEntity) = AId;
      return;
    }
  }
}

// The names follow the order of the type's properties and are those of the current dialect. The
// list is empty when the type has no key, which a caller building a condition from it has to
// handle.
std::vector<std::string> TvxRTTI::ColunasChave() const {
  std::vector<std::string> r;
  for (const auto& p : FTipo->Propriedades)
    if (IsKey(p, Fpg)) r.push_back(ColumnText(p, Fpg, false));
  return r;
}

// Adds one entity for each row the reader walks, even where the mapped cells are blank, so the
// list ends with Excel.DataRows() entries. If a cell raises an error, the list holds just the rows
// before it.
TvxRTTI& TvxRTTI::ExcelToEntityList(TvxExcelReader& Excel, const std::map<std::string, std::string>& aMapFields,
                                    IvxListaEntidades& aList) {
  aList.Limpa();
  for (Excel.First(); !Excel.Eof(); Excel.Next()) {
    std::unique_ptr<TvxEntidade> e = FTipo->Cria();
    ExcelToEntity(Excel, aMapFields, *e);
    aList.Adiciona(std::move(e));
  }
  return *this;
}

TvxRTTI& TvxRTTI::ExcelToEntity(TvxExcelReader& Excel, const std::map<std::string, std::string>& aMapFields,
                                TvxEntidade& aEntity) {
  // The map leads from column name to sheet title and is walked in the order of the column names,
  // not that of the sheet. An entry whose property or title does not exist is skipped, and the
  // entity keeps its value there.
  for (const auto& [coluna, titulo] : aMapFields) {
    const TPropriedade* p = FindProperty(*FTipo, coluna);
    if (p == nullptr || !Excel.FieldExists(titulo)) continue;
    // FieldExists has just confirmed the title, so the pointer is not null. The next FieldByName
    // call replaces the object, so the reference must not outlive this pass.
    const TvxExcelField& campo = *Excel.FieldByName(titulo);
    // An integer property takes the cell's exact reading, which names the
    // cell when it holds no whole number in range: through the variant, a
    // number cell of 2,5 would round to 2.
    const std::optional<TValorTipo> nulavel = IsNullable(*p) ? NullableValueType(p->Tipo) : std::nullopt;
    // A Nullable integer is treated by its inner type, so it gets the exact reading as well.
    const TValorTipo tipo = nulavel ? *nulavel : p->Tipo.Valor;
    if (tipo == V::Integer || tipo == V::Int64) {
      // A blank cell is handed on as a variant without a value, which keeps it distinct from a
      // cell that holds 0.
      if (campo.GetIsBlank()) SetValueFromVariant(*p, TVariant(), aEntity);
      else if (tipo == V::Integer) SetValueFromVariant(*p, TVariant(campo.GetAsInteger()), aEntity);
      else SetValueFromVariant(*p, TVariant(campo.GetAsInt64()), aEntity);
      continue;
    }
    SetValueFromVariant(*p, campo.Valor(), aEntity);
  }
  return *this;
}

}  // namespace vx
