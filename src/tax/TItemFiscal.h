/*
 * Holds the inputs of one calculation as plain values, one nested struct per tax group, gathered
 * in TItemFiscal. A filled group does not switch its tax on: the factory goes by the operation's
 * set of taxes and reads only ICMS.CstCsosn from the item. Currency members start at zero by
 * themselves, while flags, integers and enums need the initialisers given here, or they would be
 * indeterminate. The defaulted comparisons follow the member list, so a new member joins them
 * without further work.
 */
#pragma once
// One item of a fiscal document as the engine reads it. The caller owns it; the
// engine never writes into it.
#include <string>

#include "tax/MotorFiscalTypes.h"

namespace tax {

struct TItemICMS {
  // Matched by its last two characters after trimming, so "010" and "10" select the same
  // calculator; under rtSimplesNacional the factory does not look at it.
  std::string CstCsosn;
  Currency PReducaoICMS;
  Currency PICMS;
  Currency PFCP;
  bool CalculaFCP = false;
  Currency PDiferimentoICMS;
  Currency PCredSN;
  Currency PICMSInterestadual;
  Currency PICMSInternaDestino;
  // Kept apart from the amount, so a base given as zero stays distinct from no base given.
  bool BaseICMSInformada = false;
  Currency VBCICMSInformada;
  int32_t MotivoDesoneracao = 0;
  friend bool operator==(const TItemICMS&, const TItemICMS&) = default;
};

struct TItemST {
  Currency PMVA;
  TModalidadeBCST ModalidadeBCST = mbMargemValorAgregado;
  Currency VBCSTInformada;
  Currency PReducaoBaseST;
  Currency PFCPST;
  Currency PICMSST;
  bool IncluiIPInaBaseST = false;
  bool DeduzICMSProprioST = false;
  Currency PICMSProprioST;
  Currency VBCSTRet;
  Currency PSTRet;
  Currency VICMSSubstituto;
  Currency VICMSSTRet;
  Currency VBCEfet;
  Currency PRedBCEfet;
  Currency PICMSEfet;
  friend bool operator==(const TItemST&, const TItemST&) = default;
};

// Three pairs of quantity and ad rem rate; only the first also has a percentage, PDifICMSMono.
struct TItemMono {
  Currency QBCMonoICMS;
  Currency AdRemICMS;
  Currency PDifICMSMono;
  Currency QBCMonoRetenICMS;
  Currency AdRemICMSReten;
  Currency QBCMonoRetICMS;
  Currency AdRemICMSRet;
  friend bool operator==(const TItemMono&, const TItemMono&) = default;
};

struct TItemIPI {
  TModoIPI Modo = miPercentual;
  std::string Cst;
  Currency PIPI;
  Currency PReducao;
  Currency VPorUnidade;
  friend bool operator==(const TItemIPI&, const TItemIPI&) = default;
};

struct TItemPISCOFINS {
  std::string CstPis;
  std::string CstCofins;
  Currency PPIS;
  Currency PCOFINS;
  Currency VPisPorUnidade;
  Currency VCofinsPorUnidade;
  TRegimePISCOFINS Regime = rpcNaoCumulativo;
  bool AbaterICMS = false;
  // One flag and one amount serve both contributions, although their CSTs and rates are separate.
  bool BaseInformada = false;
  Currency VBCInformada;
  friend bool operator==(const TItemPISCOFINS&, const TItemPISCOFINS&) = default;
};

struct TItemISS {
  Currency PISS;
  bool Retido = false;
  friend bool operator==(const TItemISS&, const TItemISS&) = default;
};

struct TItemRetencoes {
  Currency PRetPIS;
  Currency PRetCOFINS;
  Currency PRetCSLL;
  Currency PRetIRRF;
  // Withholdings at or below this amount are not withheld.
  Currency Piso = Currency::FromRaw(100000);
  friend bool operator==(const TItemRetencoes&, const TItemRetencoes&) = default;
};

struct TItemDIFAL {
  Currency PFCPDestino;
  // Not zero by default, so a default-built item differs from one whose memory was merely cleared.
  Currency PPartilhaDestino = Currency::FromRaw(1000000);
  bool BaseDupla = true;
  friend bool operator==(const TItemDIFAL&, const TItemDIFAL&) = default;
};

struct TItemDevolucao {
  bool DestacaICMSProprioSN = false;
  // Each informed amount has its own switch, so one can be used without the other.
  bool UsarVICMSInformado = false;
  Currency VICMSInformado;
  bool UsarVICMSSTInformado = false;
  Currency VICMSSTInformado;
  friend bool operator==(const TItemDevolucao&, const TItemDevolucao&) = default;
};

struct TItemReforma {
  std::string CClassTrib;
  std::string CClassTribReg;
  Currency QBCMono;
  Currency AdRemIBS;
  Currency AdRemCBS;
  Currency PDifIBSMono;
  Currency PDifCBSMono;
  friend bool operator==(const TItemReforma&, const TItemReforma&) = default;
};

struct TItemFiscal {
  Currency VProd;
  Currency Quantidade;
  Currency VFrete;
  Currency VSeg;
  Currency VOutro;
  Currency VDesc;
  // Still part of the comparison: two items that differ only here are unequal.
  Currency VDescCondicional;  // carried for the caller only
  bool FreteCompoeBase = true;
  Currency VII;
  Currency VServ;
  std::string Origem;
  std::string Ncm;
  std::string Cest;
  TItemICMS ICMS;
  TItemST ST;
  TItemMono Mono;
  TItemIPI IPI;
  TItemPISCOFINS PISCOFINS;
  TItemISS ISS;
  TItemRetencoes Retencoes;
  TItemDIFAL DIFAL;
  TItemDevolucao Devolucao;
  TItemReforma Reforma;
  friend bool operator==(const TItemFiscal&, const TItemFiscal&) = default;
};

}  // namespace tax
