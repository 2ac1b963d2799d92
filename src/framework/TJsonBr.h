#pragma once
// The JSON facade every caller uses: entities and lists to text and back.
#include <memory>
#include <string>
#include <string_view>

#include "framework/IvxListaEntidades.h"
#include "framework/TvxListaObjetos.h"

namespace vx {

class TvxEntidade;
class TvxTipo;

class TJsonBr {
 public:
  static std::string ObjectToJsonString(const TvxEntidade* AObject, bool AStoreClassName);
  // "[" + each element's text separated by ", " + "]".
  static std::string ObjectListToJsonString(const IvxListaEntidades* AObjectList, bool AStoreClassName);
  // Fills AObject; a text that is no JSON object changes nothing.
  static void JsonToObject(std::string_view AJson, TvxEntidade* AObject);
  static std::unique_ptr<TvxListaObjetos> JsonToObjectList(std::string_view AJson, const TvxTipo& AType);
  // The element class found by its qualified name in the registry; nullptr when
  // the name is unknown or the text is no array.
  static std::unique_ptr<TvxListaObjetos> JsonToObjectList(std::string_view AJson, std::string_view ANomeClasse);
};

}  // namespace vx
