#include "platform/boleto/TRemessaPendente.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/boleto/EBoletoException.h"
#include "platform/files/DescritorArquivo.h"

namespace platform::boleto {

namespace {

using platform::files::DescritorArquivo;

// The reasons a clerk can act on in Portuguese; the system's text for the rest.
std::string MotivoRemessa(int erro) {
  switch (erro) {
    case ENOSPC: return "disco cheio";
    case EDQUOT: return "cota do disco esgotada";
    case EFBIG: return "arquivo grande demais para o disco";
    case EACCES:
    case EPERM: return "sem permissão de gravação na pasta";
    case EROFS: return "disco somente para leitura";
    case ENOENT: return "arquivo ou pasta não encontrado";
    case ENOTDIR: return "o caminho não é uma pasta";
    case EEXIST: return "o nome já existe";
    case EIO: return "erro de leitura ou gravação no disco";
    default: return std::strerror(erro);
  }
}

[[noreturn]] void FalhaRemessa(const std::string& oque, const std::filesystem::path& arquivo, int erro) {
  throw EBoletoException(oque + " " + arquivo.string() + ": " + MotivoRemessa(erro));
}

std::filesystem::path PastaDoArquivo(const std::filesystem::path& arquivo) {
  return arquivo.parent_path().empty() ? std::filesystem::path(".") : arquivo.parent_path();
}

// The whole text, synced and closed; 0 or the error.
int GravarTudo(DescritorArquivo& f, const std::string& conteudo) {
  const char* p = conteudo.data();
  std::size_t falta = conteudo.size();
  while (falta > 0) {
    const ssize_t n = ::write(f.fd, p, falta);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    p += n;
    falta -= static_cast<std::size_t>(n);
  }
  if (::fsync(f.fd) != 0) return errno;
  const int fd = f.fd;
  f.fd = -1;
  // A network share may report a failed write only here.
  return ::close(fd) != 0 ? errno : 0;
}

// The folder's entries made durable too (a power cut keeps the names given).
// Folders that cannot be synced (some FUSE and network ones) are left so.
void SincronizarPastaRemessa(const std::filesystem::path& pasta) {
  DescritorArquivo d(::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (d.fd >= 0) (void)::fsync(d.fd);
}

bool MarcaValida(const std::string& marca) {
  if (marca.empty() || marca.size() > 64) return false;
  for (const char ch : marca)
    if (!(std::isalnum(static_cast<unsigned char>(ch)) != 0 && static_cast<unsigned char>(ch) < 128) && ch != '-')
      return false;
  return true;
}

// Whether the file holds exactly the mark: the name reserved by Nomear for
// that temporary file (no remittance is ever that short).
bool GuardaAMarca(const std::filesystem::path& arquivo, const std::string& marca) {
  DescritorArquivo f(::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (f.fd < 0) return false;
  std::string lido(marca.size() + 1, '\0');
  std::size_t feito = 0;
  while (feito < lido.size()) {
    const ssize_t n = ::read(f.fd, lido.data() + feito, lido.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    feito += static_cast<std::size_t>(n);
  }
  return feito == marca.size() && lido.compare(0, feito, marca) == 0;
}

bool ExisteNome(const std::filesystem::path& arquivo) {
  struct stat st {};
  return ::lstat(arquivo.c_str(), &st) == 0;
}

}  // namespace

TRemessaPendente::TRemessaPendente(std::filesystem::path destino, const std::string& marca,
                                   const std::string& conteudo)
    : destino_(std::move(destino)), marca_(marca) {
  if (!MarcaValida(marca_)) throw EBoletoException("Marca do arquivo de remessa inválida: \"" + marca_ + "\"");
  const std::filesystem::path pasta = PastaDoArquivo(destino_);
  const std::filesystem::path temporario = pasta / ("." + destino_.filename().string() + "." + marca_ + kSufixo);
  DescritorArquivo f(::open(temporario.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (f.fd < 0) FalhaRemessa("Não foi possível criar o arquivo de remessa em", pasta, errno);
  temporario_ = temporario;
  if (const int erro = GravarTudo(f, conteudo); erro != 0) {
    Descartar();
    FalhaRemessa("Não foi possível gravar o arquivo de remessa", destino_, erro);
  }
  // The temporary name must outlast a power cut once the caller has committed.
  SincronizarPastaRemessa(pasta);
}

TRemessaPendente::TRemessaPendente(TRemessaPendente&& outro) noexcept
    : destino_(std::move(outro.destino_)),
      temporario_(std::move(outro.temporario_)),
      marca_(std::move(outro.marca_)),
      confirmado_(outro.confirmado_),
      mantido_(outro.mantido_) {
  outro.temporario_.clear();
  outro.confirmado_ = true;
}

TRemessaPendente::~TRemessaPendente() { Descartar(); }

void TRemessaPendente::Descartar() noexcept {
  if (!confirmado_ && !mantido_ && !temporario_.empty()) (void)::unlink(temporario_.c_str());
  temporario_.clear();
}

bool TRemessaPendente::NomeLivre() const {
  struct stat st {};
  return ::lstat(destino_.c_str(), &st) != 0 && errno == ENOENT;
}

void TRemessaPendente::Confirmar() {
  if (confirmado_ || temporario_.empty())
    throw EBoletoException("Arquivo de remessa já confirmado: " + destino_.string());
  Nomear(temporario_, destino_, marca_);
  confirmado_ = true;
}

void TRemessaPendente::CriarPasta(const std::filesystem::path& pasta) {
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  if (ec) FalhaRemessa("Não foi possível criar a pasta de remessa", pasta, ec.value());
}

std::vector<TRemessaPendente::TArquivoPendente> TRemessaPendente::Pendentes(const std::filesystem::path& pasta) {
  std::vector<TArquivoPendente> r;
  const std::string sufixo = kSufixo;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(pasta, ec), fim; !ec && it != fim; it.increment(ec)) {
    if (it->symlink_status(ec).type() != std::filesystem::file_type::regular || ec) continue;
    const std::string nome = it->path().filename().string();
    if (nome.size() <= 1 + sufixo.size() || nome.front() != '.' ||
        nome.compare(nome.size() - sufixo.size(), sufixo.size(), sufixo) != 0)
      continue;
    const std::string meio = nome.substr(1, nome.size() - 1 - sufixo.size());
    const std::size_t ponto = meio.rfind('.');
    if (ponto == std::string::npos || ponto == 0) continue;
    const std::string final = meio.substr(0, ponto), marca = meio.substr(ponto + 1);
    if (!MarcaValida(marca) || final == "." || final == "..") continue;
    r.push_back({it->path(), pasta / final, marca});
  }
  return r;
}

void TRemessaPendente::Nomear(const std::filesystem::path& temporario, const std::filesystem::path& destino,
                              const std::string& marca) {
  if (::renameat2(AT_FDCWD, temporario.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0) {
    SincronizarPastaRemessa(PastaDoArquivo(destino));
    return;
  }
  int erro = errno;
  if (erro == EINVAL || erro == ENOSYS || erro == EOPNOTSUPP) {
    // The folder cannot refuse a taken name by itself (FAT, exFAT, network
    // shares): the name is taken first, exclusively, holding the mark, then
    // replaced by the file.
    DescritorArquivo reserva(::open(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    erro = reserva.fd >= 0 ? GravarTudo(reserva, marca) : errno;
  }
  // The name holds the mark: reserved just now, or by a station killed before its rename.
  if ((erro == 0 || erro == EEXIST) && GuardaAMarca(destino, marca)) {
    if (::rename(temporario.c_str(), destino.c_str()) == 0) {
      SincronizarPastaRemessa(PastaDoArquivo(destino));
      return;
    }
    erro = errno;
    // The name free again for the next try.
    if (GuardaAMarca(destino, marca)) (void)::unlink(destino.c_str());
  }
  // Another station named it meanwhile (the temporary file went to that name).
  if (!ExisteNome(temporario) && ExisteNome(destino) && !GuardaAMarca(destino, marca)) return;
  if (erro == EEXIST) throw EBoletoException("Arquivo de remessa já existe: " + destino.string());
  throw EBoletoException("Não foi possível dar o nome " + destino.string() + " ao arquivo de remessa: " +
                         MotivoRemessa(erro == 0 ? EIO : erro));
}

}  // namespace platform::boleto
