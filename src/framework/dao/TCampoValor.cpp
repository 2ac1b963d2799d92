/*
 * Renders one condition or assignment as SQL. Condicao writes the column and operator, then takes
 * the value from ValorSQL as literal text or, when a parameter list is given, from
 * AdicionarParametro as a placeholder. Both routes apply the same null, precision and length rules
 * of the mapped property, so a change to one belongs in the other too. FTipo tells which value
 * field is read, and the New functions set the two together. Placeholders are numbered by list
 * position, so the conditions of one statement must share one list.
 */
#include "framework/dao/TCampoValor.h"

#include <cmath>

#include "framework/RTTIHelper.h"
#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"
#include "framework/dao/TvxValorSQL.h"

namespace vx {
namespace {

// Doubles each single quote inside the text and wraps the result: d'agua becomes 'd''agua'.
std::string Quoted(const std::string& s) {
  std::string r = "'";
  for (char c : s) {
    if (c == '\'') r += '\'';
    r += c;
  }
  return r + "'";
}

}  // namespace

// The name is stored in lower case, so Nome() may differ in case from what the caller passed. The
// value fields keep their defaults until a New function fills one.
TCampoValor::TCampoValor(const std::string& aNome, TCVType aTipo, TCVWhere aTipoWhere)
    : FNome(LowerCase(aNome)), FTipo(aTipo), FTipoWhere(aTipoWhere) {}

TCampoValor TCampoValor::New(const std::string& aCampo, const std::string& aValue, TCVWhere w) {
  TCampoValor c(aCampo, TCVTString, w);
  c.FasString = aValue;
  return c;
}
// Without this overload a string literal would pick the bool version, since pointer to bool is a
// built-in conversion and outranks the one to std::string. The pointer must not be null.
TCampoValor TCampoValor::New(const std::string& aCampo, const char* aValue, TCVWhere w) {
  return New(aCampo, std::string(aValue), w);
}
TCampoValor TCampoValor::New(const std::string& aCampo, int32_t aValue, TCVWhere w) {
  TCampoValor c(aCampo, TCVTInteger, w);
  c.FasInteger = aValue;
  return c;
}
TCampoValor TCampoValor::New(const std::string& aCampo, double aValue, TCVWhere w) {
  TCampoValor c(aCampo, TCVTFloat, w);
  c.FasFloat = aValue;
  return c;
}
TCampoValor TCampoValor::New(const std::string& aCampo, TDate aValue, TCVWhere w) {
  TCampoValor c(aCampo, TCVTDate, w);
  c.FasDate = aValue;
  return c;
}
TCampoValor TCampoValor::New(const std::string& aCampo, TDateTime aValue, TCVWhere w) {
  TCampoValor c(aCampo, TCVTDateTime, w);
  c.FasDateTime = aValue;
  return c;
}
TCampoValor TCampoValor::New(const std::string& aCampo, bool aValue, TCVWhere w) {
  TCampoValor c(aCampo, TCVTBoolean, w);
  c.FasBoolean = aValue;
  return c;
}
TCampoValor TCampoValor::New(const std::string& aCampo, std::vector<int32_t> aValues, TCVWhere w) {
  TCampoValor c(aCampo, TCVTArrayInteger, w);
  c.FAsArrayInteger = std::move(aValues);
  return c;
}
TCampoValor TCampoValor::New(const std::string& aCampo, std::vector<std::string> aValues, TCVWhere w) {
  TCampoValor c(aCampo, TCVTArrayString, w);
  c.FAsArrayString = std::move(aValues);
  return c;
}
TCampoValor TCampoValor::NewTime(const std::string& aCampo, TTime aValue, TCVWhere w) {
  TCampoValor c(aCampo, TCVTTime, w);
  c.FasTime = aValue;
  return c;
}
// The two null tests carry no value. Used in a SET list, such an object writes null to the column.
TCampoValor TCampoValor::NewIsNull(const std::string& aCampo) { return TCampoValor(aCampo, TCVTNull, twNull); }
TCampoValor TCampoValor::NewIsNotNull(const std::string& aCampo) { return TCampoValor(aCampo, TCVTNull, twNotNull); }

// Quote affects text values only; dates and times carry their quotes either way. Condicao asks for
// the bare text when it must put wildcards around it before quoting.
std::string TCampoValor::ValorSQL(bool IsPG, const TPropriedade& p, bool Quote) const {
  switch (FTipo) {
    case TCVTInteger:
      // A zero in a foreign key means no reference and is written as null; in an ordinary column
      // the same zero is written as 0.
      if (FasInteger == 0 && IsFK(p, IsPG)) return "null";
      return std::to_string(FasInteger);
    case TCVTFloat:
      if (FasFloat == 0 && IsDoubleZeroNull(p)) return "null";
      return TvxValorSQL::NumeroSQL(FasFloat, Precision(p));
    case TCVTDate:
      if (FasDate.IsZero()) return "null";
      return "'" + FormatDateTime("yyyy-mm-dd", FasDate.value, FormatoRegional()) + "'";
    case TCVTDateTime:
      if (FasDateTime.IsZero()) return "null";
      // In this format language nn stands for minutes and mm for the month.
      return "'" + FormatDateTime("yyyy-mm-dd hh:nn:ss", FasDateTime.value, FormatoRegional()) + "'";
    case TCVTTime:
      if (FasTime.IsZero()) return "null";
      return "'" + FormatDateTime("hh:nn:ss", FasTime.value, FormatoRegional()) + "'";
    case TCVTBoolean:
      if (!FasBoolean && IsBooleanFalseNull(p)) return "null";
      // PostgreSQL takes the boolean words; the other dialect gets 1 or 0.
      return IsPG ? (FasBoolean ? "true" : "false") : (FasBoolean ? "1" : "0");
    case TCVTString: {
      if (FasString.empty() && IsVazioNull(p)) return "null";
      // A maximum size of zero or less means no limit. Cutting comes before quoting, so doubled
      // quotes don't count toward the limit and a pair is never split.
      std::string s = MaxSize(p) > 0 ? TruncateText(FasString, MaxSize(p)) : FasString;
      return Quote ? Quoted(s) : s;
    }
    // Elements are quoted one by one: a and b'c give ('a', 'b''c'). An empty list would give "()",
    // which Condicao avoids by answering before it gets here.
    case TCVTArrayString: {
      std::string r;
      for (const auto& s : FAsArrayString) r += (r.empty() ? "" : ", ") + Quoted(s);
      return "(" + r + ")";
    }
    case TCVTArrayInteger: {
      std::string r;
      for (int32_t v : FAsArrayInteger) r += (r.empty() ? "" : ", ") + std::to_string(v);
      return "(" + r + ")";
    }
    case TCVTNull: return "null";
  }
  return "null";
}

// The counterpart of ValorSQL for bound values, with the same cases turning into null. Lists have
// no single value and yield null here; Condicao binds their elements itself.
TVariant TCampoValor::ValorParametro(bool IsPG, const TPropriedade& p) const {
  switch (FTipo) {
    case TCVTInteger:
      if (FasInteger == 0 && IsFK(p, IsPG)) return TVariant::Null();
      return FasInteger;
    case TCVTFloat:
      if (FasFloat == 0 && IsDoubleZeroNull(p)) return TVariant::Null();
      return TvxValorSQL::Arredonda(FasFloat, Precision(p));
    case TCVTDate:
      if (FasDate.IsZero()) return TVariant::Null();
      return TDateTime(std::floor(FasDate.value));
    case TCVTDateTime:
      if (FasDateTime.IsZero()) return TVariant::Null();
      // Milliseconds are removed because the literal form stops at seconds; otherwise the two
      // forms could match different rows.
      return TDateTime(TvxValorSQL::SemMilissegundos(FasDateTime.value));
    case TCVTTime: {
      if (FasTime.IsZero()) return TVariant::Null();
      double t = FasTime.value - std::floor(FasTime.value);
      return TDateTime(TvxValorSQL::SemMilissegundos(t));
    }
    case TCVTBoolean:
      if (!FasBoolean && IsBooleanFalseNull(p)) return TVariant::Null();
      return FasBoolean;
    case TCVTString:
      if (FasString.empty() && IsVazioNull(p)) return TVariant::Null();
      return MaxSize(p) > 0 ? TruncateText(FasString, MaxSize(p)) : FasString;
    default: return TVariant::Null();
  }
}

// The type comes from the condition, not from the value, so a parameter that turned into null
// still carries its column kind.
TFieldType TCampoValor::TipoParametro() const {
  switch (FTipo) {
    case TCVTInteger: case TCVTArrayInteger: return TFieldType::ftInteger;
    case TCVTFloat: return TFieldType::ftFloat;
    case TCVTDate: return TFieldType::ftDate;
    case TCVTDateTime: return TFieldType::ftDateTime;
    case TCVTTime: return TFieldType::ftTime;
    case TCVTBoolean: return TFieldType::ftBoolean;
    default: return TFieldType::ftString;
  }
}

std::string TCampoValor::AdicionarParametro(bool IsPG, const TPropriedade& p, TvxParams& AParams,
                                            const std::string& Mascara) const {
  TvxParam par;
  // The list's size before the append gives the name: with two entries present the new one is p_2.
  // Names stay unique only while entries are appended and not removed.
  par.Nome = "p_" + std::to_string(AParams.size());
  par.Tipo = TipoParametro();
  par.Valor = ValorParametro(IsPG, p);
  // The plain mask leaves the value in its own type. A null skips the mask as well, so it stays
  // null instead of becoming a pattern.
  if (Mascara != "%s" && !par.Valor.IsNull()) {
    std::string texto = FTipo == TCVTString ? *par.Valor.AsString() : ValorSQL(IsPG, p, false);
    std::string r;
    for (std::size_t i = 0; i < Mascara.size(); ++i) {
      // Expands the mask by hand: "%%" yields one percent sign and "%s" the text, so "%%%s%%" with
      // ana gives %ana%. Percent signs inside the text itself are copied as they are.
      if (Mascara[i] == '%' && i + 1 < Mascara.size() && Mascara[i + 1] == '%') {
        r += '%';
        ++i;
      } else if (Mascara[i] == '%' && i + 1 < Mascara.size() && Mascara[i + 1] == 's') {
        r += texto;
        ++i;
      } else {
        r += Mascara[i];
      }
    }
    par.Valor = r;
    par.Tipo = TFieldType::ftString;
  }
  AParams.push_back(std::move(par));
  // The name is read from the list because par has been moved from.
  return ":" + AParams.back().Nome;
}

std::string TCampoValor::Condicao(bool IsPG, const TPropriedade& p, bool AliasTable, TvxParams* AP) const {
  const std::string C = ColumnText(p, IsPG, AliasTable);
  // These stay lambdas so that only the chosen operator runs one; each call of P, Ptudo or Pfim
  // appends a parameter, and an unused one would have no placeholder in the text.
  auto V = [&] { return ValorSQL(IsPG, p, true); };
  auto B = [&] { return ValorSQL(IsPG, p, false); };
  auto P = [&] { return AdicionarParametro(IsPG, p, *AP, "%s"); };
  auto Ptudo = [&] { return AdicionarParametro(IsPG, p, *AP, "%%%s%%"); };
  auto Pfim = [&] { return AdicionarParametro(IsPG, p, *AP, "%s%%"); };
  const bool par = AP != nullptr;
  // Strips punctuation from the column only, so 12.345-6 is compared as 123456; the searched value
  // is used as given.
  const std::string R = "replace(replace(replace(replace(replace(replace(" + C +
                        ", '.', ''), '-', ''), '/', ''), ' ', ''), '(', ''), ')', '') like ";
  // The 'g' flag makes PostgreSQL remove every run of other characters, not just the first.
  const std::string SoNumeros = "regexp_replace(" + C + ", " + Quoted("[^0-9]*") + ", " + "''" + "," + "'g'" + ") ilike ";
  switch (FTipoWhere) {
    case twIgual: return C + " = " + (par ? P() : V());
    case twDiferente: return C + " <> " + (par ? P() : V());
    case twMenor: return C + " < " + (par ? P() : V());
    case twMaior: return C + " > " + (par ? P() : V());
    case twMenorIgual: return C + " <= " + (par ? P() : V());
    case twMaiorIgual: return C + " >= " + (par ? P() : V());
    case twLikeSemAcento:
      if (IsPG) return " remove_acento(" + C + ") ilike remove_acento(" + (par ? P() : V()) + ") ";
      return C + " like " + (par ? P() : V());
    case twLikeAll:
      // The wildcards go around the unquoted text and the whole is quoted once, which keeps them
      // inside the literal: d'a becomes '%d''a%'.
      return C + (IsPG ? " ilike " : " like ") + (par ? Ptudo() : Quoted("%" + B() + "%"));
    case twLikeAllSemAcento:
      if (IsPG) return " remove_acento(" + C + ") ilike remove_acento(" + (par ? Ptudo() : Quoted("%" + B() + "%")) + ")";
      return C + " like " + (par ? Ptudo() : Quoted("%" + B() + "%"));
    case twLikeAllOnlyNumber:
      return (IsPG ? SoNumeros : R) + (par ? Ptudo() : Quoted("%" + B() + "%"));
    case twLikeEndOnlyNumber:
      return (IsPG ? SoNumeros : R) + (par ? Pfim() : Quoted(B() + "%"));
    case twLikeEnd:
      return C + (IsPG ? " ilike " : " like ") + (par ? Pfim() : Quoted(B() + "%"));
    case twIn:
    case twNotIn: {
      const bool in = FTipoWhere == twIn;
      const bool inteiros = FTipo == TCVTArrayInteger;
      const std::size_t n = inteiros ? FAsArrayInteger.size() : FAsArrayString.size();
      // SQL has no empty list, so a constant stands in: no row is in an empty set, and every row
      // is outside it.
      if (n == 0) return in ? "1=0" : "1=1";
      const std::string op = in ? " in " : " not in ";
      if (!par) return C + op + ValorSQL(IsPG, p, true);
      std::string lista;
      // One parameter per element: three integers added to a list that already holds one give
      // (:p_1, :p_2, :p_3).
      for (std::size_t i = 0; i < n; ++i) {
        TvxParam e;
        e.Nome = "p_" + std::to_string(AP->size());
        if (inteiros) {
          e.Tipo = TFieldType::ftInteger;
          e.Valor = FAsArrayInteger[i];
        } else {
          e.Tipo = TFieldType::ftString;
          e.Valor = FAsArrayString[i];
        }
        AP->push_back(e);
        lista += (i == 0 ? ":" : ", :") + e.Nome;
      }
      return C + op + "(" + lista + ")";
    }
    case twNull: return C + " is null";
    case twNotNull: return C + " is not null";
    case twIgualSemZeros:
      // Leading zeros are removed on both sides, so 00042 and 42 count as equal.
      return " trim(leading '0' from " + C + ") = trim(leading '0' from " + (par ? P() : V()) + ") ";
  }
  return {};
}

std::string TCampoValor::GetWhere(bool IsPG, const TPropriedade& p, bool AliasTable) const {
  return Condicao(IsPG, p, AliasTable, nullptr);
}
std::string TCampoValor::GetWhere(bool IsPG, const TPropriedade& p, bool AliasTable, TvxParams& AParams) const {
  return Condicao(IsPG, p, AliasTable, &AParams);
}
// The condition's operator plays no part here; only the column and the value are used.
std::string TCampoValor::GetSetValues(bool IsPG, const TPropriedade& p, bool AliasTable) const {
  return ColumnText(p, IsPG, AliasTable) + " = " + ValorSQL(IsPG, p, true);
}
std::string TCampoValor::GetSetValues(bool IsPG, const TPropriedade& p, bool AliasTable, TvxParams& AParams) const {
  return ColumnText(p, IsPG, AliasTable) + " = " + AdicionarParametro(IsPG, p, AParams, "%s");
}

}  // namespace vx
