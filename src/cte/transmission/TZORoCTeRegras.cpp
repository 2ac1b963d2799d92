// Address, URL, schema and key rules of the CT-e component.
#include <cmath>

#include "cte/model/ConversaoCTeServicos.h"
#include "cte/model/TCTe.h"
#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/TZORoCTe.h"
#include "dfe/codes/Conversao.h"
#include "dfe/core/ChaveAcesso.h"
#include "dfe/security/TDFeSSL.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Numeros.h"
#include "dfe/util/Texto.h"
#include "dfe/util/Valores.h"

namespace cte {

namespace {

// Returns what lies between the first inicio and the first fim after it, or an empty text when
// either is absent. In "<a>12</a>" with "<a>" and "</a>", i is 0 and j is 5, so 5 - 0 - 3 = 2
// characters are taken from position 3: "12".
std::string TextoEntre(const std::string& s, const std::string& inicio, const std::string& fim) {
  const size_t i = s.find(inicio);
  if (i == std::string::npos) return "";
  const size_t j = s.find(fim, i + inicio.size());
  if (j == std::string::npos) return "";
  return s.substr(i + inicio.size(), j - i - inicio.size());
}

std::string Aparar(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  // An all-blank text must leave here: substr throws when its start is npos.
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

}  // namespace

// Names the server group whose addresses are used. The SVC forms of emission fix it outright,
// teDPEC picks it by the state's code, and every other form uses the configured state itself.
std::string TZORoCTe::ObterUFServico() {
  auto& c = Configuracoes();
  switch (c.Geral().FormaEmissao) {
    case dfe::teSVCAN: return "SVC-AN";
    case dfe::teSVCRS: return "SVC-RS";
    case dfe::teSVCSP: return "SVC-SP";
    case dfe::teDPEC: {
      const int uf = c.WebServices().UFCodigo();
      // The ranges leave out 26, 35, 50 and 51, which the next test sends to SVC-RS. So 31 gives
      // SVC-SP and 35 gives SVC-RS, while a code in neither test gives an empty name.
      if ((uf >= 11 && uf <= 17) || (uf >= 21 && uf <= 25) || (uf >= 27 && uf <= 29) || (uf >= 31 && uf <= 33) ||
          (uf >= 41 && uf <= 43) || uf == 52 || uf == 53)
        return "SVC-SP";
      if (uf == 26 || uf == 35 || uf == 50 || uf == 51) return "SVC-RS";
      return "";
    }
    default: return c.WebServices().UF();
  }
}

void TZORoCTe::LerServicoDeParams(TLayOutCTe layout, double& versao, std::string& url) {
  // versao goes into the base lookup holding the configured layout version, and by reference, so
  // the lookup can replace it. url is emptied first so that no address from an earlier call
  // survives a lookup that finds none.
  versao = VersaoCTeParaNumero(Configuracoes().Geral().VersaoDF);
  url.clear();
  dfe::TZORoDFe::LerServicoDeParams(GetNomeModeloDFe(), ObterUFServico(), Configuracoes().WebServices().Ambiente,
                                    LayOutCTeParaServico(layout), versao, url);
}

std::string TZORoCTe::LerVersaoDeParams(TLayOutCTe layout) {
  auto& c = Configuracoes();
  // The version is looked up under the configured state even in contingency, unlike the address
  // above, which goes by ObterUFServico.
  const double v = dfe::TZORoDFe::LerVersaoDeParams(GetNomeModeloDFe(), c.WebServices().UF(),
                                                    c.WebServices().Ambiente, LayOutCTeParaServico(layout),
                                                    VersaoCTeParaNumero(c.Geral().VersaoDF));
  return dfe::NumeroParaTexto(v, '.', "0.00");
}

std::string TZORoCTe::GetURLConsulta(int cUF, dfe::TZORoTipoAmbiente ambiente, double) {
  return LerURLDeParams("CTe", dfe::CodigoUFParaSigla(cUF), ambiente, "URL-ConsultaCTe", 0);
}

std::string TZORoCTe::GetURLQRCode(int cUF, dfe::TZORoTipoAmbiente ambiente, dfe::TZORoTipoEmissao tpEmis,
                                   const std::string& chave, double) {
  std::string url = LerURLDeParams("CTe", dfe::CodigoUFParaSigla(cUF), ambiente, "URL-QRCode", 0);
  // An address that already carries parameters gets "&" before ours, so that
  // the first of them does not run into its last value.
  if (url.find('?') == std::string::npos)
    url += "?";
  else if (url.back() != '?' && url.back() != '&')
    url += "&";
  // The prefix is removed once, so that the chCTe parameter and the text that is hashed below are
  // the same key.
  const std::string semPrefixo = dfe::ChaveAcessoSemPrefixo(chave);
  std::string parametros = "chCTe=" + semPrefixo + "&tpAmb=" + dfe::TipoAmbienteParaTexto(ambiente);
  // Only these two forms of emission add a sign parameter, computed over the key alone. The
  // certificate is loaded before the hash is asked for.
  if (tpEmis == dfe::teDPEC || tpEmis == dfe::teFSDA) {
    SSL().CarregarCertificadoSeNecessario();
    parametros += "&sign=" + SSL().CalcHash(semPrefixo, dfe::dgstSHA1, dfe::outBase64, true);
  }
  return url + parametros;
}

std::string TZORoCTe::GetURLQRCode(const TCTe& d) {
  return GetURLQRCode(d.ide.cUF, d.ide.tpAmb, d.ide.tpEmis, d.infCTe.Id);
}

// Tells the schema by searching the raw text, without parsing it. The tags are matched without
// their closing bracket because attributes may follow. The document's own tag does not tell the
// models apart, so the configured model decides among them.
TSchemaCTe TZORoCTe::IdentificaSchema(const std::string& xml) {
  if (xml.find("<infCte") != std::string::npos) {
    switch (Configuracoes().Geral().ModeloDF()) {
      case moGTVe: return schGTVe;
      case moCTeOS: return schCTeOS;
      case moCTeSimp: return schCTeSimp;
      default: return schCTe;
    }
  }
  if (xml.find("<infInut") != std::string::npos) return schInutCTe;
  if (xml.find("<infEvento") == std::string::npos) return schErro;
  bool ok = false;
  // The conversion sets ok while the switch value is being computed, so it is settled before the
  // return below tests it. An unknown code therefore gives schErro even if the conversion falls
  // back to one of the listed types.
  switch (TextoParaTipoEventoCTe(ok, Aparar(TextoEntre(xml, "<tpEvento>", "</tpEvento>")))) {
    case dfe::teCCe:
    case dfe::teCancelamento:
    case dfe::teEPEC:
    case dfe::teMultiModal:
    case dfe::tePrestDesacordo:
    case dfe::teGTV:
    case dfe::teComprEntrega:
    case dfe::teCancComprEntrega:
    case dfe::teCancPrestDesacordo: return ok ? schEventoCTe : schErro;
    default: return schErro;
  }
}

TSchemaCTe TZORoCTe::IdentificaSchemaModal(const std::string& xml) {
  // The search is confined to the content of infModal, so a tag of the same name elsewhere in the
  // document cannot decide the modal. Without that group the text is empty and the result is
  // schErro.
  const std::string modal = Aparar(TextoEntre(xml, "<infModal", "</infModal>"));
  if (modal.find("<rodo>") != std::string::npos) return schcteModalRodoviario;
  if (modal.find("<rodoOS>") != std::string::npos) return schcteModalRodoviarioOS;
  if (modal.find("<aereo>") != std::string::npos) return schcteModalAereo;
  if (modal.find("<aquav>") != std::string::npos) return schcteModalAquaviario;
  if (modal.find("<duto>") != std::string::npos) return schcteModalDutoviario;
  if (modal.find("<ferrov>") != std::string::npos) return schcteModalFerroviario;
  if (modal.find("<multimodal>") != std::string::npos) return schcteMultiModal;
  return schErro;
}

std::string TZORoCTe::GerarNomeArqSchema(TLayOutCTe layout, double versao) {
  const std::string stem = NomeSchemaDoServico(LayOutCTeParaServico(layout));
  if (stem.empty()) return "";
  // Starts empty, so an empty name is returned when the search fills in nothing.
  std::string arquivo;
  LocalizarArquivoSchema(stem, versao, arquivo);
  return arquivo;
}

std::string TZORoCTe::GerarNomeArqSchemaModal(const std::string& xml, double versao) {
  // Version 0 means no version is known, hence no file name. Otherwise two decimals are forced: 3
  // gives a name ending in "_v3.00.xsd".
  if (versao == 0) return "";
  return dfe::IncluirBarraFinal(Configuracoes().Arquivos().PathSchemas()) +
         SchemaCTeParaTexto(IdentificaSchemaModal(xml)) + "_v" + dfe::NumeroParaTexto(versao, '.', "0.00") + ".xsd";
}

std::string TZORoCTe::GerarNomeArqSchemaEvento(TSchemaCTe schema, double versao) {
  if (versao == 0) return "";
  return dfe::IncluirBarraFinal(Configuracoes().Arquivos().PathSchemas()) + SchemaCTeParaTexto(schema) + "_v" +
         dfe::NumeroParaTexto(versao, '.', "0.00") + ".xsd";
}

// Builds a 36-digit key: state (2), emission type (1), taker's number (14), service value (14),
// two ICMS flags (1 each), day of issue (2) and a check digit. The first seven parts must add up
// to 35 digits, which is verified before the check digit is computed.
std::string TZORoCTe::GerarChaveContingencia(const TCTe& d) {
  const TEndereco* ender = nullptr;
  std::string cnpjcpf;
  // The taker is sought in a fixed order: model 67 has its own group, then toma4 wins if it
  // carries a number, and otherwise toma03 points to one of the parties. If none applies, ender
  // stays null, the body comes out 16 digits short and the length check below rejects it.
  if (d.ide.modelo == 67) {
    ender = &d.toma.enderToma;
    cnpjcpf = d.toma.CNPJCPF;
  } else if (!Aparar(d.ide.toma4.CNPJCPF).empty()) {
    ender = &d.ide.toma4.enderToma;
    cnpjcpf = d.ide.toma4.CNPJCPF;
  } else {
    switch (d.ide.toma03.Toma) {
      case tmRemetente: ender = &d.rem.enderReme; cnpjcpf = d.rem.CNPJCPF; break;
      case tmExpedidor: ender = &d.exped.enderExped; cnpjcpf = d.exped.CNPJCPF; break;
      case tmRecebedor: ender = &d.receb.enderReceb; cnpjcpf = d.receb.CNPJCPF; break;
      case tmDestinatario: ender = &d.dest.enderDest; cnpjcpf = d.dest.CNPJCPF; break;
      default: break;
    }
  }
  std::string corpo;
  if (ender) {
    // A taker abroad has neither state code nor national number: "99" stands for the first and
    // fourteen zeros for the second. Otherwise the state is the first two digits of the
    // municipality code, 3550308 giving "35"; a code left at 0 gives one digit and fails the
    // length check.
    const bool exterior = ender->UF == "EX";
    corpo += exterior ? "99" : std::to_string(ender->cMun).substr(0, 2);
  }
  switch (d.ide.tpEmis) {
    case dfe::teContingencia:
    case dfe::teDPEC: corpo += "2"; break;
    case dfe::teFSDA: corpo += "5"; break;
    default: corpo += "0"; break;
  }
  // Only the digits: a number typed with its punctuation would put it into the key.
  if (ender) corpo += ender->UF == "EX" ? std::string(14, '0') : dfe::ZerosAEsquerda(dfe::FiltrarDigitos(cnpjcpf), 14);
  // Two decimals are forced before the point is filtered out, so the last two digits are always
  // cents: 1234.5 becomes "1234.50", then "123450", then "00000000123450".
  corpo += dfe::ZerosAEsquerda(dfe::FiltrarDigitos(dfe::NumeroParaTexto(d.vPrest.vTPrest.ToDouble(), '.', "0.00")), 14);
  corpo += d.imp.ICMS.ICMS00.vICMS.ToDouble() != 0 ? "1" : "2";
  corpo += d.imp.ICMS.ICMSOutraUF.vICMSOutraUF.ToDouble() != 0 ? "1" : "2";
  corpo += dfe::InteiroComZeros(d.ide.dhEmi.Parts().day, 2);
  // A short body would give a key the authority rejects on sight; the document
  // lacks its taker's state or number, and the user must complete it.
  if (corpo.size() != 35 || !dfe::TextoSoDigitos(corpo))
    throw EZORoCTeException("Chave de contingência incompleta (" + std::to_string(corpo.size()) +
                            " de 35 dígitos): informe a UF e o CNPJ/CPF do tomador do CT-e " +
                            std::to_string(d.ide.nCT) + ".");
  int soma = 0;
  int peso = 2;
  // Modulo 11 from the rightmost digit, with weights running 2 to 9 and starting again at 2. The
  // decrement sits inside the test because i is unsigned and would wrap below zero.
  for (size_t i = corpo.size(); i-- > 0;) {
    soma += (corpo[i] - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int r = soma % 11;
  // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0. A body
  // ending in "15" after zeros sums 5*2 + 1*3 = 13, remainder 2, check digit 9.
  return corpo + std::to_string(r <= 1 ? 0 : 11 - r);
}

}  // namespace cte
