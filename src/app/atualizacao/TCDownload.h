#pragma once
// Downloads one archive and its detached signature (the same address plus
// ".sig") over verified HTTPS into a folder, on a worker thread. The file
// name comes from the address, reduced to letters, digits, ".", "_" and "-";
// a name that reduces to nothing, "." or ".." is refused. The end is reported
// through OnTerminarDownload, delivered by ExecutarNaPrincipal (the windows
// hand it to the UI thread; without one it runs on the worker).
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
  using TEventoFinal = std::function<void(bool cancelado, bool sucesso, const std::filesystem::path& arquivo)>;

  explicit TCDownload(TConfiguracaoAtualizacao configuracao);
  ~TCDownload();
  TCDownload(const TCDownload&) = delete;
  TCDownload& operator=(const TCDownload&) = delete;

  std::filesystem::path PastaDownload;
  TEventoFinal OnTerminarDownload;
  std::function<void(std::function<void()>)> ExecutarNaPrincipal;

  // Starts the download and returns at once; false when the address is not
  // https, its file name is refused, or a download is already running.
  [[nodiscard]] bool Baixar(const std::string& url);
  // Cancels the running download; it ends as cancelled.
  void Stop();
  // Waits for the worker to finish (its end has been reported).
  void Aguardar();
  [[nodiscard]] bool Baixando() const { return baixando_.load(); }

  // The file name of an address: the text after its last "/" (or after its
  // first "?" when that comes before the last "/"), the whole address without
  // either; reduced to safe characters; empty when refused.
  [[nodiscard]] static std::string NomeArquivo(const std::string& url);
  // The host of an address, lower case, without user info and port.
  [[nodiscard]] static std::string HostDownload(const std::string& url);
  [[nodiscard]] static bool EhHttps(const std::string& url);

 private:
  void Executar(std::string url, std::filesystem::path destino);
  TConfiguracaoAtualizacao configuracao_;
  std::thread worker_;
  std::atomic<bool> baixando_{false};
  std::atomic<bool> cancelado_{false};
  std::mutex mutex_;
  platform::http::HttpsClient* cliente_ = nullptr;  // the running exchange, for Stop
};

}  // namespace app
