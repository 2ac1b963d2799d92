/*
 * Maps the issuing company onto two database layouts, emitente and empresas, and derives two texts
 * from the loaded fields. VxTipo declares once which table, joins and columns feed each property.
 * CnpjCpf_OnlyNumber and UF_Extenso then work on Cnpjcpf and Uf as they stand at the call, storing
 * nothing, so they give empty or stale answers until the row has been loaded.
 */
#include "cte/management/core/TEmitenteDFe.h"

#include <utility>

#include "registers/documentos/TFuncoesDocumentos.h"

namespace cte::gestao {

using namespace vx;

const TvxTipo& TEmitenteDFe::VxTipo() {
  // Built at the first call and shared afterwards. In the first join text the inner joins drop an
  // emitente that has no cidade or no vcrtemitente row, while the contador join has no key: it
  // leaves the contador columns null when that table is empty and repeats the emitente once per
  // row it holds. The aliases e, c, cr, cont and t must match those used in the Campo entries
  // below.
  static const TvxTipo tipo = DeclaraTipo<TEmitenteDFe>(
      "DTO.EmitenteDFe.TEmitenteDFe",
      {Tabela("emitente", "empresas", "e"),
       RelacionamentoPg(" inner join cidade c on c.codcidade=e.codcidade   inner join vcrtemitente cr on "
                        "cr.codemitente = e.codemitente  left join contador cont on true "),
       RelacionamentoMy(" left join config_notas c on c.empresa_id = e.id left join tributacaos t on t.empresa_id = e.id")},
      {VX_PROP(TEmitenteDFe, Empresa_id, Campo("empresa_id", "id", "e"), IgnorePg{}, PKMy{}),
       VX_PROP(TEmitenteDFe, Razaosocial, Campo("razaosocial", "nome", "e")),
       VX_PROP(TEmitenteDFe, Nomefantasia, Campo("nomefantasia", "nome_fantasia", "e")),
       VX_PROP(TEmitenteDFe, Cep, Campo("cep", "cep", "e", "c"), CampoJoinMy{}),
       VX_PROP(TEmitenteDFe, Logradouro, Campo("logradouro", "logradouro", "e", "c"), CampoJoinMy{}),
       VX_PROP(TEmitenteDFe, Numero, Campo("numero", "numero", "e", "c"), CampoJoinMy{}),
       VX_PROP(TEmitenteDFe, Complemento, Campo("complemento", "complemento", "e", "c"), CampoJoinMy{}),
       VX_PROP(TEmitenteDFe, Bairro, Campo("bairro", "bairro", "e", "c"), CampoJoinMy{}),
       VX_PROP(TEmitenteDFe, Telefone, Campo("telefone", "telefone", "e", "e"), CampoJoinMy{}),
       VX_PROP(TEmitenteDFe, Cnpjcpf, Campo("cnpjcpf", "cnpj", "e")),
       VX_PROP(TEmitenteDFe, Inscricaoestadualrg, Campo("inscricaoestadualrg", "ie", "e", "c"), CampoJoinMy{}),
       VX_PROP(TEmitenteDFe, Inscricaomunicipal, Campo("inscricaomunicipal", "inscricao_municipal", "e", "c"),
               CampoJoinMy{}),
       VX_PROP(TEmitenteDFe, Cnaeprimario, Campo("cnaeprimario", "", "e"), IgnoreMy{}),
       VX_PROP(TEmitenteDFe, Nomecidade, Campo("nomecidade", "municipio", "c", "c")),
       VX_PROP(TEmitenteDFe, Uf, Campo("uf", "UF", "c", "c")),
       VX_PROP(TEmitenteDFe, Codigomunicipio, Campo("codigomunicipio", "codMun", "c", "c")),
       VX_PROP(TEmitenteDFe, Crt, Campo("crt", "", "cr"), IgnoreMy{}),
       VX_PROP(TEmitenteDFe, Contador_BaixarXml, Campo("baixarxml", "", "cont"), IgnoreMy{}, CampoJoinPg{},
               AliasCampo("contador_baixarxml")),
       VX_PROP(TEmitenteDFe, Contador_Cnpj, Campo("cnpj", "", "cont"), IgnoreMy{}, CampoJoinPg{},
               AliasCampo("contador_cnpj")),
       VX_PROP(TEmitenteDFe, Contador_Cpf, Campo("cpf", "", "cont"), IgnoreMy{}, CampoJoinPg{},
               AliasCampo("contador_cpf")),
       VX_PROP(TEmitenteDFe, CodUltimoModelo, Campo("codultimomodelo", "", "e"), IgnoreMy{}, FKPg{}),
       VX_PROP(TEmitenteDFe, Regime, Campo("regime", "regime", "t", "t"), IgnorePg{}),
       VX_PROP(TEmitenteDFe, Email, Campo("email", "email", "e"))});
  return tipo;
}

// Letters are kept as well as digits, so an identifier with letters in it comes through whole:
// "12.abc.345" gives "12ABC345".
std::string TEmitenteDFe::CnpjCpf_OnlyNumber() const { return registers::TFuncoesDocumentos::SomenteLetrasNumerosMaiusculas(Cnpjcpf); }

std::string TEmitenteDFe::UF_Extenso() const {
  static constexpr std::pair<const char*, const char*> kEstados[] = {
      {"AC", "Acre"},          {"AL", "Alagoas"},           {"AM", "Amazonas"},
      {"AP", "Amapá"},         {"BA", "Bahia"},             {"CE", "Ceará"},
      {"DF", "Distrito Federal"}, {"ES", "Espírito Santo"}, {"GO", "Goiás"},
      {"MA", "Maranhão"},      {"MG", "Minas Gerais"},      {"MS", "Mato Grosso do Sul"},
      {"MT", "Mato Grosso"},   {"PA", "Pará"},              {"PB", "Paraíba"},
      {"PE", "Pernambuco"},    {"PI", "Piauí"},             {"PR", "Paraná"},
      {"RJ", "Rio de Janeiro"}, {"RN", "Rio Grande do Norte"}, {"RO", "Rondônia"},
      {"RR", "Roraima"},       {"RS", "Rio Grande do Sul"}, {"SC", "Santa Catarina"},
      {"SE", "Sergipe"},       {"SP", "São Paulo"},         {"TO", "Tocantins"}};
  std::string sigla = Uf;
  // Works on a copy, so Uf keeps its case, and shifts only ASCII a to z: "sp" becomes "SP" and
  // finds "São Paulo". Blanks are not removed, so " SP" matches nothing.
  for (char& ch : sigla)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  for (const auto& [s, nome] : kEstados)
    if (sigla == s) return nome;
  // An empty Uf ends here too, so callers must be ready for an empty name.
  return {};
}

}  // namespace cte::gestao

VX_REGISTRA_ENTIDADE(cte::gestao::TEmitenteDFe)
