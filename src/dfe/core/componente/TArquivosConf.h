#pragma once
// Files and folders of a fiscal-document component: where documents and
// exchange files are saved, the schema folder, the file that may replace the
// services table, and the sub-folder scheme.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types/TDateTime.h"

namespace dfe {

class TConfiguracoes;

enum TTagOrdenacaoPath : std::uint8_t { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

struct TOrdenacaoPathItem {
  TTagOrdenacaoPath Item = opNenhum;
};

struct TDownloadConf {
  std::string PathDownload;
  bool SepararPorNome = false;
};

class TArquivosConf {
 public:
  explicit TArquivosConf(TConfiguracoes& owner) : FConfiguracoes(owner) {}
  virtual ~TArquivosConf() = default;
  TArquivosConf(const TArquivosConf&) = delete;
  TArquivosConf& operator=(const TArquivosConf&) = delete;

  // Trimmed, with a trailing separator; until set, the data folder + "Docs"
  // (written documents) and the executable's folder + "Schemas" (read only).
  [[nodiscard]] std::string PathSalvar();
  [[nodiscard]] std::string PathSchemas();
  void SetPathSalvar(const std::string& v) { FPathSalvar = v; }
  void SetPathSchemas(const std::string& v) { FPathSchemas = v; }
  // The data folder + ResourceName + ".ini" until set: a table the user writes
  // (a local test authority's addresses) lives with the user's files and
  // outlives the build; the carried table stays in Recursos beside the program.
  [[nodiscard]] std::string IniServicos();
  void SetIniServicos(const std::string& v) { FIniServicos = v; }

  bool Salvar = true;
  bool AdicionarLiteral = false;
  bool SepararPorCNPJ = false;
  bool SepararPorIE = false;
  bool SepararPorModelo = false;
  std::vector<TOrdenacaoPathItem> OrdenacaoPath;
  bool SepararPorAno = false;
  [[nodiscard]] bool SepararPorMes() const { return FSepararPorMes; }
  [[nodiscard]] bool SepararPorDia() const { return FSepararPorDia; }
  // The day needs the month: setting the day sets the month, clearing the
  // month clears the day.
  void SetSepararPorMes(bool v);
  void SetSepararPorDia(bool v);
  TDownloadConf DownloadDFe;

  // The folder of a document, created when missing.
  virtual std::string GetPath(const std::string& aPath, const std::string& aLiteral, const std::string& cnpj = "",
                              const std::string& ie = "", vx::TDateTime data = vx::TDateTime(),
                              const std::string& modeloDescr = "");
  std::string GetPathDownload(const std::string& xNome, const std::string& cnpj = "", const std::string& ie = "",
                              vx::TDateTime data = vx::TDateTime());
  // nomeEvento: the event type's short name, added as a sub-folder with
  // AdicionarLiteral.
  std::string GetPathDownloadEvento(const std::string& nomeEvento, const std::string& xNome,
                                    const std::string& cnpj = "", const std::string& ie = "", vx::TDateTime data = vx::TDateTime());

  virtual void Assign(const TArquivosConf& origem);

 protected:
  TConfiguracoes& FConfiguracoes;

 private:
  std::string FPathSalvar, FPathSchemas, FIniServicos;
  bool FSepararPorMes = false;
  bool FSepararPorDia = false;
};

}  // namespace dfe
