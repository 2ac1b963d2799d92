#include "platform/xlsx/TPlanilhaXlsx.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <utility>

#include "platform/types/NumeroTexto.h"

namespace platform::xlsx {

namespace {

constexpr const char* kDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
constexpr const char* kNsPrincipal = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kNsRelacoes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

constexpr const char* kTiposConteudo =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

constexpr const char* kRelacoesPacote =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>"
    "</Relationships>";

constexpr const char* kRelacoesPasta =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "</Relationships>";

// Cell formats by index: 0 text, 1 header, 2 integer, 3 decimal, 4 date,
// 5 date-time, 6 bold.
constexpr const char* kEstilos =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy hh:mm\"/></numFmts>"
    "<fonts count=\"2\">"
    "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "</fonts>"
    "<fills count=\"3\">"
    "<fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill>"
    "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFD9E1F2\"/><bgColor indexed=\"64\"/></patternFill></fill>"
    "</fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"7\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyFill=\"1\"/>"
    "<xf numFmtId=\"1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"4\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"14\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "</cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

constexpr int kEstiloCabecalho = 1;
constexpr int kEstiloInteiro = 2;
constexpr int kEstiloDecimal = 3;
constexpr int kEstiloData = 4;
constexpr int kEstiloDataHora = 5;
constexpr int kEstiloNegrito = 6;

constexpr const char* kSubstituto = "\xEF\xBF\xBD";  // U+FFFD

// One character of UTF-8 text starting at i: its code point and byte length.
// A byte that starts no valid sequence (stray continuation, overlong form,
// surrogate, beyond U+10FFFF, cut short) is one invalid unit of length 1.
struct Caractere {
  char32_t codigo = 0;
  std::size_t tamanho = 1;
  bool valido = false;
};

Caractere Decodificar(const std::string& s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  Caractere c;
  const unsigned char b0 = b(i);
  if (b0 < 0x80) return {b0, 1, true};
  std::size_t n = 0;
  char32_t cp = 0, minimo = 0;
  if ((b0 & 0xE0) == 0xC0) n = 2, cp = b0 & 0x1F, minimo = 0x80;
  else if ((b0 & 0xF0) == 0xE0) n = 3, cp = b0 & 0x0F, minimo = 0x800;
  else if ((b0 & 0xF8) == 0xF0) n = 4, cp = b0 & 0x07, minimo = 0x10000;
  else return c;
  if (i + n > s.size()) return c;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return c;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return c;
  return {cp, n, true};
}

// XML 1.0 holds tab, line feed, carriage return and the characters from
// U+0020 on, but for the surrogates (never valid UTF-8, so already invalid
// units here) and U+FFFE and U+FFFF. A sheet with any other character is a
// file no reader opens.
bool ControleProibido(char32_t c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }
bool NaoCaractere(char32_t c) { return c == 0xFFFE || c == 0xFFFF; }

// A cell's text for the sheet: "&", "<", ">" and the double quote escaped; a
// carriage return written as a reference, since a reader turns a literal one
// (alone or before a line feed) into a line feed; control characters XML
// cannot hold dropped; U+FFFE, U+FFFF and bytes that are not UTF-8 replaced
// by U+FFFD. `alterados` counts the characters dropped or replaced.
std::string EscaparXml(const std::string& s, int& alterados) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const Caractere c = Decodificar(s, i);
    if (!c.valido || NaoCaractere(c.codigo)) r += kSubstituto, ++alterados;
    else if (ControleProibido(c.codigo)) ++alterados;
    else if (c.codigo == '&') r += "&amp;";
    else if (c.codigo == '<') r += "&lt;";
    else if (c.codigo == '>') r += "&gt;";
    else if (c.codigo == '"') r += "&quot;";
    else if (c.codigo == '\r') r += "&#13;";
    else r.append(s, i, c.tamanho);
    i += c.tamanho;
  }
  return r;
}

std::string EscaparXml(const std::string& s) {
  int alterados = 0;
  return EscaparXml(s, alterados);
}

// What the clerk is told for a text that lost characters.
std::string AlertaCaracteres(const std::string& onde, int n) {
  return onde + ": " + std::to_string(n) +
         (n == 1 ? " caractere que a planilha não aceita foi retirado ou trocado por \"\xEF\xBF\xBD\"."
                 : " caracteres que a planilha não aceita foram retirados ou trocados por \"\xEF\xBF\xBD\".");
}

// The sheet name a spreadsheet program accepts: no "[ ] : * ? / \", at most 31
// UTF-16 units, never empty. A character that would only half fit is left out
// whole. A name is an attribute, where a reader turns tab and line breaks
// into blanks: they become blanks here; other control characters are
// dropped, U+FFFE, U+FFFF and bytes that are not UTF-8 become U+FFFD, each
// counted in `alterados`.
std::string NomeAbaValido(const std::string& nome, int& alterados) {
  std::vector<std::pair<char32_t, std::string>> chars;
  int unidades = 0;
  for (std::size_t i = 0; i < nome.size();) {
    const Caractere c = Decodificar(nome, i);
    std::string bytes = c.valido ? nome.substr(i, c.tamanho) : std::string(kSubstituto);
    char32_t cp = c.valido ? c.codigo : 0xFFFD;
    i += c.tamanho;
    if (!c.valido || NaoCaractere(cp)) {
      cp = 0xFFFD, bytes = kSubstituto, ++alterados;
    } else if (cp == '\t' || cp == '\n' || cp == '\r') {
      cp = ' ', bytes = " ", ++alterados;
    } else if (ControleProibido(cp)) {
      ++alterados;
      continue;
    }
    if (cp < 0x80 && std::strchr("[]:*?/\\", static_cast<int>(cp)) != nullptr) cp = ' ', bytes = " ";
    unidades += cp >= 0x10000 ? 2 : 1;
    if (unidades > 31) break;
    chars.emplace_back(cp, std::move(bytes));
  }
  std::size_t ini = 0, fim = chars.size();
  while (ini < fim && chars[ini].first == ' ') ++ini;
  while (fim > ini && chars[fim - 1].first == ' ') --fim;
  std::string r;
  for (std::size_t k = ini; k < fim; ++k) r += chars[k].second;
  return r.empty() ? "Planilha1" : r;
}

// 1 -> A, 26 -> Z, 27 -> AA, 702 -> ZZ, 703 -> AAA.
std::string LetraColuna(int32_t n) {
  std::string r;
  while (n > 0) {
    r.insert(r.begin(), static_cast<char>('A' + (n - 1) % 26));
    n = (n - 1) / 26;
  }
  return r;
}

// At most 15 significant digits, "." as separator, no grouping, no trailing
// zeros; the exponent form below 1E-4 and from 1E15 on, where the plain form
// would need more than 15 digits or a run of leading zeros.
// Only for finite values: a sheet has no form for infinity or NaN.
std::string NumeroGeral(double v) {
  if (v == 0) return "0";
  const auto decomposto = vx::NumeroTexto::Decompor(v, 15);
  const std::string sinal = decomposto.negativo ? "-" : "";
  const int expoente = decomposto.expoente;
  std::string digitos = decomposto.digitos;
  while (digitos.size() > 1 && digitos.back() == '0') digitos.pop_back();
  if (expoente >= 15 || expoente <= -5) {
    std::string r = sinal + digitos.substr(0, 1);
    if (digitos.size() > 1) r += "." + digitos.substr(1);
    return r + "E" + std::to_string(expoente);
  }
  if (expoente < 0) return sinal + "0." + std::string(static_cast<std::size_t>(-expoente - 1), '0') + digitos;
  const std::size_t inteiros = static_cast<std::size_t>(expoente) + 1;
  if (digitos.size() <= inteiros) return sinal + digitos + std::string(inteiros - digitos.size(), '0');
  return sinal + digitos.substr(0, inteiros) + "." + digitos.substr(inteiros);
}

std::string Erro(const std::string& arquivo, const std::string& oque, int codigo) {
  return "Não foi possível " + oque + " a planilha " + arquivo + ": " + std::strerror(codigo);
}

struct FecharZip {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct LiberarFonte {
  void operator()(zip_source_t* f) const { zip_source_free(f); }
};

// The ZIP archive of the parts, built in memory: libzip writes it into a
// buffer source that stays ours after the archive is closed.
std::string Compactar(const std::vector<std::pair<const char*, std::string>>& partes, const std::string& arquivo) {
  const auto falha = [&](const std::string& detalhe) {
    return EPlanilhaXlsx(arquivo, "Não foi possível montar a planilha " + arquivo + ": " + detalhe);
  };
  zip_error_t erro;
  zip_error_init(&erro);
  std::unique_ptr<zip_source_t, LiberarFonte> memoria(zip_source_buffer_create(nullptr, 0, 0, &erro));
  if (!memoria) {
    const std::string m = zip_error_strerror(&erro);
    zip_error_fini(&erro);
    throw falha(m);
  }
  std::unique_ptr<zip_t, FecharZip> zip(zip_open_from_source(memoria.get(), ZIP_CREATE | ZIP_TRUNCATE, &erro));
  if (!zip) {
    const std::string m = zip_error_strerror(&erro);
    zip_error_fini(&erro);
    throw falha(m);
  }
  zip_error_fini(&erro);
  // The archive took the buffer's reference; this one keeps it past the close.
  zip_source_keep(memoria.get());
  for (const auto& [nome, texto] : partes) {
    zip_source_t* fonte = zip_source_buffer(zip.get(), texto.data(), texto.size(), 0);
    if (fonte == nullptr) throw falha(zip_strerror(zip.get()));
    const zip_int64_t indice = zip_file_add(zip.get(), nome, fonte, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
      zip_source_free(fonte);
      throw falha(zip_strerror(zip.get()));
    }
    if (zip_set_file_compression(zip.get(), static_cast<zip_uint64_t>(indice), ZIP_CM_DEFLATE, 0) != 0)
      throw falha(zip_strerror(zip.get()));
  }
  if (zip_close(zip.get()) != 0) throw falha(zip_strerror(zip.get()));
  zip.release();  // closed and freed by zip_close

  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(memoria.get(), &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0 ||
      zip_source_open(memoria.get()) != 0)
    throw falha(zip_error_strerror(zip_source_error(memoria.get())));
  std::string bytes(static_cast<std::size_t>(st.size), '\0');
  const zip_int64_t lidos = zip_source_read(memoria.get(), bytes.data(), bytes.size());
  zip_source_close(memoria.get());
  if (lidos != static_cast<zip_int64_t>(bytes.size())) throw falha("leitura incompleta do arquivo montado");
  return bytes;
}

// A file under a fresh name in the target's folder, removed unless kept.
class Temporario {
 public:
  explicit Temporario(const std::string& alvo) {
    const std::filesystem::path p(alvo);
    const std::filesystem::path pasta = p.parent_path().empty() ? std::filesystem::path(".") : p.parent_path();
    std::random_device aleatorio;
    for (int tentativa = 0; tentativa < 64; ++tentativa) {
      char sufixo[32];
      std::snprintf(sufixo, sizeof sufixo, ".%08x.tmp", static_cast<unsigned>(aleatorio()));
      FNome = (pasta / ("." + p.filename().string() + sufixo)).string();
      FDescritor = ::open(FNome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (FDescritor >= 0 || errno != EEXIST) break;
    }
    if (FDescritor < 0) throw EPlanilhaXlsx(alvo, Erro(alvo, "criar", errno));
  }
  ~Temporario() {
    if (FDescritor >= 0) ::close(FDescritor);
    if (!FMantido) ::unlink(FNome.c_str());
  }
  Temporario(const Temporario&) = delete;
  Temporario& operator=(const Temporario&) = delete;

  // Writes everything and puts it on disk, then renames it over the target.
  void GravarComo(const std::string& bytes, const std::string& alvo) {
    std::size_t feito = 0;
    while (feito < bytes.size()) {
      const ssize_t n = ::write(FDescritor, bytes.data() + feito, bytes.size() - feito);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw EPlanilhaXlsx(alvo, Erro(alvo, "gravar", n < 0 ? errno : ENOSPC));
      feito += static_cast<std::size_t>(n);
    }
    if (::fsync(FDescritor) != 0) throw EPlanilhaXlsx(alvo, Erro(alvo, "gravar", errno));
    const int d = FDescritor;
    FDescritor = -1;
    if (::close(d) != 0) throw EPlanilhaXlsx(alvo, Erro(alvo, "gravar", errno));
    if (::rename(FNome.c_str(), alvo.c_str()) != 0) throw EPlanilhaXlsx(alvo, Erro(alvo, "substituir", errno));
    FMantido = true;
  }

 private:
  std::string FNome;
  int FDescritor = -1;
  bool FMantido = false;
};

}  // namespace

TPlanilhaXlsx::TPlanilhaXlsx(const std::string& NomeAba) {
  int alterados = 0;
  FNomeAba = NomeAbaValido(NomeAba, alterados);
  if (alterados > 0) FAlertas.push_back(AlertaCaracteres("Nome da aba", alterados));
}

void TPlanilhaXlsx::Largura(int32_t Coluna, double Caracteres) {
  if (Coluna < 1 || !std::isfinite(Caracteres)) return;
  if (FLarguras.size() < static_cast<std::size_t>(Coluna)) FLarguras.resize(static_cast<std::size_t>(Coluna), 0.0);
  FLarguras[static_cast<std::size_t>(Coluna) - 1] = Caracteres;
}

void TPlanilhaXlsx::CongelarLinhas(int32_t Quantidade) { FLinhasCongeladas = Quantidade > 0 ? Quantidade : 0; }

void TPlanilhaXlsx::FecharLinha() {
  if (!FLinhaAberta) return;
  FLinhas += "</row>";
  FLinhaAberta = false;
}

void TPlanilhaXlsx::NovaLinha() {
  FecharLinha();
  ++FLinha;
  FColuna = 0;
  FLinhas += "<row r=\"" + std::to_string(FLinha) + "\">";
  FLinhaAberta = true;
}

std::string TPlanilhaXlsx::Referencia() const { return LetraColuna(FColuna) + std::to_string(FLinha); }

void TPlanilhaXlsx::AdicionarCelula(const std::string& valor, int estilo, bool textoInline) {
  if (!FLinhaAberta) NovaLinha();
  ++FColuna;
  FLinhas += "<c r=\"" + Referencia() + "\"";
  if (estilo != 0) FLinhas += " s=\"" + std::to_string(estilo) + "\"";
  if (textoInline) {
    int alterados = 0;
    FLinhas += " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + EscaparXml(valor, alterados) + "</t></is></c>";
    if (alterados > 0) FAlertas.push_back(AlertaCaracteres("Célula " + Referencia(), alterados));
  } else {
    FLinhas += "><v>" + valor + "</v></c>";
  }
}

bool TPlanilhaXlsx::NumeroFinito(double Valor) {
  if (std::isfinite(Valor)) return true;
  Vazio();
  FAlertas.push_back("Célula " + Referencia() + ": " +
                     (std::isnan(Valor) ? "valor não numérico (NaN)" : "valor infinito") + " gravado como célula vazia.");
  return false;
}

void TPlanilhaXlsx::Cabecalho(const std::string& Valor) { AdicionarCelula(Valor, kEstiloCabecalho, true); }
void TPlanilhaXlsx::Negrito(const std::string& Valor) { AdicionarCelula(Valor, kEstiloNegrito, true); }
void TPlanilhaXlsx::Texto(const std::string& Valor) { AdicionarCelula(Valor, 0, true); }
void TPlanilhaXlsx::Inteiro(int64_t Valor) { AdicionarCelula(std::to_string(Valor), kEstiloInteiro, false); }

void TPlanilhaXlsx::Decimal(double Valor) {
  if (NumeroFinito(Valor)) AdicionarCelula(NumeroGeral(Valor), kEstiloDecimal, false);
}

bool TPlanilhaXlsx::DataNaPlanilha(double Valor) {
  if (!NumeroFinito(Valor)) return false;
  // Days from 1899-12-30: 0001-01-01 to 9999-12-31, the years a reader's
  // calendar holds.
  if (Valor >= -693593.0 && Valor < 2958466.0) return true;
  Vazio();
  FAlertas.push_back("Célula " + Referencia() + ": data fora dos anos 1 a 9999 gravada como célula vazia.");
  return false;
}

void TPlanilhaXlsx::Data(vx::TDateTime Valor) {
  if (!DataNaPlanilha(Valor.value)) return;
  // Whole days toward zero: a date before 1899-12-30 keeps its day too.
  AdicionarCelula(std::to_string(static_cast<int64_t>(std::trunc(Valor.value))), kEstiloData, false);
}

void TPlanilhaXlsx::DataHora(vx::TDateTime Valor) {
  if (DataNaPlanilha(Valor.value)) AdicionarCelula(NumeroGeral(Valor.value), kEstiloDataHora, false);
}

void TPlanilhaXlsx::Vazio() {
  if (!FLinhaAberta) NovaLinha();
  ++FColuna;
}

std::string TPlanilhaXlsx::Pasta() const {
  return std::string(kDeclaracao) + "<workbook xmlns=\"" + kNsPrincipal + "\" xmlns:r=\"" + kNsRelacoes +
         "\"><sheets><sheet name=\"" + EscaparXml(FNomeAba) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

std::string TPlanilhaXlsx::Planilha() const {
  std::string r = std::string(kDeclaracao) + "<worksheet xmlns=\"" + kNsPrincipal + "\" xmlns:r=\"" + kNsRelacoes + "\">";
  r += "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"";
  if (FLinhasCongeladas > 0) {
    r += "><pane ySplit=\"" + std::to_string(FLinhasCongeladas) + "\" topLeftCell=\"A" +
         std::to_string(static_cast<int64_t>(FLinhasCongeladas) + 1) +
         "\" activePane=\"bottomLeft\" state=\"frozen\"/><selection pane=\"bottomLeft\"/></sheetView>";
  } else {
    r += "/>";
  }
  r += "</sheetViews>";
  std::string colunas;
  for (std::size_t i = 0; i < FLarguras.size(); ++i) {
    if (!(FLarguras[i] > 0)) continue;
    const std::string n = std::to_string(i + 1);
    colunas += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + NumeroGeral(FLarguras[i]) + "\" customWidth=\"1\"/>";
  }
  if (!colunas.empty()) r += "<cols>" + colunas + "</cols>";
  r += "<sheetData>" + FLinhas + "</sheetData></worksheet>";
  return r;
}

void TPlanilhaXlsx::SalvarComo(const std::string& Arquivo) {
  FecharLinha();
  const std::string declaracao(kDeclaracao);
  const std::vector<std::pair<const char*, std::string>> partes{
      {"[Content_Types].xml", declaracao + kTiposConteudo},
      {"_rels/.rels", declaracao + kRelacoesPacote},
      {"xl/workbook.xml", Pasta()},
      {"xl/_rels/workbook.xml.rels", declaracao + kRelacoesPasta},
      {"xl/styles.xml", declaracao + kEstilos},
      {"xl/worksheets/sheet1.xml", Planilha()},
  };
  const std::string bytes = Compactar(partes, Arquivo);
  Temporario temporario(Arquivo);
  temporario.GravarComo(bytes, Arquivo);
}

}  // namespace platform::xlsx
