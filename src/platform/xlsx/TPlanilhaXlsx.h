#pragma once
// A one-sheet spreadsheet (.xlsx) written without any spreadsheet library: the
// caller adds rows and cells in reading order, sets column widths and frozen
// top rows, and saves once. Every text is an inline string, so the package has
// six parts and no shared-strings part; seven fixed cell formats cover header,
// bold, text, integer, decimal, date and date-time.
//
// Texts are UTF-8 and kept as written (a carriage return reads back as one),
// but for what XML 1.0 cannot carry: control characters other than tab, line
// feed and carriage return are dropped, U+FFFE, U+FFFF and bytes that are not
// UTF-8 become U+FFFD, so every reader opens the package. A number or date
// with no value a sheet can hold (NaN, infinity, a year outside 1..9999) is
// an empty cell. Each such change is told in Alertas(), naming the cell.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types/TDateTime.h"
#include "platform/xlsx/EPlanilhaXlsx.h"

namespace platform::xlsx {

class TPlanilhaXlsx {
 public:
  // The sheet name is cleaned once: "[ ] : * ? / \", tab and line breaks
  // become blanks, other control characters go, it keeps at most 31 UTF-16
  // units (whole characters) and no outer blanks; an empty result is
  // "Planilha1".
  explicit TPlanilhaXlsx(const std::string& NomeAba);
  TPlanilhaXlsx(const TPlanilhaXlsx&) = delete;
  TPlanilhaXlsx& operator=(const TPlanilhaXlsx&) = delete;

  // Width in characters of a 1-based column; a column below 1 is ignored.
  void Largura(int32_t Coluna, double Caracteres);
  // Rows frozen at the top; 0 or less freezes nothing.
  void CongelarLinhas(int32_t Quantidade);
  // Closes the open row (if any) and opens the next one.
  void NovaLinha();

  // Cells go to the next column of the open row; a row is opened first when
  // none is.
  void Cabecalho(const std::string& Valor);
  void Negrito(const std::string& Valor);
  void Texto(const std::string& Valor);
  void Inteiro(int64_t Valor);
  void Decimal(double Valor);
  // The day only (the time of day is dropped).
  void Data(vx::TDateTime Valor);
  void DataHora(vx::TDateTime Valor);
  // Leaves the next column empty.
  void Vazio();

  // Closes the open row and writes the package. The file is written beside
  // the target under a temporary name and renamed over it only when whole, so
  // a failed save leaves an existing file as it was. Throws EPlanilhaXlsx.
  void SalvarComo(const std::string& Arquivo);

  // What was written otherwise than given, one line each, in the order of
  // the calls ("Célula C7: valor infinito gravado como célula vazia.").
  [[nodiscard]] const std::vector<std::string>& Alertas() const { return FAlertas; }

 private:
  void FecharLinha();
  void AdicionarCelula(const std::string& valor, int estilo, bool textoInline);
  // The reference of the current cell ("C7").
  [[nodiscard]] std::string Referencia() const;
  // False, with the next column left empty and an alert, for NaN and
  // infinity (and, for dates, a day outside the years 1 to 9999).
  bool NumeroFinito(double Valor);
  bool DataNaPlanilha(double Valor);
  [[nodiscard]] std::string Planilha() const;
  [[nodiscard]] std::string Pasta() const;

  std::string FNomeAba;
  std::vector<std::string> FAlertas;
  std::string FLinhas;
  std::vector<double> FLarguras;
  int32_t FLinha = 0;
  int32_t FColuna = 0;
  bool FLinhaAberta = false;
  int32_t FLinhasCongeladas = 0;
};

}  // namespace platform::xlsx
