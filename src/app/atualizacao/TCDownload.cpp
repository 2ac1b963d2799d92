/*
 * Fetches a file and its ".sig" over https on a worker thread and stores both in a fresh temporary
 * folder. Baixar claims the object, makes the folder and starts Executar, which downloads both
 * parts into memory, writes them and reports through OnTerminarDownload. Stop and the worker share
 * cancelado_ and, under the mutex, the pointer to the active client. One object serves several
 * downloads, one after the other, and each new one removes the folder of the last.
 */
#include "app/atualizacao/TCDownload.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "app/shell/TLogErro.h"
#include "platform/files/DescritorArquivo.h"
#include "platform/http/HttpsClient.h"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxArquivo = 512u * 1024u * 1024u;
constexpr std::size_t kMaxAssinatura = 64u * 1024u;

void Log(const std::string& erro) { TLogErro::GravaLog("AtualizacaoAPI", {}, "Baixar", erro, false, false); }

// A new file of the download's folder, owner only; never one that exists
// already, never through a link.
void Gravar(const fs::path& caminho, const std::string& dados) {
  platform::files::DescritorArquivo d{::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)};
  if (d.fd < 0) throw std::runtime_error("cannot create " + caminho.string() + ": " + std::strerror(errno));
  // write may take only part of the data, so the loop goes on from the byte reached; an
  // interrupted call is repeated.
  for (std::size_t feito = 0; feito < dados.size();) {
    const ssize_t n = ::write(d.fd, dados.data() + feito, dados.size() - feito);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error("cannot write " + caminho.string() + ": " + std::strerror(errno));
    feito += static_cast<std::size_t>(n);
  }
  // Closed by hand because some write errors only show up at close. Setting fd to -1 keeps the
  // descriptor's owner from closing it a second time.
  if (::close(d.fd) != 0) {
    d.fd = -1;
    throw std::runtime_error("cannot write " + caminho.string() + ": " + std::strerror(errno));
  }
  d.fd = -1;
}

}  // namespace

TCDownload::TCDownload(TConfiguracaoAtualizacao configuracao) : configuracao_(std::move(configuracao)) {}

// The worker uses this object's members and writes into the folder, so it has to end before either
// goes away.
TCDownload::~TCDownload() {
  Stop();
  Aguardar();
  RemoverPasta();
}

bool TCDownload::EhHttps(const std::string& url) { return platform::http::HttpsClient::IsHttps(url); }

// Takes what follows the last slash, or the whole query when that slash lies inside it, then keeps
// only letters, digits and . _ -. "a/up.zip?v=2" gives "up.zipv2"; "a/b?f=x/up.zip" gives
// "fxup.zip". Executar uses the name only for its log entry; the stored files have fixed names.
std::string TCDownload::NomeArquivo(const std::string& url) {
  const auto barra = url.rfind('/');
  const auto interrogacao = url.find('?');
  std::string nome;
  if (interrogacao != std::string::npos && barra != std::string::npos && interrogacao < barra)
    nome = url.substr(interrogacao + 1);
  else if (barra != std::string::npos)
    nome = url.substr(barra + 1);
  else
    nome = url;
  std::string seguro;
  for (const unsigned char c : nome)
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-') seguro += static_cast<char>(c);
  if (seguro.empty() || seguro == "." || seguro == "..") return {};
  return seguro;
}

std::string TCDownload::HostDownload(const std::string& url) {
  std::string h = url;
  if (const auto p = h.find("://"); p != std::string::npos) h = h.substr(p + 3);
  // The path goes before the user part is looked for, so an @ inside the path is not taken for its
  // end.
  if (const auto p = h.find('/'); p != std::string::npos) h = h.substr(0, p);
  if (const auto p = h.find('@'); p != std::string::npos) h = h.substr(p + 1);
  if (const auto p = h.find(':'); p != std::string::npos) h = h.substr(0, p);
  std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::tolower(c); });
  return h;
}

void TCDownload::RemoverPasta() {
  if (pasta_.empty()) return;
  std::error_code ec;
  fs::remove_all(pasta_, ec);
  pasta_.clear();
}

bool TCDownload::Baixar(const std::string& url) {
  if (!EhHttps(url)) {
    Log("the download address (member URL of the update service's answer) is not https");
    return false;
  }
  // The exchange tests and claims in one step, so of two simultaneous calls only one goes on.
  if (baixando_.exchange(true)) return false;
  // The previous worker has finished but may not be joined yet; assigning a new thread over a
  // joinable one would end the program.
  Aguardar();
  RemoverPasta();
  cancelado_ = false;
  std::error_code ec;
  const fs::path base = PastaDownload.empty() ? fs::temp_directory_path(ec) : PastaDownload;
  std::string modelo = (base / "fretix-download-XXXXXX").string();
  // mkdtemp replaces the six X in place with a unique ending and creates the folder for its owner
  // only.
  if (ec || ::mkdtemp(modelo.data()) == nullptr) {
    Log("cannot create the download's folder under " + base.string());
    // The claim is given back, else every later download would be refused.
    baixando_ = false;
    return false;
  }
  pasta_ = modelo;
  worker_ = std::thread([this, url, pasta = pasta_] { Executar(url, pasta); });
  return true;
}

void TCDownload::Stop() {
  // The flag is set before the lock is taken. The worker tests it under the same lock before it
  // publishes its client, so a cancel finds either a client to abort or a worker that will not
  // start the next request.
  cancelado_ = true;
  std::lock_guard l(mutex_);
  if (cliente_ != nullptr) cliente_->Abort();
}

void TCDownload::Aguardar() {
  // A call from the worker itself, possible when the end handler runs there, must not join: a
  // thread cannot wait for its own end.
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void TCDownload::Executar(std::string url, fs::path pasta) {
  bool sucesso = false;
  const std::string nome = NomeArquivo(url);
  auto obter = [&](const std::string& endereco, std::size_t maximo, std::string& corpo) {
    platform::http::HttpsClient cliente;
    {
      std::lock_guard l(mutex_);
      if (cancelado_) return false;
      cliente_ = &cliente;
    }
    platform::http::HttpsRequest r;
    r.method = "GET";
    r.url = endereco;
    r.headers = {"Cache-Control: no-cache"};
    r.extraCaBundle = configuracao_.ca;
    r.connectTimeoutMs = configuracao_.tempoLimiteMs;
    r.inactivityTimeoutMs = configuracao_.tempoLimiteMs;
    r.maxReplyBytes = maximo;
    const auto resposta = cliente.Execute(r);
    {
      // The client lives on this function's stack, so the pointer is withdrawn before it is
      // destroyed.
      std::lock_guard l(mutex_);
      cliente_ = nullptr;
    }
    if (!resposta.Ok() || resposta.status != 200) {
      Log("download of " + nome + " failed (status " + std::to_string(resposta.status) + ") " + resposta.errorText);
      return false;
    }
    corpo = resposta.body;
    return true;
  };
  try {
    std::string arquivo, sig;
    // Both parts must be in memory before anything is written; if the first fails, the signature
    // is not requested.
    if (obter(url, kMaxArquivo, arquivo) && obter(url + ".sig", kMaxAssinatura, sig)) {
      Gravar(pasta / kArquivo, arquivo);
      Gravar(pasta / kAssinatura, sig);
      sucesso = true;
    }
  } catch (const std::exception& e) {
    Log(e.what());
    sucesso = false;
  }
  // A cancel that comes after both parts arrived leaves sucesso true, so the handler can receive
  // both flags set and has to look at cancelado as well.
  const bool cancelado = cancelado_.load();
  if (!sucesso) {
    std::error_code ec;
    fs::remove_all(pasta, ec);
  }
  const fs::path baixado = sucesso ? pasta / kArquivo : fs::path();
  baixando_ = false;
  auto fim = [this, cancelado, sucesso, baixado] {
    if (OnTerminarDownload) OnTerminarDownload(cancelado, sucesso, baixado);
  };
  // Without ExecutarNaPrincipal the end handler runs here, on the worker thread.
  if (ExecutarNaPrincipal) ExecutarNaPrincipal(fim);
  else fim();
}

}  // namespace app
