#include "app/atualizacao/TAtualizacaoAPI.h"

#include <stdlib.h>
#include <sys/stat.h>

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
#include "platform/http/HttpsClient.h"
#include "platform/zip/SafeUnzip.h"

namespace app {

namespace fs = std::filesystem;

namespace {

void Log(const char* rotina, const std::string& erro) { TLogErro::GravaLog("AtualizacaoAPI", {}, rotina, erro, false, false); }

struct Estado {
  bool atualizadorForcado = false;
  int versaoPendente = 0;
  std::unique_ptr<TCDownload> download;
  std::mutex mutex;
  std::deque<std::function<void()>> pendentes;
};

Estado& E() {
  static Estado e;
  return e;
}

std::string Codificar(const std::string& texto) {
  static const char* hex = "0123456789ABCDEF";
  std::string r;
  for (const unsigned char c : texto) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') r += static_cast<char>(c);
    else r += std::string{'%', hex[c >> 4], hex[c & 15]};
  }
  return r;
}

// A fresh, private temporary folder.
fs::path PastaTemporaria() {
  std::string modelo = (fs::temp_directory_path() / "fretix-atualizacao-XXXXXX").string();
  if (mkdtemp(modelo.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  return modelo;
}

void Mover(const fs::path& de, const fs::path& para) {
  std::error_code ec;
  fs::rename(de, para, ec);
  if (!ec) return;
  // Another file system (the temporary folder): copy, then remove.
  fs::copy_file(de, para, fs::copy_options::overwrite_existing);
  fs::remove(de);
}

}  // namespace

std::function<void(std::function<void()>)> TAtualizacaoAPI::ExecutarNaPrincipal;
std::function<bool(const fs::path&)> TAtualizacaoAPI::IniciarPrograma = [](const fs::path& programa) {
  return TProcesso::Iniciar(programa.string(), {});
};

fs::path TAtualizacaoAPI::CaminhoAtualizador() { return TShell::PastaPrograma() / kAtualizador; }

std::optional<TPrograma> TAtualizacaoAPI::ConsultaVersao(const std::string& nome) {
  if (nome.empty()) return std::nullopt;
  try {
    const auto c = TConfiguracaoAtualizacao::LerDoPrograma();
    if (!TCDownload::EhHttps(c.endereco)) {
      if (!c.endereco.empty()) Log("ConsultaVersao", "the update service address is not https");
      return std::nullopt;
    }
    std::string base = c.endereco;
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
    return TPrograma::DoJson(resposta.body);
  } catch (const std::exception& e) {
    Log("ConsultaVersao", e.what());
    return std::nullopt;
  }
}

bool TAtualizacaoAPI::TemAtualizacao() {
  const auto p = ConsultaVersao(TVersaoPrograma::kNomeInterno);
  return p && TVersaoPrograma::Versao() < p->versao;
}

int TAtualizacaoAPI::VersaoInstalada() {
  std::ifstream in(TShell::PastaPrograma() / (std::string(kAtualizador) + ".versao"));
  int v = 0;
  if (!(in >> v) || v < 0) return 0;
  return v;
}

bool TAtualizacaoAPI::AssinaturaValida(const fs::path& arquivo) {
  try {
    const auto c = TConfiguracaoAtualizacao::LerDoPrograma();
    return platform::crypto::DetachedSignature::VerifyFile(arquivo, arquivo.string() + ".sig", c.chavePublica);
  } catch (const std::exception& e) {
    Log("AssinaturaValida", e.what());
    return false;
  }
}

void TAtualizacaoAPI::ExecutarAtualizador() {
  const fs::path atualizador = CaminhoAtualizador();
  std::error_code ec;
  if (!fs::is_regular_file(atualizador, ec)) {
    (void)BaixarAtualizador("");
    return;
  }
  const int versao = VersaoInstalada();
  const bool antigo = versao < kVersaoMinimaAtualizador;
  const auto registro = ConsultaVersao(kAtualizador);
  const bool possuiAtualizacao = registro && versao < registro->versao;
  if (possuiAtualizacao || (antigo && !E().atualizadorForcado)) {
    E().atualizadorForcado = true;
    const bool comEndereco = registro && registro->url.find_first_not_of(' ') != std::string::npos;
    if (BaixarAtualizador(comEndereco ? registro->url : std::string(), comEndereco ? registro->versao : 0)) return;
  }
  if (!AssinaturaValida(atualizador)) {
    Log("ExecutarAtualizador", "the updater's signature does not verify; it is not started");
    return;
  }
  if (!IniciarPrograma(atualizador)) Log("ExecutarAtualizador", "the updater did not start");
}

void TAtualizacaoAPI::DownloadAtualizador() {
  if (TConfiguracaoAtualizacao::LerDoPrograma().endereco.find_first_not_of(' ') == std::string::npos) {
    TLogErro::GravaLog("AtualizacaoAPI", {}, "DownloadAtualizador", kSemEndereco, true, false);
    return;
  }
  ExecutarAtualizador();
}

bool TAtualizacaoAPI::BaixarAtualizador(const std::string& endereco, int versao) {
  std::string url = endereco;
  if (url.find_first_not_of(' ') == std::string::npos) {
    const auto registro = ConsultaVersao(kAtualizador);
    if (!registro) return false;
    url = registro->url;
    versao = registro->versao;
  }
  if (url.find_first_not_of(' ') == std::string::npos) return false;
  Estado& e = E();
  if (!e.download) {
    e.download = std::make_unique<TCDownload>(TConfiguracaoAtualizacao::LerDoPrograma());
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
      if (InstalarAtualizador(arquivo, E().versaoPendente)) ExecutarAtualizador();
    };
  }
  e.download->PastaDownload = TShell::PastaPrograma();
  e.versaoPendente = versao;
  return e.download->Baixar(url);
}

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

bool TAtualizacaoAPI::InstalarAtualizador(const fs::path& arquivo, int versao) {
  std::error_code ec;
  const fs::path assinatura = arquivo.string() + ".sig";
  fs::path temporaria;
  auto limpar = [&] {
    fs::remove(arquivo, ec);
    fs::remove(assinatura, ec);
    if (!temporaria.empty()) fs::remove_all(temporaria, ec);
  };
  try {
    // Nothing of the archive is read before its signature holds.
    if (!AssinaturaValida(arquivo)) throw std::runtime_error("the archive's signature does not verify");
    temporaria = PastaTemporaria();
    const auto arquivos = platform::zip::SafeUnzip::Extract(arquivo, temporaria);
    const fs::path novo = temporaria / kAtualizador;
    if (!fs::is_regular_file(novo) || !AssinaturaValida(novo))
      throw std::runtime_error("the archive holds no updater with a valid signature");
    // Every check passed: the old updater and its signature go aside, the new files come in.
    const fs::path atual = CaminhoAtualizador();
    const fs::path sigAtual = atual.string() + ".sig";
    fs::path antigo, sigAntiga;
    const int versaoAntiga = VersaoInstalada();
    if (fs::exists(atual, ec)) {
      antigo = RenomearArquivoAntigo(atual, versaoAntiga);
      if (antigo.empty()) throw std::runtime_error("cannot move the old updater aside");
    }
    if (fs::exists(sigAtual, ec)) sigAntiga = RenomearArquivoAntigo(sigAtual, versaoAntiga);
    try {
      for (const auto& nome : arquivos) {
        const fs::path destino = TShell::PastaPrograma() / nome;
        fs::create_directories(destino.parent_path());
        Mover(temporaria / nome, destino);
      }
      fs::permissions(atual, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    } catch (...) {
      if (!antigo.empty()) fs::rename(antigo, atual, ec);
      if (!sigAntiga.empty()) fs::rename(sigAntiga, sigAtual, ec);
      throw;
    }
    std::ofstream(TShell::PastaPrograma() / (std::string(kAtualizador) + ".versao")) << versao << '\n';
    if (!antigo.empty()) fs::remove(antigo, ec);
    if (!sigAntiga.empty()) fs::remove(sigAntiga, ec);
    limpar();
    return true;
  } catch (const std::exception& e) {
    Log("InstalarAtualizador", e.what());
    limpar();
    return false;
  }
}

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

void TAtualizacaoAPI::Reiniciar() {
  if (E().download) {
    E().download->Stop();
    E().download->Aguardar();
  }
  E().download.reset();
  std::lock_guard l(E().mutex);
  E().pendentes.clear();
  E().atualizadorForcado = false;
  E().versaoPendente = 0;
}

}  // namespace app
