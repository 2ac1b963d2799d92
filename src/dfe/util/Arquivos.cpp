/*
 * Builds file names, lists files by mask, and reads and writes whole files and log lines through
 * the POSIX calls. Every write ends in GravarArquivoTexto, which opens, locks and fills the file;
 * GravarArquivo and GravarLinhaLog merely choose its options. MontarNomeArquivo and ListarArquivos
 * split paths with SepararNomeArquivo, and CarregarIni reads its file with LerArquivoTexto. Read
 * and write failures surface as EZORoException, except in GravarLinhaLog, which swallows them.
 */
#include "dfe/util/Arquivos.h"

#include <fcntl.h>
#include <glob.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "dfe/base/EZORoException.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"
#include "platform/files/Pastas.h"

namespace dfe {
namespace {

namespace fs = std::filesystem;

// Owns the descriptor, so it is closed when the scope ends, by a throw as well. Closing it also
// gives up the flock lock taken on it; -1 means nothing is open.
struct Descritor {
  int fd = -1;
  ~Descritor() {
    if (fd >= 0) ::close(fd);
  }
};

// ok is false both when nothing matches and when glob fails. The list comes unsorted, and g starts
// zeroed because the destructor calls globfree even after a failure.
struct Glob {
  glob_t g{};
  bool ok = false;
  explicit Glob(const std::string& mascara) { ok = ::glob(mascara.c_str(), GLOB_NOSORT, nullptr, &g) == 0; }
  ~Glob() { ::globfree(&g); }
};

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reads errno, so it must run right after the failed call, before another one can change it.
std::string ErroDeArquivo(std::string_view arquivo) {
  return "Erro ao gravar o arquivo " + std::string(arquivo) + ": " + std::strerror(errno);
}

}  // namespace

std::string PastaDoAplicativo() { return IncluirBarraFinal(platform::files::ArquivoPrograma().parent_path().string()); }

std::string PastaDados() { return IncluirBarraFinal(platform::files::PastaDados().string()); }

std::string IncluirBarraFinal(std::string_view caminho) {
  std::string t = utf8::Aparar(caminho);
  // Empty stays empty so that a missing folder gives a relative name, not one under the root.
  if (t.empty() || t.back() == '/') return t;
  return t + "/";
}

// The folder keeps its last slash and the extension its dot, so joining the three parts gives the
// input back: "/tmp/nota.v1.xml" becomes "/tmp/", "nota.v1" and ".xml". The slash is cut first, so
// a dot in a folder name is not taken for an extension.
void SepararNomeArquivo(std::string_view arquivo, std::string& pasta, std::string& nome, std::string& extensao) {
  const auto barra = arquivo.rfind('/');
  pasta = barra == std::string_view::npos ? "" : std::string(arquivo.substr(0, barra + 1));
  std::string resto(barra == std::string_view::npos ? arquivo : arquivo.substr(barra + 1));
  const auto ponto = resto.rfind('.');
  extensao = ponto == std::string::npos ? "" : resto.substr(ponto);
  nome = ponto == std::string::npos ? resto : resto.substr(0, ponto);
}

std::string MontarNomeArquivo(std::string_view pastaPadrao, std::string_view nomePadrao, std::string_view nomeDado,
                              std::string_view extensaoPadrao) {
  std::string nome = utf8::Aparar(nomeDado);
  if (nome.empty()) nome = utf8::Aparar(nomePadrao);
  std::string pasta, base, extensao;
  SepararNomeArquivo(nome, pasta, base, extensao);
  // With the folder "/dados" and the extension ".xml", "carta" becomes "/dados/carta.xml", while
  // "/tmp/carta.pdf" stays as given. The default extension must bring its own dot.
  return (pasta.empty() ? IncluirBarraFinal(pastaPadrao) : pasta) + base +
         (extensao.empty() ? std::string(extensaoPadrao) : extensao);
}

bool ExisteArquivoPorMascara(std::string_view mascara) {
  Glob g{std::string(mascara)};
  if (!g.ok) return false;
  for (std::size_t i = 0; i < g.g.gl_pathc; ++i) {
    const std::string nome = fs::path(g.g.gl_pathv[i]).filename().string();
    if (nome != "." && nome != "..") return true;
  }
  return false;
}

void ListarArquivos(std::string_view mascara, std::vector<std::string>& lista, bool incluirPasta, int tipoOrdenacao,
                    bool decrescente) {
  lista.clear();
  std::string pasta, nome, ext;
  SepararNomeArquivo(mascara, pasta, nome, ext);
  if (!incluirPasta) pasta.clear();
  Glob g{std::string(mascara)};
  if (!g.ok) return;
  std::vector<std::string> itens;
  for (std::size_t i = 0; i < g.g.gl_pathc; ++i) {
    const fs::path caminho(g.g.gl_pathv[i]);
    const std::string n = caminho.filename().string();
    if (n == "." || n == "..") continue;
    std::string item = pasta + n;
    if (tipoOrdenacao == 1) {
      struct stat st{};
      ::stat(caminho.c_str(), &st);
      // Nanoseconds after the second keep files written within one second in order.
      char prefixo[48];
      // Zero padding makes text order equal time order: second 1700000000 and 5 nanoseconds give
      // "00000000001700000000000000005|". Names decide between equal times.
      std::snprintf(prefixo, sizeof prefixo, "%020lld%09ld|", static_cast<long long>(st.st_mtim.tv_sec),
                    static_cast<long>(st.st_mtim.tv_nsec));
      item = prefixo + item;
    }
    itens.push_back(std::move(item));
  }
  if (tipoOrdenacao != 0) {
    std::stable_sort(itens.begin(), itens.end(),
                     [](const std::string& a, const std::string& b) { return Minusculas(a) < Minusculas(b); });
    if (decrescente) std::reverse(itens.begin(), itens.end());
    // The first bar ends the prefix, which holds digits before it, so a bar in the file name
    // survives.
    if (tipoOrdenacao == 1)
      for (auto& i : itens) i.erase(0, i.find('|') + 1);
  }
  lista = std::move(itens);
}

std::string VersaoDoArquivo(std::string_view) { return {}; }

void GravarArquivoTexto(std::string_view arquivo, std::string_view dados, bool adicionar, bool quebraDeLinha,
                        bool criarPasta) {
  if (arquivo.empty()) return;
  const fs::path caminho{std::string(arquivo)};
  std::error_code ec;
  const bool existe = fs::exists(caminho, ec);
  if (existe && dados.empty()) return;
  if (!existe && criarPasta && caminho.has_parent_path()) {
    fs::create_directories(caminho.parent_path(), ec);
    if (ec) throw EZORoException("Erro ao criar a pasta " + caminho.parent_path().string() + ": " + ec.message());
  }
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | ((adicionar && existe) ? O_APPEND : O_TRUNC);
  Descritor d{::open(caminho.c_str(), flags, 0644)};
  if (d.fd < 0) throw EZORoException(ErroDeArquivo(arquivo));
  // Others may read while we write, but no two writers interleave.
  if (::flock(d.fd, LOCK_EX) != 0) throw EZORoException(ErroDeArquivo(arquivo));
  std::string tudo(dados);
  // Joined to the text before writing, so both go out under the same lock and usually in one call.
  if (quebraDeLinha) tudo += "\r\n";
  // write may take fewer bytes than asked, so the loop goes on from the first byte not yet
  // written; a call broken off by a signal is repeated.
  for (std::size_t feito = 0; feito < tudo.size();) {
    const ssize_t n = ::write(d.fd, tudo.data() + feito, tudo.size() - feito);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw EZORoException(ErroDeArquivo(arquivo));
    }
    feito += static_cast<std::size_t>(n);
  }
}

void GravarArquivo(std::string_view arquivo, std::string_view dados, bool criarPasta) {
  GravarArquivoTexto(arquivo, dados, false, false, criarPasta);
}

void GravarLinhaLog(std::string_view arquivo, std::string_view texto, bool traduzir) {
  if (arquivo.empty()) return;
  try {
    // With traduzir, a CR LF inside the text becomes "[CR][LF]", so the entry stays on one line.
    const std::string linha = traduzir ? TextoParaAnsi(TraduzirCaracteresControle(texto)) : std::string(texto);
    GravarArquivoTexto(arquivo, linha, true, true, true);
  } catch (...) {
    // A log line must never break the operation being logged.
  }
}

// Works on bytes, not characters: "ã" in UTF-8 comes out as "[195][163]". Brackets already in the
// text are not marked, so the result cannot be turned back with certainty.
std::string TraduzirCaracteresControle(std::string_view texto) {
  std::string r;
  for (char ch : texto) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case 0: r += "[NUL]"; break;
      case 1: r += "[SOH]"; break;
      case 2: r += "[STX]"; break;
      case 3: r += "[ETX]"; break;
      case 5: r += "[ENQ]"; break;
      case 6: r += "[ACK]"; break;
      case 8: r += "[BS]"; break;
      case 9: r += "[TAB]"; break;
      case 10: r += "[LF]"; break;
      case 12: r += "[FF]"; break;
      case 13: r += "[CR]"; break;
      case 17: r += "[WAK]"; break;
      case 21: r += "[NAK]"; break;
      case 27: r += "[ESC]"; break;
      case 28: r += "[FS]"; break;
      case 29: r += "[GS]"; break;
      default:
        if (c >= 32 && c <= 126)
          r.push_back(ch);
        else
          r += "[" + std::to_string(c) + "]";
    }
  }
  return r;
}

std::string LerArquivoTexto(std::string_view arquivo) {
  std::ifstream f{std::string(arquivo), std::ios::binary};
  if (!f) throw EZORoException("Arquivo: " + std::string(arquivo) + " não encontrado.");
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void CarregarIni(std::string_view textoOuArquivo, std::vector<std::string>& linhas) {
  auto tem = [&](char c) { return textoOuArquivo.find(c) != std::string_view::npos; };
  std::string texto;
  if (tem('[') && tem(']') && tem('=')) {
    // Backslash-x escapes name bytes.
    for (std::size_t i = 0; i < textoOuArquivo.size(); ++i) {
      // Both digits must lie inside the text: "\x41" becomes "A" and skips four characters in all,
      // and an incomplete escape is copied as it stands.
      if (textoOuArquivo[i] == '\\' && i + 3 < textoOuArquivo.size() && (textoOuArquivo[i + 1] == 'x' || textoOuArquivo[i + 1] == 'X') &&
          CaractereHexa(static_cast<unsigned char>(textoOuArquivo[i + 2])) &&
          CaractereHexa(static_cast<unsigned char>(textoOuArquivo[i + 3]))) {
        texto.push_back(static_cast<char>(std::stoi(std::string(textoOuArquivo.substr(i + 2, 2)), nullptr, 16)));
        i += 3;
      } else {
        texto.push_back(textoOuArquivo[i]);
      }
    }
  } else {
    const std::string t = utf8::Aparar(textoOuArquivo);
    const bool cercado = t.size() >= 2 && ((t.front() == '{' && t.back() == '}') || (t.front() == '[' && t.back() == ']'));
    // Text in brackets or braces, with both angle brackets, or of 255 bytes or more is reported as
    // invalid rather than as a missing file.
    const bool plausivel = !textoOuArquivo.empty() && textoOuArquivo.size() < 255 && !(tem('<') && tem('>')) && !cercado;
    if (!plausivel) throw EZORoException("String INI informada não é válida.");
    std::error_code ec;
    if (!fs::exists(fs::path(std::string(textoOuArquivo)), ec))
      throw EZORoException("Arquivo: " + std::string(textoOuArquivo) + " não encontrado.");
    texto = LerArquivoTexto(textoOuArquivo);
  }
  std::vector<std::string> novas;
  std::string linha;
  std::istringstream in(texto);
  while (std::getline(in, linha)) {
    // getline cuts at LF, so dropping one CR gives the same lines for both kinds of line end.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    novas.push_back(linha);
  }
  // Assigned last, so a throw above leaves the caller's lines as they were.
  linhas = std::move(novas);
}

std::string ErroSistemaHexa(std::uint32_t codigo) {
  if (codigo == 0) codigo = static_cast<std::uint32_t>(errno);
  char b[16];
  std::snprintf(b, sizeof b, "%08X", codigo);
  return b;
}

std::string EmbaralharTexto(std::string_view dados, std::string_view chave) {
  if (dados.empty() || chave.empty()) return std::string(dados);
  std::string r(dados);
  for (std::size_t i = 0; i < r.size(); ++i) {
    const char k = chave[i % chave.size()];
    // Equal bytes would give zero, so they stay. 'A' (65) with the key byte 'B' (66) becomes 3,
    // and 3 with 66 gives 65 again.
    if (r[i] != k) r[i] = static_cast<char>(r[i] ^ k);
  }
  return r;
}

}  // namespace dfe
