#pragma once
// Brings saved files to the disk on a thread of its own. A file the component
// saves is written, renamed over its target and handed here: the save does not
// wait for the device (on a busy disk a flush takes longer than all the rest of
// a document's own work), and the data still reaches the disk within one flush
// instead of whenever the system writes it back. A flush that fails is kept and
// reported by the next save.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace dfe {

class TDescargaEmDisco {
 public:
  // The process's one instance; its thread starts with the first file.
  static TDescargaEmDisco& Instancia();
  TDescargaEmDisco(const TDescargaEmDisco&) = delete;
  TDescargaEmDisco& operator=(const TDescargaEmDisco&) = delete;
  // Flushes everything still scheduled, then ends the thread.
  ~TDescargaEmDisco();

  // Takes the open descriptor of a file already written (closed after its flush).
  void Agendar(int descritor, std::string arquivo);
  // Returns when every file scheduled before the call is flushed (or failed).
  void Aguardar();
  // "<file>: <cause>" for each flush that failed since the last call.
  [[nodiscard]] std::vector<std::string> RetirarFalhas();

 private:
  static constexpr size_t kMaximoNaFila = 64;
  TDescargaEmDisco() = default;
  void Trabalhar();

  std::mutex FLock;
  std::condition_variable FTem;      // work queued, or the end asked for
  std::condition_variable FVazio;    // a flush finished: room in the queue
  std::deque<std::pair<int, std::string>> FFila;
  size_t FAgendados = 0, FConcluidos = 0;
  std::vector<std::string> FFalhas;
  bool FParar = false;
  std::thread FThread;
};

}  // namespace dfe
