#pragma once
// A remittance file written in its folder without a name and given its name
// only by Confirmar, so that a reader never sees half a file and a caller can
// hold the name back until its own records are committed. An existing file of
// the same name is never replaced (it may already be at the bank). Not
// confirmed, the file goes with the object; since it never had a name, even a
// process killed meanwhile leaves nothing behind. Where the file system keeps
// no unnamed files, a hidden temporary name (".<name>.XXXXXX") stands in.
#include <filesystem>
#include <string>

namespace platform::boleto {

class TRemessaPendente {
 public:
  // Raises EBoletoException naming the file when it cannot be written.
  TRemessaPendente(std::filesystem::path destino, const std::string& conteudo);
  ~TRemessaPendente();
  TRemessaPendente(TRemessaPendente&& outro) noexcept;
  TRemessaPendente& operator=(TRemessaPendente&&) = delete;
  TRemessaPendente(const TRemessaPendente&) = delete;
  TRemessaPendente& operator=(const TRemessaPendente&) = delete;

  // Whether the name is still free (checked before the caller commits; under
  // its lock of the folder nobody else takes it before Confirmar).
  [[nodiscard]] bool NomeLivre() const;
  // Puts the file under its name. Raises EBoletoException when the name is taken or
  // the folder refuses.
  void Confirmar();
  [[nodiscard]] const std::filesystem::path& Destino() const { return destino_; }
  // The hidden stand-in's path; empty for an unnamed file.
  [[nodiscard]] const std::filesystem::path& Temporario() const { return temporario_; }

 private:
  void Descartar() noexcept;

  std::filesystem::path destino_;
  std::filesystem::path temporario_;
  int fd_ = -1;  // the unnamed file, open until named or dropped
  bool confirmado_ = false;
};

}  // namespace platform::boleto
