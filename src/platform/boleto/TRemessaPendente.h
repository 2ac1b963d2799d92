#pragma once
// A remittance file written under a temporary name in its folder and put in place
// only by Confirmar, so that a reader never sees half a file and a caller can hold
// the rename back until its own records are stored. An existing file of the same name
// is never replaced (it may already be at the bank). Not confirmed, the temporary file
// goes with the object.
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

  // Puts the file under its name. Raises EBoletoException when the name is taken or
  // the folder refuses.
  void Confirmar();
  [[nodiscard]] const std::filesystem::path& Destino() const { return destino_; }
  [[nodiscard]] const std::filesystem::path& Temporario() const { return temporario_; }

 private:
  std::filesystem::path destino_;
  std::filesystem::path temporario_;
};

}  // namespace platform::boleto
