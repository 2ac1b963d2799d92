/*
 * Keeps two separate lists that pair a document name with a converter function, both filled
 * through Registrar. Names are upper-cased when stored and again when looked up, so "NFe" and
 * "nfe" reach the same entry.
 */
#include "dfe/codes/RegistroConversoresEvento.h"

namespace dfe {
namespace {

// Changes only the bytes a to z, so the result does not depend on the locale and accented letters
// stay as they are.
std::string MaiusculasAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// Function-local statics: registration runs from other units' static initialisers,
// whose order relative to this unit is not fixed.
std::vector<TStrToTpEventoDFe>& Registro() {
  static std::vector<TStrToTpEventoDFe> r;
  return r;
}

std::vector<TStrToTpEventoDFe>& RegistroLegado() {
  static std::vector<TStrToTpEventoDFe> r;
  return r;
}

void Registrar(std::vector<TStrToTpEventoDFe>& registro, TStrToTpEvento conversor, std::string_view nomeDFe) {
  std::string nome = MaiusculasAscii(nomeDFe);
  for (const auto& e : registro)
    if (e.NomeDFe == nome) return;
  registro.push_back({conversor, std::move(nome)});
}

}  // namespace

void RegistrarConversorTpEvento(TStrToTpEvento conversor, std::string_view nomeDFe) {
  Registrar(Registro(), conversor, nomeDFe);
}

TZORoTipoEvento TextoParaTipoEventoDFe(bool& ok, std::string_view codigo, std::string_view nomeDFe) {
  // Set before the search, so that ok is also defined when no entry matches; a null converter is
  // skipped, not called.
  ok = false;
  const std::string nome = MaiusculasAscii(nomeDFe);
  for (const auto& e : Registro())
    if (e.NomeDFe == nome && e.StrToTpEventoMethod) return e.StrToTpEventoMethod(ok, codigo);
  return teNaoMapeado;
}

const std::vector<TStrToTpEventoDFe>& ConversoresTpEventoRegistrados() { return Registro(); }

namespace legado {

void RegistrarConversorTpEvento(TStrToTpEvento conversor, std::string_view nomeDFe) {
  Registrar(RegistroLegado(), conversor, nomeDFe);
}

const std::vector<TStrToTpEventoDFe>& ConversoresTpEventoRegistrados() { return RegistroLegado(); }

}  // namespace legado
}  // namespace dfe
