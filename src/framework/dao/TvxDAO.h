/*
 * Gives callers a typed, chainable front over one core object that holds the connection, the
 * filters and the loaded rows. Chain calls change the core and return the same shared object, so
 * filters pile up until a read or write uses them. Find and FindOffset do the loading; First,
 * Itens and the JSON and gzip forms then read the core's list without asking for a query
 * themselves. FindPage joins a count and a load under the same filters.
 */
#pragma once
// The data-access object of entity class T (see ivxDAO for the contract).
// The work is done by TvxDAOBase; this layer only types it.
#include <memory>
#include <string_view>

#include "framework/RTTIHelper.h"
#include "framework/TextoHelper.h"
#include "framework/dao/TvxDAOBase.h"
#include "framework/dao/TvxExcelReader.h"
#include "framework/dao/ivxDAO.h"

namespace vx {

// Objects must be owned by a shared_ptr, as New arranges: the chain calls use shared_from_this,
// which throws std::bad_weak_ptr on an object that has no such owner.
template <class T>
class TvxDAO : public ivxDAO<T>, public std::enable_shared_from_this<TvxDAO<T>> {
 public:
  using Ptr = typename ivxDAO<T>::Ptr;
  using ivxDAO<T>::AddWhere;
  using ivxDAO<T>::Order;

  // The core works with an untyped list, so it is given an empty list of T here; the cast in
  // Lista() depends on this. The connection is passed by reference.
  TvxDAO(platform::db::Connection& aConnection, bool CriaConMy, std::string_view aProvedor = "PostgreSQL")
      : FCore(T::VxTipo(), std::make_unique<TvxEntidadeLista<T>>(), aConnection, CriaConMy, aProvedor) {}

  // A new object as its interface. The provider names the connection's kind;
  // only PostgreSQL connections exist (MySQL raises EvxDAO).
  static Ptr New(platform::db::Connection& aConnection, bool CriaConMy, std::string_view aProvedor = "PostgreSQL") {
    return std::make_shared<TvxDAO<T>>(aConnection, CriaConMy, aProvedor);
  }

  bool IsPg() override { return FCore.IsPg(); }
  platform::db::Connection& Conn() override { return FCore.Conn(); }
  // Returns a copy that the caller owns. With no rows loaded it is a default-built entity, not
  // null, so an empty result has to be detected through the list.
  std::unique_ptr<T> First() override {
    auto e = std::make_unique<T>();
    if (Lista().Count() > 0) TvxRTTI::CopyObject(Lista()[0], *e);
    return e;
  }
  std::string FirstJson() override { return First()->ToJSON(); }
  std::string FirstGzip() override { return TextToGzipBase64(FirstJson()); }
  // This is the core's own list, tied to the life of this object, and changes made through it show
  // in later reads; ItensCopia gives an independent list instead.
  TvxEntidadeLista<T>& Itens() override { return Lista(); }
  std::unique_ptr<TvxEntidadeLista<T>> ItensCopia() override {
    auto l = std::make_unique<TvxEntidadeLista<T>>();
    for (const auto& e : Lista()) TvxRTTI::CopyObject(*e, l->Add());
    return l;
  }
  std::string ItensJson() override { return Lista().ToJSON(); }
  std::string ItensGzip() override { return TextToGzipBase64(ItensJson()); }

  Ptr AddEmpresaID(int32_t aValue) override { return Eu([&] { FCore.AddEmpresaID(aValue); }); }
  // A single condition travels as a list of one, so it joins the chain by the same route as a
  // group. The typed overloads below build their condition and end up here.
  Ptr AddWhere(TCampoValor c) override { return Eu([&] { FCore.AddWhere({std::move(c)}, tAddAnd); }); }
  Ptr AddWhere(std::vector<TCampoValor> c) override { return Eu([&] { FCore.AddWhere(std::move(c), tAddAnd); }); }
  Ptr AddWhere(const std::string& a, const std::string& v, TCVWhere w) override { return AddWhere(TCampoValor::New(a, v, w)); }
  Ptr AddWhere(const std::string& a, int32_t v, TCVWhere w) override { return AddWhere(TCampoValor::New(a, v, w)); }
  Ptr AddWhere(const std::string& a, double v, TCVWhere w) override { return AddWhere(TCampoValor::New(a, v, w)); }
  Ptr AddWhere(const std::string& a, TDate v, TCVWhere w) override { return AddWhere(TCampoValor::New(a, v, w)); }
  Ptr AddWhere(const std::string& a, TDateTime v, TCVWhere w) override { return AddWhere(TCampoValor::New(a, v, w)); }
  Ptr AddWhere(const std::string& a, bool v, TCVWhere w) override { return AddWhere(TCampoValor::New(a, v, w)); }
  // An empty vector is allowed: the In form then matches no row and the NotIn form excludes none.
  Ptr AddWhereIn(const std::string& a, std::vector<std::string> v) override { return AddWhere(TCampoValor::New(a, std::move(v), twIn)); }
  Ptr AddWhereIn(const std::string& a, std::vector<int32_t> v) override { return AddWhere(TCampoValor::New(a, std::move(v), twIn)); }
  Ptr AddWhereNotIn(const std::string& a, std::vector<std::string> v) override { return AddWhere(TCampoValor::New(a, std::move(v), twNotIn)); }
  Ptr AddWhereNotIn(const std::string& a, std::vector<int32_t> v) override { return AddWhere(TCampoValor::New(a, std::move(v), twNotIn)); }
  // Differs from the vector form of AddWhere only in the tAddOr mode handed to the core.
  Ptr AddWhereOr(std::vector<TCampoValor> c) override { return Eu([&] { FCore.AddWhere(std::move(c), tAddOr); }); }
  Ptr AddWhereIsNull(const std::string& a) override { return AddWhere(TCampoValor::NewIsNull(a)); }
  Ptr AddWhereIsNotNull(const std::string& a) override { return AddWhere(TCampoValor::NewIsNotNull(a)); }
  Ptr Find(int32_t Limit) override { return Eu([&] { FCore.Find(Limit); }); }
  Ptr FindOffset(int32_t Limit, int32_t Offset) override { return Eu([&] { FCore.FindOffset(Limit, Offset); }); }

  std::unique_ptr<TPageResult<T>> FindPage(int32_t Limit, int32_t Offset) override {
    // Out-of-range paging is corrected rather than refused: a limit of 0 becomes 1 and an offset
    // of -5 becomes 0. The page reports the corrected values.
    Limit = std::max(Limit, 1);
    Offset = std::max(Offset, 0);
    int32_t total = 0;
    try {
      // Counting comes first and leaves the filters in place, because FindOffset below needs the
      // same ones.
      total = FCore.Count();
    } catch (...) {
      // A failed count ends the chain early, so the filters are dropped here; left behind, they
      // would narrow the next search on this object.
      FCore.LimpaFiltros();
      throw;
    }
    auto page = std::make_unique<TPageResult<T>>();
    page->Limit = Limit;
    page->Offset = Offset;
    page->TotalItems = total;
    // With nothing to load, the second query is skipped, and the filters are cleared by hand since
    // FindOffset won't run.
    if (total == 0) {
      page->HasNextPage = false;
      FCore.LimpaFiltros();
      return page;
    }
    FCore.FindOffset(Limit, Offset);
    // The page gets copies, so it stays valid after this object loads other rows or is destroyed.
    page->SetItems(ItensCopia());
    // Uses the rows really loaded, not the limit. With 35 matches, offset 20 and 10 rows give 30 <
    // 35, so more follow; offset 30 and 5 rows give 35 < 35, the last page.
    page->HasNextPage = Offset + static_cast<int32_t>(page->Items.Count()) < total;
    return page;
  }
  int32_t Count() override { return FCore.Count(); }
  void InsertOrUpdate(T& aValue, int32_t Empresa_Id) override { FCore.InsertOrUpdate(aValue, Empresa_Id); }
  Ptr AddWhereUpdateAt(const std::string& v) override { return Eu([&] { FCore.AddWhereUpdateAt(v); }); }
  std::string UltimoUpdate(int32_t e) override { return TextToGzipBase64(UltimoUpdateData(e)); }
  std::string UltimoUpdateData(int32_t e) override { return FCore.UltimoUpdateData(e); }
  std::string UltimoUpdateCl(const std::string& cnpj) override { return FCore.UltimoUpdateCl(cnpj); }
  Ptr Insert(bool IgnoreAutoInc, TvxEntidadeLista<T>& Lista, int32_t Empresa_Id) override {
    return Eu([&] { FCore.Insert(IgnoreAutoInc, Lista, Empresa_Id); });
  }
  // Returns a null pointer, unlike the other chain calls, so nothing can be chained after it. The
  // entity is passed by non-const reference to the core.
  Ptr InsertSemPkERetorno(T& Item) override {
    FCore.InsertSemPkERetorno(Item);
    return nullptr;
  }
  Ptr Campos(const std::vector<std::string>& c) override { return Eu([&] { FCore.Campos(c); }); }
  Ptr CamposAgrupado(std::vector<TCampoAgrupado> c) override { return Eu([&] { FCore.CamposAgrupado(c); }); }
  Ptr Delete(const std::string& f, int32_t v, int32_t e) override { return Eu([&] { FCore.Delete(f, v, e); }); }
  Ptr Delete(std::vector<TCampoValor> c, int32_t e) override { return Eu([&] { FCore.Delete(c, e); }); }
  // Rows are gathered in a separate list and handed to att.Dados once the core call has returned;
  // an exception on the way frees that list. The empty step at the end serves only to return this
  // object.
  Ptr FindUpdate(TAtualizacaoApp<T>& att) override {
    auto lista = std::make_unique<TvxEntidadeLista<T>>();
    FCore.FindUpdate(att, *lista);
    att.Dados = std::move(lista);
    return Eu([] {});
  }
  Ptr Update(const T& v) override { return Eu([&] { FCore.Update(v); }); }
  Ptr Update(const std::vector<std::string>& c, const T& v) override { return Eu([&] { FCore.Update(c, v); }); }
  Ptr Update(std::vector<TCampoValor> c, std::vector<TCampoValor> k) override { return Eu([&] { FCore.Update(c, k); }); }
  Ptr Order(std::vector<TCampoOrder> c) override { return Eu([&] { FCore.Order(c); }); }
  Ptr Order(TCampoOrder c) override { return Order(std::vector<TCampoOrder>{std::move(c)}); }
  Ptr Order(const std::string& a) override { return Order(TCampoOrder::New(a, tcoCrescente, true)); }
  IvxCampo* FindField(const std::string& f) override { return FCore.FindField(f); }
  void ExecuteQuery(const std::string& q) override { FCore.ExecuteQuery(q); }
  // Fills a new list from the sheet and leaves the core's list and filters alone. If reading
  // throws, the partly filled list is freed.
  std::unique_ptr<TvxEntidadeLista<T>> LoadFromExcel(const std::string& aFileName,
                                                     const std::map<std::string, std::string>& aMapFields) override {
    TvxExcelReader leitor(aFileName);
    auto l = std::make_unique<TvxEntidadeLista<T>>();
    TvxRTTI(T::VxTipo(), IsPg()).ExcelToEntityList(leitor, aMapFields, *l);
    return l;
  }

  // The statement text of the current chain (base, filters, order), for checks.
  [[nodiscard]] std::string TextoSQL() const { return FCore.MontaSQL(); }

 private:
  // The cast is unchecked and holds because the constructor gave the core a list of exactly this
  // type.
  TvxEntidadeLista<T>& Lista() { return static_cast<TvxEntidadeLista<T>&>(FCore.Lista()); }
  template <class F>
  Ptr Eu(F&& f) {
    // The step runs before the pointer is made, so an exception from the core reaches the caller
    // and breaks the chain at that call.
    f();
    return this->shared_from_this();
  }

  // The chain's whole state lives here, so all pointers to one object share its filters and rows;
  // independent searches need separate objects.
  TvxDAOBase FCore;
};

}  // namespace vx
