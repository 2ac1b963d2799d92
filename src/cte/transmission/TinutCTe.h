#pragma once
// The voiding request of the layouts before 4.00 (inutCTe): built as text with
// its alerts, signed by the service, and read back from a request or a
// processed voiding file (-procInutCTe.xml) for printing. RetInutCTe holds
// the authority's answer read with it.
#include <string>

#include "cte/transmission/TRetInutCTe.h"
#include "dfe/codes/Enumeracoes.h"
#include "dfe/xml/TGerador.h"
#include "dfe/xml/TSignatureTexto.h"

namespace cte {

class TinutCTe {
 public:
  // Files larger than this are refused before they are read.
  static constexpr std::size_t kTamanhoMaximoArquivo = 2 * 1024 * 1024;

  dfe::TGerador Gerador;
  dfe::TZORoTipoAmbiente tpAmb = dfe::taProducao;
  int cUF = 0;
  // Year of four digits or two; written with two (the reduction stays here).
  int ano = 0;
  std::string CNPJ;
  int modelo = 0;
  int serie = 0;
  int nCTIni = 0;
  int nCTFin = 0;
  std::string xJust;
  // "ID" + state + CNPJ + model + series + first and last number, set by GerarXML.
  std::string ID;
  TRetInutCTe RetInutCTe;
  std::string Versao;
  dfe::zcn::TSignature signature;

  // Builds the request into Gerador.ArquivoFormatoXML; true when no alert was
  // recorded (the alerts are in Gerador.ListaDeAlertas; the text is built anyway).
  bool GerarXML();
  // Reads a request or a processed voiding; false when it holds neither.
  bool LerXML(const std::string& caminhoArquivo);
  bool LerXMLFromString(const std::string& xml);
};

}  // namespace cte
