#pragma once
// Writes one CT-e document tree as the XML of layout 4.00: CT-e (model 57),
// CT-e OS (67), GTV-e (64) and CT-e Simplificado, with the access key and Id,
// the QR-code supplement, the signature slot and, once authorised, the
// processed-document wrapper with the protocol.
//
// One private group writer per XML group: each returns its detached element
// (nullptr when the group is left out), list writers one element per item; the
// caller appends them in the layout's order. Field problems never raise: they
// become alert lines in ListaDeAlertas() and the element is still written as
// the data allow. Some writers store back into the tree what they decided: the
// key, Id, check digit and numeric code, Signature.URI, and the country 1058
// of a party address left at 0.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/model/TCTe.h"
#include "cte/model/TCTeXmlWriterOptions.h"
#include "dfe/codes/Enumeracoes.h"
#include "dfe/xml/TZORoXmlWriter.h"

namespace cte {

class TCTeXmlWriter : public dfe::TZORoXmlWriter {
 public:
  using No = std::unique_ptr<dfe::TZORoXmlNode>;
  using Nos = std::vector<No>;

  // The tree is not owned and must outlive the writer.
  explicit TCTeXmlWriter(TCTe& AOwner);

  [[nodiscard]] TCTeXmlWriterOptions& Opcoes();
  [[nodiscard]] TCTe& CTe() const { return *cte_; }

  TVersaoCTe VersaoDF = ve200;
  TModeloCTe ModeloDF = moCTe;
  // Settable, read by no group: the groups use ide.tpAmb and ide.tpEmis.
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  dfe::TZORoTipoEmissao tpEmis = dfe::teNormal;
  // Technical responsible's security code; only its hash reaches the document.
  int32_t IdCSRT = 0;
  std::string CSRT;

  // Rebuilds Document() and ListaDeAlertas() from the tree. Always true.
  bool GerarXml() override;
  // The bare access key of infCTe.Id followed by "-cte.xml".
  [[nodiscard]] std::string ObterNomeArquivo() override;
  [[nodiscard]] const std::string& ChaveCTe() const { return chaveCTe_; }
  // Field type of qtdRat: three decimals from layout 4.00 on.
  [[nodiscard]] dfe::TZORoTipoCampo TipoCampoQtdRat() const;

 protected:
  [[nodiscard]] std::unique_ptr<dfe::TZORoXmlWriterOptions> CriarOpcoes() override;

 private:
  // Identification and framing.
  No GerarNoInfCTe();
  No GerarNoIde();
  No GerarNoGCompraGov(const TgCompraGovReduzido& g);
  Nos GerarListaInfPercurso();
  No GerarNoProtCTe();
  // Complement.
  No GerarNoCompl();
  No GerarNoFluxo();
  Nos GerarListaPass();
  No GerarNoEntrega();
  Nos GerarListaObs(const TObsContCollection& lista, const std::string& tag, const std::string& descricao);
  // Parties and addresses.
  void AjustarMunicipioUF(int32_t cPais, std::string& UF, std::string& xMun, int32_t& cMun) const;
  // A municipality name (xMun, xMunIni, xMunFim, xMunEnv), 2 to 60 characters.
  No GerarNoMunicipio(std::string_view ID, std::string_view TAG, int ocorrencias, const std::string& xMun);
  No GerarNoIE(const std::string& IE, const std::string& UF);
  No GerarNoEndereco(const std::string& nome, const TEndereco& e);
  // The address fields every address group shares, from xLgr to UF, with their checks
  // (TEndereco, TEnderEmit and TEnderFerro hold them under the same names).
  template <class Endereco>
  No GerarNoEnderecoNacional(const std::string& tag, int32_t cPais, const Endereco& e);
  No GerarNoEmit();
  No GerarNoEnderEmit();
  No GerarNoToma3();
  No GerarNoToma4();
  No GerarNoToma();
  No GerarNoDocumentoTomador(TEndereco& ender, const std::string& CNPJCPF, const std::string& id1,
                             const std::string& id2);
  No GerarParte(const std::string& tag, const std::string& tagEnder, const std::string& CNPJCPF,
                const std::string& IE, const std::string& xNome, const std::string* xFant, const std::string& fone,
                const std::string* ISUF, TEndereco& ender, const std::string& email);
  No GerarRem();
  No GerarExped();
  No GerarReceb();
  No GerarDest();
  No GerarOrigem();
  No GerarDestino();
  No GerarLugarGTVe(const std::string& tag, const TEnderEmit& e);
  [[nodiscard]] std::string NomeParte(const std::string& xNome) const;
  // Date-time with the issuer state's UTC offset; empty for a date never set.
  [[nodiscard]] std::string DataHoraComFuso(vx::TDateTime v) const;
  // Service value and taxes.
  No GerarNoVPrest();
  Nos GerarListaComp(const TCompCollection& lista);
  No GerarNoImp();
  No GerarNoICMS();
  void GerarParDesoneracao(dfe::TZORoXmlNode& pai, double vICMSDeson, const std::string& cBenef);
  No GerarNoICMSUFFim();
  No GerarNoInfTribFed();
  No GerarIBSCBS(const TIBSCBS& ibscbs);
  No GerarEsferaIBSCBS(const std::string& tag, const std::string& tagP, const std::string& idP,
                       const std::string& descP, double p, const TgDif& dif, const TgDevTrib& dev, const TgRed& red,
                       const TgALCZFMCBS* zfm, const std::string& tagV, const std::string& idV,
                       const std::string& descV, double v);
  // Normal content.
  No GerarInfCTeNorm();
  No GerarInfServico();
  Nos GerarInfDocRef();
  Nos GerarSeg();
  Nos GerarPeri(const TPeriCollection& lista);
  Nos GerarVeicNovos();
  No GerarInfServVinc();
  Nos GerarInfGTVe();
  No GerarInfCarga(const TInfCarga& carga);
  // Transported and previous documents.
  No GerarInfDoc();
  Nos GerarInfNF();
  Nos GerarInfNFe(const TInfNFeCollection& lista);
  Nos GerarInfOutros();
  Nos GerarInfDCe(const TInfDCeCollection& lista);
  Nos GerarInfUnidCarga(const TinfUnidCargaCollection& lista);
  Nos GerarInfUnidTransp(const TinfUnidTranspCollection& lista);
  Nos GerarLacres(const TLacreCollection& lista, const std::string& tag, const std::string& id);
  No GerarDocAnt();
  void ChecarSuframa(const std::string& PIN, const std::string& id);
  void ChecarChave(const std::string& valor, const std::string& id, const std::string& tag,
                   const std::string& descricao);
  // Modal groups.
  No GerarInfModal();
  No GerarInfModalSimp();
  No GerarRodo(const TRodo& rodo);
  void GerarRodoLayout200(dfe::TZORoXmlNode& no, const TRodo& rodo);
  No GerarNatCarga(const TNatCarga& nc, int ocorrenciaCIMP);
  Nos GerarFerroEnv(const TFerroEnvCollection& lista);
  No GerarRodoOS();
  No GerarAereo(const TAereo& aereo);
  No GerarAquav(const TAquav& aquav);
  No GerarFerrov(const TFerrov& ferrov);
  No GerarEnderFerro(const TEnderFerro& e);
  No GerarDuto(const TDuto& duto);
  No GerarMultimodal();
  // Complement, annulment and substitution.
  Nos GerarInfCteComp10();
  No GerarInfCteComp();
  No GerarInfCteAnu();
  No GerarInfCteSub(const TInfCteSub& sub);
  No GerarTomaICMS(const TTomaICMS& toma);
  // Billing, payments, totals, downloaders, technical contact.
  No GerarCobr(const TCobr& cobr);
  No GerarPgtoVinc();
  No GerarTotal();
  Nos GerarAutXML();
  No GerarInfRespTec();
  // GTV-e and CT-e Simplificado.
  No GerarDetGTV();
  Nos GerarDet();

  // One "Número de ocorrências ..." alert when count exceeds limite.
  void AlertaOcorrencias(int64_t count, int64_t limite, const std::string& id, const std::string& tag,
                         const std::string& descricao, const std::string& textoLimite = "");
  static void Anexar(dfe::TZORoXmlNode& pai, No no);
  static void Anexar(dfe::TZORoXmlNode& pai, Nos nos);

  TCTe* cte_;
  std::string chaveCTe_;
};

}  // namespace cte
