#pragma once
// The A4 portrait print of a number voiding: what was voided (issuer, state,
// environment, year, model, series, first and last number), the justification
// and the authority's answer (status, protocol, time of registration). Built
// for the component's voiding request read from a processed voiding file; the
// CT-e given with it only lends the issuer's name.
#include <memory>
#include <string>

#include "platform/report/TRelatorio.h"
#include "platform/report/TSaidaRelatorio.h"

namespace cte {
class TCTe;
class TinutCTe;
}  // namespace cte

namespace print {

class TZORoCTeDACTeRL;

class TfrmCTeDAInutilizacaoRL {
 public:
  static constexpr double LarguraBanda = 742;
  static constexpr const char* kTitulo = "INUTILIZAÇÃO DE NUMERAÇÃO DO CT-e";

  TfrmCTeDAInutilizacaoRL(const TfrmCTeDAInutilizacaoRL&) = delete;
  TfrmCTeDAInutilizacaoRL& operator=(const TfrmCTeDAInutilizacaoRL&) = delete;

  platform::report::TRelatorio RLInutilizacao;
  platform::report::TDocumentoPdf RLPDFFilter1;

  // Prints or previews the voiding page.
  static void Imprimir(TZORoCTeDACTeRL& dacte, const cte::TinutCTe& inutilizacao, const cte::TCTe* documento);
  // The voiding page as a PDF file with the component's margins.
  static void SalvarPDF(TZORoCTeDACTeRL& dacte, const cte::TinutCTe& inutilizacao, const std::string& arquivo,
                        const cte::TCTe* documento);

 private:
  TfrmCTeDAInutilizacaoRL(TZORoCTeDACTeRL& dacte, const cte::TinutCTe& inutilizacao, const cte::TCTe* documento);
  void Montar();
  void Preparar();

  TZORoCTeDACTeRL& fpDACTe;
  const cte::TinutCTe& fpInutCTe;
  const cte::TCTe* fpCTe;
};

}  // namespace print
