#pragma once
// The data-access interface of one entity class T: handed out as a shared
// pointer; configuring calls return the same object so that they chain, one
// terminal read runs the statement, and the results are read afterwards.
//
// Calling order of a read: at most one column choice (Campos / CamposAgrupado,
// which clear what was collected before), filters (each call one parenthesised
// group, groups joined by "and"), at most one effective Order, one terminal read
// (Find, FindOffset, FindPage, Count, FindField, the UltimoUpdate reads,
// FindUpdate). Every terminal read except Count forgets the filters, order and
// parameters. Writes do not use the collected filters.
//
// Ownership: value objects are passed by value. First, ItensCopia, FindPage and
// LoadFromExcel return new objects owned by the caller; Itens and its entities
// belong to the data-access object; FindField's field lives until the object's
// next operation. Entities and lists passed to writes stay the caller's.
//
// Column names given by callers designate a property by its select alias or its
// PostgreSQL column, ignoring case. Filters, order, column lists and updates drop
// a name that matches no property; the key-value Delete and FindField raise
// EvxColunaDesconhecida for it, so that no unknown name reaches the statement.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/IvxCampo.h"
#include "framework/TvxEntidadeLista.h"
#include "framework/dao/TAtualizacaoApp.h"
#include "framework/dao/TCampoAgrupado.h"
#include "framework/dao/TCampoOrder.h"
#include "framework/dao/TCampoValor.h"
#include "framework/dao/TPageResult.h"
#include "platform/db/Connection.h"

namespace vx {

template <class T>
class ivxDAO {
 public:
  using Ptr = std::shared_ptr<ivxDAO<T>>;
  virtual ~ivxDAO() = default;

  [[nodiscard]] virtual bool IsPg() = 0;
  [[nodiscard]] virtual platform::db::Connection& Conn() = 0;
  [[nodiscard]] virtual std::unique_ptr<T> First() = 0;
  [[nodiscard]] virtual std::string FirstGzip() = 0;
  [[nodiscard]] virtual std::string FirstJson() = 0;
  [[nodiscard]] virtual TvxEntidadeLista<T>& Itens() = 0;
  [[nodiscard]] virtual std::unique_ptr<TvxEntidadeLista<T>> ItensCopia() = 0;
  [[nodiscard]] virtual std::string ItensGzip() = 0;
  [[nodiscard]] virtual std::string ItensJson() = 0;
  virtual Ptr AddEmpresaID(int32_t aValue) = 0;
  virtual Ptr AddWhere(TCampoValor aCampos) = 0;
  virtual Ptr AddWhere(std::vector<TCampoValor> aCampos) = 0;
  virtual Ptr AddWhere(const std::string& aCampo, const std::string& aValue, TCVWhere aTipoWhere) = 0;
  virtual Ptr AddWhere(const std::string& aCampo, int32_t aValue, TCVWhere aTipoWhere) = 0;
  virtual Ptr AddWhere(const std::string& aCampo, double aValue, TCVWhere aTipoWhere) = 0;
  virtual Ptr AddWhere(const std::string& aCampo, TDate aValue, TCVWhere aTipoWhere) = 0;
  virtual Ptr AddWhere(const std::string& aCampo, TDateTime aValue, TCVWhere aTipoWhere) = 0;
  virtual Ptr AddWhere(const std::string& aCampo, bool aValue, TCVWhere aTipoWhere) = 0;
  // A text literal is a text value, not a Boolean.
  Ptr AddWhere(const std::string& aCampo, const char* aValue, TCVWhere aTipoWhere) {
    return AddWhere(aCampo, std::string(aValue), aTipoWhere);
  }
  virtual Ptr AddWhereIn(const std::string& aCampo, std::vector<std::string> aValues) = 0;
  virtual Ptr AddWhereIn(const std::string& aCampo, std::vector<int32_t> aValues) = 0;
  virtual Ptr AddWhereNotIn(const std::string& aCampo, std::vector<std::string> aValues) = 0;
  virtual Ptr AddWhereNotIn(const std::string& aCampo, std::vector<int32_t> aValues) = 0;
  virtual Ptr AddWhereOr(std::vector<TCampoValor> aCampos) = 0;
  virtual Ptr AddWhereIsNull(const std::string& aCampo) = 0;
  virtual Ptr AddWhereIsNotNull(const std::string& aCampo) = 0;
  virtual Ptr Find(int32_t Limit) = 0;
  virtual Ptr FindOffset(int32_t Limit, int32_t Offset) = 0;
  virtual std::unique_ptr<TPageResult<T>> FindPage(int32_t Limit, int32_t Offset) = 0;
  virtual int32_t Count() = 0;
  virtual void InsertOrUpdate(T& aValue, int32_t Empresa_Id) = 0;
  virtual Ptr AddWhereUpdateAt(const std::string& aValue) = 0;
  virtual std::string UltimoUpdate(int32_t Empresa_Id) = 0;
  virtual std::string UltimoUpdateData(int32_t Empresa_Id) = 0;
  virtual std::string UltimoUpdateCl(const std::string& CnpjEmitente) = 0;
  virtual Ptr Insert(bool IgnoreAutoInc, TvxEntidadeLista<T>& Lista, int32_t Empresa_Id) = 0;
  // Returns an empty pointer: nothing chains after it.
  virtual Ptr InsertSemPkERetorno(T& Item) = 0;
  virtual Ptr Campos(const std::vector<std::string>& aCampos) = 0;
  virtual Ptr CamposAgrupado(std::vector<TCampoAgrupado> aCampos) = 0;
  virtual Ptr Delete(const std::string& aField, int32_t aValue, int32_t Empresa_Id) = 0;
  virtual Ptr Delete(std::vector<TCampoValor> aCampos, int32_t Empresa_Id) = 0;
  virtual Ptr FindUpdate(TAtualizacaoApp<T>& att) = 0;
  virtual Ptr Update(const T& aValue) = 0;
  virtual Ptr Update(const std::vector<std::string>& aCampos, const T& aValue) = 0;
  virtual Ptr Update(std::vector<TCampoValor> aCampos, std::vector<TCampoValor> aChaves) = 0;
  virtual Ptr Order(std::vector<TCampoOrder> aCampos) = 0;
  virtual Ptr Order(TCampoOrder aCampos) = 0;
  virtual Ptr Order(const std::string& aCampo) = 0;
  Ptr Order(const char* aCampo) { return Order(std::string(aCampo)); }
  virtual IvxCampo* FindField(const std::string& aField) = 0;
  virtual void ExecuteQuery(const std::string& aQuery) = 0;
  virtual std::unique_ptr<TvxEntidadeLista<T>> LoadFromExcel(const std::string& aFileName,
                                                             const std::map<std::string, std::string>& aMapFields) = 0;
};

}  // namespace vx
