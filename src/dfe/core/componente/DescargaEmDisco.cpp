/*
 * Passes written files through a queue to one worker thread, which flushes and closes them in the
 * order they came. FLock guards the queue, the two counters and the list of failures; the counters
 * tell a waiting caller when its files are done.
 */
#include "dfe/core/componente/DescargaEmDisco.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dfe {

TDescargaEmDisco& TDescargaEmDisco::Instancia() {
  static TDescargaEmDisco instancia;
  return instancia;
}

TDescargaEmDisco::~TDescargaEmDisco() {
  {
    // The flag is set under the lock so that the worker cannot miss the wake-up between testing
    // its condition and going to sleep.
    std::lock_guard<std::mutex> g(FLock);
    FParar = true;
  }
  FTem.notify_all();
  if (FThread.joinable()) FThread.join();
}

void TDescargaEmDisco::Agendar(int descritor, std::string arquivo) {
  {
    std::unique_lock<std::mutex> g(FLock);
    // Each waiting file holds a descriptor: a burst of saves waits here rather
    // than run the process out of them.
    FVazio.wait(g, [&] { return FFila.size() < kMaximoNaFila; });
    FFila.emplace_back(descritor, std::move(arquivo));
    ++FAgendados;
    if (!FThread.joinable()) FThread = std::thread([this] { Trabalhar(); });
  }
  FTem.notify_one();
}

void TDescargaEmDisco::Aguardar() {
  std::unique_lock<std::mutex> g(FLock);
  // The target is fixed on entry, so files scheduled later do not prolong the wait. One worker
  // finishes them in order, so comparing counts is enough.
  const size_t alvo = FAgendados;
  FVazio.wait(g, [&] { return FConcluidos >= alvo; });
}

std::vector<std::string> TDescargaEmDisco::RetirarFalhas() {
  std::lock_guard<std::mutex> g(FLock);
  return std::exchange(FFalhas, {});
}

void TDescargaEmDisco::Trabalhar() {
  std::unique_lock<std::mutex> g(FLock);
  for (;;) {
    FTem.wait(g, [&] { return FParar || !FFila.empty(); });
    if (FFila.empty()) return;  // asked to stop, and nothing is left
    auto [descritor, arquivo] = std::move(FFila.front());
    FFila.pop_front();
    // The flush runs without the lock, so other threads can schedule files meanwhile.
    g.unlock();
    std::string falha;
    if (::fsync(descritor) != 0) falha = arquivo + ": " + std::strerror(errno);
    ::close(descritor);
    g.lock();
    if (!falha.empty()) FFalhas.push_back(std::move(falha));
    ++FConcluidos;
    // Agendar and Aguardar wait on this same condition for different reasons, so all of them are
    // woken to test their own.
    FVazio.notify_all();
  }
}

}  // namespace dfe
