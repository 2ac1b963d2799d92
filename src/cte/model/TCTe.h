#pragma once
// One CT-e document in memory: a tree of plain data groups, one per XML group of
// the layout, and one owning list per repeated group. The whole tree is built
// with the root and freed with it; nothing in it is created later except list
// items, so any group or list of a fresh tree can be read at once. The tree
// holds the groups of every kind of document (CT-e, CT-e OS, GTV-e, CT-e
// Simplificado); ide.modelo and ide.tpCTe tell which ones are meaningful. It
// validates and computes nothing.
#include "cte/model/TCompl.h"
#include "cte/model/TCobr.h"
#include "cte/model/TDest.h"
#include "cte/model/TEmit.h"
#include "cte/model/TEnderEmit.h"
#include "cte/model/TExped.h"
#include "cte/model/TIde.h"
#include "cte/model/TImp.h"
#include "cte/model/TInfCTe.h"
#include "cte/model/TInfCTeNorm.h"
#include "cte/model/TInfCarga.h"
#include "cte/model/TInfCteAnu.h"
#include "cte/model/TInfCteComp.h"
#include "cte/model/TInfCteCompCollection.h"
#include "cte/model/TInfCteSub.h"
#include "cte/model/TProcCTe.h"
#include "cte/model/TReceb.h"
#include "cte/model/TRem.h"
#include "cte/model/TToma.h"
#include "cte/model/TVPrest.h"
#include "cte/model/TautXMLCollection.h"
#include "cte/model/TdetCollection.h"
#include "cte/model/TdetGTV.h"
#include "cte/model/TinfCTeSupl.h"
#include "cte/model/TinfModal.h"
#include "cte/model/TinfRespTec.h"
#include "cte/model/TpgtoVinc.h"
#include "cte/model/Ttotal.h"
#include "dfe/xml/TSignature.h"

namespace cte {

class TCTe {
 public:
  TInfCTe infCTe;
  TIde ide;
  // The group compl; "compl" is a reserved word of C++, hence the underscore.
  TCompl compl_;
  TEmit emit;
  TToma toma;
  TRem rem;
  TExped exped;
  TReceb receb;
  TDest dest;
  TVPrest vPrest;
  TImp imp;
  TInfCTeNorm infCTeNorm;
  TInfCteComp infCteComp;
  TInfCteCompCollection infCteComp10;
  TInfCteAnu infCteAnu;
  TautXMLCollection autXML;
  TinfRespTec infRespTec;
  TinfCTeSupl infCTeSupl;
  // Origin and destination of a GTV-e.
  TEnderEmit origem;
  TEnderEmit destino;
  TdetGTV detGTV;
  TProcCTe procCTe;
  // XML-DSig values of the signed infCte.
  dfe::TSignature signature;
  // Groups of the CT-e Simplificado, distinct from those of infCTeNorm.
  TInfCarga infCarga;
  TdetCollection det;
  TinfModal infModal;
  TCobr cobr;
  TInfCteSub infCteSub;
  Ttotal total;
  TpgtoVinc pgtoVinc;
};

}  // namespace cte
