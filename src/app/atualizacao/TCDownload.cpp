#include "app/atualizacao/TCDownload.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "app/shell/TLogErro.h"
#include "platform/http/HttpsClient.h"

namespace app {

namespace {

constexpr std::size_t kMaxArquivo = 512u * 1024u * 1024u;
constexpr std::size_t kMaxAssinatura = 64u * 1024u;

}  // namespace

TCDownload::TCDownload(TConfiguracaoAtualizacao configuracao) : configuracao_(std::move(configuracao)) {}

TCDownload::~TCDownload() {
  Stop();
  Aguardar();
}

bool TCDownload::EhHttps(const std::string& url) {
  if (url.size() < 9) return false;
  std::string esquema = url.substr(0, 8);
  std::transform(esquema.begin(), esquema.end(), esquema.begin(), [](unsigned char c) { return std::tolower(c); });
  return esquema == "https://";
}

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
  if (const auto p = h.find('/'); p != std::string::npos) h = h.substr(0, p);
  if (const auto p = h.find('@'); p != std::string::npos) h = h.substr(p + 1);
  if (const auto p = h.find(':'); p != std::string::npos) h = h.substr(0, p);
  std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::tolower(c); });
  return h;
}

bool TCDownload::Baixar(const std::string& url) {
  if (!EhHttps(url)) {
    TLogErro::GravaLog("AtualizacaoAPI", {}, "Baixar", "download address is not https", false, false);
    return false;
  }
  const std::string nome = NomeArquivo(url);
  if (nome.empty()) {
    TLogErro::GravaLog("AtualizacaoAPI", {}, "Baixar", "refused download file name", false, false);
    return false;
  }
  if (baixando_.exchange(true)) return false;
  Aguardar();
  baixando_ = true;
  cancelado_ = false;
  std::error_code ec;
  std::filesystem::create_directories(PastaDownload, ec);
  worker_ = std::thread([this, url, destino = PastaDownload / nome] { Executar(url, destino); });
  return true;
}

void TCDownload::Stop() {
  cancelado_ = true;
  std::lock_guard l(mutex_);
  if (cliente_ != nullptr) cliente_->Abort();
}

void TCDownload::Aguardar() {
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void TCDownload::Executar(std::string url, std::filesystem::path destino) {
  bool sucesso = false;
  const std::filesystem::path assinatura = destino.string() + ".sig";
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
      std::lock_guard l(mutex_);
      cliente_ = nullptr;
    }
    if (!resposta.Ok() || resposta.status != 200) {
      TLogErro::GravaLog("AtualizacaoAPI", {}, "Baixar",
                         "download failed (status " + std::to_string(resposta.status) + ") " + resposta.errorText,
                         false, false);
      return false;
    }
    corpo = resposta.body;
    return true;
  };
  try {
    std::error_code ec;
    std::filesystem::remove(destino, ec);
    std::filesystem::remove(assinatura, ec);
    std::string arquivo, sig;
    if (obter(url, kMaxArquivo, arquivo) && obter(url + ".sig", kMaxAssinatura, sig)) {
      for (const auto& [caminho, dados] : {std::pair{destino, &arquivo}, std::pair{assinatura, &sig}}) {
        std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
        out.write(dados->data(), static_cast<std::streamsize>(dados->size()));
        out.close();
        if (!out) throw std::runtime_error("cannot write " + caminho.string());
      }
      sucesso = true;
    }
  } catch (const std::exception& e) {
    TLogErro::GravaLog("AtualizacaoAPI", {}, "Baixar", e.what(), false, false);
    sucesso = false;
  }
  const bool cancelado = cancelado_.load();
  const std::filesystem::path baixado = sucesso ? destino : std::filesystem::path();
  baixando_ = false;
  auto fim = [this, cancelado, sucesso, baixado] {
    if (OnTerminarDownload) OnTerminarDownload(cancelado, sucesso, baixado);
  };
  if (ExecutarNaPrincipal) ExecutarNaPrincipal(fim);
  else fim();
}

}  // namespace app
