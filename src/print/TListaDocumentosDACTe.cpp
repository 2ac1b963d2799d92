/*
 * Turns the document collections of a CT-e into rows of two and picks the column captions that
 * suit them. Montar walks the collections in a fixed order: infNF, infDCe, infNFe, infOutros,
 * docAnt and last the multimodal keys. Each document it lists goes through Acrescentar, where
 * posicao_ decides whether it opens a row or completes one, so the order of the calls is the order
 * in the list. LinhaMemo stands apart: it formats one document as a fixed-width line and reads no
 * state.
 */
#include "print/TListaDocumentosDACTe.h"

#include "cte/model/TCTe.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/util/Utf8.h"
#include "platform/fiscal/FormatadorDocumento.h"

namespace print {

namespace {

// Characters 26 to 34 of a key: the document's number.
std::string NumeroDaChave(const std::string& chave) { return chave.size() > 25 ? chave.substr(25, 9) : std::string(); }

// The first n characters (not bytes) of a UTF-8 text.
std::string Primeiros(const std::string& s, std::size_t n) {
  // Cutting the bytes instead could split an accented letter, which takes more than one byte in
  // UTF-8.
  std::u32string u = dfe::utf8::Decodificar(s);
  if (u.size() > n) u.resize(n);
  return dfe::utf8::Codificar(u);
}

// Padded with blanks or cut to n characters.
std::string Ajustar(const std::string& s, std::size_t n) {
  std::u32string u = dfe::utf8::Decodificar(s);
  // One resize does both jobs: it drops what is beyond n or fills up with blanks.
  u.resize(n, U' ');
  return dfe::utf8::Codificar(u);
}

std::size_t Caracteres(const std::string& s) { return dfe::utf8::Decodificar(s).size(); }

// A value without a text gives an empty type, and the document still gets its place in the list.
std::string TipoDocumentoAnterior(cte::TzcteTipoDocumentoAnterior t) {
  switch (t) {
    case cte::daCTRC: return "CTRC";
    case cte::daCTAC: return "CTAC";
    case cte::daACT: return "ACT";
    case cte::daNF7: return "NF M7";
    case cte::daNF27: return "NF M27";
    case cte::daCAN: return "CAN";
    case cte::daCTMC: return "CTMC";
    case cte::daATRE: return "ATRE";
    case cte::daDTA: return "DTA";
    case cte::daCAI: return "CAI";
    case cte::daCCPI: return "CCPI";
    case cte::daCA: return "CA";
    case cte::daTIF: return "TIF";
    case cte::daOutros: return "Outros";
    // A bill of lading has no printed type.
    case cte::daBL: break;
  }
  return {};
}

}  // namespace

std::string TListaDocumentosDACTe::LinhaMemo(const std::string& tipo, const std::string& cnpjcpf,
                                             const std::string& documento) {
  // The document starts after 53 characters beside a CNPJ of 18 characters (33 + 20), and after 87
  // beside a key (33 + 54).
  return Ajustar(tipo, 33) + Ajustar(cnpjcpf, Caracteres(cnpjcpf) < 19 ? 20 : 54) + documento;
}

// Even positions open a row and odd ones fill its right half, so five documents give three rows,
// the last with its right half empty. Of the two types only one is used: tipo on the left,
// tipoDireita on the right.
void TListaDocumentosDACTe::Acrescentar(std::string tipo, std::string tipoDireita, std::string cnpjcpf,
                                        std::string documento) {
  if (posicao_ % 2 == 0) {
    Linha l;
    l.TIPO_1 = std::move(tipo);
    l.CNPJCPF_1 = std::move(cnpjcpf);
    l.DOCUMENTO_1 = std::move(documento);
    linhas.push_back(std::move(l));
  } else {
    // An odd position means the call before this one added a row, so back() exists. This holds as
    // long as linhas and posicao_ are reset together.
    Linha& l = linhas.back();
    l.TIPO_2 = std::move(tipoDireita);
    l.CNPJCPF_2 = std::move(cnpjcpf);
    l.DOCUMENTO_2 = std::move(documento);
  }
  ++posicao_;
}

void TListaDocumentosDACTe::Montar(const cte::TCTe& c) {
  using platform::fiscal::FormatarCNPJCPF;
  // Rows, position and captions all start afresh, so a second call does not carry over anything
  // from the document before.
  linhas.clear();
  posicao_ = 0;
  const auto& infDoc = c.infCTeNorm.infDoc;
  const auto& docAnt = c.infCTeNorm.docAnt;
  const bool simplificado = c.ide.tpCTe == cte::tcCTeSimp || c.ide.tpCTe == cte::tcSubstCTeSimpl;

  legendaCNPJ = "CNPJ/CPF EMITENTE";
  legendaSerie = "SÉRIE/NRO. DOCUMENTO";
  if (simplificado) {
    // The count of det is tested first because det[0] does not exist in an empty collection.
    if (c.det.Count() > 0 && (c.det[0].infNFe.Count() > 0 || c.det[0].infdocAnt.Count() > 0)) {
      legendaCNPJ = "CHAVE DA NF-e";
      legendaSerie.clear();
    }
  } else if (infDoc.infNFe.Count() > 0 || infDoc.infDCe.Count() > 0 || docAnt.emiDocAnt.Count() > 0) {
    // A key takes the place of the CNPJ/CPF and its row has no series and number, hence the empty
    // second caption.
    legendaCNPJ = "CHAVE DO DF-e";
    legendaSerie.clear();
  }
  // Being tested last, infOutros overrides the key caption chosen above; legendaSerie keeps what
  // it was given there.
  if (infDoc.infOutros.Count() > 0) legendaCNPJ = "CNPJ/CPF EMITENTE";

  // Adds a document whose type reads the same on both sides. The copy has its own statement
  // because call arguments are evaluated in no fixed order: made inside the call, it could come
  // after the move and be empty.
  auto mesmo = [this](std::string tipo, std::string cnpjcpf, std::string documento) {
    std::string t = tipo;
    Acrescentar(std::move(t), std::move(tipo), std::move(cnpjcpf), std::move(documento));
  };
  // The NF entries and the infOutros entries other than NFC-e are listed under this one CNPJ/CPF,
  // so it is formatted once.
  const std::string remetente = FormatarCNPJCPF(c.rem.CNPJCPF);

  for (int i = 0; i < infDoc.infNF.Count(); ++i) {
    const auto& nf = infDoc.infNF[i];
    mesmo("NF", remetente, nf.serie + "-" + nf.nDoc);
  }
  for (int i = 0; i < infDoc.infDCe.Count(); ++i) {
    const std::string& chave = infDoc.infDCe[i].chave;
    // The number keeps its leading zeros, as in "DC-E 000012345". A key of 25 characters or fewer
    // gives no number, and the type is then just "DC-E ".
    mesmo("DC-E " + NumeroDaChave(chave), dfe::FormatarChaveAcesso(chave), "");
  }
  auto nfe = [&](const std::string& chave) { mesmo("NF-E " + NumeroDaChave(chave), dfe::FormatarChaveAcesso(chave), ""); };
  // The simplified types hold their NF-e keys under each det, the others in a single list.
  if (simplificado) {
    for (int d = 0; d < c.det.Count(); ++d)
      for (int i = 0; i < c.det[d].infNFe.Count(); ++i) nfe(c.det[d].infNFe[i].chave);
  } else {
    for (int i = 0; i < infDoc.infNFe.Count(); ++i) nfe(infDoc.infNFe[i].chave);
  }
  for (int i = 0; i < infDoc.infOutros.Count(); ++i) {
    const auto& o = infDoc.infOutros[i];
    switch (o.tpDoc) {
      case cte::tdDeclaracao: mesmo("DECLAR", remetente, "N. Doc.: " + o.nDoc); break;
      case cte::tdDutoviario: mesmo("DUTO", remetente, "Dutoviário Doc.: " + o.nDoc); break;
      case cte::tdCFeSAT: mesmo("CF-e SAT ", remetente, "CF-e SAT.: " + o.nDoc); break;
      // The key of an NFC-e is read from descOutros, not nDoc. Its type is spelled differently on
      // the left and on the right, so it calls Acrescentar directly instead of mesmo.
      case cte::tdNFCe: {
        const std::string desc = dfe::utf8::Aparar(o.descOutros);
        const std::string numero = NumeroDaChave(desc);
        Acrescentar("NFC-e " + numero, "NFC-E " + numero, dfe::FormatarChaveAcesso(desc), "");
        break;
      }
      case cte::tdOutros:
        // Trimming comes before the cut, so leading blanks do not use up the 25 characters.
        mesmo("Outros", remetente, Primeiros(dfe::utf8::Aparar(o.descOutros), 25) + " Doc.: " + o.nDoc);
        break;
    }
  }
  for (int e = 0; e < docAnt.emiDocAnt.Count(); ++e) {
    const auto& emi = docAnt.emiDocAnt[e];
    const std::string cnpj = FormatarCNPJCPF(emi.CNPJCPF);
    // Two passes over idDocAnt list an issuer's paper documents before its electronic ones; a
    // single merged loop would mix them.
    for (int i = 0; i < emi.idDocAnt.Count(); ++i)
      for (int p = 0; p < emi.idDocAnt[i].idDocAntPap.Count(); ++p) {
        const auto& pap = emi.idDocAnt[i].idDocAntPap[p];
        mesmo(TipoDocumentoAnterior(pap.tpDoc), cnpj, pap.serie + "-" + pap.nDoc);
      }
    for (int i = 0; i < emi.idDocAnt.Count(); ++i)
      for (int k = 0; k < emi.idDocAnt[i].idDocAntEle.Count(); ++k) {
        const auto& ele = emi.idDocAnt[i].idDocAntEle[k];
        // The field that holds the key depends on the layout version: chCTe from 3.0 on, chave
        // before it.
        mesmo("CT-E", dfe::FormatarChaveAcesso(c.infCTe.versao >= 3.0 ? ele.chCTe : ele.chave), "");
      }
  }
  const auto& multimodal = c.infCTeNorm.infServVinc.infCTeMultimodal;
  for (int i = 0; i < multimodal.Count(); ++i)
    mesmo("CT-E", dfe::FormatarChaveAcesso(multimodal[i].chCTeMultimodal), "");
}

}  // namespace print
