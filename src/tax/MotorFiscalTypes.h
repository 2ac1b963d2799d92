#pragma once
// Enumerations, the set of taxes of a run and the rule records the reform-rule
// provider hands to the engine.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/types/Currency.h"

namespace tax {

using vx::Currency;

enum TRegimeTributario : uint8_t { rtSimplesNacional, rtNormal };
enum TTipoDocumento : uint8_t { tdNFe, tdNFCe, tdNFSe, tdCTe, tdNFCom, tdOutro };
enum TFinalidadeOperacao : uint8_t { foRevenda, foConsumoFinal, foAtivoImobilizado, foIndustrializacao };
enum TTipoImposto : uint8_t { tiIPI, tiICMS, tiDIFAL, tiPISCOFINS, tiISS, tiIS, tiIBSCBS, tiRetencoes };
enum TModoIPI : uint8_t { miPercentual, miPorUnidade };
enum TModalidadeBCST : uint8_t { mbMargemValorAgregado, mbPauta, mbPrecoTabelado, mbValorOperacao };
enum TRegimePISCOFINS : uint8_t { rpcCumulativo, rpcNaoCumulativo };

// Set of TTipoImposto, one bit per value.
class TTributos {
 public:
  constexpr TTributos() = default;
  constexpr TTributos(std::initializer_list<TTipoImposto> tipos) {
    for (TTipoImposto t : tipos) Incluir(t);
  }
  // Every tax the engine knows.
  static constexpr TTributos Todos() {
    return {tiIPI, tiICMS, tiDIFAL, tiPISCOFINS, tiISS, tiIS, tiIBSCBS, tiRetencoes};
  }
  [[nodiscard]] constexpr bool Contem(TTipoImposto t) const { return (bits_ & Bit(t)) != 0; }
  [[nodiscard]] constexpr bool Vazio() const { return bits_ == 0; }
  [[nodiscard]] constexpr uint8_t Bits() const { return bits_; }
  constexpr TTributos& Incluir(TTipoImposto t) {
    bits_ = static_cast<uint8_t>(bits_ | Bit(t));
    return *this;
  }
  constexpr TTributos& Excluir(TTipoImposto t) {
    bits_ = static_cast<uint8_t>(bits_ & ~Bit(t));
    return *this;
  }
  friend constexpr bool operator==(TTributos, TTributos) = default;

 private:
  static constexpr uint8_t Bit(TTipoImposto t) { return static_cast<uint8_t>(1u << static_cast<unsigned>(t)); }
  uint8_t bits_ = 0;
};

// Flags of a reform CST.
struct TRegraCST {
  std::string Cst;
  bool IndIBSCBS = false;
  bool IndRedBC = false;
  bool IndRedAliq = false;
  bool IndTransfCred = false;
  bool IndDif = false;
  bool IndAjusteCompet = false;
  bool IndIBSCBSMono = false;
  bool IndCredPresIBSZFM = false;
  friend bool operator==(const TRegraCST&, const TRegraCST&) = default;
};

// Rule of a reform tax classification code.
struct TRegraClassTrib {
  std::string CClassTrib;
  std::string Cst;
  Currency PRedIBS;
  Currency PRedCBS;
  bool IndTribRegular = false;
  bool IndCredPresOper = false;
  bool IndEstornoCred = false;
  bool MonofasiaPadrao = false;
  bool MonofasiaRetidaAnt = false;
  bool MonofasiaSujeitaRetencao = false;
  bool IndPercentualDiferencaBioCombustivel = false;
  std::string TipoAliquota;
  int32_t Anexo = 0;
  friend bool operator==(const TRegraClassTrib&, const TRegraClassTrib&) = default;
};

// Reform rates in force; PIS is the Imposto Seletivo rate.
struct TAliquotasRT {
  Currency PCBS;
  Currency PIBSUF;
  Currency PIBSMun;
  Currency PIS;
  friend bool operator==(const TAliquotasRT&, const TAliquotasRT&) = default;
};

}  // namespace tax
