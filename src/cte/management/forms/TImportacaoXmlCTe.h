#pragma once
// The CT-e module's imports that fill the CT-e being entered from XML files:
// the previous carrier's CT-e of a subcontracted service, and the authorised
// NF-e the CT-e carries. Each runs in one transaction: any failure leaves the
// database as it was and the edited CT-e untouched; the entry form's fields
// are set only once everything is stored.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cte::gestao::telas {

// What the previous CT-e sets in the edited CT-e.
struct TDadosCTeAnterior {
  int32_t codcidadeinicioprestacao = 0;
  int32_t codcidadefimprestacao = 0;
  int32_t codremetente = 0;
  int32_t coddestinatario = 0;
  int32_t codexpeditor = 0;
  std::string tiporemetente;
  std::string tipodestinatario;
  std::string tipoexpeditor;
  std::string tipotomador;
  double valordacarga = 0;
  std::string produtopredominante;
  // The file held more documents after the one imported (never read).
  bool outrosDocumentos = false;
  // The document keys of the file the CT-e held already, left out ("NF-e
  // <key>", "CT-e anterior <key>", the latter with the quantities it brings).
  std::vector<std::string> jaNoCTe;
};

class TImportacaoXmlCTe {
 public:
  // Reads the first CT-e of the file through the module's CT-e component
  // (documents after it are neither read nor kept), finds or creates its
  // sender, consignee and issuer (the shipper of this CT-e) and, for a CT-e
  // key above 0, adds its cargo quantities, its NF-e keys and one
  // previous-document row, all in one transaction under the CT-e's lock
  // (TAlteracaoCTe): EvxCTe with the reason, nothing written, when another
  // station is sending the CT-e or it was sent. Raises on anything else that
  // fails (a file that is not a CT-e, a participant that cannot be found or
  // created, a database error) with nothing written; ECTeAnteriorRecusado for
  // a document with a value that is no number ("qCarga: Conteúdo inválido
  // [nan]"), naming the field. A key the CT-e holds already is not added
  // again: an NF-e key it lists, or the previous document with the cargo
  // quantities that come with it (the file imported once more); they are
  // named in jaNoCTe. An NF-e key the file lists several times is added once. The parties are found or created one CNPJ/CPF at a
  // time across stations, their locks taken in the documents' order.
  [[nodiscard]] static TDadosCTeAnterior LerCTeAnterior(int32_t codcte, const std::string& arquivo);

  // The user's routine: asks, lets the user pick the file, imports it and
  // hands the values to aplicar (the entry form sets its fields and refreshes
  // its party lookups). "Arquivo Inválido" for a missing file, "Arquivos
  // Inválido" for any failure of the import (with the reason on a second line
  // for a refused value); a CT-e held or sent elsewhere is refused with that
  // reason alone. A file of several documents imports the first and says so
  // afterwards, as it says which of its keys the CT-e held already
  // ("Já estavam neste CT-e e não foram importados de novo:" and one line each).
  static void ImportarCTeAnterior(int32_t codcte, const std::function<void(const TDadosCTeAnterior&)>& aplicar);

  // The user's routine behind "Importar XML Nf-e": asks, lets the user pick
  // the files, imports them and lists the files left out. The sum of the
  // imported notes' values, to be set as the cargo value; nothing when no
  // note was imported (answer no, no file chosen, every file refused, the
  // CT-e held or sent elsewhere, said with its reason, or a database
  // failure), in which case the CT-e's rows are unchanged.
  [[nodiscard]] static std::optional<double> ImportarXMLNFe(int32_t codcte);

  // The open dialogs (tests answer them): one XML file ("" when cancelled),
  // several XML files (empty when cancelled).
  static std::function<std::string()> EscolherXml;
  static std::function<std::vector<std::string>()> EscolherXmlsNFe;
};

}  // namespace cte::gestao::telas
