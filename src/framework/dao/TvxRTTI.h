#pragma once
// The row mapper of one entity class in one dialect (pg = PostgreSQL): SQL
// fragments derived from the mapping (type-only fragments cached process-wide),
// entity values as parameters or SQL literals, result rows into entities and
// entities into rows. Works on the class's descriptor, so one implementation
// serves every entity type.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/IvxListaEntidades.h"
#include "framework/TvxEntidade.h"
#include "framework/TvxTipo.h"
#include "framework/dao/TCampoAgrupado.h"
#include "framework/dao/TCampoOrder.h"
#include "framework/dao/TCampoValor.h"
#include "framework/dao/TvxParam.h"
#include "platform/dataset/Query.h"

namespace vx {

class TvxExcelReader;

enum class TTipoAddWhere { tAddAnd, tAddOr };
using enum TTipoAddWhere;

class TvxRTTI {
 public:
  TvxRTTI(const TvxTipo& tipo, bool Pg) : FTipo(&tipo), Fpg(Pg) {}

  [[nodiscard]] bool IsPg() const { return Fpg; }
  [[nodiscard]] const TvxTipo& Tipo() const { return *FTipo; }

  // SQL fragments.
  TvxRTTI& TableName(std::string& aTableName, bool SetAlias);
  TvxRTTI& JoinTables(std::string& aJoinTables);
  TvxRTTI& FieldsSelect(std::string& aFields);
  TvxRTTI& FieldsSelect(const std::vector<std::string>& aCampos, std::string& aFields);
  TvxRTTI& FieldsSelect(const std::vector<TCampoAgrupado>& aCampos, std::string& aFields);
  TvxRTTI& GroupFields(const std::vector<TCampoAgrupado>& aCampos, std::string& aGroup);
  TvxRTTI& FieldsOrder(const std::vector<TCampoOrder>& aCampos, std::string& aOrder);
  TvxRTTI& AddWhere(const std::vector<TCampoValor>& aCampos, TTipoAddWhere aTipo, std::string& aWhare,
                    TvxParams& AParams);
  // Literal values when AParams is null.
  TvxRTTI& WhereChave(const TvxEntidade& aEntity, bool AliasTable, std::string& aWhereChave,
                      TvxParams* AParams = nullptr);
  TvxRTTI& WhereUpdate(const std::vector<TCampoValor>& aCampos, std::string& aWhareUpdate, TvxParams& AParams);
  TvxRTTI& FieldsChave(std::string& aFields);
  TvxRTTI& OrderByPKs(std::string& aOrder);
  TvxRTTI& FieldsInsert(bool IgnoreAutoInc, std::string& aFields);
  int32_t QtdCamposInsert(bool IgnoreAutoInc);
  TvxRTTI& FieldsUpsert(bool IgnoreAutoInc, std::string& aUpsert);
  TvxRTTI& FieldsUpdate(const TvxEntidade& aValue, std::string& aFieldsUpdate, TvxParams& AParams);
  TvxRTTI& FieldsUpdate(const TvxEntidade& aValue, const std::vector<std::string>& aCampos,
                        std::string& aFieldsUpdate, TvxParams& AParams);
  TvxRTTI& FieldsUpdate(const std::vector<TCampoValor>& aCampos, std::string& aFieldsUpdate, TvxParams& AParams);
  TvxRTTI& ValuesInsert(bool IgnoreAutoInc, const TvxEntidade& Item, std::string& aValues, TvxParams* AParams);
  // Rows [inicio, fim) of the list; literal values when AParams is null.
  TvxRTTI& ValuesInsert(bool IgnoreAutoInc, const IvxListaEntidades& Lista, std::string& aValues,
                        TvxParams* AParams, size_t inicio = 0, size_t fim = SIZE_MAX);
  // Only the parameters of ValuesInsert (same names, same order), for a batch
  // whose statement text is already known.
  TvxRTTI& ParametrosInsert(bool IgnoreAutoInc, const IvxListaEntidades& Lista, TvxParams& AParams,
                            size_t inicio = 0, size_t fim = SIZE_MAX);
  // The values of the same parameters, straight from each property to the
  // statement's value (what ValorVariant and TCampoQuery::ParaValor give).
  TvxRTTI& ValoresInsert(bool IgnoreAutoInc, const IvxListaEntidades& Lista,
                         std::vector<platform::db::Value>& valores, size_t inicio, size_t fim);
  // Unqualified column of the named property, else aCampo lower-cased.
  [[nodiscard]] std::string GetNomeCampo(const std::string& aCampo) const;
  // The same, but a name that matches no property raises EvxColunaDesconhecida.
  [[nodiscard]] std::string GetNomeCampoExistente(const std::string& aCampo) const;
  [[nodiscard]] bool TemEmpresaID() const;
  [[nodiscard]] std::string NomeDoTipo() const;

  // Values.
  std::string NovoParametro(const TPropriedade& P, const TvxEntidade& entity, TvxParams& AParams) const;
  // The same, appending the marker to aTexto.
  void AcrescentaParametro(const TPropriedade& P, const TvxEntidade& entity, TvxParams& AParams,
                           std::string& aTexto) const;
  [[nodiscard]] std::string ValorLiteral(const TPropriedade& P, const TvxEntidade& entity) const;
  [[nodiscard]] TvxParam ValorVariant(const TPropriedade& P, const TvxEntidade& entity) const;

  // Rows and entities.
  TvxRTTI& DataSetToEntityList(platform::dataset::Query& aDataSet, IvxListaEntidades& aList);
  // The same straight from a result, without a dataset, when every property it
  // fills reads its column as it stands (no nullable, photo or certificate
  // property, column types that match): the values come out as
  // DataSetToEntityList gives them. False, the list untouched, otherwise.
  [[nodiscard]] bool ResultToEntityList(const platform::db::Result& aResult, IvxListaEntidades& aList);
  TvxRTTI& DataSetToEntity(platform::dataset::Query& aDataSet, TvxEntidade& aEntity);
  // aDataSet holds the table's own columns by name (TvxSQL::MontaTable); so do
  // SetPKPgNaEntidade's and ColunasChave's.
  TvxRTTI& EntityToDataSet(platform::dataset::Query& aDataSet, const TvxEntidade& aEntity, bool IgnorePKPg);
  static void CopyObject(const TvxEntidade& Source, TvxEntidade& Dest);
  TvxRTTI& SetEmpresaID(int32_t EmpresaID, TvxEntidade& aEntity);
  TvxRTTI& SetPKPgNaEntidade(platform::dataset::Query& aDataSet, TvxEntidade& aEntity);
  [[nodiscard]] int32_t GetAutoIncMy(const TvxEntidade& aEntity) const;
  void SetAutoIncMY(int32_t idItem, TvxEntidade& aEntity) const;
  bool PKPgParaGerar(const TvxEntidade& aEntity, std::string& aTabela, std::string& aColuna);
  void SetPKPg(TvxEntidade& aEntity, int64_t AId) const;
  // Key columns (unqualified) of the dialect, for the dataset's cached updates.
  [[nodiscard]] std::vector<std::string> ColunasChave() const;

  TvxRTTI& ExcelToEntityList(TvxExcelReader& Excel, const std::map<std::string, std::string>& aMapFields,
                             IvxListaEntidades& aList);
  TvxRTTI& ExcelToEntity(TvxExcelReader& Excel, const std::map<std::string, std::string>& aMapFields,
                         TvxEntidade& aEntity);

 private:
  [[nodiscard]] std::string ChaveCache(const std::string& tag) const;
  [[nodiscard]] const TPropriedade* Busca(const std::string& nome) const;

  const TvxTipo* FTipo;
  bool Fpg;
  // What each inserted column needs, looked up once per mapper (one per
  // setting of IgnoreAutoInc), not once per batch or value.
  struct ColunaInsert {
    const TPropriedade* prop;
    int escrita;
    bool fk, falsoNulo, zeroNulo, vazioNulo;
    int32_t tamanho, precisao;
  };
  std::vector<ColunaInsert> FColunasInsert[2];
  bool FColunasInsertProntas[2] = {false, false};
};

}  // namespace vx
