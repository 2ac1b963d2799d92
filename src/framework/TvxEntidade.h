#pragma once
// Base class of every table entity. An entity holds one row as public members
// and declares them, with their mapping, in one static ordered property table
// (see Declaracao.h for how to declare one).
#include <string>

namespace vx {

class TvxTipo;

class TvxEntidade {
 public:
  TvxEntidade() = default;
  TvxEntidade(const TvxEntidade&) = default;
  TvxEntidade& operator=(const TvxEntidade&) = default;
  virtual ~TvxEntidade() = default;

  // The descriptor of the object's own class (VX_ENTIDADE supplies it).
  [[nodiscard]] virtual const TvxTipo& VxTipoEntidade() const = 0;

  // The entity as one line of JSON (no class-name member).
  [[nodiscard]] std::string ToJSON() const;
  // Fills the properties from a JSON object text; a text that is no JSON object
  // changes nothing. Errors while setting a property propagate.
  void Parse(const std::string& psJSON);
  // ToJSON as gzip+Base64 text.
  [[nodiscard]] std::string ToGzip() const;
  // Decodes gzip+Base64 text (a text that does not decode is used as it is) and
  // parses it when it is not blank.
  void ParseGzip(const std::string& vGzip);
  // Writes ToJSON to "<Nome>_dd_mm_yyyy-hh_nn.json" beside the executable and
  // returns that file name. Nome is reduced to safe characters first.
  std::string SaveToFile(const std::string& Nome) const;
  void LoadFromFile(const std::string& aFileName);
};

}  // namespace vx
