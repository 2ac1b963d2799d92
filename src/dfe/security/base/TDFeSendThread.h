#pragma once
// One HTTPS send on a worker thread of its own, for the facade's TimeOutPorThread:
// the caller waits for it up to a deadline and may then let it go. The worker
// has its own HTTP back-end (a new one of the facade's class), takes the
// facade's send lock around its exchange like any send, and hands over the
// reply or the error text once it is done. A worker told to abort stops its
// exchange at the transport's next check (about a second) and ends; the facade
// keeps the workers it let go and joins them before its certificate is
// unloaded or it goes away, so no thread outlives what it reads.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "dfe/security/base/TDFeSSLHttpClass.h"

namespace dfe {

class TDFeSendThread {
 public:
  struct Pedido {
    std::string conteudoXML, url, soapAction, mimeType, authorizationHeader;
    bool validateReturnCode = true;
  };

  // Raises "TDFeSendThread, parâmetros inválidos" for a missing back-end or an
  // empty text or address; otherwise the worker starts at once.
  TDFeSendThread(std::unique_ptr<TDFeSSLHttpClass> backEnd, std::mutex& secaoEnvio, Pedido pedido);
  // Aborts the exchange when it still runs and joins the worker.
  ~TDFeSendThread();
  TDFeSendThread(const TDFeSendThread&) = delete;
  TDFeSendThread& operator=(const TDFeSendThread&) = delete;

  // Waits until the worker is done or the deadline has passed; true when done.
  [[nodiscard]] bool EsperarAte(std::chrono::steady_clock::time_point prazo);
  [[nodiscard]] bool Done();
  // Asks the running exchange to stop; the results are then not read.
  void Abort();

  // Read only once Done: the reply body, the error text of a failed exchange,
  // and the back-end's codes.
  [[nodiscard]] const std::string& Response() const { return FResponse; }
  [[nodiscard]] const std::string& ExceptMessage() const { return FExceptMessage; }
  [[nodiscard]] int HTTPResultCode() const { return FBackEnd->HTTPResultCode; }
  [[nodiscard]] int InternalErrorCode() const { return FBackEnd->InternalErrorCode; }
  [[nodiscard]] bool CorpoEnviado() const { return FBackEnd->CorpoEnviado; }

 private:
  void Executar();

  std::unique_ptr<TDFeSSLHttpClass> FBackEnd;
  std::mutex& FSecaoEnvio;
  Pedido FPedido;
  std::string FResponse;
  std::string FExceptMessage;
  std::mutex FEstado;
  std::condition_variable FMudou;
  bool FDone = false;
  bool FAbortado = false;
  std::thread FThread;  // last: started once everything it uses exists
};

}  // namespace dfe
