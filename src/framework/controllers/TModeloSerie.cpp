/*
 * Maps the model-and-series entity to modeloserie, keyed by codmodeloserie in PostgreSQL, and
 * registers it.
 */
#include "framework/controllers/TModeloSerie.h"

namespace vx {

const TvxTipo& TModeloSerie::VxTipo() {
  // Modelo has a width of 2, enough for "57", and serie one of 3, so "999" fits and "1000" does
  // not.
  static const TvxTipo tipo = DeclaraTipo<TModeloSerie>(
      "DTO.ModeloSerie.TModeloSerie", {Tabela("modeloserie", "", "ms")},
      {VX_PROP(TModeloSerie, Codmodeloserie, Campo("codmodeloserie", "", "ms"), PKPg{}),
       VX_PROP(TModeloSerie, Modelo, Campo("modelo", "", "ms"), FormatField(2, 0)),
       VX_PROP(TModeloSerie, Serie, Campo("serie", "", "ms"), FormatField(3, 0)),
       VX_PROP(TModeloSerie, Numeroinicionf, Campo("numeroinicionf", "", "ms"))});
  return tipo;
}

}  // namespace vx

VX_REGISTRA_ENTIDADE(vx::TModeloSerie)
