#pragma once
// Request document of one CT-e event (eventoCTe) built from the first event of
// its list, on the typed field writer: content problems become alerts, the
// document is always produced. The same list is what readers fill and what the
// event service and prints read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cte/model/EnumeracoesCTe.h"
#include "cte/transmission/TInfEventoCollection.h"
#include "dfe/xml/TZORoXmlWriter.h"

namespace cte {

class TEventoCTe : public dfe::TZORoXmlWriter {
 public:
  using No = std::unique_ptr<dfe::TZORoXmlNode>;
  using Nos = std::vector<No>;

  TEventoCTe();
  ~TEventoCTe() override;

  int64_t idLote = 0;
  std::string Versao;
  TVersaoCTe VersaoDF = ve200;
  std::string XmlEnvio;

  [[nodiscard]] TInfEventoCollection& Evento() { return evento_; }
  [[nodiscard]] const TInfEventoCollection& Evento() const { return evento_; }
  // Empties the list and appends copies of the other list's events.
  void SetEvento(const TInfEventoCollection& outra);
  // Copies every field of one event, its lists, signature and result.
  static void CopiarItem(const TInfEventoCollectionItem& origem, TInfEventoCollectionItem& destino);

  // Builds eventoCTe for the first event into XmlEnvio and sets its Id.
  bool GerarXml() override;
  [[nodiscard]] std::string ObterNomeArquivo(dfe::TZORoTipoEvento tpEvento);

  // Reads event documents (eventoCTe, procEventoCTe or a bare infEvento)
  // into the list; false when the text holds no event. Codes kept as read
  // because the program's table lacks them are added to ListaDeAlertas().
  bool LerXML(const std::string& caminhoArquivo);
  bool LerXMLFromString(const std::string& xml);
  // Replaces the list with the events of INI text or an INI file.
  bool LerFromIni(const std::string& iniTexto, bool cce = false);

 protected:
  [[nodiscard]] std::unique_ptr<dfe::TZORoXmlWriterOptions> CriarOpcoes() override;

 private:
  No GerarInfEvento(int idx);
  No GerarDetEvento(int idx);
  No GerarEvCCeCTe(int idx);
  Nos GerarInfCorrecao(int idx);
  No GerarEvCancCTe(int idx);
  No GerarEvEPECCTe(int idx);
  No GerarToma4Evento(int idx);
  No GerarEvRegMultimodal(int idx);
  No GerarEvPrestDesacordo(int idx);
  No GerarEvCancPrestDesacordo(int idx);
  No GerarEvGTV(int idx);
  Nos GerarInfGTV(int idx);
  Nos GerarInfEspecieEvento(int idx, int item);
  No GerarRemEvento(int idx, int item);
  No GerarDestEvento(int idx, int item);
  No GerarParte(const char* tag, const TInfRemDest& p, const char* idCNPJ, const char* idCPF, const char* idIE,
                const char* idUF, const char* idNome);
  No GerarEvCECTe(int idx);
  Nos GerarInfEntrega(int idx);
  No GerarEvCancCECTe(int idx);
  No GerarEvIECTe(int idx);
  No GerarEvCancIECTe(int idx);
  No GerarEvVincPgto(int idx);
  No GerarPgtoEvento(const Tpgto& pgto);
  No GerarEvCancVincPgto(int idx);

  No Grupo(const char* tag);
  static void Anexar(dfe::TZORoXmlNode& pai, No no);
  static void Anexar(dfe::TZORoXmlNode& pai, Nos nos);
  std::string DataHoraComFuso(vx::TDateTime v, const TDetEvento& det) const;
  void AlertaLimite(int64_t count, int64_t limite, const std::string& tag);
  No GerarIE(const std::string& ie, const std::string& uf, const char* id);

  TInfEventoCollection evento_;
};

}  // namespace cte
