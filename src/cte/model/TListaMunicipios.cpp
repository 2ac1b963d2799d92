/*
 * Loads the municipality list from a text file and answers lookups by code or by name and state.
 * Da resolves the path, reuses a cached list while the file's modification time is unchanged, and
 * otherwise has Ler parse and validate it all. One bad line rejects the whole file with an
 * exception, so callers do not get a partial list. Chave normalizes names both when indexing and
 * when searching.
 */
#include "cte/model/TListaMunicipios.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace cte {

namespace fs = std::filesystem;

namespace {

struct Lida {
  fs::file_time_type modificado;
  std::shared_ptr<const TListaMunicipios> lista;
};

// Guards g_lidas, which is keyed by the resolved file path.
std::mutex g_mutex;
std::map<std::string, Lida> g_lidas;

[[noreturn]] void Recusar(const std::string& arquivo, const std::string& motivo) {
  throw dfe::EZORoDFeException("Lista de municípios " + arquivo + ": " + motivo);
}

bool SoDigitos(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool SiglaUf(std::string_view s) {
  return s.size() == 2 && s.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string_view::npos;
}

// Well-formed UTF-8 without control characters (C0, DEL, C1): the name goes
// into documents, windows and logs as it is.
bool NomeImprimivel(std::string_view nome) {
  if (!dfe::utf8::Valido(nome)) return false;
  for (const char32_t c : dfe::utf8::Decodificar(nome))
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  return true;
}

}  // namespace

std::string TListaMunicipios::ArquivoDa(const std::string& pasta) {
  const std::string p = dfe::utf8::Aparar(pasta);
  return (p.empty() ? dfe::PastaDoAplicativo() + "Recursos/" : dfe::IncluirBarraFinal(p)) + kArquivo;
}

// Builds the lookup key: " São  Paulo " with "sp" gives "SP;SAO PAULO". The state comes first
// because different states can have towns of the same name.
std::string TListaMunicipios::Chave(std::string_view nome, std::string_view uf) {
  const std::string semAcentos = dfe::MaiusculasAscii(dfe::RemoverAcentos(dfe::utf8::Aparar(nome)));
  std::string chave = dfe::MaiusculasAscii(dfe::utf8::Aparar(uf)) + ";";
  bool branco = false;
  for (char c : semAcentos) {
    if (c == ' ' || c == '\t') {
      branco = true;
      continue;
    }
    // A blank run is written as one space, and not until another character follows it.
    if (branco) chave += ' ';
    branco = false;
    chave += c;
  }
  return chave;
}

std::shared_ptr<const TListaMunicipios> TListaMunicipios::Da(const std::string& pasta) {
  const std::string arquivo = ArquivoDa(pasta);
  std::error_code ec;
  // Taken before reading: if the file changes meanwhile, the stored time no longer matches and the
  // next call reads it again.
  const auto modificado = fs::last_write_time(arquivo, ec);
  if (ec) Recusar(arquivo, "não encontrada");
  {
    std::lock_guard l(g_mutex);
    if (auto it = g_lidas.find(arquivo); it != g_lidas.end() && it->second.modificado == modificado)
      return it->second.lista;
  }
  // Parsed without the lock, so a slow read does not block other threads; two may parse the same
  // file, and the later one replaces the entry. Lists already returned live on through their
  // shared_ptr.
  auto lista = Ler(arquivo);
  std::lock_guard l(g_mutex);
  g_lidas[arquivo] = {modificado, lista};
  return lista;
}

std::shared_ptr<const TListaMunicipios> TListaMunicipios::Ler(const std::string& arquivo) {
  std::error_code ec;
  const auto tamanho = fs::file_size(arquivo, ec);
  if (ec) Recusar(arquivo, "não pode ser lida");
  if (tamanho > kTamanhoMaximo) Recusar(arquivo, "maior que 4 MiB");
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) Recusar(arquivo, "não pode ser lida");
  auto lista = std::make_shared<TListaMunicipios>();
  std::string linha;
  int numero = 0;
  while (std::getline(in, linha)) {
    // Blank and comment lines count too, so error messages give the real line number.
    ++numero;
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    if (dfe::utf8::Aparar(linha).empty() || linha[0] == '#') continue;
    const auto a = linha.find(';');
    // For "3550308;SP;São Paulo", a is 7 and b is 10. A missing separator leaves fields empty,
    // which the check below rejects.
    const auto b = a == std::string::npos ? a : linha.find(';', a + 1);
    const std::string codigo = a == std::string::npos ? "" : linha.substr(0, a);
    const std::string uf = b == std::string::npos ? "" : linha.substr(a + 1, b - a - 1);
    const std::string nome = b == std::string::npos ? "" : dfe::utf8::Aparar(linha.substr(b + 1));
    // A municipality has a seven-digit code, a state of two capital letters and
    // a printable name of at most 60 characters (the documents' limit).
    if (codigo.size() != 7 || !SoDigitos(codigo) || !SiglaUf(uf) || nome.empty() || !NomeImprimivel(nome) ||
        dfe::utf8::Decodificar(nome).size() > 60 || nome.find(';') != std::string::npos)
      Recusar(arquivo, "linha " + std::to_string(numero) + " inválida");
    // Seven digits at most give 9999999, so stoi cannot overflow.
    const int cod = std::stoi(codigo);
    if (lista->porCodigo_.count(cod)) Recusar(arquivo, "código " + codigo + " repetido na linha " + std::to_string(numero));
    // Both indexes store the position the entry is about to take, so they must be filled before
    // push_back.
    lista->porCodigo_[cod] = lista->municipios_.size();
    lista->porNome_.emplace(Chave(nome, uf), lista->municipios_.size());
    lista->municipios_.push_back({cod, uf, nome});
  }
  // getline also stops on a read error, which would otherwise pass for the end of the file.
  if (in.bad()) Recusar(arquivo, "não pode ser lida");
  return lista;
}

// Returns 0 when nothing matches; case, accents and extra blanks in the arguments do not matter.
int TListaMunicipios::CodigoPorNome(std::string_view nome, std::string_view uf) const {
  const auto it = porNome_.find(Chave(nome, uf));
  return it == porNome_.end() ? 0 : municipios_[it->second].codigo;
}

// Returns nullptr for an unknown code; otherwise the pointer refers into this list, so the caller
// must keep the list alive while using it.
const TListaMunicipios::Municipio* TListaMunicipios::PorCodigo(int codigo) const {
  const auto it = porCodigo_.find(codigo);
  return it == porCodigo_.end() ? nullptr : &municipios_[it->second];
}

}  // namespace cte
