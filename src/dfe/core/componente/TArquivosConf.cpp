/*
 * Works out the folders where documents are stored and creates them. GetPath starts from a base
 * folder and adds one level for each entry of OrdenacaoPath that has a value; the two download
 * routines prepare a base folder of their own and then go through it. Base paths left empty
 * receive their default on first use and keep it from then on.
 */
#include "dfe/core/componente/TArquivosConf.h"

#include <cstdio>
#include <filesystem>

#include "dfe/core/componente/TConfiguracoes.h"
#include "dfe/core/componente/TZORoDFe.h"
#include "dfe/security/TDFeSSL.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Utf8.h"

namespace dfe {

namespace {

// A blank path stays empty: with a separator added it would name the root folder.
std::string ComBarra(const std::string& s) {
  const std::string t = utf8::Aparar(s);
  return t.empty() ? t : IncluirBarraFinal(t);
}

std::string Adicionar(const std::string& pasta, const std::string& texto) { return IncluirBarraFinal(pasta) + texto; }

std::string Dois(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

bool TerminaCom(const std::string& s, const std::string& fim) {
  return s.size() >= fim.size() && s.compare(s.size() - fim.size(), fim.size(), fim) == 0;
}

}  // namespace

std::string TArquivosConf::PathSalvar() {
  if (FPathSalvar.empty()) FPathSalvar = PastaDados() + "Docs";
  return ComBarra(FPathSalvar);
}

std::string TArquivosConf::PathSchemas() {
  if (FPathSchemas.empty()) FPathSchemas = PastaDoAplicativo() + "Schemas";
  return ComBarra(FPathSchemas);
}

// The default is stored on the first read with the ResourceName of that moment. A later change of
// ResourceName has no effect on it until SetIniServicos clears or replaces the path.
std::string TArquivosConf::IniServicos() {
  if (FIniServicos.empty()) FIniServicos = PastaDados() + FConfiguracoes.WebServices().ResourceName + ".ini";
  return FIniServicos;
}

void TArquivosConf::SetSepararPorMes(bool v) {
  FSepararPorMes = v;
  if (!v) FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool v) {
  FSepararPorDia = v;
  if (v) FSepararPorMes = true;
}

std::string TArquivosConf::GetPath(const std::string& aPath, const std::string& aLiteral, const std::string& cnpj,
                                   const std::string& ie, vx::TDateTime data, const std::string& modeloDescr) {
  std::string pasta = aPath.empty() ? PathSalvar() : aPath;
  // The flags fill the order only while it is empty, so an order set by the caller wins. The
  // result stays in the member: from then on the list decides which levels exist, and only the
  // year, month and day flags are still read on each call.
  if (OrdenacaoPath.empty()) {
    if (SepararPorCNPJ) OrdenacaoPath.push_back({opCNPJ});
    if (SepararPorIE) OrdenacaoPath.push_back({opIE});
    if (SepararPorModelo) OrdenacaoPath.push_back({opModelo});
    if (SepararPorAno || FSepararPorMes || FSepararPorDia) OrdenacaoPath.push_back({opData});
    if (AdicionarLiteral) OrdenacaoPath.push_back({opLiteral});
  }
  TZORoDFe* dono = FConfiguracoes.Owner();
  for (const auto& item : OrdenacaoPath) {
    switch (item.Item) {
      case opCNPJ: {
        std::string c = FiltrarLetrasDigitosMaiusculas(cnpj);
        // Without a CNPJ from the caller the one in the certificate is used; when that is empty
        // too, the level is left out.
        if (c.empty() && dono) c = FiltrarLetrasDigitosMaiusculas(dono->SSL().CertCNPJ());
        if (!c.empty()) pasta = Adicionar(pasta, c);
        break;
      }
      case opModelo: {
        std::string m = modeloDescr;
        if (m.empty() && dono) m = dono->GetNomeModeloDFe();
        if (!m.empty()) pasta = Adicionar(pasta, m);
        break;
      }
      case opData: {
        const vx::TDateTime quando = data.IsZero() ? vx::TDateTime(vx::TDayCount::Now()) : data;
        const vx::TDateParts p = quando.Parts();
        const std::string ano = std::to_string(p.year);
        if (SepararPorAno) pasta = Adicionar(pasta, ano);
        // Without a year level the month carries the year, so that the same month of two years
        // does not share a folder. For 7 May 2024 the levels are 2024, 05, 07 with the year and
        // 202405, 07 without it.
        if (FSepararPorMes) pasta = Adicionar(pasta, SepararPorAno ? Dois(p.month) : ano + Dois(p.month));
        if (FSepararPorDia) pasta = Adicionar(pasta, Dois(p.day));
        break;
      }
      case opLiteral:
        // A base folder whose text already ends with the literal does not get it again: "Docs/NFe"
        // stays as it is for "NFe".
        if (!aLiteral.empty() && !TerminaCom(pasta, aLiteral)) pasta = Adicionar(pasta, aLiteral);
        break;
      case opIE: {
        const std::string d = FiltrarDigitos(ie);
        if (!d.empty()) pasta = Adicionar(pasta, d);
        break;
      }
      case opNenhum: break;
    }
  }
  // The error code keeps a failed creation from raising; the path is returned either way.
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  return pasta;
}

std::string TArquivosConf::GetPathDownload(const std::string& xNome, const std::string& cnpj, const std::string& ie,
                                           vx::TDateTime data) {
  if (DownloadDFe.PathDownload.empty()) DownloadDFe.PathDownload = PathSalvar();
  std::string base = DownloadDFe.PathDownload;
  // The name is reduced to letters and digits before it becomes a folder, so separators in it
  // cannot add levels.
  if (DownloadDFe.SepararPorNome && !xNome.empty()) base = Adicionar(base, FiltrarLetrasDigitos(xNome));
  return GetPath(base, "Down", cnpj, ie, data);
}

std::string TArquivosConf::GetPathDownloadEvento(const std::string& nomeEvento, const std::string& xNome,
                                                 const std::string& cnpj, const std::string& ie,
                                                 vx::TDateTime data) {
  if (DownloadDFe.PathDownload.empty()) DownloadDFe.PathDownload = PathSalvar();
  std::string base = DownloadDFe.PathDownload;
  if (DownloadDFe.SepararPorNome && !xNome.empty()) base = Adicionar(base, FiltrarLetrasDigitos(xNome));
  std::string pasta = GetPath(base, "Evento", cnpj, ie, data);
  // The short name never leaves the folder it is added to.
  const std::string nome = FiltrarLetrasDigitos(nomeEvento);
  // This level depends on the AdicionarLiteral flag itself, not on opLiteral in the order. It is
  // added after GetPath has created its folder, hence the second creation below.
  if (AdicionarLiteral && !nome.empty()) pasta = Adicionar(pasta, nome);
  std::error_code ec;
  std::filesystem::create_directories(pasta, ec);
  return pasta;
}

// Copies the fields rather than the getters' results, so a path still unset in the source stays
// unset here and takes its default on first use. The month and day flags are copied directly
// because the source's setters already keep them consistent.
void TArquivosConf::Assign(const TArquivosConf& o) {
  FPathSalvar = o.FPathSalvar;
  FPathSchemas = o.FPathSchemas;
  FIniServicos = o.FIniServicos;
  Salvar = o.Salvar;
  AdicionarLiteral = o.AdicionarLiteral;
  SepararPorCNPJ = o.SepararPorCNPJ;
  SepararPorIE = o.SepararPorIE;
  SepararPorModelo = o.SepararPorModelo;
  OrdenacaoPath = o.OrdenacaoPath;
  SepararPorAno = o.SepararPorAno;
  FSepararPorMes = o.FSepararPorMes;
  FSepararPorDia = o.FSepararPorDia;
  DownloadDFe = o.DownloadDFe;
}

}  // namespace dfe
