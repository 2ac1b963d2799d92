#pragma once
// The IBGE municipality list the writer completes addresses from
// (NormatizarMunicipios): "municipios.csv" of a folder, or of "Recursos" beside
// the program when no folder is named (the list the program carries, the same
// file its company databases are filled from). Lines "code;state;name", "#"
// comments. Read once per file and modification time, shared by every writer;
// a file that cannot be read, is larger than 4 MiB or holds a malformed line
// is refused whole with EZORoDFeException naming it and the line.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cte {

class TListaMunicipios {
 public:
  static constexpr const char* kArquivo = "municipios.csv";
  static constexpr std::uintmax_t kTamanhoMaximo = 4u * 1024u * 1024u;

  struct Municipio {
    int codigo = 0;
    std::string uf;
    std::string nome;
  };

  // The list of the folder (empty: the program's own).
  [[nodiscard]] static std::shared_ptr<const TListaMunicipios> Da(const std::string& pasta);
  // The file a folder names.
  [[nodiscard]] static std::string ArquivoDa(const std::string& pasta);

  // The code of the municipality of that name in that state, compared without
  // accents, letter case or repeated blanks; 0 when none.
  [[nodiscard]] int CodigoPorNome(std::string_view nome, std::string_view uf) const;
  // The municipality of that code; null when none.
  [[nodiscard]] const Municipio* PorCodigo(int codigo) const;
  [[nodiscard]] std::size_t Quantidade() const { return municipios_.size(); }

  // Name and state as they are compared.
  [[nodiscard]] static std::string Chave(std::string_view nome, std::string_view uf);

 private:
  static std::shared_ptr<const TListaMunicipios> Ler(const std::string& arquivo);

  std::vector<Municipio> municipios_;
  std::unordered_map<int, std::size_t> porCodigo_;
  std::unordered_map<std::string, std::size_t> porNome_;
};

}  // namespace cte
