#include "platform/boleto/TRemessaPendente.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/boleto/EBoletoException.h"

namespace platform::boleto {

namespace {

[[noreturn]] void Falha(const std::string& oque, const std::filesystem::path& arquivo, int erro) {
  throw EBoletoException(oque + " " + arquivo.string() + ": " + std::strerror(erro));
}

}  // namespace

TRemessaPendente::TRemessaPendente(std::filesystem::path destino, const std::string& conteudo)
    : destino_(std::move(destino)) {
  const std::filesystem::path pasta = destino_.parent_path().empty() ? "." : destino_.parent_path();
  std::string modelo = (pasta / ("." + destino_.filename().string() + ".XXXXXX")).string();
  std::vector<char> nome(modelo.begin(), modelo.end());
  nome.push_back('\0');
  const int fd = mkstemp(nome.data());
  if (fd < 0) Falha("Não foi possível criar o arquivo de remessa em", pasta, errno);
  temporario_ = nome.data();
  const char* p = conteudo.data();
  std::size_t falta = conteudo.size();
  int erro = 0;
  while (falta > 0 && erro == 0) {
    const ssize_t n = write(fd, p, falta);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) erro = n < 0 ? errno : EIO;
    else { p += n; falta -= static_cast<std::size_t>(n); }
  }
  if (erro == 0 && fsync(fd) != 0) erro = errno;
  if (close(fd) != 0 && erro == 0) erro = errno;
  if (erro != 0) {
    std::error_code ec;
    std::filesystem::remove(temporario_, ec);
    temporario_.clear();
    Falha("Não foi possível gravar o arquivo de remessa", destino_, erro);
  }
}

TRemessaPendente::TRemessaPendente(TRemessaPendente&& outro) noexcept
    : destino_(std::move(outro.destino_)), temporario_(std::move(outro.temporario_)) {
  outro.temporario_.clear();
}

TRemessaPendente::~TRemessaPendente() {
  if (temporario_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(temporario_, ec);
}

void TRemessaPendente::Confirmar() {
  if (temporario_.empty()) throw EBoletoException("Arquivo de remessa já confirmado: " + destino_.string());
  // A hard link takes the name only when it is free; the temporary name then goes.
  if (link(temporario_.c_str(), destino_.c_str()) != 0) {
    const int erro = errno;
    if (erro == EEXIST) throw EBoletoException("Arquivo de remessa já existe: " + destino_.string());
    Falha("Não foi possível gravar o arquivo de remessa", destino_, erro);
  }
  std::error_code ec;
  std::filesystem::remove(temporario_, ec);
  temporario_.clear();
}

}  // namespace platform::boleto
