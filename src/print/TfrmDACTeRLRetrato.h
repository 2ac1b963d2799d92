#pragma once
// The A4 portrait DACTE: 27 page-header bands in a fixed order, each switched on by its
// own rule, the report preparation that sizes the value and mode bands, the header with
// barcode and QR code, the receipt stubs, the observations with the status watermark
// and the footer. The bands of parties, cargo, values, document list and transport
// modes stand here with their heights and rules; their contents are added beside them.
#include <memory>
#include <string>
#include <vector>

#include "print/TListaDocumentosDACTe.h"
#include "print/TfrmDACTeRL.h"

namespace platform::report {
class TBanda;
}
namespace cte {
class TPeriCollection;
}

namespace print {

class TfrmDACTeRLRetrato : public TfrmDACTeRL {
 public:
  static constexpr double LarguraBanda = 742;

  static std::unique_ptr<TfrmDACTeRL> Novo();
  static void Imprimir(TZORoCTeDACTeRL& dacte, const std::vector<cte::TCTe*>& documentos);
  static void SalvarPDF(TZORoCTeDACTeRL& dacte, cte::TCTe& documento, const std::string& arquivo);
  static void SalvarPDF(TZORoCTeDACTeRL& dacte, cte::TCTe& documento, std::string& fluxo);

  // Process-wide text that, when not empty, replaces the composed protocol line of the
  // header; empty at start.
  static void ProtocoloCTe(const std::string& protocolo);
  [[nodiscard]] static const std::string& ProtocoloCTe();

  // Authorised for the layout: 100, and 150 (authorised out of time) alike.
  [[nodiscard]] static bool AutorizadoUso(int cStat) { return cStat == 100 || cStat == 150; }

  void Montar() override;

  // The dangerous goods the band lists: an air document's own group (their place from
  // layout 3.00 on) when it has items, the document-level group of the older layouts
  // otherwise.
  [[nodiscard]] static const cte::TPeriCollection& ProdutosPerigosos(const cte::TCTe& c);
  // Weight column of a measure type in kilograms or tons: 0 gross, 1 calculation base,
  // 2 measured (every other type). Letter case, accents and blanks do not count.
  [[nodiscard]] static int ColunaDePeso(const std::string& tpMed);

  // Composed by the preparation, for the stubs and for checks.
  std::string ResumoCanhoto;
  [[nodiscard]] const std::string& TextoObservacoes() const { return textoObs_; }
  [[nodiscard]] const std::string& MarcaDAguaStatus() const { return marcaStatus_; }
  // The document list, built before the first band.
  [[nodiscard]] const TListaDocumentosDACTe& Documentos() const { return documentos_; }

 private:
  int Linhas = 0;
  bool rlb_07_HeaderItensPrinted = false;
  bool rlb_06_ValorPrestacaoPrinted = false;
  std::string textoObs_;
  std::string marcaStatus_;
  std::string marcaPagina_;  // marking under the header of every page; empty: none
  TListaDocumentosDACTe documentos_;
  std::size_t proximaLinha_ = 0;  // next row of the document list to print
  bool listaAtiva_ = false;

  platform::report::TBanda& Banda(const char* nome);
  void CriarBandas();
  void CriarRegrasDeBandas();
  void PrepararRelatorio();

  // Header and stubs.
  void MontarDivisaoRecibo();
  void MontarRecibo();
  void MontarReciboBarra();
  void MontarReciboAereo();
  void MontarCabecalho();
  void PrepararCabecalho();
  void PrepararRecibos();
  void PosicionarRecibo();
  void PrepararEmitente();
  void PrepararCamposCabecalho();
  void PrepararProtocolo();
  // Every page of a document without fiscal value carries its marking under the header.
  void PrepararMarcaPagina();

  // Data bands.
  void MontarDadosDACTe();
  void MontarDadosDACTeOS();
  void MontarDadosNotaFiscal();
  void MontarComplemento();
  void MontarProdutosPerigosos();
  void MontarPrestacaoServicoOS();
  void MontarValorPrestacao();
  void MontarAnuladoSubstituido();
  void MontarVeiculosNovos();
  void MontarDadosSeguradora();
  void MontarDadosExcEmitente();
  void PrepararDados();
  void PrepararPartes();
  void PrepararCarga();
  void PrepararValores();
  void PrepararDadosOS();
  void PrepararComplemento();
  void PrepararAnuladoSubstituido();
  void PrepararPerigososEVeiculos();
  void PrepararSeguradora();
  void PrepararExcEmitente();

  // Document list.
  void MontarDocumentos();
  void PrepararDocumentos();
  [[nodiscard]] bool ImprimirDocumentos(platform::report::TBanda& banda, int pagina, bool transporte);

  // Transport modes.
  void MontarModRodoviario();
  void MontarModRodoviarioLotacao();
  void MontarModAereo();
  void MontarFluxoCarga();
  void MontarModAquaviario();
  void PrepararModais();

  // Observations and footer.
  void MontarObs();
  void MontarSistema();
  void PrepararMarcaSituacao();
  void PrepararObs(platform::report::TBanda& banda);
  void PrepararSistema(platform::report::TBanda& banda);
};

}  // namespace print
