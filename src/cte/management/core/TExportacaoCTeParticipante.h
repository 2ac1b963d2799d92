#pragma once
// The export of a participant's transmitted CT-e into a folder the user picks:
// each CT-e's XML under "XML", its DACTE under "PDF", the cancellation event of a
// cancelled one beside its XML when asked, and a one-sheet spreadsheet listing
// every CT-e with its outcome. The window gathers the participant, the period
// and the folder; everything else runs here, without windows.
//
// A CT-e that cannot be exported does not stop the run: it becomes an
// occurrence and its row says why. An unexpected failure stops the copying but
// the spreadsheet is still written, marking the CT-e the copying never reached.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/types/TDateTime.h"

namespace platform::db {
class Connection;
}
namespace platform::dataset {
class Query;
}

namespace cte::gestao {

// The roles of one CT-e row, as the query gives them (null codes as 0).
struct TPapeisCTe {
  int32_t codremetente = 0;
  int32_t codexpeditor = 0;
  int32_t codrecebedor = 0;
  int32_t coddestinatario = 0;
  int32_t codtomador = 0;
  std::string tipotomador;
};

class TExportacaoCTeParticipante {
 public:
  // The query reads through the program's main connection, or through that one.
  TExportacaoCTeParticipante();
  explicit TExportacaoCTeParticipante(platform::db::Connection& conexao);
  ~TExportacaoCTeParticipante();
  TExportacaoCTeParticipante(const TExportacaoCTeParticipante&) = delete;
  TExportacaoCTeParticipante& operator=(const TExportacaoCTeParticipante&) = delete;

  // What the window holds: the participant (code and shown text), the optional
  // emission period (whole days) and the cancellation-event check box.
  int32_t CodigoParticipante = 0;
  std::string NomeParticipante;
  std::optional<vx::TDate> DataInicial;
  std::optional<vx::TDate> DataFinal;
  bool IncluirEventoCancelamento = true;

  [[nodiscard]] bool SemPeriodo() const { return !DataInicial && !DataFinal; }

  // The transmitted CT-e in which the participant plays any role, each with its
  // latest transmission row that holds an access key, emitted within the period
  // (the whole end day counts); every value bound. Returns the row count.
  int AbrirConsulta();
  [[nodiscard]] platform::dataset::Query& QCTesParticipante() { return *FConsulta; }
  [[nodiscard]] int Quantidade() const;

  // Runs the whole export into Pasta and returns the summary for the user.
  // The query must be open.
  [[nodiscard]] std::string Exportar(const std::string& Pasta);

  // The copies of every row, with one CT-e service for the run: the message of
  // each CT-e under its codcte (empty when none), the occurrences in order and
  // the count of CT-e exported.
  void ExportarArquivos(const std::string& PastaXml, const std::string& PastaPdf,
                        std::map<int32_t, std::string>& Mensagens, std::vector<std::string>& Ocorrencias,
                        int& Exportados);
  // The spreadsheet of every row; a CT-e without a message in the map was not
  // reached by the copying. Throws what the writer throws; returns its alerts
  // (a text or number written otherwise than it came, by cell).
  std::vector<std::string> GerarRelacao(const std::string& Arquivo, const std::map<int32_t, std::string>& Mensagens);

  // "Todos", "Até d", "A partir de d" or "d1 a d2" (dd/mm/yyyy).
  [[nodiscard]] static std::string TextoPeriodo(const std::optional<vx::TDate>& Inicio,
                                                const std::optional<vx::TDate>& Fim);
  // The roles participant P plays, joined by ", ": Remetente, Expedidor,
  // Recebedor, Destinatário, Tomador (by code, else by the taker type).
  [[nodiscard]] static std::string TextoParticipacao(int32_t P, const TPapeisCTe& Papeis);
  // The spreadsheet's file name for the participant's shown text.
  [[nodiscard]] static std::string NomeArquivoRelacao(const std::string& NomeMostrado);

 private:
  [[nodiscard]] TPapeisCTe PapeisDaLinha() const;

  std::unique_ptr<platform::dataset::Query> FConsulta;
};

}  // namespace cte::gestao
