#pragma once
// The A4 portrait event page: title, the CT-e's identification with its key barcode, the
// issuer and the taker (only with a CT-e), the event's registration data, the event's
// own content (conditions of use, justification, values, coordinates), the corrected
// fields of a correction letter and the print-time footer.
#include <memory>
#include <string>
#include <vector>

#include "dfe/codes/Enumeracoes.h"
#include "print/TfrmCTeDAEventoRL.h"

namespace platform::report {
class TBanda;
}

namespace print {

class TfrmCTeDAEventoRLRetrato : public TfrmCTeDAEventoRL {
 public:
  static constexpr double LarguraBanda = 742;
  static constexpr double AlturaCorrecao = 352;

  static std::unique_ptr<TfrmCTeDAEventoRL> Novo();
  static void Imprimir(TZORoCTeDACTeRL& dacte, cte::TInfEventoCollectionItem& evento, cte::TCTe* documento);
  static void SalvarPDF(TZORoCTeDACTeRL& dacte, cte::TInfEventoCollectionItem& evento, const std::string& arquivo,
                        cte::TCTe* documento);
  static void SalvarPDF(TZORoCTeDACTeRL& dacte, const std::vector<TEventoComCTe>& eventos, std::string& fluxo);

  // Title line of band 1 and caption of the event band; a kind outside the printed
  // table keeps the correction letter's texts.
  [[nodiscard]] static std::string TituloEvento(dfe::TZORoTipoEvento tipo);
  [[nodiscard]] static std::string LegendaEvento(dfe::TZORoTipoEvento tipo);
  // The eleven kinds whose content the conditions band prints.
  [[nodiscard]] static bool TipoComDescricao(dfe::TZORoTipoEvento tipo);
  // Caption and lines of the conditions band's text area for the event.
  [[nodiscard]] static std::string LegendaCondicoes(dfe::TZORoTipoEvento tipo);
  [[nodiscard]] static std::string LinhasCondicoes(const cte::TInfEventoCollectionItem& evento);

  void Montar() override;

 private:
  platform::report::TBanda& Banda(const char* nome);
  void CriarBandas();
  void MontarTitulo();
  void MontarDocumento();
  void MontarParte(const char* banda, const std::string& nome, const std::string& legenda,
                   const std::string& legendaCNPJ);
  void MontarEvento();
  void MontarCondicoes();
  void MontarCorrecao();
  void MontarCorrecaoExtra();
  void MontarSistema();
  void Preparar();
  void PrepararDocumento();
  void PrepararDocumentoDaChave(const std::string& chave);
  void PrepararEmitente();
  void PrepararTomador();
  void PrepararEvento();
  void PrepararCondicoes();
  void PrepararCorrecao();
  void PrepararSistema();

  // Corrections that do not fit the correction band: where they start, how many.
  int primeiraCorrecaoExtra_ = 0;
  int correcoesExtras_ = 0;
};

}  // namespace print
