#include "framework/dao/TvxExcelReader.h"

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <new>
#include <set>
#include <stdexcept>

#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"
#include "platform/xml/ElementoXml.h"
#include "platform/xml/LeituraXml.h"

namespace vx {
namespace {

struct ZipDeleter {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileDeleter {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Doc = platform::xml::DocumentoPtr;
using Elemento = platform::xml::ElementoXml;

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

std::string Excede(const std::string& nome, const std::string& arquivo) {
  return "\"" + nome + "\" em " + arquivo + " passa de " + std::to_string(TvxExcelReader::kMaxBytesParte >> 20) +
         " MiB descompactado";
}

// The entry's bytes; false when the archive has no such entry. The size an
// archive claims is its own word: a claim above the limit is refused before
// anything is allocated, and the bytes actually inflated are counted as they
// come, so a false claim cannot carry more through.
bool LeEntrada(zip_t* z, const std::string& nome, std::string& out, const std::string& arquivo) {
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat(z, nome.c_str(), 0, &st) != 0) return false;
  if ((st.valid & ZIP_STAT_SIZE) != 0 && st.size > TvxExcelReader::kMaxBytesParte) throw EvxExcel(Excede(nome, arquivo));
  std::unique_ptr<zip_file_t, ZipFileDeleter> f(zip_fopen(z, nome.c_str(), 0));
  if (!f) throw EvxExcel("não foi possível ler \"" + nome + "\" em " + arquivo);
  out.clear();
  std::string bloco(64 * 1024, '\0');
  for (;;) {
    const zip_int64_t n = zip_fread(f.get(), bloco.data(), bloco.size());
    if (n < 0) throw EvxExcel("leitura incompleta de \"" + nome + "\" em " + arquivo);
    if (n == 0) break;
    if (out.size() + static_cast<size_t>(n) > TvxExcelReader::kMaxBytesParte) throw EvxExcel(Excede(nome, arquivo));
    out.append(bloco.data(), static_cast<size_t>(n));
  }
  return true;
}

// libxml2's own size and depth limits stay in force and a DTD is refused: a
// spreadsheet part never declares entities, which is how a few hundred bytes
// become a cell of hundreds of megabytes.
Doc Analisa(const std::string& xml, const std::string& nome, const std::string& arquivo) {
  platform::xml::LeituraXml::Falha falha;
  Doc d = platform::xml::LeituraXml::Ler(xml, falha, TvxExcelReader::kMaxNosParte);
  if (!Elemento::Raiz(d))
    throw EvxExcel("XML inválido em \"" + nome + "\" de " + arquivo + (falha.mensagem.empty() ? "" : ": " + falha.mensagem));
  return d;
}

// Text of the <t> elements under n (rich text runs), skipping phonetic runs.
void JuntaT(const Elemento& n, std::string& out) {
  for (Elemento c = n.PrimeiroFilho(); c; c = c.Proximo()) {
    if (c.E("t")) out += c.Texto();
    else if (!c.E("rPh")) JuntaT(c, out);
  }
}

// n, its following siblings and every element inside them, in document order.
template <class F>
void Percorre(const Elemento& n, const F& f) {
  for (Elemento c = n; c; c = c.Proximo()) {
    f(c);
    Percorre(c.PrimeiroFilho(), f);
  }
}

// A number format that shows a date or a time.
bool FormatoData(const std::string& codigo) {
  bool entreAspas = false;
  int colchete = 0;
  for (char ch : codigo) {
    if (ch == '"') entreAspas = !entreAspas;
    if (entreAspas) continue;
    if (ch == '[') ++colchete;
    else if (ch == ']') colchete = colchete > 0 ? colchete - 1 : 0;
    else if (colchete == 0) {
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 's') return true;
    }
  }
  return false;
}

// A number the file's markup gives (an index, an id): digits only, within an
// int, or the file is refused naming it (oque(): what it is and where); an
// absent attribute is `ausente`. Read as atoi would, "12abc" would point at
// entry 12 and "x" at entry 0.
template <class Oque>
int NumeroMarcacao(const std::string& texto, int ausente, const Oque& oque) {
  if (texto.empty()) return ausente;
  int n = 0;
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), n);
  if (r.ec != std::errc() || r.ptr != texto.data() + texto.size() || n < 0)
    throw EvxExcel(oque() + " não é um número inteiro válido: \"" + texto + "\"");
  return n;
}

// 1 -> "A", 27 -> "AA", 16384 -> "XFD".
std::string LetrasColuna(int coluna) {
  std::string letras;
  for (; coluna > 0; coluna = (coluna - 1) / 26) letras.insert(letras.begin(), static_cast<char>('A' + (coluna - 1) % 26));
  return letras;
}

bool IdData(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58); }

// "BC12" -> (12, 55). False for text that is no cell reference; a reference
// past the last row or column a worksheet can have raises, before any count
// can overflow: the used range, and with it the rows a caller walks, comes
// from these numbers.
bool Referencia(const std::string& ref, int& linha, int& coluna, const std::string& arquivo) {
  auto foraDosLimites = [&] {
    return EvxExcel("a célula \"" + ref + "\" de " + arquivo + " está fora dos limites de uma planilha (" +
                    std::to_string(TvxExcelReader::kMaxLinhas) + " linhas, " +
                    std::to_string(TvxExcelReader::kMaxColunas) + " colunas)");
  };
  size_t i = 0;
  coluna = 0;
  while (i < ref.size() && std::isalpha(static_cast<unsigned char>(ref[i]))) {
    coluna = coluna * 26 + (std::toupper(static_cast<unsigned char>(ref[i++])) - 'A' + 1);
    if (coluna > TvxExcelReader::kMaxColunas) throw foraDosLimites();
  }
  linha = 0;
  while (i < ref.size() && std::isdigit(static_cast<unsigned char>(ref[i]))) {
    linha = linha * 10 + (ref[i++] - '0');
    if (linha > TvxExcelReader::kMaxLinhas) throw foraDosLimites();
  }
  return coluna > 0 && linha > 0 && i == ref.size();
}

}  // namespace

TvxExcelReader::TvxExcelReader(const std::string& AFileName) {
  // Whatever the file holds, the caller sees this reader's own error.
  try {
    Abrir(AFileName);
  } catch (const std::bad_alloc&) {
    throw EvxExcel("memória insuficiente para ler a planilha " + AFileName);
  } catch (const std::length_error&) {
    throw EvxExcel("memória insuficiente para ler a planilha " + AFileName);
  }
}

void TvxExcelReader::Abrir(const std::string& AFileName) {
  int erro = 0;
  std::unique_ptr<zip_t, ZipDeleter> z(zip_open(AFileName.c_str(), ZIP_RDONLY, &erro));
  if (!z) throw EvxExcel("não foi possível abrir a planilha " + AFileName + " (arquivo ausente ou não é .xlsx)");

  std::string xml;
  if (!LeEntrada(z.get(), "xl/workbook.xml", xml, AFileName)) throw EvxExcel(AFileName + " não tem xl/workbook.xml");
  std::string rid;
  {
    Doc wb = Analisa(xml, "xl/workbook.xml", AFileName);
    Percorre(Elemento::Raiz(wb), [&](const Elemento& n) {
      if (rid.empty() && n.E("sheet")) rid = n.Atributo("id");
    });
  }
  if (rid.empty()) throw EvxExcel(AFileName + " não tem planilhas");
  std::string alvo;
  if (LeEntrada(z.get(), "xl/_rels/workbook.xml.rels", xml, AFileName)) {
    Doc rels = Analisa(xml, "xl/_rels/workbook.xml.rels", AFileName);
    Percorre(Elemento::Raiz(rels), [&](const Elemento& n) {
      if (n.E("Relationship") && n.Atributo("Id") == rid) alvo = n.Atributo("Target");
    });
  }
  if (alvo.empty()) throw EvxExcel(AFileName + ": a primeira planilha não foi encontrada");
  alvo = alvo[0] == '/' ? alvo.substr(1) : "xl/" + alvo;

  std::vector<std::string> compartilhados;
  if (LeEntrada(z.get(), "xl/sharedStrings.xml", xml, AFileName)) {
    Doc ss = Analisa(xml, "xl/sharedStrings.xml", AFileName);
    for (Elemento n = Elemento::Raiz(ss).PrimeiroFilho(); n; n = n.Proximo()) {
      if (!n.E("si")) continue;
      std::string s;
      JuntaT(n, s);
      compartilhados.push_back(std::move(s));
    }
  }

  std::vector<bool> estiloData;
  if (LeEntrada(z.get(), "xl/styles.xml", xml, AFileName)) {
    Doc st = Analisa(xml, "xl/styles.xml", AFileName);
    std::set<int> formatosData;
    const auto formato = [&AFileName] { return "Um numFmtId de \"xl/styles.xml\" em " + AFileName; };
    Percorre(Elemento::Raiz(st), [&](const Elemento& n) {
      if (n.E("numFmt") && FormatoData(n.Atributo("formatCode")))
        formatosData.insert(NumeroMarcacao(n.Atributo("numFmtId"), 0, formato));
    });
    Percorre(Elemento::Raiz(st), [&](const Elemento& n) {
      if (!n.E("cellXfs")) return;
      for (Elemento x = n.PrimeiroFilho(); x; x = x.Proximo()) {
        if (!x.E("xf")) continue;
        const int id = NumeroMarcacao(x.Atributo("numFmtId"), 0, formato);
        estiloData.push_back(IdData(id) || formatosData.count(id) > 0);
      }
    });
  }

  if (!LeEntrada(z.get(), alvo, xml, AFileName)) throw EvxExcel(AFileName + " não tem " + alvo);
  Doc sh = Analisa(xml, alvo, AFileName);
  Percorre(Elemento::Raiz(sh), [&](const Elemento& c) {
    // A row element without cells is an empty row the sheet has.
    if (c.E("row")) {
      const std::string r = c.Atributo("r");
      if (r.empty() || r.size() > 7 || r.find_first_not_of("0123456789") != std::string::npos) return;
      const int linha = std::stoi(r);
      if (linha >= 2 && linha <= kMaxLinhas) FLinhas.push_back(linha);
      return;
    }
    if (!c.E("c")) return;
    int linha = 0, coluna = 0;
    if (!Referencia(c.Atributo("r"), linha, coluna, AFileName)) return;
    FRowCount = std::max(FRowCount, linha);
    FColCount = std::max(FColCount, coluna);
    if (linha >= 2) FLinhas.push_back(linha);
    const std::string t = c.Atributo("t");
    const std::string s = c.Atributo("s");
    std::string v;
    bool temV = false;
    for (Elemento x = c.PrimeiroFilho(); x; x = x.Proximo()) {
      if (x.E("v")) {
        v = x.Texto();
        temV = true;
      } else if (x.E("is")) {
        JuntaT(x, v);
        temV = true;
      }
    }
    if (!temV) return;
    TVariant valor;
    const auto celula = [&](const char* oque) { return std::string(oque) + " da célula " + c.Atributo("r") + " em " + AFileName; };
    if (t == "s") {
      const auto i = static_cast<size_t>(NumeroMarcacao(v, -1, [&] { return celula("O índice de texto"); }));
      valor = i < compartilhados.size() ? compartilhados[i] : std::string();
    } else if (t == "str" || t == "inlineStr" || t == "e") {
      valor = v;
    } else if (t == "b") {
      valor = v == "1";
    } else {
      double d = 0;
      if (!TryStrToFloat(v, d, FormatoPonto())) {
        // A number cell that holds no number is refused rather than read as
        // blank (0); another kind of cell ("d", an ISO date) stays unread.
        if ((t.empty() || t == "n") && !Trim(v).empty())
          throw EvxExcel(celula("O número") + " não é um número: \"" + v + "\"");
        return;
      }
      const auto estilo = static_cast<size_t>(NumeroMarcacao(s, 0, [&] { return celula("O estilo"); }));
      if (!s.empty() && estilo < estiloData.size() && estiloData[estilo]) valor = TDateTime(d);
      else valor = d;
    }
    FCells[{linha, coluna}] = std::move(valor);
  });
  // Rows may come in any order and a row's cells one by one: each row once,
  // ascending, up to the last that holds a cell.
  std::sort(FLinhas.begin(), FLinhas.end());
  FLinhas.erase(std::unique(FLinhas.begin(), FLinhas.end()), FLinhas.end());
  FLinhas.erase(std::upper_bound(FLinhas.begin(), FLinhas.end(), FRowCount), FLinhas.end());
  // The titles: the cells row 1 holds, by column; the columns between them
  // are empty titles no name matches.
  for (auto it = FCells.lower_bound({1, 1}); it != FCells.end() && it->first.first == 1; ++it) {
    FHeader.resize(static_cast<std::size_t>(it->first.second));
    FTitulos.resize(FHeader.size());
    FTitulos.back() = Trim(it->second.ToText());
    FHeader.back() = Upper(FTitulos.back());
  }
}

TvxExcelReader::~TvxExcelReader() = default;

int TvxExcelReader::Indice(const std::string& AName) const {
  const std::string nome = Upper(Trim(AName));
  for (size_t i = 0; i < FHeader.size(); ++i)
    if (FHeader[i] == nome) return static_cast<int>(i);
  return -1;
}

bool TvxExcelReader::FieldExists(const std::string& AName) const { return Indice(AName) >= 0; }

TvxExcelField* TvxExcelReader::FieldByName(const std::string& AName) {
  FLastField.reset();
  const int i = Indice(AName);
  if (i < 0) return nullptr;
  auto it = FCells.find({CurrentRow(), i + 1});
  FLastField = std::make_unique<TvxExcelField>(
      it == FCells.end() ? TVariant() : it->second,
      "da coluna \"" + FTitulos[static_cast<std::size_t>(i)] + "\" (célula " + LetrasColuna(i + 1) +
          std::to_string(CurrentRow()) + ")");
  return FLastField.get();
}

}  // namespace vx
