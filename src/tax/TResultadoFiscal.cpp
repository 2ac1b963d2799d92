#include "tax/TResultadoFiscal.h"

#include <iterator>
#include <new>

namespace tax {

namespace {

// The freed results a thread keeps; plain data, so it stays readable while the
// thread's other objects are destroyed.
struct TReservaResultados {
  void* Livres[8];
  size_t N;
  bool Encerrada;  // the thread is ending: its blocks are gone, nothing is kept any more
};
thread_local TReservaResultados tReserva{};

// Gives the kept blocks back when the thread ends.
struct TDevolveReserva {
  ~TDevolveReserva() {
    for (size_t i = 0; i < tReserva.N; ++i) ::operator delete(tReserva.Livres[i]);
    tReserva.N = 0;
    tReserva.Encerrada = true;
  }
};
thread_local TDevolveReserva tDevolve;

// An address-checking build sees every result allocated apart, so that it can
// tell a result used after it was freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReserva = false;
#else
constexpr bool kReserva = true;
#endif

}  // namespace

void* TResultadoFiscal::operator new(std::size_t n) {
  if (kReserva && n == sizeof(TResultadoFiscal) && tReserva.N > 0) return tReserva.Livres[--tReserva.N];
  return ::operator new(n);
}

void TResultadoFiscal::operator delete(void* p, std::size_t n) noexcept {
  if (p == nullptr) return;
  if (kReserva && n == sizeof(TResultadoFiscal) && !tReserva.Encerrada &&
      tReserva.N < std::size(tReserva.Livres)) {
    (void)&tDevolve;  // registers the return of the blocks at the thread's end
    tReserva.Livres[tReserva.N++] = p;
    return;
  }
  ::operator delete(p);
}

Currency TResultadoFiscal::TotalTributos() const {
  return ICMS.VICMS + ICMSMono.VICMSMono + ICMSMono.VICMSMonoReten + ST.VICMSST + FCP.VFCP + FCP.VFCPST +
         DIFAL.VICMSUFDest + DIFAL.VICMSUFRemet + DIFAL.VFCPUFDest + IPI.VIPI + PIS.VPIS + COFINS.VCOFINS + ISS.VISS +
         Seletivo.VIS + IBSUF.VTrib + IBSMun.VTrib + CBS.VTrib;
}

Currency TResultadoFiscal::TotalTributosPorFora() const {
  return IPI.VIPI + ST.VICMSST + ICMSMono.VICMSMonoReten + FCP.VFCPST + DIFAL.VICMSUFDest + DIFAL.VFCPUFDest +
         Seletivo.VIS + IBSUF.VTrib + IBSMun.VTrib + CBS.VTrib;
}

Currency TResultadoFiscal::TotalCreditos() const { return PIS.VCredito + COFINS.VCredito; }

}  // namespace tax
