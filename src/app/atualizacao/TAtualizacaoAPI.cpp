/*
 * Asks the update service for version records, fetches the updater as a signed archive, installs
 * it and starts it. ExecutarAtualizador decides between downloading and starting;
 * BaixarAtualizador reads the key and hands the address to TCDownload, whose end handler installs
 * the archive and starts the new updater. The settings, the key and the installed version are read
 * from files when needed, while the state of the run lives in one Estado object. The worker
 * thread's result reaches the handler through ExecutarNaPrincipal or, when that is not set,
 * through a queue that AguardarDownload empties.
 */
#include "app/atualizacao/TAtualizacaoAPI.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <mutex>

#include "app/atualizacao/TCDownload.h"
#include "app/atualizacao/TConfiguracaoAtualizacao.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TProcesso.h"
#include "app/shell/TShell.h"
#include "app/shell/TVersaoPrograma.h"
#include "platform/crypto/DetachedSignature.h"
#include "platform/crypto/Encoding.h"
#include "platform/files/ArquivoConfiavel.h"
#include "platform/files/DescritorArquivo.h"
#include "platform/files/PastaTemporaria.h"
#include "platform/http/HttpsClient.h"
#include "platform/zip/SafeUnzip.h"

namespace app {

namespace fs = std::filesystem;

namespace {

void Log(const char* rotina, const std::string& erro) { TLogErro::GravaLog("AtualizacaoAPI", {}, rotina, erro, false, false); }

// State shared by the static methods until Reiniciar clears it. The mutex is there for pendentes,
// which the download's worker thread fills while another thread empties it. atualizadorForcado
// limits the replacement of a too old updater to one attempt per run, whether or not that attempt
// succeeds.
struct Estado {
  bool atualizadorForcado = false;
  bool instalado = false;      // an updater was installed in this run
  std::string chavePendente;   // the key read before the running download
  std::unique_ptr<TCDownload> download;
  std::mutex mutex;
  std::deque<std::function<void()>> pendentes;
};

Estado& E() {
  static Estado e;
  return e;
}

// Percent-encodes a query value byte by byte, keeping letters, digits and - _ . ~ as they are. A
// blank (hex 20) gives the digits 20 >> 4 = 2 and 20 & 15 = 0, hence "%20"; a two-byte UTF-8
// letter becomes two such groups.
std::string Codificar(const std::string& texto) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (const unsigned char c : texto) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') r += static_cast<char>(c);
    else r += std::string{'%', hex[c >> 4], hex[c & 15]};
  }
  return r;
}

// Upper limit for the archive and for the updater in it; each is held in memory whole while its
// signature is checked.
constexpr std::uintmax_t kMaxAtualizador = 1024ull * 1024ull * 1024ull;
constexpr std::size_t kMaxPequeno = 64u * 1024u;  // a key, a signature, a version

// The whole content of an open file of at most maximo bytes.
std::optional<std::string> LerDescritor(int fd, std::uintmax_t maximo) {
  struct stat st {};
  // Only regular files are accepted: a pipe or device has no size that could be checked against
  // the limit.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > maximo)
    return std::nullopt;
  std::string dados;
  char buffer[64 * 1024];
  for (off_t posicao = 0;;) {
    // pread takes its own position and leaves the descriptor's offset alone, so the same open file
    // can still be handed on for starting after it was read.
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, posicao);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    dados.append(buffer, static_cast<std::size_t>(n));
    posicao += n;
    // Checked again while reading, because the file can grow after fstat reported its size.
    if (dados.size() > maximo) return std::nullopt;
  }
  return dados;
}

std::optional<std::string> LerArquivo(const fs::path& caminho, std::uintmax_t maximo) {
  // O_NONBLOCK keeps the open from hanging when the path names a pipe without a writer;
  // LerDescritor then refuses it as not regular.
  platform::files::DescritorArquivo d{::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (d.fd < 0) return std::nullopt;
  return LerDescritor(d.fd, maximo);
}

// Whether the signature verifies over the data with the key; a key that
// cannot be used counts as a failed check.
bool Assinado(const std::string& dados, const fs::path& assinatura, const std::string& chave) {
  const auto sig = LerArquivo(assinatura, kMaxPequeno);
  if (!sig) return false;
  try {
    return platform::crypto::DetachedSignature::Verify(dados, *sig, chave);
  } catch (const std::exception& e) {
    Log("Assinatura", e.what());
    return false;
  }
}

// The version the signed archive carries: decimal digits, then at most blanks.
int VersaoDoPacote(const fs::path& arquivo) {
  const auto texto = LerArquivo(arquivo, 64);
  std::size_t digitos = 0;
  // Finds where the digits end. "21" plus a line break gives 2 and the result 21; "21.3" is
  // refused because a point follows the digits, and an empty file because it has none. At most
  // nine digits pass, so stoi cannot overflow a 32-bit int.
  if (texto) digitos = texto->find_first_not_of("0123456789");
  if (texto && digitos == std::string::npos) digitos = texto->size();
  if (!texto || digitos == 0 || digitos > 9 || texto->find_first_not_of(" \t\r\n", digitos) != std::string::npos)
    throw std::runtime_error(std::string("the archive carries no version (") + TAtualizacaoAPI::kArquivoVersao + ")");
  return std::stoi(texto->substr(0, digitos));
}

// Puts a checked file in place of another in one step: renamed when both are
// on one file system, else copied beside the target first and renamed over it.
void Substituir(const fs::path& de, const fs::path& para) {
  fs::create_directories(para.parent_path());
  std::error_code ec;
  fs::rename(de, para, ec);
  if (!ec) return;
  // Only a move between file systems is retried as a copy; any other error goes to the caller.
  if (ec != std::errc::cross_device_link) throw fs::filesystem_error("cannot install", de, para, ec);
  fs::path provisorio = para;
  provisorio += ".novo";
  // The copy may take a while, but it happens under the provisional name; the target changes only
  // in the rename that follows. A ".novo" left by an interrupted run is overwritten.
  fs::copy_file(de, provisorio, fs::copy_options::overwrite_existing);
  fs::rename(provisorio, para);
}

// Opens the installed updater, checks its signature over what that open file
// holds, and starts that same file.
bool IniciarVerificado(const std::string& chave) {
  const fs::path atualizador = TAtualizacaoAPI::CaminhoAtualizador();
  // O_NOFOLLOW makes the open fail when the updater's path is itself a symbolic link. The
  // descriptor stays open from the check to the start, so a file put at that path in between is
  // not the one started.
  platform::files::DescritorArquivo d{::open(atualizador.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
  const auto conteudo = d.fd >= 0 ? LerDescritor(d.fd, kMaxAtualizador) : std::nullopt;
  if (!conteudo || !Assinado(*conteudo, atualizador.string() + ".sig", chave)) {
    Log("ExecutarAtualizador", "the updater's signature does not verify; it is not started");
    return false;
  }
  if (!TAtualizacaoAPI::IniciarPrograma(d.fd, atualizador)) {
    Log("ExecutarAtualizador", "the updater did not start");
    return false;
  }
  return true;
}

}  // namespace

std::function<void(std::function<void()>)> TAtualizacaoAPI::ExecutarNaPrincipal;
std::function<bool(int, const fs::path&)> TAtualizacaoAPI::IniciarPrograma = [](int descritor, const fs::path& programa) {
  return TProcesso::IniciarAberto(descritor, programa.string(), {});
};

fs::path TAtualizacaoAPI::CaminhoAtualizador() { return TShell::PastaPrograma() / kAtualizador; }

std::optional<TPrograma> TAtualizacaoAPI::ConsultaVersao(const std::string& nome) {
  if (nome.empty()) return std::nullopt;
  try {
    const auto c = TConfiguracaoAtualizacao::LerDoPrograma();
    // Checked before the request is built, since that request carries the user and password. A
    // blank address means no service is configured and is not logged; any other address without
    // https is.
    if (!TCDownload::EhHttps(c.endereco)) {
      if (c.endereco.find_first_not_of(' ') != std::string::npos) Log("ConsultaVersao", kEnderecoSemHttps);
      return std::nullopt;
    }
    std::string base = c.endereco;
    // The configured address may end in a slash or not: "api" and "api/" both lead to
    // "api/getversao?projeto=...".
    if (base.back() != '/') base += '/';
    platform::http::HttpsRequest r;
    r.method = "GET";
    r.url = base + "getversao?projeto=" + Codificar(nome);
    r.headers = {"Cache-Control: no-cache",
                 "Authorization: Basic " + platform::crypto::Encoding::Base64(c.usuario + ":" + c.senha.Reveal())};
    r.extraCaBundle = c.ca;
    r.connectTimeoutMs = c.tempoLimiteMs;
    r.inactivityTimeoutMs = c.tempoLimiteMs;
    r.maxReplyBytes = 64 * 1024;
    platform::http::HttpsClient cliente;
    const auto resposta = cliente.Execute(r);
    r.headers.clear();  // the credentials go with the request
    if (!resposta.Ok()) {
      Log("ConsultaVersao", "update service not reached: " + resposta.errorText);
      return std::nullopt;
    }
    if (resposta.status != 200 || resposta.body.empty()) return std::nullopt;
    // An answer DoJson cannot take and throws on ends in the catch below, so callers see nullopt
    // as for an unreachable service.
    return TPrograma::DoJson(resposta.body);
  } catch (const std::exception& e) {
    Log("ConsultaVersao", e.what());
    return std::nullopt;
  }
}

bool TAtualizacaoAPI::TemAtualizacao() {
  const auto p = ConsultaVersao(TVersaoPrograma::kNomeInterno);
  // An equal version is no update, and neither is a failed query.
  return p && TVersaoPrograma::Versao() < p->versao;
}

int TAtualizacaoAPI::VersaoInstalada() {
  std::ifstream in(TShell::PastaPrograma() / kArquivoVersao);
  int v = 0;
  // A missing file, one that does not start with a number and a negative number all give 0. That
  // is below kVersaoMinimaAtualizador, so ExecutarAtualizador treats such an updater as old.
  if (!(in >> v) || v < 0) return 0;
  return v;
}

std::optional<std::string> TAtualizacaoAPI::LerChave() {
  try {
    // The key decides what code the program starts: only one that no other
    // account can have chosen (arquivo.ini names it) or changed counts.
    const std::filesystem::path arquivoIni = TShell::ArquivoIni();
    const auto c = TConfiguracaoAtualizacao::Ler(arquivoIni);
    const platform::files::ArquivoConfiavel arquivoChave(c.chavePublica);
    const platform::files::ArquivoConfiavel configuracao(arquivoIni);
    std::string motivo = arquivoChave.Motivo();
    // The key's own reason comes first. The configuration file is held to the same test because it
    // names the key, but its absence is no reason to refuse.
    if (motivo.empty() && !configuracao.Aceito() && !configuracao.Ausente())
      motivo = arquivoIni.string() + ": " + configuracao.Motivo();
    if (!motivo.empty()) {
      Log("LerChave", "Chave de atualização " + c.chavePublica.string() + " recusada: " + motivo);
      return std::nullopt;
    }
    // Read through the descriptor of the object that judged the file, not by opening the path
    // again, so the text comes from the file that was accepted.
    auto chave = LerDescritor(arquivoChave.Descritor(), kMaxPequeno);
    if (!chave) Log("LerChave", "cannot read the update's public key " + c.chavePublica.string());
    return chave;
  } catch (const std::exception& e) {
    Log("LerChave", e.what());
    return std::nullopt;
  }
}

// Chooses between download and start. With version 19 installed and 19 on record, the first call
// downloads because 19 is below 20; a later call in the same run starts what is there. With 21
// installed and 22 on record it downloads because the record is newer.
void TAtualizacaoAPI::ExecutarAtualizador() {
  const fs::path atualizador = CaminhoAtualizador();
  std::error_code ec;
  if (!fs::is_regular_file(atualizador, ec)) {
    (void)BaixarAtualizador("");
    return;
  }
  // An updater installed in this run is started as it is: a service that
  // keeps announcing a newer one does not make the program download forever.
  if (!E().instalado) {
    const int versao = VersaoInstalada();
    const bool antigo = versao < kVersaoMinimaAtualizador;
    const auto registro = ConsultaVersao(kAtualizador);
    const bool possuiAtualizacao = registro && versao < registro->versao;
    if (possuiAtualizacao || (antigo && !E().atualizadorForcado)) {
      E().atualizadorForcado = true;
      const bool comEndereco = registro && registro->url.find_first_not_of(' ') != std::string::npos;
      // True means a download is running and its end handler will start the updater, so nothing is
      // started here. False falls through to the updater already installed.
      if (BaixarAtualizador(comEndereco ? registro->url : std::string())) return;
    }
  }
  const auto chave = LerChave();
  if (chave) (void)IniciarVerificado(*chave);
}

void TAtualizacaoAPI::DownloadAtualizador() {
  const std::string endereco = TConfiguracaoAtualizacao::LerDoPrograma().endereco;
  const auto inicio = endereco.find_first_not_of(' ');
  if (inicio == std::string::npos || !TCDownload::EhHttps(endereco.substr(inicio))) {
    TLogErro::GravaLog("AtualizacaoAPI", {}, "DownloadAtualizador",
                       inicio == std::string::npos ? kSemEndereco : kEnderecoSemHttps, true, false);
    return;
  }
  ExecutarAtualizador();
}

// Returns as soon as the worker runs; installing and starting follow in the end handler. False
// means that there is no address, that a download is already running, or that the key or the
// download could not be had.
bool TAtualizacaoAPI::BaixarAtualizador(const std::string& endereco) {
  std::string url = endereco;
  if (url.find_first_not_of(' ') == std::string::npos) {
    const auto registro = ConsultaVersao(kAtualizador);
    if (!registro) return false;
    url = registro->url;
  }
  if (url.find_first_not_of(' ') == std::string::npos) return false;
  Estado& e = E();
  if (e.download && e.download->Baixando()) return false;
  // The key is read before anything arrives: nothing downloaded can be it.
  auto chave = LerChave();
  if (!chave) return false;
  // The download object is made once and used again until Reiniciar drops it, so it keeps the
  // configuration read at the first download.
  if (!e.download) {
    e.download = std::make_unique<TCDownload>(TConfiguracaoAtualizacao::LerDoPrograma());
    // Called on the worker thread when the download ends. Without a hook to the UI thread the
    // function waits in the queue, under the mutex.
    e.download->ExecutarNaPrincipal = [](std::function<void()> f) {
      if (ExecutarNaPrincipal) {
        ExecutarNaPrincipal(std::move(f));
        return;
      }
      std::lock_guard l(E().mutex);
      E().pendentes.push_back(std::move(f));
    };
    e.download->OnTerminarDownload = [](bool cancelado, bool sucesso, const fs::path& arquivo) {
      if (cancelado || !sucesso || arquivo.empty()) {
        Log("Baixar", "Falha ao baixar a atualização.");
        return;
      }
      const bool instalado = InstalarAtualizador(arquivo, E().chavePendente);
      std::error_code ec;
      fs::remove_all(arquivo.parent_path(), ec);  // the download's own folder
      if (!instalado) return;
      E().instalado = true;
      (void)IniciarVerificado(E().chavePendente);
    };
  }
  // Stored before the download starts, because the end handler checks both the archive and the
  // installed updater with this key.
  e.chavePendente = std::move(*chave);
  return e.download->Baixar(url);
}

// Tries up to 1000 names and takes the first free one: for version 20 the name ends in "_20", then
// "_20_1", up to "_20_999". A failed rename also gives an empty path, without trying further
// names.
fs::path TAtualizacaoAPI::RenomearArquivoAntigo(const fs::path& arquivo, int versao) {
  const std::string base = arquivo.string() + "_" + kAtualizador + "_" + std::to_string(versao);
  std::error_code ec;
  for (int i = 0; i <= 999; ++i) {
    const fs::path nome = i == 0 ? fs::path(base) : fs::path(base + "_" + std::to_string(i));
    if (fs::exists(nome, ec)) continue;
    fs::rename(arquivo, nome, ec);
    return ec ? fs::path() : nome;
  }
  return {};
}

// Works in two phases: up to the last check only the temporary folder is written, and after it the
// program's folder is changed. Every exception ends in the log and in false.
bool TAtualizacaoAPI::InstalarAtualizador(const fs::path& arquivo, const std::string& chave) {
  std::error_code ec;
  try {
    // Nothing of the archive is read before its signature holds.
    const auto pacote = LerArquivo(arquivo, kMaxAtualizador);
    if (!pacote || !Assinado(*pacote, arquivo.string() + ".sig", chave))
      throw std::runtime_error("the archive's signature does not verify");
    const platform::files::PastaTemporaria temporaria("fretix-atualizacao-");
    // Unpacked from the very bytes whose signature held, never from a second read of the path.
    const auto arquivos = platform::zip::SafeUnzip::ExtractBytes(arquivo.string(), *pacote, temporaria.Caminho());
    const fs::path novo = temporaria.Caminho() / kAtualizador;
    const auto conteudo = LerArquivo(novo, kMaxAtualizador);
    // The updater needs a valid signature of its own besides the archive's, because
    // IniciarVerificado checks it again from the program's folder at each start.
    if (!conteudo || !Assinado(*conteudo, novo.string() + ".sig", chave))
      throw std::runtime_error("the archive holds no updater with a valid signature");
    const int versao = VersaoDoPacote(temporaria.Caminho() / kArquivoVersao);
    const fs::path atual = CaminhoAtualizador();
    const int versaoAntiga = VersaoInstalada();
    // An equal version passes, so the same updater can be installed again. Without an installed
    // updater the recorded version does not matter.
    if (fs::exists(atual, ec) && versao < versaoAntiga)
      throw std::runtime_error("the archive's updater (version " + std::to_string(versao) +
                               ") is older than the installed one (" + std::to_string(versaoAntiga) + ")");
    // The key that checks updates is never among what an update replaces.
    const fs::path chaveInstalada = fs::weakly_canonical(TConfiguracaoAtualizacao::LerDoPrograma().chavePublica);
    // Both sides are resolved to canonical paths, so an entry that reaches the key by way of a
    // link or ".." is recognised too.
    for (const auto& nome : arquivos)
      if (fs::weakly_canonical(TShell::PastaPrograma() / nome) == chaveInstalada)
        throw std::runtime_error("the archive would replace the update's public key (" + nome + ")");
    // Every check passed: the old updater and its signature go aside, the new files come in.
    const fs::path sigAtual = atual.string() + ".sig";
    fs::path antigo, sigAntiga;
    if (fs::exists(atual, ec)) {
      antigo = RenomearArquivoAntigo(atual, versaoAntiga);
      if (antigo.empty()) throw std::runtime_error("cannot move the old updater aside");
    }
    if (fs::exists(sigAtual, ec)) sigAntiga = RenomearArquivoAntigo(sigAtual, versaoAntiga);
    try {
      // The version last: it is recorded only once the files it describes are in place.
      for (const auto& nome : arquivos)
        if (nome != kArquivoVersao) Substituir(temporaria.Caminho() / nome, TShell::PastaPrograma() / nome);
      Substituir(temporaria.Caminho() / kArquivoVersao, TShell::PastaPrograma() / kArquivoVersao);
      // The updater has to be executable to be started, so its mode is set here whatever the
      // unpacking gave it.
      fs::permissions(atual, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    } catch (...) {
      // Renaming back also overwrites a new updater that had already arrived. Errors go into ec
      // and are ignored, so the rethrown exception still tells what first went wrong.
      if (!antigo.empty()) fs::rename(antigo, atual, ec);
      if (!sigAntiga.empty()) fs::rename(sigAntiga, sigAtual, ec);
      throw;
    }
    if (!antigo.empty()) fs::remove(antigo, ec);
    if (!sigAntiga.empty()) fs::remove(sigAntiga, ec);
    return true;
  } catch (const std::exception& e) {
    Log("InstalarAtualizador", e.what());
    return false;
  }
}

// Joins the worker first, so that its end handler is already queued when the queue is looked at.
// The functions run outside the lock because they may queue more themselves; the loop ends when a
// pass finds nothing.
void TAtualizacaoAPI::AguardarDownload() {
  for (;;) {
    if (E().download) E().download->Aguardar();
    std::deque<std::function<void()>> fila;
    {
      std::lock_guard l(E().mutex);
      fila.swap(E().pendentes);
    }
    if (fila.empty()) return;
    for (auto& f : fila) f();
  }
}

// The worker is stopped and joined before the lock is taken: its last act may be to queue the end
// handler under the same mutex. Clearing the queue afterwards drops that handler too.
void TAtualizacaoAPI::Reiniciar() {
  if (E().download) {
    E().download->Stop();
    E().download->Aguardar();
  }
  E().download.reset();
  std::lock_guard l(E().mutex);
  E().pendentes.clear();
  E().atualizadorForcado = false;
  E().instalado = false;
  E().chavePendente.clear();
}

}  // namespace app
