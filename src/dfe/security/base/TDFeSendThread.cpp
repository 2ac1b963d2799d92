/*
 * Runs one send on a thread that the constructor starts once the parameters pass. Executar waits
 * its turn on the shared send lock, calls the back-end, then publishes reply or error text under
 * FEstado and wakes EsperarAte. The send lock is already released when the results are published.
 */
#include "dfe/security/base/TDFeSendThread.h"

#include <exception>

#include "dfe/base/EZORoDFeException.h"

namespace dfe {

TDFeSendThread::TDFeSendThread(std::unique_ptr<TDFeSSLHttpClass> backEnd, std::mutex& secaoEnvio, Pedido pedido)
    : FBackEnd(std::move(backEnd)), FSecaoEnvio(secaoEnvio), FPedido(std::move(pedido)) {
  if (!FBackEnd || FPedido.conteudoXML.empty() || FPedido.url.empty())
    throw EZORoDFeException("TDFeSendThread, parâmetros inválidos");
  // Set before the thread starts, so the worker cannot run with the old value.
  FBackEnd->LimitePeloChamador = true;
  FThread = std::thread([this] { Executar(); });
}

TDFeSendThread::~TDFeSendThread() {
  Abort();
  if (FThread.joinable()) FThread.join();
}

void TDFeSendThread::Executar() {
  std::string resposta;
  std::string erro;
  try {
    std::lock_guard secao(FSecaoEnvio);
    bool abortado = false;
    {
      std::lock_guard l(FEstado);
      abortado = FAbortado;
    }
    // A worker let go while it waited for an earlier send sends nothing.
    if (!abortado)
      resposta = FBackEnd->Enviar(FPedido.conteudoXML, FPedido.url, FPedido.soapAction, FPedido.mimeType,
                                  FPedido.authorizationHeader, FPedido.validateReturnCode);
  } catch (const std::exception& e) {
    erro = e.what();
    // An empty text would make a failed send look like one without error.
    if (erro.empty()) erro = "Erro desconhecido";
  } catch (...) {
    erro = "Erro desconhecido";
  }
  {
    std::lock_guard l(FEstado);
    FResponse = std::move(resposta);
    FExceptMessage = std::move(erro);
    FDone = true;
  }
  FMudou.notify_all();
}

bool TDFeSendThread::EsperarAte(std::chrono::steady_clock::time_point prazo) {
  std::unique_lock l(FEstado);
  return FMudou.wait_until(l, prazo, [this] { return FDone; });
}

bool TDFeSendThread::Done() {
  std::lock_guard l(FEstado);
  return FDone;
}

void TDFeSendThread::Abort() {
  {
    std::lock_guard l(FEstado);
    if (FDone || FAbortado) return;
    FAbortado = true;
  }
  // Called with FEstado released, so the worker can still publish its results while Abortar runs.
  FBackEnd->Abortar();
}

}  // namespace dfe
