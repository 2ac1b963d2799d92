#pragma once
// Reads the XML text of one CT-e document (CT-e, CT-e OS, GTV-e or CT-e
// Simplificado, bare or wrapped with its authorisation protocol) into a TCTe
// tree. The reader mirrors the writer: every element the writer emits for a
// group goes back into the same field. It validates nothing; absent groups
// leave the tree as it was, absent elements inside a present group give empty
// values, and numbers that are not well formed read as 0 with an alert line in
// ListaDeAlertas().
//
// A code of a field whose schema allows more than the program's table (the
// IBS/CBS situation codes) that the table does not know is kept as read, with
// an alert, and written back as it came.
//
// Failures are exceptions: the framing errors (no tree, no text, no infCte, no
// Id or versao) and the strict code converters raise dfe::EZORoException, the
// parser dfe::EZORoXmlException, dates, versao and the integers that must be
// whole numbers (CFOP, mod, serie, nPag) dfe::EConvertError. A failed read
// leaves the tree filled up to the failing element.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dfe/codes/Enumeracoes.h"
#include "dfe/codes/TCodigo.h"
#include "dfe/xml/TZORoXmlNode.h"
#include "dfe/xml/TZORoXmlReader.h"
#include "platform/types/Currency.h"
#include "platform/types/TDateTime.h"

namespace cte {

class TCTe;
class TCobr;
class TEndereco;
class TEnderEmit;
class TInfCarga;
class TInfCteSub;
class TInfNFeCollection;
class TCompCollection;
class TRodo;
class TAereo;
class TAquav;
class TinfUnidTranspCollection;
class TinfUnidCargaCollection;
class TgDif;
class TgDevTrib;
class TgRed;
class TObsContCollection;

class TCTeXmlReader : public dfe::TZORoXmlReader {
 public:
  // Texts above this size are refused before parsing. The authorities refuse
  // messages above 512 KB, so no authorised document comes near it even
  // re-indented or wrapped with its protocol; a larger text would only make
  // the parser build a tree of millions of nodes.
  static constexpr std::size_t kTamanhoMaximo = 2u * 1024u * 1024u;

  // AOwner is not owned and may be null (LerXml then refuses to work).
  explicit TCTeXmlReader(TCTe* AOwner);

  [[nodiscard]] TCTe* CTe() const { return cte_; }

  // Reads Arquivo into CTe(); true when done, an exception otherwise.
  bool LerXml() override;

 private:
  using No = const dfe::TZORoXmlNode*;

  // Lookups among the direct children, first match in document order: by local
  // name (any prefix) or by the name as written.
  static No Filho(No pai, const std::string& nome);
  static No FilhoExato(No pai, const std::string& nome);
  static dfe::TZORoXmlNodeArray Filhos(No pai, const std::string& nome);

  // Typed values of the child element nome of pai (absent: the empty value).
  std::string Str(No pai, const std::string& nome);
  std::string StrExato(No pai, const std::string& nome);
  std::int32_t Int(No pai, const std::string& nome);
  double Dec(No pai, const std::string& nome);
  double DecExato(No pai, const std::string& nome);
  vx::Currency Cur(No pai, const std::string& nome);
  vx::TDateTime Dat(No pai, const std::string& nome);
  vx::TDateTime DatHor(No pai, const std::string& nome);
  vx::TDateTime Hor(No pai, const std::string& nome);
  // An integer that must be a whole number: EConvertError otherwise.
  static std::int32_t IntEstrito(const std::string& texto);
  // A decimal into money: a value money cannot hold is an alert and 0.
  vx::Currency Moeda(No no, double valor);
  // An IBS/CBS situation code; three digits the table lacks are kept as read
  // with an alert and the read goes on.
  dfe::TCodigo<dfe::TCSTIBSCBS> CodigoCST(No pai, const std::string& nome);

  // Framing and the group list by kind of document.
  void Ler_InfCte(No infCte);
  void Ler_CTe(No infCte);
  void Ler_CTeOS(No infCte);
  void Ler_CTeSimp(No infCte);
  void Ler_GTVe(No infCte);

  // Identification and complement.
  void Ler_Ide(No no);
  void Ler_Toma3(No ide);
  void Ler_Toma4(No ide);
  void Ler_Compl(No no);
  void Ler_Fluxo(No no);
  void Ler_Entrega(No no);
  void Ler_Obs(const dfe::TZORoXmlNodeArray& nos, TObsContCollection& lista);

  // Parties and addresses.
  void Ler_Emit(No no);
  void Ler_Rem(No no);
  void Ler_Exped(No no);
  void Ler_Receb(No no);
  void Ler_Dest(No no);
  void Ler_Toma(No no);
  void Ler_Endereco(No no, TEndereco& e);
  void Ler_EnderEmit(No no, TEnderEmit& e);

  // Service value, taxes and totals.
  void Ler_VPrest(No no);
  void Ler_Comp(const dfe::TZORoXmlNodeArray& nos, TCompCollection& lista);
  void Ler_Imp(No no);
  void Ler_ICMS(No icms);
  void Ler_Total(No no);
  void Ler_IBSCBS(No no);
  void Ler_gIBSCBS(No no);
  void Ler_gDif(No no, TgDif& g);
  void Ler_gDevTrib(No no, TgDevTrib& g, bool comAliquota);
  void Ler_gRed(No no, TgRed& g);
  void Ler_gCompraGov(No no);
  void Ler_pgtoVinc(No no);

  // Surrounding groups.
  void Ler_ProtCTe(No no);
  void Ler_InfCTeSupl(No no);
  void Ler_Signature(No no);
  void Ler_InfRespTec(No no);
  void Ler_AutXML(No infCte);

  // Content of a normal document.
  void Ler_InfCTeNorm(No no);
  void Ler_InfCarga(No no, TInfCarga& alvo);
  void Ler_InfDoc(No no);
  void Ler_InfNFe(No pai, TInfNFeCollection& lista);
  void Ler_Unidades(No doc, TinfUnidTranspCollection& transp, TinfUnidCargaCollection& carga);
  void Ler_UnidCarga(No no, TinfUnidCargaCollection& lista);
  void Ler_DocAnt(No no);
  void Ler_Seg(const dfe::TZORoXmlNodeArray& nos);
  void Ler_VeicNovos(const dfe::TZORoXmlNodeArray& nos);
  void Ler_InfGTVe(const dfe::TZORoXmlNodeArray& nos);

  // Modals.
  void Ler_Rodo(No no, TRodo& rodo);
  void Ler_RodoOS(No no);
  void Ler_Aereo(No no, TAereo& aereo);
  void Ler_Aquav(No no, TAquav& aquav);
  void Ler_Ferrov(No no);
  void Ler_Duto(No no);
  void Ler_Multimodal(No no);
  void Ler_InfModal(No no);

  // Complement, annulment, substitution, collection, route.
  void Ler_InfCteComp(No infCte);
  void Ler_InfCteAnu(No no);
  void Ler_InfCteSub(No no, TInfCteSub& alvo);
  void Ler_Cobr(No no, TCobr& alvo);
  void Ler_InfPercurso(No ide);

  // GTV-e and CT-e Simplificado.
  void Ler_DetGTV(No no);
  void Ler_Det(No infCte);

  TCTe* cte_;
};

}  // namespace cte
