#pragma once
// The address fields shared by the issuer's, the parties', the GTV-e places' and the
// rail carrier's address groups: one body, so their rules and alert texts cannot drift.
#include "cte/model/TCTeXmlWriter.h"
#include "dfe/core/VerificacoesDFe.h"

namespace cte {

template <class Endereco>
TCTeXmlWriter::No TCTeXmlWriter::GerarNoEnderecoNacional(const std::string& tag, int32_t cPais, const Endereco& e) {
  using namespace dfe;
  std::string UF = e.UF, xMun = e.xMun;
  int32_t cMun = e.cMun;
  AjustarMunicipioUF(cPais, UF, xMun, cMun);
  No no = CriarElemento(tag);
  Anexar(*no, GerarNo(tcStr, "C05", "xLgr", 2, 60, 1, e.xLgr, "Logradouro"));
  Anexar(*no, GerarNo(tcStr, "C06", "nro", 1, 60, 1, FormatarNumeroEndereco(Opcoes().AjustarTagNro, e.nro),
                      "Número do Logradouro"));
  Anexar(*no, GerarNo(tcStr, "C07", "xCpl", 1, 60, 0, e.xCpl, "Complemento"));
  Anexar(*no, GerarNo(tcStr, "C08", "xBairro", 2, 60, 1, e.xBairro, "Bairro"));
  Anexar(*no, GerarNo(tcInt, "C09", "cMun", 7, 7, 1, cMun, "Código IBGE do município"));
  if (!CodigoMunicipioValido(cMun)) wAlerta("C09", "cMun", "Código IBGE do município", "Conteúdo inválido");
  Anexar(*no, GerarNoMunicipio("C10", "xMun", 1, xMun));
  Anexar(*no, GerarNo(tcInt, "C12", "CEP", 8, 8, 1, e.CEP, "CEP"));
  Anexar(*no, GerarNo(tcStr, "C11", "UF", 2, 2, 1, UF, "Sigla da UF"));
  if (!UFValida(UF)) wAlerta("C11", "UF", "Sigla da UF", "Conteúdo inválido");
  return no;
}

}  // namespace cte
