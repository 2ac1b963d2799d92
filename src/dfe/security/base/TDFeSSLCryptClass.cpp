/*
 * Picks a certificate source from the facade's settings, loads it and answers questions about the
 * loaded certificate. A URL or file is first turned into PFX bytes stored in the facade, then
 * handed to CarregarCertificadoDeDadosPFX, which a derived back-end must supply.
 * PreencherDadosCertificado then fills the data that the Cert getters read, loading on demand when
 * no serial number is there yet. Operations the base cannot perform raise an exception naming the
 * class.
 */
#include "dfe/security/base/TDFeSSLCryptClass.h"

#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/security/base/TDFeSSLBase.h"

namespace dfe {

namespace fs = std::filesystem;

namespace {

std::string Formatar(const char* modelo, int n, const std::string& s) {
  char buf[512];
  std::snprintf(buf, sizeof buf, modelo, n, s.c_str());
  return buf;
}

// Day number of an instant in local time, without the hour, so two results compare as calendar
// days. The tm fields count years from 1900 and months from 0: 124 and 0 become 2024 and 1.
double DiaLocal(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return vx::TDayCount::EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSLBase& ssl) : FSSL(ssl) {}

// Never returns, which is why the non-void stubs that call it need no return statement.
void TDFeSSLCryptClass::NaoSuportado(const std::string& operacao) const {
  throw EZORoDFeException("\"" + operacao + "\" não suportado em: " + ClassName());
}

std::string TDFeSSLCryptClass::CertPFXData() { return FSSL.DadosPFX(); }

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() {
  throw EZORoDFeException("\"CarregarCertificadoDeDadosPFX\" não implementado em: " + ClassName());
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() { NaoSuportado("CarregarCertificadoDeNumeroSerie"); }

void TDFeSSLCryptClass::Clear() {
  FDadosCertificado.Clear();
  FListaCertificados.Clear();
}

std::string TDFeSSLCryptClass::CalcHash(std::istream&, TSSLDgst, bool) { NaoSuportado("CalcHash"); }
bool TDFeSSLCryptClass::ValidarHash(std::istream&, TSSLDgst, const std::string&, bool) { NaoSuportado("ValidarHash"); }
std::string TDFeSSLCryptClass::SelecionarCertificado() { NaoSuportado("SelecionarCertificado"); }
void TDFeSSLCryptClass::LerCertificadosStore() { NaoSuportado("LerCertificadosStore"); }
bool TDFeSSLCryptClass::CarregarCertificadoPublico(const std::string&) { NaoSuportado("CarregarCertificadoPublico"); }

// Clear alone leaves FCertificadoLido as it was; resetting it here is what makes the next
// CarregarCertificadoSeNecessario load again.
void TDFeSSLCryptClass::DescarregarCertificado() {
  Clear();
  FCertificadoLido = false;
}

void TDFeSSLCryptClass::CarregarCertificado() {
  DescarregarCertificado();
  Clear();
  // The first source set wins: URL, PFX data, file, serial number. The URL is tested first because
  // a file set beside it is only its cache.
  if (!FSSL.URLPFX().empty())
    CarregarCertificadoDeURLPFX();
  else if (!FSSL.DadosPFX().empty())
    CarregarCertificadoDeDadosPFX();
  else if (!FSSL.ArquivoPFX().empty())
    CarregarCertificadoDeArquivoPFX();
  else if (!FSSL.NumeroSerie().empty())
    CarregarCertificadoDeNumeroSerie();
  else
    throw EZORoDFeException("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
  PreencherDadosCertificado();
  // Set only after loading and filling have both succeeded; an exception before this leaves it
  // false, so the next request tries again.
  FCertificadoLido = true;
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario() {
  if (!FCertificadoLido) CarregarCertificado();
}

void TDFeSSLCryptClass::GarantirDadosCertificado() {
  // The serial number marks the data as filled. If it is empty but a certificate is already
  // loaded, nothing is reloaded and the getters return what is there.
  if (FDadosCertificado.NumeroSerie.empty()) CarregarCertificadoSeNecessario();
}

void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX() {
  // Copied because SetDadosPFX below changes the facade's sources, which exclude each other.
  const std::string arquivo = FSSL.ArquivoPFX();
  std::error_code ec;
  if (!fs::exists(arquivo, ec)) throw EZORoDFeException("Arquivo: " + arquivo + " não encontrado");
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) throw EZORoDFeException("Arquivo: " + arquivo + " não encontrado");
  const std::string dados((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  FSSL.SetDadosPFX(dados);
  CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX() {
  // Both settings are copied before any loader runs, since SetDadosPFX may alter them while they
  // are still needed for messages and for writing the cache.
  const std::string url = FSSL.URLPFX();
  const std::string arquivo = FSSL.ArquivoPFX();
  std::string cnpjAnterior;
  std::error_code ec;
  if (!arquivo.empty() && fs::exists(arquivo, ec)) {
    CarregarCertificadoDeArquivoPFX();
    // CarregarCertificado fills the data only after this method returns, but the CNPJ and expiry
    // date are needed now.
    PreencherDadosCertificado();
    cnpjAnterior = FDadosCertificado.CNPJ;
    const double hoje = DiaLocal(std::time(nullptr));
    const double venc = std::floor(FDadosCertificado.DataVenc.value);
    // An expiry 16 days ahead uses the cached file at once; at 15 days or fewer a new download is
    // due, unless the file was already written today. This limits renewal near expiry to one
    // successful download a day.
    bool usar = venc - hoje > 15;
    if (!usar) {
      struct stat st {};
      if (::stat(arquivo.c_str(), &st) == 0) usar = DiaLocal(st.st_mtime) >= hoje;
    }
    if (usar) return;
  }
  const bool usarCertificado = FSSL.UseCertificateHTTP;
  // The download supplies the certificate, so the request must not depend on one. The flag is
  // shared by the whole facade, hence its restoration on both the normal and the exception path.
  FSSL.UseCertificateHTTP = false;
  std::string corpo;
  int status = 0;
  try {
    corpo = FSSL.HTTPGet(url);
    status = FSSL.HTTPResultCode();
  } catch (...) {
    FSSL.UseCertificateHTTP = usarCertificado;
    throw;
  }
  FSSL.UseCertificateHTTP = usarCertificado;
  if (status < 200 || status > 202) throw EZORoDFeException(Formatar("Http erro %d, baixando Certificado de %s", status, url));
  if (corpo.empty()) throw EZORoDFeException("Certificado obtido de " + url + " é inválido");
  try {
    FSSL.SetDadosPFX(corpo);  // also unloads
    CarregarCertificadoDeDadosPFX();
    PreencherDadosCertificado();
  } catch (const std::exception&) {
    throw EZORoDFeException("Certificado obtido de " + url + " é inválido");
  }
  // Compared only when a cached file gave an earlier CNPJ. It runs before the file is touched, so
  // a certificate of another holder does not replace the cache.
  if (!cnpjAnterior.empty() && FDadosCertificado.CNPJ != cnpjAnterior)
    throw EZORoDFeException("CNPJ do Certificado obtido de " + url + " é diferente do CNPJ atual");
  // The cache is rewritten only once the download has loaded and passed the checks; its new
  // modification time is what the same-day test above reads.
  if (!arquivo.empty()) {
    fs::remove(arquivo, ec);
    const fs::path p(arquivo);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream out(arquivo, std::ios::binary | std::ios::trunc);
    out.write(corpo.data(), static_cast<std::streamsize>(corpo.size()));
  }
}

std::string TDFeSSLCryptClass::CertNumeroSerie() { GarantirDadosCertificado(); return FDadosCertificado.NumeroSerie; }
std::string TDFeSSLCryptClass::CertIssuerName() { GarantirDadosCertificado(); return FDadosCertificado.IssuerName(); }
std::string TDFeSSLCryptClass::CertCertificadora() { GarantirDadosCertificado(); return FDadosCertificado.Certificadora; }
vx::TDateTime TDFeSSLCryptClass::CertDataVenc() { GarantirDadosCertificado(); return FDadosCertificado.DataVenc; }
std::string TDFeSSLCryptClass::CertSubjectName() { GarantirDadosCertificado(); return FDadosCertificado.SubjectName(); }
std::string TDFeSSLCryptClass::CertRazaoSocial() { GarantirDadosCertificado(); return FDadosCertificado.RazaoSocial; }
std::string TDFeSSLCryptClass::CertCNPJ() { GarantirDadosCertificado(); return FDadosCertificado.CNPJ; }
TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() { GarantirDadosCertificado(); return FDadosCertificado.Tipo; }

}  // namespace dfe
