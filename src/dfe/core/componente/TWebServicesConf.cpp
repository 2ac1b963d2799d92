/*
 * Holds the web-service settings: state, proxy, time-out, TLS type, CA file and the services
 * table. Setters for values the transport also needs store them here and pass them to the facade
 * when one exists. LerParams loads the table from the user's file or, when that yields no text,
 * from the application's resource folder. A refused user file raises instead of falling back.
 */
#include "dfe/core/componente/TWebServicesConf.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/core/componente/TConfiguracoes.h"
#include "dfe/security/TDFeSSL.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"
#include "platform/files/ArquivoConfiavel.h"

namespace dfe {

namespace {

struct UFCodigo {
  const char* sigla;
  int codigo;
};
// Pairs each state abbreviation with the numeric code sent in cUF. SetUF accepts only the
// abbreviations listed here.
constexpr UFCodigo kUFs[] = {{"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
                             {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
                             {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
                             {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};

// The services table may be large but not unbounded: a file beyond this is
// refused rather than read into memory.
constexpr std::uintmax_t kTamanhoMaximoTabela = 4u * 1024u * 1024u;

// Reads the table that comes with the application. A missing or unreadable file gives an empty
// text, which the caller turns into its own error; a file above 4194304 bytes raises before being
// read.
std::string LerTabela(const std::string& arquivo) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(arquivo, ec)) return "";
  const auto tamanho = std::filesystem::file_size(arquivo, ec);
  if (ec) return "";
  if (tamanho > kTamanhoMaximoTabela)
    throw EZORoDFeException(TextoSemConversao("Arquivo de serviços muito grande: " + arquivo));
  std::ifstream in(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The user's table in the data folder chooses where signed documents go: it
// is read only when no other account can have put or changed it (the check
// of code, platform/files/ArquivoConfiavel), through the very file checked.
// Absent, the carried table serves; refused, nothing is sent.
std::string LerTabelaConfiavel(const std::string& arquivo) {
  std::error_code ec;
  const std::filesystem::path caminho = std::filesystem::absolute(arquivo, ec);
  // symlink_status looks at the link itself, so a link whose target is gone still counts as
  // present and goes through the check instead of passing for an absent file.
  if (ec || !std::filesystem::exists(std::filesystem::symlink_status(caminho, ec))) return "";
  const platform::files::ArquivoConfiavel tabela(caminho);
  if (tabela.Ausente()) return "";
  if (!tabela.Aceito())
    throw EZORoDFeException(TextoSemConversao("Tabela de serviços " + caminho.string() + " recusada: " + tabela.Motivo()));
  std::string texto;
  char bloco[65536];
  for (;;) {
    // The text read so far gives the next offset, so the descriptor's own position does not
    // matter. A file of 100000 bytes is read at 0 (65536 bytes), at 65536 (34464 bytes), and at
    // 100000, where 0 bytes end the loop.
    const ssize_t n = ::pread(tabela.Descritor(), bloco, sizeof bloco, static_cast<off_t>(texto.size()));
    // A read interrupted by a signal is repeated at the same offset.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EZORoDFeException(TextoSemConversao("Tabela de serviços " + caminho.string() + ": " + std::strerror(errno)));
    if (n == 0) break;
    texto.append(bloco, static_cast<std::size_t>(n));
    // Checked after each block, not from a size taken beforehand, so a file that grows while being
    // read is still stopped, at most one block past the limit.
    if (texto.size() > kTamanhoMaximoTabela)
      throw EZORoDFeException(TextoSemConversao("Arquivo de serviços muito grande: " + arquivo));
  }
  return texto;
}

// XDG_DATA_HOME comes first, then the usual folder under HOME. A variable set to nothing counts as
// unset; with neither, the result is empty and the constructor leaves FArquivoCA alone.
std::string PastaDadosUsuario() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/FretixCTe/";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/FretixCTe/";
  return "";
}

}  // namespace

TWebServicesConf::TWebServicesConf(TConfiguracoes& owner) : FConfiguracoes(owner) {
  const std::string pasta = PastaDadosUsuario();
  if (!pasta.empty()) FArquivoCA = pasta + "ICP-Brasil.pem";
}

// The match is exact: "SP" sets code 35, while "sp" or an unknown state leaves both the
// abbreviation and the code as they were. The two are changed together so they cannot disagree.
void TWebServicesConf::SetUF(const std::string& valor) {
  for (const auto& u : kUFs) {
    if (valor != u.sigla) continue;
    FUF = u.sigla;
    FUFCodigo = u.codigo;
    return;
  }
}

// An unchanged value returns early and does not touch the facade. The other proxy, time-out and
// TLS setters follow the same pattern.
void TWebServicesConf::SetProxyHost(const std::string& valor) {
  if (valor == FProxyHost) return;
  FProxyHost = valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->ProxyHost = valor;
}
void TWebServicesConf::SetProxyPort(const std::string& valor) {
  if (valor == FProxyPort) return;
  FProxyPort = valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->ProxyPort = valor;
}
void TWebServicesConf::SetProxyUser(const std::string& valor) {
  if (valor == FProxyUser) return;
  FProxyUser = valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->ProxyUser = valor;
}
void TWebServicesConf::SetProxyPass(const std::string& valor) {
  if (valor == FProxyPass) return;
  FProxyPass = valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->ProxyPass = valor;
}
void TWebServicesConf::SetTimeOut(int valor) {
  if (valor == FTimeOut) return;
  FTimeOut = valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->TimeOut = valor;
}
void TWebServicesConf::SetTimeOutPorThread(bool valor) {
  if (valor == FTimeOutPorThread) return;
  FTimeOutPorThread = valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->TimeOutPorThread = valor;
}
void TWebServicesConf::SetSSLType(TSSLType valor) {
  if (valor == FSSLType) return;
  FSSLType = valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->SSLType = valor;
}
// Has no early return for an equal value: the constructor fills FArquivoCA without telling the
// facade, so setting that same path later must still reach it.
void TWebServicesConf::SetArquivoCA(const std::string& valor) {
  FArquivoCA = valor;
  if (TDFeSSL* ssl = FConfiguracoes.SSL()) ssl->ArquivoCA = valor;
}

std::string TWebServicesConf::PastaRecursos() { return PastaDoAplicativo() + "Recursos/"; }

void TWebServicesConf::LerParams() {
  std::string texto = LerParamsDeArquivo();
  if (texto.empty()) texto = LerParamsDeRecurso();
  std::vector<std::string> linhas;
  std::istringstream in(texto);
  std::string l;
  while (std::getline(in, l)) {
    // getline leaves the carriage return of Windows line ends, which is removed here so that it
    // does not end up in a value.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    linhas.push_back(l);
  }
  // Replaced only once everything was read, so an error on the way leaves the former table in
  // place.
  FParams = std::move(linhas);
}

std::string TWebServicesConf::LerParamsDeArquivo() {
  return LerTabelaConfiavel(utf8::Aparar(FConfiguracoes.Arquivos().IniServicos()));
}

std::string TWebServicesConf::LerParamsDeRecurso() {
  const std::string arquivo = PastaRecursos() + ResourceName + ".ini";
  const std::string texto = LerTabela(arquivo);
  // An empty resource is treated like an absent one, since LerTabela returns the same empty text
  // for both.
  if (texto.empty()) throw EZORoDFeException(TextoSemConversao("Recurso " + ResourceName + " não encontrado"));
  return texto;
}

void TWebServicesConf::Assign(const TWebServicesConf& o) {
  Visualizar = o.Visualizar;
  FUF = o.FUF;
  FUFCodigo = o.FUFCodigo;
  Ambiente = o.Ambiente;
  // Values mirrored in the facade go through their setters so that this object's own facade
  // follows; the rest are plain copies.
  SetProxyHost(o.FProxyHost);
  SetProxyPort(o.FProxyPort);
  SetProxyUser(o.FProxyUser);
  SetProxyPass(o.FProxyPass);
  AguardarConsultaRet = o.AguardarConsultaRet;
  FTentativas = o.FTentativas;
  FIntervaloTentativas = o.FIntervaloTentativas;
  AjustaAguardaConsultaRet = o.AjustaAguardaConsultaRet;
  Salvar = o.Salvar;
  // The loaded lines are copied as well, so the copy has the same table without reading a file.
  FParams = o.FParams;
  SetTimeOut(o.FTimeOut);
  SetTimeOutPorThread(o.FTimeOutPorThread);
  SetSSLType(o.FSSLType);
  SetArquivoCA(o.FArquivoCA);
  QuebradeLinha = o.QuebradeLinha;
  TimeZoneConf.Assign(o.TimeZoneConf);
  ResourceName = o.ResourceName;
}

}  // namespace dfe
