/*
 * Works out the folders for CT-e, voiding and event files from the configured base paths, the
 * issuer and a date. The path building itself is left to the inherited GetPath; the methods here
 * choose the base path and the literal, and the event folder gains one more level.
 */
#include "cte/transmission/TArquivosConfCTe.h"

#include <filesystem>

#include "dfe/codes/Conversao.h"
#include "dfe/core/componente/TConfiguracoes.h"
#include "dfe/core/componente/TZORoDFe.h"
#include "dfe/util/Arquivos.h"

namespace cte {

std::string TArquivosConfCTe::GetPathCTe(vx::TDateTime data, const std::string& cnpj, const std::string& ie,
                                         int modelo) {
  std::string literal;
  switch (modelo) {
    case 0:
      literal = FConfiguracoes.Owner() ? FConfiguracoes.Owner()->GetNomeModeloDFe() : "CTe";
      break;
    case 57: literal = "CTe"; break;
    case 64: literal = "GTVe"; break;
    case 67: literal = "CTeOS"; break;
    // A model outside the list leaves the literal empty, and GetPath is still called with it.
    default: break;
  }
  return GetPath(PathCTe, literal, cnpj, ie, data, literal);
}

std::string TArquivosConfCTe::GetPathInu(vx::TDateTime data, const std::string& cnpj, const std::string& ie) {
  return GetPath(PathInu, "Inu", cnpj, ie, data);
}

std::string TArquivosConfCTe::GetPathEvento(dfe::TZORoTipoEvento tipoEvento, const std::string& cnpj,
                                            const std::string& ie, vx::TDateTime data) {
  std::string pasta = GetPath(PathEvento, "Evento", cnpj, ie, data);
  if (AdicionarLiteral) {
    // This level is added after GetPath has returned, so it is created here; each event kind gets
    // its own folder.
    pasta = dfe::IncluirBarraFinal(pasta) + dfe::TipoEventoParaNome(tipoEvento);
    std::filesystem::create_directories(pasta);
  }
  return pasta;
}

void TArquivosConfCTe::Assign(const dfe::TArquivosConf& origem) {
  dfe::TArquivosConf::Assign(origem);
  // A source of another settings class fails the cast: the base fields are copied and the CT-e
  // fields keep their values.
  if (const auto* o = dynamic_cast<const TArquivosConfCTe*>(&origem)) {
    EmissaoPathCTe = o->EmissaoPathCTe;
    SalvarEvento = o->SalvarEvento;
    SalvarApenasCTeProcessados = o->SalvarApenasCTeProcessados;
    NormatizarMunicipios = o->NormatizarMunicipios;
    PathCTe = o->PathCTe;
    PathInu = o->PathInu;
    PathEvento = o->PathEvento;
    PathArquivoMunicipios = o->PathArquivoMunicipios;
  }
}

}  // namespace cte
