// The SQL fragment operations of the row mapper.
#include "framework/RTTIHelper.h"
#include "framework/TCacheMetaRTTI.h"
#include "framework/TextoHelper.h"
#include "framework/dao/EvxDAO.h"
#include "framework/dao/TvxRTTI.h"

namespace vx {
namespace {

// Comma list: items were appended with ", "; the last two characters go and one blank ends it.
void FechaVirgulas(std::string& s) {
  s.erase(s.size() >= 2 ? s.size() - 2 : 0);
  s += ' ';
}

// "and" list: items were appended with " and ".
void FechaAnd(std::string& s) {
  s.erase(s.size() >= 5 ? s.size() - 5 : 0);
  s += ' ';
}

}  // namespace

std::string TvxRTTI::ChaveCache(const std::string& tag) const {
  return FTipo->NomeQualificado + "|" + (Fpg ? "True" : "False") + "|" + tag;
}

const TPropriedade* TvxRTTI::Busca(const std::string& nome) const {
  const TPropriedade* p = FindProperty(*FTipo, nome);
  if (p == nullptr || IsIgnore(*p, Fpg)) return nullptr;
  return p;
}

TvxRTTI& TvxRTTI::TableName(std::string& aTableName, bool SetAlias) {
  const std::string chave = ChaveCache(std::string("TableName") + (SetAlias ? "True" : "False"));
  if (aTableName.empty() && TCacheMetaRTTI::Obter(chave, aTableName)) return *this;
  const bool vazio = aTableName.empty();
  std::string t;
  if (const Tabela* tab = GetTabela(*FTipo)) {
    t = LowerCase(Fpg ? tab->NamePg() : tab->NameMy());
    if (SetAlias && !tab->Alias().empty()) t += " " + LowerCase(tab->Alias());
  }
  aTableName += t;
  if (vazio) TCacheMetaRTTI::Guardar(chave, aTableName);
  return *this;
}

TvxRTTI& TvxRTTI::JoinTables(std::string& aJoinTables) {
  aJoinTables.clear();
  const std::string chave = ChaveCache("JoinTables");
  if (TCacheMetaRTTI::Obter(chave, aJoinTables)) return *this;
  if (Fpg) {
    if (auto* r = GetRelacionamentoPg(*FTipo)) aJoinTables = LowerCase(r->Join);
  } else if (auto* r = GetRelacionamentoMy(*FTipo)) {
    aJoinTables = LowerCase(r->Join);
  }
  TCacheMetaRTTI::Guardar(chave, aJoinTables);
  return *this;
}

TvxRTTI& TvxRTTI::FieldsSelect(std::string& aFields) {
  const std::string chave = ChaveCache("FieldsSelect");
  if (aFields.empty() && TCacheMetaRTTI::Obter(chave, aFields)) return *this;
  const bool vazio = aFields.empty();
  std::string s;
  for (const auto& p : FTipo->Propriedades)
    if (IsSelectable(p, Fpg)) s += SelectExpression(p, Fpg) + ", ";
  FechaVirgulas(s);
  aFields += s;
  if (vazio) TCacheMetaRTTI::Guardar(chave, aFields);
  return *this;
}

TvxRTTI& TvxRTTI::FieldsSelect(const std::vector<std::string>& aCampos, std::string& aFields) {
  std::string s;
  for (const auto& nome : aCampos)
    if (const TPropriedade* p = Busca(nome)) s += SelectExpression(*p, Fpg) + ", ";
  FechaVirgulas(s);
  aFields += s;
  return *this;
}

TvxRTTI& TvxRTTI::FieldsSelect(const std::vector<TCampoAgrupado>& aCampos, std::string& aFields) {
  std::string s;
  for (const auto& c : aCampos) {
    const TPropriedade* p = Busca(c.Nome());
    if (p == nullptr) continue;
    std::string e = ColumnText(*p, Fpg, true);
    switch (c.Tipo()) {
      case TCATMin: e = "min(" + e + ")"; break;
      case TCATMax: e = "max(" + e + ")"; break;
      case TCATSum: e = "sum(" + e + ")"; break;
      case TCATNenhum: break;
    }
    s += e + " as " + ResultColumnName(*p, Fpg) + ", ";
  }
  FechaVirgulas(s);
  aFields += s;
  return *this;
}

TvxRTTI& TvxRTTI::GroupFields(const std::vector<TCampoAgrupado>& aCampos, std::string& aGroup) {
  std::string s;
  for (const auto& c : aCampos) {
    if (c.Tipo() != TCATNenhum) continue;
    if (const TPropriedade* p = Busca(c.Nome())) s += ColumnText(*p, Fpg, true) + ", ";
  }
  FechaVirgulas(s);
  aGroup += s;
  return *this;
}

TvxRTTI& TvxRTTI::FieldsOrder(const std::vector<TCampoOrder>& aCampos, std::string& aOrder) {
  std::string s;
  for (const auto& c : aCampos) {
    std::string col;
    if (c.Raw()) {
      col = c.Nome();
    } else {
      const TPropriedade* p = Busca(c.Nome());
      if (p == nullptr) continue;
      col = ColumnText(*p, Fpg, c.AdicionaAlias());
    }
    s += col + (c.Tipo() == tcoCrescente ? " asc" : " desc") + ", ";
  }
  if (!s.empty()) FechaVirgulas(s);
  aOrder += s;
  return *this;
}

TvxRTTI& TvxRTTI::AddWhere(const std::vector<TCampoValor>& aCampos, TTipoAddWhere aTipo, std::string& aWhare,
                           TvxParams& AParams) {
  const std::string sep = aTipo == tAddAnd ? " and " : " or ";
  std::string s;
  for (const auto& c : aCampos)
    if (const TPropriedade* p = Busca(c.Nome())) s += c.GetWhere(Fpg, *p, true, AParams) + sep;
  if (!s.empty()) s.erase(s.size() - sep.size());
  aWhare += "(" + s + ")";
  return *this;
}

TvxRTTI& TvxRTTI::WhereChave(const TvxEntidade& aEntity, bool AliasTable, std::string& aWhereChave,
                             TvxParams* AParams) {
  std::string s;
  for (const auto& p : FTipo->Propriedades) {
    if (!IsKey(p, Fpg)) continue;
    s += ColumnText(p, Fpg, AliasTable) + " = " +
         (AParams != nullptr ? NovoParametro(p, aEntity, *AParams) : ValorLiteral(p, aEntity)) + " and ";
  }
  FechaAnd(s);
  aWhereChave += s;
  return *this;
}

TvxRTTI& TvxRTTI::WhereUpdate(const std::vector<TCampoValor>& aCampos, std::string& aWhareUpdate,
                              TvxParams& AParams) {
  std::string s;
  for (const auto& c : aCampos)
    if (const TPropriedade* p = Busca(c.Nome())) s += c.GetWhere(Fpg, *p, false, AParams) + " and ";
  FechaAnd(s);
  aWhareUpdate += s;
  return *this;
}

TvxRTTI& TvxRTTI::FieldsChave(std::string& aFields) {
  const std::string chave = ChaveCache("FieldsChave");
  if (aFields.empty() && TCacheMetaRTTI::Obter(chave, aFields)) return *this;
  const bool vazio = aFields.empty();
  std::string s;
  for (const auto& p : FTipo->Propriedades)
    if (IsKey(p, Fpg)) s += ColumnText(p, Fpg, true) + ", ";
  FechaVirgulas(s);
  aFields += s;
  if (vazio) TCacheMetaRTTI::Guardar(chave, aFields);
  return *this;
}

TvxRTTI& TvxRTTI::OrderByPKs(std::string& aOrder) {
  aOrder.clear();
  const std::string chave = ChaveCache("OrderByPKs");
  if (TCacheMetaRTTI::Obter(chave, aOrder)) return *this;
  for (const auto& p : FTipo->Propriedades)
    if (IsKey(p, Fpg)) aOrder += ColumnText(p, Fpg, true) + ", ";
  FechaVirgulas(aOrder);
  TCacheMetaRTTI::Guardar(chave, aOrder);
  return *this;
}

TvxRTTI& TvxRTTI::FieldsInsert(bool IgnoreAutoInc, std::string& aFields) {
  const std::string chave = ChaveCache(std::string("FieldsInsert") + (IgnoreAutoInc ? "True" : "False"));
  if (aFields.empty() && TCacheMetaRTTI::Obter(chave, aFields)) return *this;
  const bool vazio = aFields.empty();
  std::string s;
  for (const auto& p : FTipo->Propriedades)
    if (IsInsertable(p, Fpg, IgnoreAutoInc)) s += ColumnText(p, Fpg, false) + ", ";
  FechaVirgulas(s);
  aFields += s;
  if (vazio) TCacheMetaRTTI::Guardar(chave, aFields);
  return *this;
}

int32_t TvxRTTI::QtdCamposInsert(bool IgnoreAutoInc) {
  const std::string chave = ChaveCache(std::string("QtdCamposInsert") + (IgnoreAutoInc ? "True" : "False"));
  std::string texto;
  if (TCacheMetaRTTI::Obter(chave, texto)) {
    try {
      return std::stoi(texto);
    } catch (...) {
      return 0;
    }
  }
  int32_t n = 0;
  for (const auto& p : FTipo->Propriedades)
    if (IsInsertable(p, Fpg, IgnoreAutoInc)) ++n;
  TCacheMetaRTTI::Guardar(chave, std::to_string(n));
  return n;
}

TvxRTTI& TvxRTTI::FieldsUpsert(bool IgnoreAutoInc, std::string& aUpsert) {
  if (Fpg) return *this;
  const std::string chave = ChaveCache(std::string("FieldsUpsert") + (IgnoreAutoInc ? "True" : "False"));
  if (aUpsert.empty() && TCacheMetaRTTI::Obter(chave, aUpsert)) return *this;
  const bool vazio = aUpsert.empty();
  std::string s;
  for (const auto& p : FTipo->Propriedades) {
    const std::string c = ColumnName(p, false);
    if (IsInsertable(p, false, IgnoreAutoInc)) s += c + " = VALUES(" + c + "), ";
    else if (IsAutoIncMy(p)) s += c + " = LAST_INSERT_ID(" + c + "), ";
  }
  FechaVirgulas(s);
  aUpsert += s;
  if (vazio) TCacheMetaRTTI::Guardar(chave, aUpsert);
  return *this;
}

TvxRTTI& TvxRTTI::FieldsUpdate(const TvxEntidade& aValue, std::string& aFieldsUpdate, TvxParams& AParams) {
  std::string s;
  for (const auto& p : FTipo->Propriedades)
    if (IsUpdatable(p, Fpg)) s += ColumnText(p, Fpg, false) + " = " + NovoParametro(p, aValue, AParams) + ", ";
  FechaVirgulas(s);
  aFieldsUpdate += s;
  return *this;
}

TvxRTTI& TvxRTTI::FieldsUpdate(const TvxEntidade& aValue, const std::vector<std::string>& aCampos,
                               std::string& aFieldsUpdate, TvxParams& AParams) {
  std::string s;
  for (const auto& nome : aCampos) {
    const TPropriedade* p = FindProperty(*FTipo, nome);
    if (p == nullptr || !IsUpdatable(*p, Fpg)) continue;
    s += ColumnText(*p, Fpg, false) + " = " + NovoParametro(*p, aValue, AParams) + ", ";
  }
  FechaVirgulas(s);
  aFieldsUpdate += s;
  return *this;
}

TvxRTTI& TvxRTTI::FieldsUpdate(const std::vector<TCampoValor>& aCampos, std::string& aFieldsUpdate,
                               TvxParams& AParams) {
  std::string s;
  for (const auto& c : aCampos)
    if (const TPropriedade* p = Busca(c.Nome())) s += c.GetSetValues(Fpg, *p, false, AParams) + ", ";
  FechaVirgulas(s);
  aFieldsUpdate += s;
  return *this;
}

TvxRTTI& TvxRTTI::ValuesInsert(bool IgnoreAutoInc, const TvxEntidade& Item, std::string& aValues,
                               TvxParams* AParams) {
  std::string s;
  for (const auto& p : FTipo->Propriedades) {
    if (!IsInsertable(p, Fpg, IgnoreAutoInc)) continue;
    s += (AParams != nullptr ? NovoParametro(p, Item, *AParams) : ValorLiteral(p, Item)) + ", ";
  }
  s.erase(s.size() >= 2 ? s.size() - 2 : 0);
  aValues += "(" + s + ")";
  return *this;
}

TvxRTTI& TvxRTTI::ParametrosInsert(bool IgnoreAutoInc, const IvxListaEntidades& Lista, TvxParams& AParams,
                                   size_t inicio, size_t fim) {
  std::vector<const TPropriedade*> props;
  for (const auto& p : FTipo->Propriedades)
    if (IsInsertable(p, Fpg, IgnoreAutoInc)) props.push_back(&p);
  fim = std::min(fim, Lista.Count());
  std::string marcas;  // the text ValuesInsert would write; not wanted here
  for (size_t i = inicio; i < fim; ++i) {
    const TvxEntidade& e = *Lista.Item(i);
    for (const TPropriedade* p : props) {
      marcas.clear();
      AcrescentaParametro(*p, e, AParams, marcas);
    }
  }
  return *this;
}

TvxRTTI& TvxRTTI::ValuesInsert(bool IgnoreAutoInc, const IvxListaEntidades& Lista, std::string& aValues,
                               TvxParams* AParams, size_t inicio, size_t fim) {
  std::vector<const TPropriedade*> props;
  for (const auto& p : FTipo->Propriedades)
    if (IsInsertable(p, Fpg, IgnoreAutoInc)) props.push_back(&p);
  fim = std::min(fim, Lista.Count());
  std::string s;
  for (size_t i = inicio; i < fim; ++i) {
    const TvxEntidade& e = *Lista.Item(i);
    s += '(';
    for (size_t k = 0; k < props.size(); ++k) {
      if (k > 0) s += ", ";
      if (AParams != nullptr) AcrescentaParametro(*props[k], e, *AParams, s);
      else s += ValorLiteral(*props[k], e);
    }
    s += "), ";
  }
  FechaVirgulas(s);
  aValues += s;
  return *this;
}

std::string TvxRTTI::GetNomeCampo(const std::string& aCampo) const {
  if (const TPropriedade* p = FindProperty(*FTipo, aCampo)) return ColumnText(*p, Fpg, false);
  return LowerCase(aCampo);
}

std::string TvxRTTI::GetNomeCampoExistente(const std::string& aCampo) const {
  const TPropriedade* p = FindProperty(*FTipo, aCampo);
  if (p == nullptr || IsIgnore(*p, Fpg))
    throw EvxColunaDesconhecida("a coluna \"" + aCampo + "\" não pertence a " + NomeDoTipo());
  return ColumnText(*p, Fpg, false);
}

bool TvxRTTI::TemEmpresaID() const { return FindProperty(*FTipo, "empresa_id") != nullptr; }

std::string TvxRTTI::NomeDoTipo() const { return FTipo->NomeClasse(); }

}  // namespace vx
