#pragma once
// Content of one event, one record for every kind; each kind uses its own
// subset of the fields (the event writer and readers say which).
#include <cstdint>
#include <string>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/transmission/TInfCorrecaoCollection.h"
#include "cte/transmission/TInfEntregaCollection.h"
#include "cte/transmission/TInfGTVCollection.h"
#include "cte/transmission/TInfRemDest.h"
#include "cte/transmission/TMDFe.h"
#include "cte/transmission/Tpgto.h"
#include "dfe/codes/Enumeracoes.h"
#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TDetEvento {
 public:
  // The conditions of use every correction letter carries, fixed by law.
  static const std::string& CondicoesDeUso();

  std::string descEvento;
  std::string nProt;
  std::string xJust;
  std::string xOBS;
  vx::Currency vICMS;
  vx::Currency vICMSST;
  vx::Currency vTPrest;
  vx::Currency vCarga;
  TzcteTomador toma = tmRemetente;
  std::string UF;
  std::string CNPJCPF;
  std::string IE;
  dfe::TModal modal = dfe::mdRodoviario;
  std::string UFIni;
  std::string UFFim;
  TzcteTipoCTe tpCTe{};
  vx::TDateTime dhEmi;
  std::string xRegistro;
  std::string nDoc;

  [[nodiscard]] TInfCorrecaoCollection& infCorrecao() { return infCorrecao_; }
  [[nodiscard]] const TInfCorrecaoCollection& infCorrecao() const { return infCorrecao_; }
  // Replaces the own corrections by copies of the given ones: the two lists
  // never share an item.
  void SetinfCorrecao(const TInfCorrecaoCollection& origem);

  [[nodiscard]] const std::string& xCondUso() const { return xCondUso_; }
  // Whatever is given, the fixed conditions of use are stored.
  void SetxCondUso(const std::string& ignorado);

  TInfGTVCollection infGTV;
  vx::TDateTime dhEntrega;
  std::string xNome;
  double latitude = 0.0;
  double longitude = 0.0;
  std::string hashEntrega;
  vx::TDateTime dhHashEntrega;
  TInfEntregaCollection infEntrega;
  std::string nProtCE;
  vx::TDateTime dhTentativaEntrega;
  int32_t nTentativa = 0;
  TtpMotivo tpMotivo = tmNaoEncontrado;
  std::string xJustMotivo;
  std::string hashTentativaEntrega;
  vx::TDateTime dhHashTentativaEntrega;
  std::string nProtIE;
  TMDFe MDFe;
  TInfRemDest emit;
  int32_t cUFTransito = 0;
  int32_t cUnidFiscal = 0;
  std::string xUnidFiscal;
  vx::TDateTime dhPass;
  std::string CPFFunc;
  std::string xFunc;
  std::string tpTransm;
  std::string tpSentido;
  std::string placa;
  std::string chMDFe;
  std::string SegCodBarras;
  Tpgto pgto;
  std::string nProtVincPgto;

 private:
  TInfCorrecaoCollection infCorrecao_;
  std::string xCondUso_;
};

}  // namespace cte
