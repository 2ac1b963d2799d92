/*
 * Common base of the CT-e service calls: it prepares state, finds address and version, names the
 * saved files and unwraps the SOAP reply. PrepararServico clears and announces the status,
 * DefinirURL fills URL and VersaoServico, and derived classes build the message and interpret what
 * MensagemResposta extracts. FPrefixoArquivos ties the saved request and answer of one call
 * together.
 */
#include "cte/transmission/TCTeWebService.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "cte/model/ConversaoCTeServicos.h"
#include "dfe/base/EZORoDFeException.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Datas.h"
#include "dfe/util/Numeros.h"
#include "platform/types/TDateTime.h"

namespace cte {

TCTeWebService::TCTeWebService(TZORoCTe& owner) : dfe::TDFeWebService(owner), FPCTe(owner) {
  HeaderElement = "cteCabecMsg";
  BodyElement = "cteDadosMsg";
  Layout = LayCTeStatusServico;
}

TConfiguracoesCTe& TCTeWebService::ConfiguracoesCTe() { return FPCTe.Configuracoes(); }

void TCTeWebService::Clear() {
  dfe::TDFeWebService::Clear();
  FPrefixoArquivos.clear();
  Status = stCTeIdle;
  // Restores the client certificate for the next call, but only on an SSL object that already
  // exists; clearing does not create one.
  if (dfe::TDFeSSL* ssl = FPCTe.SSLSeExistir()) ssl->UseCertificateHTTP = true;
}

void TCTeWebService::RaiseErro(const std::string& msg) {
  GerarErro(msg);
  throw dfe::EZORoDFeException(msg);  // not reached
}

// Clear is virtual and runs first, because the derived override chooses the Status announced on
// the last line. An override must therefore set Status after calling the base, which resets it to
// idle.
void TCTeWebService::PrepararServico() {
  Clear();
  dfe::TDFeWebService::PrepararServico();
  FPCTe.SetStatus(Status);
}

void TCTeWebService::DefinirURL() {
  VersaoServico.clear();
  URL.clear();
  double versao = 0;
  FPCTe.LerServicoDeParams(Layout, versao, URL);
  VersaoServico = dfe::NumeroParaTexto(versao, '.', "0.00");
}

std::string TCTeWebService::GerarVersaoDadosSoap() {
  // Falls back to a lookup when DefinirURL has not yet supplied the version.
  if (VersaoServico.empty()) VersaoServico = FPCTe.LerVersaoDeParams(Layout);
  return "<versaoDados>" + VersaoServico + "</versaoDados>";
}

void TCTeWebService::ConcluirServico() { FPCTe.SetStatus(stCTeIdle); }

// Takes a fresh prefix for each request sent; PrefixoNomeArquivo then reuses it, so the answer is
// saved under the same one.
void TCTeWebService::SalvarEnvio() {
  FPrefixoArquivos = ReservarPrefixo();
  dfe::TDFeWebService::SalvarEnvio();
}

std::string TCTeWebService::PrefixoNomeArquivo() {
  if (FPrefixoArquivos.empty()) FPrefixoArquivos = ReservarPrefixo();
  return FPrefixoArquivos;
}

std::string TCTeWebService::ReservarPrefixo() {
  const std::string instante = dfe::DataHoraParaTextoCompacto(vx::TDateTime(vx::TDayCount::Now()));
  auto& cfg = ConfiguracoesCTe();
  const bool xml = cfg.Geral().Salvar;
  const bool soap = cfg.WebServices().Salvar;
  // Nothing will be written, so no name needs reserving. Past this test at least one flag and one
  // name are set, which guarantees that tipos.front() below exists.
  if ((!xml && !soap) || (ArqEnv.empty() && ArqResp.empty())) return instante;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path pasta = cfg.Arquivos().PathSalvar();
  fs::create_directories(pasta, ec);
  std::vector<std::string> tipos;
  for (const std::string& t : {ArqEnv, ArqResp})
    if (!t.empty()) {
      if (xml) tipos.push_back(t + ".xml");
      if (soap) tipos.push_back(t + "-soap.xml");
    }
  for (int n = 1; n <= 9999; ++n) {
    // The first candidate is the bare time; later ones add -2, -3 and so on.
    const std::string prefixo = n == 1 ? instante : instante + "-" + std::to_string(n);
    bool livre = true;
    // All names of the call must be free, since request and answer share the prefix.
    for (const std::string& t : tipos)
      if (fs::exists(pasta / (prefixo + "-" + t), ec)) {
        livre = false;
        break;
      }
    if (!livre) continue;
    // Created, not only looked for: two stations saving into one folder in the
    // same second take different names.
    const fs::path marco = pasta / (prefixo + "-" + tipos.front());
    // O_EXCL makes the check and the creation one step: if another process took the name after the
    // search above, open fails with EEXIST and the next number is tried.
    const int fd = ::open(marco.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      return prefixo;
    }
    if (errno != EEXIST) return prefixo;  // the save itself reports what is wrong with the folder
  }
  return instante;
}

// Returns an empty string for an empty or unparsable reply, a missing result or a SOAP Fault;
// callers turn that into their own error message.
std::string TCTeWebService::MensagemResposta(const std::string& soap) {
  if (soap.empty()) return "";
  std::unique_ptr<dfe::TZORoXmlDocument> doc;
  try {
    doc = xmlcte::LerDocumento(soap, "Resposta do webservice");
  } catch (const std::exception&) {
    return "";
  }
  dfe::TZORoXmlNode* corpo = xmlcte::Filho(doc->Root(), "Body");
  dfe::TZORoXmlNode* resultado = xmlcte::PrimeiroElemento(corpo);
  if (!resultado || resultado->LocalName() == "Fault") return "";
  // Some replies put the ret... element directly in Body, others wrap it in a result element. The
  // first is returned as it is; for the second, the wrapper's first child is taken.
  if (resultado->LocalName().rfind("ret", 0) == 0) return resultado->OuterXmlAutonomo();
  dfe::TZORoXmlNode* mensagem = xmlcte::PrimeiroElemento(resultado);
  return mensagem ? mensagem->OuterXmlAutonomo() : "";
}

}  // namespace cte
