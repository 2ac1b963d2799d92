/*
 * Passes each call on to TJsonBrObject, with the arguments reordered where needed; the one step of
 * its own is finding an element class by name in the registry.
 */
#include "framework/TJsonBr.h"

#include "framework/TJsonBrObject.h"
#include "framework/TRegistroTipos.h"

namespace vx {

std::string TJsonBr::ObjectToJsonString(const TvxEntidade* AObject, bool AStoreClassName) {
  return TJsonBrObject::ObjectToJson(AObject, AStoreClassName);
}

std::string TJsonBr::ObjectListToJsonString(const IvxListaEntidades* AObjectList, bool AStoreClassName) {
  return TJsonBrObject::ObjectListToJson(AObjectList, AStoreClassName);
}

void TJsonBr::JsonToObject(std::string_view AJson, TvxEntidade* AObject) {
  (void)TJsonBrObject::JsonToObject(AObject, AJson);
}

std::unique_ptr<TvxListaObjetos> TJsonBr::JsonToObjectList(std::string_view AJson, const TvxTipo& AType) {
  return TJsonBrObject::JsonToObjectList(AJson, AType);
}

std::unique_ptr<TvxListaObjetos> TJsonBr::JsonToObjectList(std::string_view AJson, std::string_view ANomeClasse) {
  const TvxTipo* t = TRegistroTipos::Busca(ANomeClasse);
  // An unknown name ends here, before the text is looked at, so nullptr does not tell an unknown
  // class from an unreadable text.
  if (t == nullptr) return nullptr;
  return TJsonBrObject::JsonToObjectList(AJson, *t);
}

}  // namespace vx
