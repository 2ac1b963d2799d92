/*
 * Maps the settings row to configuracao2 in PostgreSQL and config_empresas in MySQL, and registers
 * the type.
 */
#include "framework/controllers/TConfiguracao2.h"

namespace vx {

const TvxTipo& TConfiguracao2::VxTipo() {
  // The key is codconfiguracao in PostgreSQL and empresa_id in MySQL. Both flags are marked
  // IgnoreMy, so the mapping leaves them out in MySQL.
  static const TvxTipo tipo = DeclaraTipo<TConfiguracao2>(
      "DTO.Configuracao2.TConfiguracao2", {Tabela("configuracao2", "config_empresas", "")},
      {VX_PROP(TConfiguracao2, CodConfiguracao, Campo("codconfiguracao", "codconfiguracao"), PKPg{}, IgnoreMy{}),
       VX_PROP(TConfiguracao2, Empresa_id, Campo("empresa_id", "empresa_id"), PKMy{}, IgnorePg{}),
       VX_PROP(TConfiguracao2, Pdv_Alerta_Tela_Cheia, Campo("pdv_alerta_tela_cheia", "pdv_alerta_tela_cheia"),
               IgnoreMy{}),
       VX_PROP(TConfiguracao2, AtivaRegrasReforma, Campo("ativaregrasreforma", "ativaregrasreforma"), IgnoreMy{})});
  return tipo;
}

}  // namespace vx

VX_REGISTRA_ENTIDADE(vx::TConfiguracao2)
