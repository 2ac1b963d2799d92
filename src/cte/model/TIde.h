/*
 * Identification data as plain values, with no validation or derivation: cDV, for example, is not
 * computed from the other fields.
 */
#pragma once
// Identification of the document. indGlobalizado starts as tiNao; toma03 and toma4
// both always exist and the taker kind stored in them tells which one applies.
#include <cstdint>
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TToma03.h"
#include "cte/model/TToma4.h"
#include "cte/model/TgCompraGovReduzido.h"
#include "cte/model/TinfPercursoCollection.h"
#include "dfe/codes/Enumeracoes.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TIde {
 public:
  // Numeric codes start at 0, which therefore reads as not filled in.
  int32_t cUF = 0;
  int32_t cCT = 0;
  int32_t CFOP = 0;
  std::string natOp;
  TzcteFormaPagamento forPag = fpPago;
  int32_t modelo = 0;
  int32_t serie = 0;
  int32_t nCT = 0;
  vx::TDateTime dhEmi;
  // These defaults differ in kind: tpImp starts with no printout, but tpEmis and tpAmb start at
  // normal issue and production, so a test document must set tpAmb explicitly.
  dfe::TZORoTipoImpressao tpImp = dfe::tiSemGeracao;
  dfe::TZORoTipoEmissao tpEmis = dfe::teNormal;
  int32_t cDV = 0;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  TzcteTipoCTe tpCTe = tcNormal;
  dfe::TZORoProcessoEmissao procEmi = dfe::peAplicativoContribuinte;
  std::string verProc;
  dfe::TIndicador indGlobalizado = dfe::tiNao;
  std::string refCTe;
  int32_t cMunEnv = 0;
  std::string xMunEnv;
  std::string UFEnv;
  dfe::TModal modal = dfe::mdRodoviario;
  TzcteTipoServico tpServ = tsNormal;
  int32_t cMunIni = 0;
  std::string xMunIni;
  std::string UFIni;
  int32_t cMunFim = 0;
  std::string xMunFim;
  std::string UFFim;
  // Starts at rtSim, so a document without pickup has to change it.
  TzcteRetira retira = rtSim;
  std::string xDetRetira;
  dfe::TindIEDest indIEToma = dfe::inContribuinte;
  vx::TDateTime dhSaidaOrig;
  vx::TDateTime dhChegadaDest;
  TToma03 toma03;
  TToma4 toma4;
  TinfPercursoCollection infPercurso;
  // dhCont and xJust are independent of tpEmis; setting a contingency issue type does not fill
  // them.
  vx::TDateTime dhCont;
  std::string xJust;
  TgCompraGovReduzido gCompraGov;
};

}  // namespace cte
