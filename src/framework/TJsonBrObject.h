#pragma once
// The entity JSON writer and reader. An entity becomes one line: its writable
// published properties in declaration order, named after the lower-case column
// (or alias, or the JSON name of Campo), no blanks around ":" or between members;
// nested entities and lists are written in place, list elements separated by ", ".
// The reader matches member names to properties through FindProperty.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/IvxListaEntidades.h"
#include "framework/TJsonData.h"
#include "framework/TPropriedade.h"
#include "framework/TVariant.h"
#include "framework/TvxListaObjetos.h"

namespace vx {

class TvxEntidade;
class TvxTipo;

// What the writer keeps per serialisable property of a class.
struct TPropMeta {
  const TPropriedade* Prop = nullptr;
  std::string NomeJson;  // the member name as a JSON string followed by ":"
  TTypeKind Kind = TTypeKind::tkUnknown;
};

class TJsonBrObject {
 public:
  // "null" for no object; otherwise the object text (with a first member
  // "ClassName" when AStoreClassName). Throws EvxPropriedade
  // "Erro no GetValue() da propriedade [<name>]\r\n<cause>" for a property whose
  // value cannot be written; no partial text is returned.
  static std::string ObjectToJson(const TvxEntidade* AObject, bool AStoreClassName);
  static std::string ObjectListToJson(const IvxListaEntidades* AObjectList, bool AStoreClassName);
  static std::string DynArrayStringToJson(const std::vector<std::string>& a);
  static std::string DynArrayIntegerToJson(const std::vector<int32_t>& a);
  static std::string DynArrayDoubleToJson(const std::vector<double>& a);
  static std::string StringToJson(std::string_view AText);
  static std::string ValueToJson(const TVariant& AValue);
  // The value parsed from the start of the text: a document for an object or
  // array, the scalar otherwise; an empty variant when nothing can be read.
  static TVariant JsonVariant(std::string_view AJson);
  static TVariant JsonVariant(TDynamicArrayValue AValues);

  // False for no object; otherwise parses AJson and fills the object. Errors
  // while setting a property are raised as EvxPropriedade
  // "Erro no SetValue() da propriedade [<name>]\r\n<cause>".
  static bool JsonToObject(TvxEntidade* AObject, std::string_view AJson);
  // Appends one new entity per element of a JSON array; false when the text is
  // no array or an element is no object. Throws EJsonBrException
  // "JSONBrVariantData.Data(<code><>JSONVariant)" for an element that is no document.
  static bool JsonToList(IvxListaEntidades* AList, std::string_view AJson);
  // A new list with one new entity of AType per element of a JSON array;
  // nullptr when the text is no array or an element cannot be read.
  static std::unique_ptr<TvxListaObjetos> JsonToObjectList(std::string_view AJson, const TvxTipo& AType);

  // The cached member list of a class.
  static const std::vector<TPropMeta>& Metadados(const TvxTipo& tipo);
  // Fills a list from an array document (elements appended).
  static bool DocumentoParaLista(const TJsonData& doc, IvxListaEntidades* AList);

 private:
  static const std::vector<TPropMeta>& MetadadosDoCache(const TvxTipo& tipo);
  static void Escreve(std::string& out, const TvxEntidade* AObject, bool AStoreClassName);
  static void EscreveLista(std::string& out, const IvxListaEntidades* AList, bool AStoreClassName);
  static void EscreveValor(std::string& out, const TPropMeta& m, const TvxEntidade& e, bool AStoreClassName);
};

}  // namespace vx
