/*
 * Turns typed values into detached elements and gathers what is wrong with them as alert lines.
 * GerarNoCampo is the centre: it renders the value, checks its size and characters, and only then
 * decides whether an element is built. The CNPJ and CPF methods normalise the number, send it
 * through GerarNoCampo and add check-digit alerts of their own. Settings come from Opcoes(), one
 * object made on first use, so a change made there affects the fields that follow.
 */
#include "dfe/xml/TZORoXmlWriter.h"

#include "dfe/util/Texto.h"
#include "platform/fiscal/ValidadorDocumento.h"
#include "dfe/util/Utf8.h"
#include "dfe/xml/AlgoritmosAssinatura.h"
#include "dfe/xml/RenderizacaoCampo.h"
#include "dfe/xml/TSignature.h"
#include "dfe/xml/XmlBase.h"
#include "dfe/xml/XmlHtml.h"

namespace dfe {

namespace {

// The search resumes after the inserted text, so a replacement that contains its own marker is not
// expanded again and cannot loop forever. The text in de must not be empty, since an empty one
// matches everywhere.
void TrocarTodos(std::string& s, const std::string& de, const std::string& para) {
  for (size_t p = s.find(de); p != std::string::npos; p = s.find(de, p + para.size())) s.replace(p, de.size(), para);
}

}  // namespace

TZORoXmlWriter::TZORoXmlWriter() : document_(std::make_unique<TZORoXmlDocument>()) {
  document_->SetSaveOptions(XmlSaveNoDecl | XmlSaveNoEmpty);
}

TZORoXmlWriter::~TZORoXmlWriter() = default;

TZORoXmlWriterOptions& TZORoXmlWriter::Opcoes() {
  // Made on first use: a derived writer's factory cannot run from this constructor.
  if (!opcoes_) opcoes_ = CriarOpcoes();
  if (!opcoes_) opcoes_ = std::make_unique<TZORoXmlWriterOptions>();
  return *opcoes_;
}

std::unique_ptr<TZORoXmlNode> TZORoXmlWriter::CriarElemento(const std::string& AName, const std::string& ANamespace,
                                                           const std::string& APrefix) {
  if (PrefixoPadrao.empty()) return document_->CreateElement(AName, ANamespace, APrefix);
  return document_->CreateElement(PrefixoPadrao + ":" + AName, ANamespace, APrefix);
}

std::unique_ptr<TZORoXmlNode> TZORoXmlWriter::GerarNoCampo(TZORoTipoCampo Tipo, std::string_view ID,
                                                          std::string_view TAG, int min, int max, int ocorrencias,
                                                          const TValorCampo& valor, std::string_view Descricao,
                                                          bool ParseTextoXML, std::string_view Atributo) {
  // A negative ocorrencias leaves before any check, so the field gives neither an element nor an
  // alert.
  if (ocorrencias < 0) return nullptr;
  const std::string tag = utf8::Aparar(TAG);
  const std::string id = utf8::Aparar(ID);
  const std::string atributo = utf8::Aparar(Atributo);
  TZORoXmlWriterOptions& op = Opcoes();

  const campo::Renderizado r =
      campo::Renderizar(campo::Variante::Dom, Tipo, valor, min, max, ocorrencias, op.DecimalChar, op.SuprimirDecimais);
  if (r.conteudoInvalido) wAlerta(id, tag, std::string(Descricao), "Conteúdo inválido");
  const std::string alerta = campo::AlertaTamanho(campo::Variante::Dom, r, ocorrencias, valor);
  if (!alerta.empty()) wAlerta(id, tag, std::string(Descricao), alerta);
  // A pasted backspace survives accent removal (and, without it, so do
  // vertical tab and form feed); the node drops what XML cannot hold, and the
  // alert says the value written is not the value given.
  const std::string texto =
      ParseTextoXML ? PrepararTextoCampo(op.RetirarEspacos, r.texto, op.RetirarAcentos, true, op.QuebraLinha)
                    : r.texto;
  size_t invalidos = 0;
  const std::string valido = RemoverCaracteresInvalidosXml(texto, &invalidos);
  if (invalidos > 0) wAlerta(id, tag, std::string(Descricao), kAlertaCaracteresInvalidos);

  // The exit for validation comes after the checks above, so the same alerts are collected whether
  // or not elements are built.
  if (op.SomenteValidar) return nullptr;
  // An empty value is written only for ocorrencias 1, as an element without content or attribute;
  // with 0 or 2 the next test returns null.
  if (r.vazio && ocorrencias == 1) return CriarElemento(tag);
  if (ocorrencias != 1 && r.vazio) return nullptr;

  auto elemento = CriarElemento(tag);
  elemento->SetContent(valido);
  if (!atributo.empty()) {
    std::vector<std::string> partes;
    DividirTextoDelimitado(atributo, U'=', partes, U'"');
    const std::string nome = utf8::Aparar(partes[0]);
    const std::string conteudo = partes.size() > 1 ? utf8::Aparar(partes[1]) : std::string();
    elemento->SetAttribute(nome, conteudo);
  }
  return elemento;
}

std::unique_ptr<TZORoXmlNode> TZORoXmlWriter::GerarNoCNPJCPF(const std::string& ID1, const std::string& ID2,
                                                            const std::string& CNPJCPF, bool obrigatorio,
                                                            bool PreencheZeros) {
  std::string doc = FiltrarLetrasDigitos(utf8::Aparar(CNPJCPF));
  int n = TamanhoTexto(doc);
  const int ocorrencias = obrigatorio ? 1 : 0;
  std::unique_ptr<TZORoXmlNode> r;
  // An empty document takes the CNPJ path, so a party with neither number gets a CNPJ element when
  // obrigatorio is set and none otherwise.
  if (n == 0 || n > 11) {
    // An optional empty number stays empty instead of being padded. A text of 12 characters gains
    // two zeros in front, and n follows so that the length test at the end accepts it.
    if (PreencheZeros && (obrigatorio || n > 0) && n != 14) {
      doc = n < 14 ? ZerosAEsquerda(doc, 14) : TextoAEsquerda(doc, 14);
      n = 14;
    }
    r = GerarNoCampo(tcStr, ID1, "CNPJ", 0, 14, ocorrencias, doc, "", true, "");
    if (n > 0 && !platform::fiscal::ValidarCNPJ(doc).empty()) wAlerta(ID1, "CNPJ", "CNPJ", "Conteúdo inválido");
  } else {
    if (PreencheZeros && n != 11) {
      doc = ZerosAEsquerda(doc, 11);
      n = 11;
    }
    r = GerarNoCampo(tcStr, ID2, "CPF", 0, 11, ocorrencias, doc, "", true, "");
    if (!platform::fiscal::ValidarCPF(doc).empty()) wAlerta(ID2, "CPF", "CPF", "Conteúdo inválido");
  }
  // Can fire only without PreencheZeros, since padding leaves n at 0, 11 or 14. A text of 5 or 13
  // characters then gets this alert, which names both IDs.
  if (n != 0 && n != 11 && n != 14) wAlerta(ID1 + "-" + ID2, "CNPJ-CPF", "CNPJ/CPF", "Conteúdo inválido");
  return r;
}

std::unique_ptr<TZORoXmlNode> TZORoXmlWriter::GerarNoCNPJ(const std::string& ID, const std::string& CNPJ, int cPais,
                                                         bool obrigatorio) {
  // For another country both CNPJ and obrigatorio are ignored: an empty text is passed with
  // ocorrencias 1, and no check digits are tested.
  if (cPais != 1058) return GerarNoCampo(tcStr, ID, "CNPJ", 0, 0, 1, "", "", true, "");
  const std::string doc = FiltrarLetrasDigitosMaiusculas(utf8::Aparar(CNPJ));
  auto r = GerarNoCampo(tcStr, ID, "CNPJ", 14, 14, obrigatorio ? 1 : 0, doc, "CNPJ(MF)", true, "");
  if (!platform::fiscal::ValidarCNPJ(doc).empty()) wAlerta(ID, "CNPJ", "CNPJ(MF)", "Conteúdo inválido");
  return r;
}

// With the template "%ID%/%TAG% - %MSG%", ID "B1", TAG "nCT" and Alerta "Conteúdo inválido", the
// line becomes "B1/nCT - Conteúdo inválido".
void TZORoXmlWriter::wAlerta(const std::string& ID, const std::string& TAG, const std::string& Descricao,
                             const std::string& Alerta) {
  std::string linha = Opcoes().FormatoAlerta;
  TrocarTodos(linha, "%TAG%", TAG);
  TrocarTodos(linha, "%ID%", ID);
  TrocarTodos(linha, "%MSG%", Alerta);
  TrocarTodos(linha, "%DESCRICAO%", utf8::Aparar(Descricao));
  if (!utf8::Aparar(Alerta).empty()) listaDeAlertas_.push_back(linha);
}

// Built through document_ directly, so PrefixoPadrao does not reach the Signature element. Only
// signature owns the tree: the pointers from AddChild are borrowed from it. The order of the
// children matters, because the XML Signature schema fixes it as a sequence.
std::unique_ptr<TZORoXmlNode> TZORoXmlWriter::GerarNoAssinatura(const TSignature& S) {
  using namespace assinatura;
  auto signature = document_->CreateElement("Signature", kNamespaceDSig, "");
  TZORoXmlNode* signedInfo = signature->AddChild("SignedInfo");
  signedInfo->AddChild("CanonicalizationMethod")->SetAttribute("Algorithm", kC14N);
  signedInfo->AddChild("SignatureMethod")->SetAttribute("Algorithm", kRsaSha1);
  TZORoXmlNode* reference = signedInfo->AddChild("Reference");
  reference->SetAttribute("URI", S.URI);
  TZORoXmlNode* transforms = reference->AddChild("Transforms");
  // Transforms apply in document order: the enveloped one takes the Signature out before
  // canonicalisation produces the bytes to digest.
  transforms->AddChild("Transform")->SetAttribute("Algorithm", kEnveloped);
  transforms->AddChild("Transform")->SetAttribute("Algorithm", kC14N);
  reference->AddChild("DigestMethod")->SetAttribute("Algorithm", kSha1);
  reference->AddChild("DigestValue")->SetContent(S.DigestValue);
  signature->AddChild("SignatureValue")->SetContent(S.SignatureValue);
  signature->AddChild("KeyInfo")->AddChild("X509Data")->AddChild("X509Certificate")->SetContent(S.X509Certificate);
  return signature;
}

}  // namespace dfe
