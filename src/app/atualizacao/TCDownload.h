#pragma once
// Downloads one archive and its detached signature (the same address plus
// ".sig") over verified HTTPS, on a worker thread, into a new private folder
// (mode 0700) made for that download under PastaDownload, as kArquivo and
// kAssinatura there: the names are the program's, never the service's, and
// no file outside that folder is created, replaced or deleted. The end is
// reported through OnTerminarDownload, delivered by ExecutarNaPrincipal (the
// windows hand it to the UI thread; without one it runs on the worker).
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/atualizacao/TConfiguracaoAtualizacao.h"

namespace platform::http {
class HttpsClient;
}

namespace app {

class TCDownload {
 public:
  // arquivo: <the download's folder>/kArquivo on success, its signature
  // beside it; empty on failure (the folder is then already gone).
  using TEventoFinal = std::function<void(bool cancelado, bool sucesso, const std::filesystem::path& arquivo)>;

  static constexpr const char* kArquivo = "pacote.zip";
  static constexpr const char* kAssinatura = "pacote.zip.sig";

  explicit TCDownload(TConfiguracaoAtualizacao configuracao);
  ~TCDownload();
  TCDownload(const TCDownload&) = delete;
  TCDownload& operator=(const TCDownload&) = delete;

  // Where the download's own folder is made; the system's temporary folder
  // when empty. The folder of a finished download stays until the receiver
  // removes it, the next download starts or this object ends.
  std::filesystem::path PastaDownload;
  TEventoFinal OnTerminarDownload;
  std::function<void(std::function<void()>)> ExecutarNaPrincipal;

  // Starts the download and returns at once; false when the address is not
  // https, the private folder cannot be made, or a download is already running.
  [[nodiscard]] bool Baixar(const std::string& url);
  // Cancels the running download; it ends as cancelled.
  void Stop();
  // Waits for the worker to finish (its end has been reported).
  void Aguardar();
  [[nodiscard]] bool Baixando() const { return baixando_.load(); }

  // The name a download is known by in the log: the text after the
  // address's last "/" (or after its first "?" when that comes before the
  // last "/"), the whole address without either; reduced to letters, digits,
  // ".", "_" and "-"; empty when nothing, "." or ".." remains. Never a file name.
  [[nodiscard]] static std::string NomeArquivo(const std::string& url);
  // The host of an address, lower case, without user info and port.
  [[nodiscard]] static std::string HostDownload(const std::string& url);
  [[nodiscard]] static bool EhHttps(const std::string& url);

 private:
  void Executar(std::string url, std::filesystem::path pasta);
  void RemoverPasta();
  TConfiguracaoAtualizacao configuracao_;
  std::thread worker_;
  std::atomic<bool> baixando_{false};
  std::atomic<bool> cancelado_{false};
  std::mutex mutex_;
  platform::http::HttpsClient* cliente_ = nullptr;  // the running exchange, for Stop
  std::filesystem::path pasta_;                     // the last download's folder
};

}  // namespace app
