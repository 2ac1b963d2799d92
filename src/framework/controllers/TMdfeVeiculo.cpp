/*
 * Maps a vehicle and its owner's data to veiculomdfe, whose table and column names are the same in
 * both dialects. VxTipo builds the description on its first call, and later calls share it; the
 * closing macro registers the type.
 */
#include "framework/controllers/TMdfeVeiculo.h"

namespace vx {

const TvxTipo& TMdfeVeiculo::VxTipo() {
  // Codveiculomdfe is the PostgreSQL key and is numbered by the database there; empresa_id is left
  // out in PostgreSQL and is a foreign key in MySQL. The text columns carry a width: placa takes
  // 7, as in ABC1D23 with no hyphen, and cpfcnpj takes 14, the bare characters of a CNPJ, so an
  // 11-digit CPF fits too. Ufplaca and Rntrcveiculo belong to the vehicle, Uf and
  // Rntrcproprietario to its owner, so the pairs are not interchangeable.
  static const TvxTipo tipo = DeclaraTipo<TMdfeVeiculo>(
      "DTO.MdfeVeiculo.TMdfeVeiculo", {Tabela("veiculomdfe", "veiculomdfe", "vm")},
      {VX_PROP(TMdfeVeiculo, Codveiculomdfe, Campo("codveiculomdfe", "codveiculomdfe", "vm"), PKPg{}, AutoIncPG{}),
       VX_PROP(TMdfeVeiculo, Empresa_id, Campo("empresa_id", "empresa_id", "vm"), IgnorePg{}, FKMy{}),
       VX_PROP(TMdfeVeiculo, Tipoveiculo, Campo("tipoveiculo", "tipoveiculo", "vm"), FormatField(20, 0)),
       VX_PROP(TMdfeVeiculo, Placa, Campo("placa", "placa", "vm"), FormatField(7, 0)),
       VX_PROP(TMdfeVeiculo, Ufplaca, Campo("ufplaca", "ufplaca", "vm"), FormatField(2, 0)),
       VX_PROP(TMdfeVeiculo, Renanvan, Campo("renanvan", "renanvan", "vm"), FormatField(11, 0)),
       VX_PROP(TMdfeVeiculo, Tarakg, Campo("tarakg", "tarakg", "vm")),
       VX_PROP(TMdfeVeiculo, Capacidadekg, Campo("capacidadekg", "capacidadekg", "vm")),
       VX_PROP(TMdfeVeiculo, Capacidadem3, Campo("capacidadem3", "capacidadem3", "vm")),
       VX_PROP(TMdfeVeiculo, Tiporodado, Campo("tiporodado", "tiporodado", "vm"), FormatField(2, 0)),
       VX_PROP(TMdfeVeiculo, Tipocarroceria, Campo("tipocarroceria", "tipocarroceria", "vm"), FormatField(2, 0)),
       VX_PROP(TMdfeVeiculo, Rntrcveiculo, Campo("rntrcveiculo", "rntrcveiculo", "vm"), FormatField(9, 0)),
       VX_PROP(TMdfeVeiculo, Codagentamentodoporto, Campo("codagentamentodoporto", "codagentamentodoporto", "vm"),
               FormatField(16, 0)),
       VX_PROP(TMdfeVeiculo, Emitenteproprietario, Campo("emitenteproprietario", "emitenteproprietario", "vm"),
               FormatField(20, 0)),
       VX_PROP(TMdfeVeiculo, Nome, Campo("nome", "nome", "vm"), FormatField(60, 0)),
       VX_PROP(TMdfeVeiculo, Cpfcnpj, Campo("cpfcnpj", "cpfcnpj", "vm"), FormatField(14, 0)),
       VX_PROP(TMdfeVeiculo, Ie, Campo("ie", "ie", "vm"), FormatField(14, 0)),
       VX_PROP(TMdfeVeiculo, Uf, Campo("uf", "uf", "vm"), FormatField(2, 0)),
       VX_PROP(TMdfeVeiculo, Tipoproprietario, Campo("tipoproprietario", "tipoproprietario", "vm"), FormatField(20, 0)),
       VX_PROP(TMdfeVeiculo, Rntrcproprietario, Campo("rntrcproprietario", "rntrcproprietario", "vm"),
               FormatField(9, 0)),
       VX_PROP(TMdfeVeiculo, Taf, Campo("taf", "taf", "vm"), FormatField(20, 0)),
       VX_PROP(TMdfeVeiculo, Nroregestadual, Campo("nroregestadual", "nroregestadual", "vm"), FormatField(20, 0)),
       VX_PROP(TMdfeVeiculo, Tipotransportador, Campo("tipotransportador", "tipotransportador", "vm"),
               FormatField(1, 0))});
  return tipo;
}

}  // namespace vx

// Placed outside the namespace, hence the qualified name.
VX_REGISTRA_ENTIDADE(vx::TMdfeVeiculo)
