#pragma once
// A remittance file written whole and synced under a temporary name in its own
// folder, ".<name>.<mark>.pendente", and given its name by Confirmar, so that
// a reader never sees half a file and a caller can hold the name back until
// its own records are committed. Only create, write, sync and rename are used:
// folders without hard links or unnamed files (FAT and exFAT disks, many
// network shares) work like any other. An existing file of the final name is
// never replaced (it may already be at the bank).
//
// The mark is the caller's: it tells a later run what became of a temporary
// file a station left behind (killed, or its folder refusing the name), so
// that the file can still be named or removed (Pendentes, Nomear). Not
// confirmed, the temporary file goes with the object unless Manter was said.
#include <filesystem>
#include <string>
#include <vector>

namespace platform::boleto {

class TRemessaPendente {
 public:
  static constexpr const char* kSufixo = ".pendente";

  // Raises EBoletoException naming the folder or the file, with nothing left
  // behind, when it cannot be written whole (a full disk included), and for a
  // mark other than letters, digits and '-'.
  TRemessaPendente(std::filesystem::path destino, const std::string& marca, const std::string& conteudo);
  ~TRemessaPendente();
  TRemessaPendente(TRemessaPendente&& outro) noexcept;
  TRemessaPendente& operator=(TRemessaPendente&&) = delete;
  TRemessaPendente(const TRemessaPendente&) = delete;
  TRemessaPendente& operator=(const TRemessaPendente&) = delete;

  // Whether the name is still free (checked before the caller commits; under
  // its lock of the folder nobody else takes it before Confirmar).
  [[nodiscard]] bool NomeLivre() const;
  // From here on the temporary file outlives the object when it gets no name
  // (the caller's records of it are committed, or may be).
  void Manter() noexcept { mantido_ = true; }
  // Puts the file under its name (see Nomear); raises EBoletoException when
  // the name is taken or the folder refuses, the temporary file then left as it is.
  void Confirmar();
  [[nodiscard]] const std::filesystem::path& Destino() const { return destino_; }
  [[nodiscard]] const std::filesystem::path& Temporario() const { return temporario_; }

  // The folder with those above it; raises EBoletoException naming it and why.
  static void CriarPasta(const std::filesystem::path& pasta);

  // A temporary file found in a folder, with the name it is to get and its mark.
  struct TArquivoPendente {
    std::filesystem::path temporario, destino;
    std::string marca;
  };
  // The temporary files of this kind in the folder (none when it does not exist).
  [[nodiscard]] static std::vector<TArquivoPendente> Pendentes(const std::filesystem::path& pasta);
  // Renames without replacing: where the folder cannot refuse a taken name by
  // itself, the name is first created exclusively holding the mark, then
  // replaced by the file; a name holding exactly the mark (a station killed in
  // between) is taken again. A file another station already named counts as
  // named. Raises EBoletoException naming the name when it is taken by
  // another file or the folder refuses.
  static void Nomear(const std::filesystem::path& temporario, const std::filesystem::path& destino,
                     const std::string& marca);

 private:
  void Descartar() noexcept;

  std::filesystem::path destino_;
  std::filesystem::path temporario_;
  std::string marca_;
  bool confirmado_ = false;
  bool mantido_ = false;
};

}  // namespace platform::boleto
