#pragma once
// The work of the data-access object, for any entity class (known by its
// descriptor): one statement under construction (base select, collected
// filters, order, parameters), reads into an owning list, writes. TvxDAO<T>
// puts the typed, chainable interface on top of it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/IvxListaEntidades.h"
#include "framework/dao/TAtualizacaoApp.h"
#include "framework/dao/TvxQuery.h"
#include "framework/dao/TvxSQL.h"

namespace vx {

class TvxDAOBase {
 public:
  TvxDAOBase(const TvxTipo& tipo, std::unique_ptr<IvxListaEntidades> lista, platform::db::Connection& aConnection,
             bool CriaConMy, std::string_view aProvedor);

  // Rows of a bulk insert go in statements of at most this many parameters
  // (PostgreSQL takes 65,535), all in one transaction. Small statements win:
  // they stay prepared in the pool and reused, while the client layer binds a
  // statement's parameters in time growing with the square of their number.
  static constexpr int kMaxParametrosPadrao = 100;
  static int MaxParametrosPorLote();
  static void DefineMaxParametrosPorLote(int n);

  [[nodiscard]] bool IsPg() const { return !FMysql; }
  [[nodiscard]] platform::db::Connection& Conn() const { return FQuery->Conn(); }
  [[nodiscard]] IvxListaEntidades& Lista() { return *FList; }
  [[nodiscard]] const std::string& TextoBase() const { return FQuery->SQL(); }

  void AddEmpresaID(int32_t aValue);
  void AddWhere(std::vector<TCampoValor> aCampos, TTipoAddWhere aTipo);
  void AddWhereUpdateAt(const std::string& aValue);
  void Campos(const std::vector<std::string>& aCampos);
  void CamposAgrupado(const std::vector<TCampoAgrupado>& aCampos);
  void Order(const std::vector<TCampoOrder>& aCampos);

  void Find(int32_t Limit);
  void FindOffset(int32_t Limit, int32_t Offset);
  int32_t Count();
  IvxCampo* FindField(const std::string& aField);
  std::string UltimoUpdateData(int32_t Empresa_Id);
  std::string UltimoUpdateCl(const std::string& CnpjEmitente);
  // Fills att's counts and dates; novaLista receives the page's rows.
  void FindUpdate(TAtualizacaoAppBase& att, IvxListaEntidades& novaLista);

  void Insert(bool IgnoreAutoInc, IvxListaEntidades& Lista, int32_t Empresa_Id);
  void InsertOrUpdate(TvxEntidade& aValue, int32_t Empresa_Id);
  void InsertSemPkERetorno(TvxEntidade& Item);
  void Update(const TvxEntidade& aValue);
  void Update(const std::vector<std::string>& aCampos, const TvxEntidade& aValue);
  void Update(const std::vector<TCampoValor>& aCampos, const std::vector<TCampoValor>& aChaves);
  void Delete(const std::string& aField, int32_t aValue, int32_t Empresa_Id);
  void Delete(const std::vector<TCampoValor>& aCampos, int32_t Empresa_Id);
  void ExecuteQuery(const std::string& aQuery);

  void LimpaFiltros();
  // The text to run: base statement, filters and order.
  [[nodiscard]] std::string MontaSQL() const;

 private:
  void MontaSelectPadrao();
  void JuntaWhere(const std::string& s);
  static void CarregaParametros(platform::dataset::Query& ds, const TvxParams& list);
  void ExecutaComParametros(const std::string& sql, const TvxParams& params);
  void GeraPKPg(TvxEntidade& aEntity);
  [[nodiscard]] std::string DataDoCampo(const std::string& campo);
  // The latest "updated_at" of the table under the filter that filtrar adds.
  [[nodiscard]] std::string UltimoUpdate(const std::function<void()>& filtrar);

  const TvxTipo* FTipo;
  bool FMysql = false;
  std::unique_ptr<TvxQuery> FQuery;
  std::unique_ptr<IvxListaEntidades> FList;
  TvxSQL FSQl;
  TvxRTTI FRtti;
  std::string FWhere;
  std::string FOrder;
  TvxParams FParams;
};

}  // namespace vx
