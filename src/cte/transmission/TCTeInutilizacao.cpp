#include "cte/transmission/TCTeInutilizacao.h"

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/TZORoCTe.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Utf8.h"

namespace cte {

void TCTeInutilizacao::Clear() {
  TCTeWebService::Clear();
  Status = stCTeInutilizacao;
  Layout = LayCTeInutilizacao;
  ArqEnv = "ped-inu";
  ArqResp = "inu";
  verAplic.clear();
  xMotivo.clear();
  versao.clear();
  XML_procInutCTe.clear();
  cStat = 0;
  dhRecbto = vx::TDateTime();
  TpAmb = ConfiguracoesCTe().WebServices().Ambiente;
  cUF = ConfiguracoesCTe().WebServices().UFCodigo();
}

void TCTeInutilizacao::SetJustificativa(const std::string& valor) {
  const std::string j = dfe::utf8::Aparar(valor);
  if (j.empty()) GerarErro("Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico");
  if (dfe::utf8::Decodificar(j).size() < 15)
    GerarErro("A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 "
              "caracteres");
  FJustificativa = j;
}

void TCTeInutilizacao::DefinirURL() {
  const TVersaoCTe versaoDF = ConfiguracoesCTe().Geral().VersaoDF;
  HeaderElement = versaoDF == ve400 ? "" : "cteCabecMsg";
  VersaoServico.clear();
  URL.clear();
  if (Modelo != 57 && Modelo != 64 && Modelo != 67) throw EZORoCTeException("Modelo Inválido: " + std::to_string(Modelo));
  bool ok = true;
  const TModeloCTe modelo = TextoParaModeloCTe(ok, std::to_string(Modelo));
  double versao = VersaoCTeParaNumero(versaoDF);
  FPCTe.dfe::TZORoDFe::LerServicoDeParams(ModeloCTeParaNome(modelo), ConfiguracoesCTe().WebServices().UF(),
                                          ConfiguracoesCTe().WebServices().Ambiente,
                                          LayOutCTeParaServico(LayCTeInutilizacao), versao, URL);
  VersaoServico = dfe::NumeroParaTexto(versao, '.', "0.00");
}

void TCTeInutilizacao::DefinirServicoEAction() {
  Servico = GerarPrefixoServico() + "CteInutilizacao";
  SoapAction = Servico + "/cteInutilizacaoCT";
}

void TCTeInutilizacao::DefinirDadosMsg() {
  if (ConfiguracoesCTe().Geral().VersaoDF == ve400) throw EZORoCTeException(kDescontinuado);
  // The request of the older layouts is not built: the program configures
  // layout 4.00 only.
  throw EZORoCTeException("Inutilização disponível apenas nos leiautes anteriores ao 4.00, que o programa não emite.");
}

bool TCTeInutilizacao::TratarResposta() { return false; }

}  // namespace cte
