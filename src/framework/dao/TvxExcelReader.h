#pragma once
// Reads the first worksheet of an .xlsx file row by row. Row 1 holds the column
// titles (compared trimmed and upper-cased); the data rows walked are those
// from 2 on that the sheet has (a row element or a cell), in order, up to the
// last that holds a cell: a sheet is as long as the rows and cells it has,
// never as the range it declares or the row number of one far cell. The
// file is read whole at creation (zip + XML); numbers come as floats, cells
// with a date format as dates.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/dao/EvxExcel.h"
#include "framework/dao/TvxExcelField.h"

namespace vx {

class TvxExcelReader {
 public:
  // A worksheet's own limits: a cell past them is refused, not counted into
  // the used range.
  static constexpr int kMaxLinhas = 1048576;
  static constexpr int kMaxColunas = 16384;  // XFD
  // Uncompressed bytes read from one part of the file at most.
  static constexpr unsigned long long kMaxBytesParte = 128ull << 20;
  // Nodes the tree of one part may hold: a sheet of some 800,000 filled cells,
  // far more than an import takes, while a part of tiny empty elements stays
  // within a few hundred megabytes.
  static constexpr std::size_t kMaxNosParte = std::size_t{1} << 22;

  // Throws EvxExcel naming the file and the part that could not be read, also
  // for a part above kMaxBytesParte or kMaxNosParte, a DTD, a cell past the
  // limits above, or a number the file's markup gives that is not a whole
  // number in range (a shared text's index, a style, a number format).
  explicit TvxExcelReader(const std::string& AFileName);
  ~TvxExcelReader();

  void First() { FPosicao = 0; }
  void Next() { ++FPosicao; }
  [[nodiscard]] bool Eof() const { return FPosicao >= FLinhas.size(); }
  // The sheet's number of the current row (2 or more); 0 past the end.
  [[nodiscard]] int CurrentRow() const { return Eof() ? 0 : FLinhas[FPosicao]; }
  [[nodiscard]] bool FieldExists(const std::string& AName) const;
  // The current row's cell under that title; nullptr when no title matches. The
  // object stays valid until the next call or the reader's end, and names
  // its column (the sheet's title) and cell ("B7") in its errors.
  TvxExcelField* FieldByName(const std::string& AName);

  // The last row and column that hold a cell (their numbers in the sheet).
  [[nodiscard]] int RowCount() const { return FRowCount; }
  [[nodiscard]] int ColCount() const { return FColCount; }
  // How many data rows First .. Eof walks.
  [[nodiscard]] std::size_t DataRows() const { return FLinhas.size(); }

 private:
  void Abrir(const std::string& AFileName);
  [[nodiscard]] int Indice(const std::string& AName) const;

  int FRowCount = 0;
  int FColCount = 0;
  // The rows walked, ascending, and the current one's place.
  std::vector<int> FLinhas;
  std::size_t FPosicao = 0;
  std::vector<std::string> FHeader;   // compared: trimmed, upper-cased
  std::vector<std::string> FTitulos;  // as the sheet writes them, trimmed
  std::map<std::pair<int, int>, TVariant> FCells;  // (row, column), 1-based
  std::unique_ptr<TvxExcelField> FLastField;
};

}  // namespace vx
