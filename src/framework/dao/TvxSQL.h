#pragma once
// Writes every statement text the data-access object runs for one entity class,
// in the PostgreSQL (Pg) or the MySQL dialect, from the mapper's fragments.
// Values enter as ":p_N" placeholders with their TvxParam appended to AParams,
// or, in the overloads without AParams, as literal text (kept for texts the
// program shows; the data-access object executes only the parameterised forms).
#include <string>
#include <vector>

#include "framework/dao/TvxRTTI.h"

namespace vx {

class TvxSQL {
 public:
  TvxSQL(const TvxTipo& tipo, bool Pg) : FRtti(tipo, Pg), FPg(Pg) {}

  TvxSQL& Select(std::string& aSQL);
  TvxSQL& Select(const std::vector<std::string>& aCampos, std::string& aSQL);
  TvxSQL& SelectAgrupado(const std::vector<TCampoAgrupado>& aCampos, std::string& aSQL);
  TvxSQL& Order(const std::vector<TCampoOrder>& aCampos, std::string& aOrder);
  TvxSQL& SelectItem(const TvxEntidade& aValue, std::string& aSQL, TvxParams& AParams);
  TvxSQL& MontaTable(const TvxEntidade& aValue, std::string& aSQL, TvxParams& AParams);
  TvxSQL& MontaTable(const TvxEntidade& aValue, std::string& aSQL);
  TvxSQL& MontaVerificaExiste(const TvxEntidade& aValue, std::string& aSQL, TvxParams& AParams);
  TvxSQL& InsertItem(bool IgnoreAutoInc, const TvxEntidade& Item, std::string& aSQL, TvxParams& AParams);
  // Rows [inicio, fim) of the list (the whole list by default).
  TvxSQL& InsertList(bool IgnoreAutoInc, const IvxListaEntidades& Lista, std::string& aSQL, TvxParams& AParams,
                     size_t inicio = 0, size_t fim = SIZE_MAX);
  TvxSQL& InsertList(bool IgnoreAutoInc, const IvxListaEntidades& Lista, std::string& aSQL);
  TvxSQL& Update(const TvxEntidade& aValue, std::string& aSQL, TvxParams& AParams);
  TvxSQL& Update(const TvxEntidade& aValue, const std::vector<std::string>& aCampos, std::string& aSQL,
                 TvxParams& AParams);
  TvxSQL& Update(const std::vector<TCampoValor>& aCampos, const std::vector<TCampoValor>& aChaves, std::string& aSQL,
                 TvxParams& AParams);
  // aField must name a property (EvxColunaDesconhecida otherwise).
  TvxSQL& Delete(const std::string& aField, int32_t aValue, int32_t Empresa_Id, std::string& aSQL);
  // The same with the value bound as ":p_0".
  TvxSQL& Delete(const std::string& aField, int32_t aValue, int32_t Empresa_Id, std::string& aSQL,
                 TvxParams& AParams);
  TvxSQL& Delete(const std::vector<TCampoValor>& aCampos, int32_t Empresa_Id, std::string& aSQL, TvxParams& AParams);
  TvxSQL& Count(std::string& aSQL);
  TvxSQL& MaxUpdate(std::string& aSQL);
  TvxSQL& UltimoUpdate(std::string& aSQL);
  TvxSQL& SelectPaginado(int32_t Pagina, std::string& aSQL);

  [[nodiscard]] TvxRTTI& Rtti() { return FRtti; }

 private:
  [[nodiscard]] std::string Tabela(bool alias);
  [[nodiscard]] std::string Joins();

  TvxRTTI FRtti;
  bool FPg;
};

}  // namespace vx
