/*
 * Maps a participant together with its city, so one read brings back both. The participant's own
 * columns come from alias p; codigomunicipio, nomecidade and uf come from alias cid of the joined
 * table cidade and are marked as join fields.
 */
#include "framework/controllers/TParticipante.h"

namespace vx {

// A participant whose city is missing is still read (with no municipality):
// an inner join would make it vanish from the CT-e it is a party of.
const TvxTipo& TParticipante::VxTipo() {
  // The aliases in the join text must match those given to Tabela and Campo. A participant with
  // codcidade 10 and no such city keeps Codcidade at 10, since that is read from p, while the
  // three fields from cid have no data. The join text begins and ends with a space so that it
  // cannot run into the words around it.
  static const TvxTipo tipo = DeclaraTipo<TParticipante>(
      "DTO.Participante.TParticipante",
      {Tabela("participante", "", "p"), RelacionamentoPg(" left join cidade cid on cid.codcidade=p.codcidade ")},
      {VX_PROP(TParticipante, Codparticipante, Campo("codparticipante", "", "p"), PKPg{}),
       VX_PROP(TParticipante, Codcidade, Campo("codcidade", "", "p"), FKPg{}),
       VX_PROP(TParticipante, Razaossocialnome, Campo("razaossocialnome", "", "p")),
       VX_PROP(TParticipante, Nomefantasia, Campo("nomefantasia", "", "p")),
       VX_PROP(TParticipante, Contato, Campo("contato", "", "p")),
       VX_PROP(TParticipante, Cep, Campo("cep", "", "p")),
       VX_PROP(TParticipante, Logradouro, Campo("logradouro", "", "p")),
       VX_PROP(TParticipante, Numero, Campo("numero", "", "p")),
       VX_PROP(TParticipante, Complemento, Campo("complemento", "", "p")),
       VX_PROP(TParticipante, Bairro, Campo("bairro", "", "p")),
       VX_PROP(TParticipante, Telefone1, Campo("telefone1", "", "p")),
       VX_PROP(TParticipante, Telefone2, Campo("telefone2", "", "p")),
       VX_PROP(TParticipante, Telefone3, Campo("telefone3", "", "p")),
       VX_PROP(TParticipante, Cnpjcpf, Campo("cnpjcpf", "", "p")),
       VX_PROP(TParticipante, Inscricaoestadualrg, Campo("inscricaoestadualrg", "", "p")),
       VX_PROP(TParticipante, Inscricaomuunicipal, Campo("inscricaomuunicipal", "", "p")),
       VX_PROP(TParticipante, Email, Campo("email", "", "p")),
       VX_PROP(TParticipante, Datacadastro, Campo("datacadastro", "", "p")),
       VX_PROP(TParticipante, CodigoMunicipio, Campo("codigomunicipio", "", "cid"), CampoJoinPg{}),
       VX_PROP(TParticipante, Nomecidade, Campo("nomecidade", "", "cid"), CampoJoinPg{}),
       VX_PROP(TParticipante, Uf, Campo("uf", "", "cid"), CampoJoinPg{})});
  return tipo;
}

}  // namespace vx

VX_REGISTRA_ENTIDADE(vx::TParticipante)
