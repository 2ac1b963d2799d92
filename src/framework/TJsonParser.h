#pragma once
// Reads JSON text in place, by position, under the lenient rules of TJsonData
// (unquoted member names, "=" after one, anything after the first value
// ignored): into documents and variants, or into the flat members the entity
// reader fills an entity from. Nesting is bounded, so hostile text cannot
// exhaust the stack. For TJsonData and its free functions only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/TJsonData.h"
#include "framework/TVariant.h"

namespace vx {

class TJsonParser {
 public:
  explicit TJsonParser(std::string_view json) : FJson(json) {}

  void Brancos() {
    while (FIndex < FJson.size() && static_cast<unsigned char>(FJson[FIndex]) <= 32) ++FIndex;
  }

  bool Valor(TVariant& out);
  // Valor into a flat member: texts as views, documents as variants.
  bool ValorBruto(TJsonMembro& m);
  // An object or array at the current position.
  bool Documento(TJsonData& doc);
  // The object at the current position as a flat list of members (see JsonLerMembros).
  TJsonObjetoLido ObjetoPlano(std::vector<TJsonMembro>& membros, size_t& n);

  size_t FIndex = 0;

 private:
  enum TipoNumero { kInvalido, kInteiro, kReal };

  bool Palavra(std::string_view w);
  // The members of an object, after its "{" up to and with its "}"; leMembro()
  // reads one name and its value.
  template <class LeMembro>
  bool Membros(LeMembro leMembro);
  // The first and the following characters of an unquoted member name.
  static bool Inicial(char c) { return c == '$' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  static bool Seguinte(char c) { return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
  bool Nome(std::string& nome);
  // A member name and its ":" (or "=" after an unquoted name): a view into the text,
  // or into `buffer` when it had escapes.
  bool NomeBruto(std::string_view& nome, std::string& buffer);
  static bool NumeroCurto(std::string_view tok, int64_t& inteiro, double& real, TipoNumero& tipo);
  // A number: a 64-bit integer when the whole token is one, else a double.
  TipoNumero Numero(int64_t& inteiro, double& real);
  static int Hex(char c);
  // Four hexadecimal digits at FIndex; -1 when not.
  int Hex4();
  // A string at FIndex (on its opening quote).
  bool Texto(std::string& out);
  // A string at FIndex (on its opening quote) as a view: into the text when it has
  // no escapes (or a broken one), else into `buffer`, which holds the decoded text.
  bool TextoBruto(std::string_view& vista, std::string& buffer);

  size_t FProfundidade = 0;
  std::string_view FJson;
};

}  // namespace vx
