#pragma once
// One filter condition (column, value type, operator, typed value) and the SQL
// it turns into for a mapped property, with the value written as literal text
// or bound as a parameter. Value objects: callers build them with New and hand
// them over by value.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/TPropriedade.h"
#include "framework/dao/TvxParam.h"
#include "platform/types/TDateTime.h"

namespace vx {

enum class TCVType {
  TCVTInteger, TCVTFloat, TCVTDate, TCVTDateTime, TCVTTime, TCVTBoolean, TCVTString, TCVTArrayString,
  TCVTArrayInteger, TCVTNull
};
enum class TCVWhere {
  twIgual, twDiferente, twMenor, twMaior, twMenorIgual, twMaiorIgual, twLikeSemAcento, twLikeAll,
  twLikeAllSemAcento, twLikeAllOnlyNumber, twLikeEndOnlyNumber, twLikeEnd, twIn, twNotIn, twNull, twNotNull,
  twIgualSemZeros
};
using enum TCVType;
using enum TCVWhere;

class TCampoValor {
 public:
  TCampoValor(const std::string& aNome, TCVType aTipo, TCVWhere aTipoWhere);

  static TCampoValor New(const std::string& aCampo, const std::string& aValue, TCVWhere aTipoWhere);
  static TCampoValor New(const std::string& aCampo, const char* aValue, TCVWhere aTipoWhere);
  static TCampoValor New(const std::string& aCampo, int32_t aValue, TCVWhere aTipoWhere);
  static TCampoValor New(const std::string& aCampo, double aValue, TCVWhere aTipoWhere);
  static TCampoValor New(const std::string& aCampo, TDate aValue, TCVWhere aTipoWhere);
  static TCampoValor New(const std::string& aCampo, TDateTime aValue, TCVWhere aTipoWhere);
  static TCampoValor New(const std::string& aCampo, bool aValue, TCVWhere aTipoWhere);
  static TCampoValor New(const std::string& aCampo, std::vector<int32_t> aValues, TCVWhere aTipoWhere);
  static TCampoValor New(const std::string& aCampo, std::vector<std::string> aValues, TCVWhere aTipoWhere);
  static TCampoValor NewTime(const std::string& aCampo, TTime aValue, TCVWhere aTipoWhere);
  static TCampoValor NewIsNull(const std::string& aCampo);
  static TCampoValor NewIsNotNull(const std::string& aCampo);

  // The condition on prpRtti's column (qualified with its table alias when
  // AliasTable): value as literal text, or bound as parameters appended to AParams.
  [[nodiscard]] std::string GetWhere(bool IsPG, const TPropriedade& prpRtti, bool AliasTable) const;
  std::string GetWhere(bool IsPG, const TPropriedade& prpRtti, bool AliasTable, TvxParams& AParams) const;
  // "column = value" of an UPDATE's SET list.
  [[nodiscard]] std::string GetSetValues(bool IsPG, const TPropriedade& prpRtti, bool AliasTable) const;
  std::string GetSetValues(bool IsPG, const TPropriedade& prpRtti, bool AliasTable, TvxParams& AParams) const;

  [[nodiscard]] const std::string& Nome() const { return FNome; }
  [[nodiscard]] TCVType Tipo() const { return FTipo; }
  [[nodiscard]] TCVWhere TipoWhere() const { return FTipoWhere; }

  std::string FasString;
  int32_t FasInteger = 0;
  TDate FasDate;
  bool FasBoolean = false;
  TTime FasTime;
  TDateTime FasDateTime;
  double FasFloat = 0;
  std::vector<std::string> FAsArrayString;
  std::vector<int32_t> FAsArrayInteger;

 private:
  [[nodiscard]] std::string ValorSQL(bool IsPG, const TPropriedade& prp, bool Quote) const;
  [[nodiscard]] TVariant ValorParametro(bool IsPG, const TPropriedade& prp) const;
  [[nodiscard]] TFieldType TipoParametro() const;
  std::string AdicionarParametro(bool IsPG, const TPropriedade& prp, TvxParams& AParams,
                                 const std::string& Mascara) const;
  [[nodiscard]] std::string Condicao(bool IsPG, const TPropriedade& prp, bool AliasTable, TvxParams* AParams) const;

  std::string FNome;
  TCVType FTipo;
  TCVWhere FTipoWhere;
};

}  // namespace vx
