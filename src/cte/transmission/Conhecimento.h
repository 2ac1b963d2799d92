#pragma once
// One CT-e of the component: its document tree with the XML writer and reader
// bound to it, the XML as generated or read and as signed, its file, the
// writer's alerts and the messages of the last checks. All XML texts are UTF-8
// with an XML declaration.
#include <memory>
#include <string>
#include <vector>

#include "cte/model/TCTe.h"
#include "cte/model/TCTeXmlReader.h"
#include "cte/model/TCTeXmlWriter.h"

namespace cte {

class TZORoCTe;
class TConfiguracoesCTe;

class Conhecimento {
 public:
  explicit Conhecimento(TZORoCTe& componente);
  ~Conhecimento();
  Conhecimento(const Conhecimento&) = delete;
  Conhecimento& operator=(const Conhecimento&) = delete;

  [[nodiscard]] TCTe& CTe() { return *FCTe; }
  // Whether the file holds a processed document (cteProc, cteOSProc: the CT-e
  // joined to the authority's protocol) rather than a signed one; its root
  // element is read from the first bytes only.
  [[nodiscard]] static bool ArquivoProcessado(const std::string& caminho);

  std::string GerarXML();
  // Generates, signs, reads the signature back, sets the QR code, generates
  // again, checks the final signature and saves when configured.
  void Assinar();
  // Schema validation; raises EZORoCTeException on failure.
  void Validar();
  [[nodiscard]] bool VerificarAssinatura();
  [[nodiscard]] bool ValidarRegrasdeNegocios();
  bool LerXML(const std::string& xml);
  [[nodiscard]] bool GravarXML(const std::string& nomeArquivo = "", const std::string& pasta = "");
  [[nodiscard]] std::string CalcularNomeArquivoCompleto(std::string nomeArquivo = "", std::string pasta = "");
  void Imprimir();
  void ImprimirPDF();
  // Mails the XML as "<key>-cte.xml" and, with enviaPDF, the DACTE written to
  // the printer's PDF folder as "<key>-cte.pdf" (removed after sending unless
  // manterPDF). Raises "Componente ZORoMail não associado" without a mail
  // component and the mail's own failure as it came.
  void EnviarEmail(const std::string& para, const std::string& assunto, const std::vector<std::string>& mensagem,
                   bool enviaPDF = true, const std::vector<std::string>* cc = nullptr,
                   const std::vector<std::string>* anexos = nullptr,
                   const std::vector<std::string>* responderPara = nullptr, bool manterPDF = true,
                   const std::vector<std::string>* cco = nullptr);

  [[nodiscard]] const std::string& XML() const { return FXMLOriginal; }
  [[nodiscard]] const std::string& XMLOriginal() const { return FXMLOriginal; }
  // Stores the text as UTF-8 with a declaration; it is the signed XML too when
  // it carries a signature.
  void SetXMLOriginal(const std::string& valor);
  // Signs first when the document holds no signed XML.
  [[nodiscard]] const std::string& XMLAssinado();
  void SetXMLAssinado(const std::string& valor) { FXMLAssinado = valor; }

  [[nodiscard]] bool Confirmado() const;
  [[nodiscard]] bool Processado() const;
  [[nodiscard]] bool Cancelado() const;
  [[nodiscard]] int cStat() const { return FCTe->procCTe.cStat; }
  [[nodiscard]] const std::string& Msg() const { return FCTe->procCTe.xMotivo; }
  // The 44-digit access key.
  [[nodiscard]] std::string NumID() const;

  // Alerts of the last write, or of the last read (codes kept as they came).
  [[nodiscard]] const std::string& Alertas() const { return FAlertas; }
  [[nodiscard]] const std::string& ErroValidacao() const { return FErroValidacao; }
  [[nodiscard]] const std::string& ErroValidacaoCompleto() const { return FErroValidacaoCompleto; }
  [[nodiscard]] const std::string& ErroRegrasdeNegocios() const { return FErroRegrasdeNegocios; }
  std::string NomeArq;
  std::string NomeArqPDF;
  // Set when the document was authorised but something after the
  // authorisation failed (reply file, processed document, its file): the
  // document stays authorised and this says what the user must look at.
  std::string AvisoAutorizacao;

 private:
  [[nodiscard]] TConfiguracoesCTe& Configuracoes();
  // Name of the document element by the tree's model and kind.
  [[nodiscard]] std::string ElementoDocumento() const;
  [[nodiscard]] std::string CalcularNomeArquivo() const;
  [[nodiscard]] std::string CalcularPathArquivo();
  // Saves the signed text under its name, first moving a different earlier
  // file of that name aside: that file may be the version that was sent.
  void SalvarAssinado(const std::string& nome);
  // Builds the writer's tree (and the file name and alerts that follow it)
  // without writing its text.
  void GerarArvore();

  TZORoCTe& FComponente;
  std::unique_ptr<TCTe> FCTe;
  std::unique_ptr<TCTeXmlReader> FLeitor;
  std::unique_ptr<TCTeXmlWriter> FEscritor;
  std::string FXMLOriginal;
  std::string FXMLAssinado;
  std::string FAlertas;
  std::string FErroValidacao;
  std::string FErroValidacaoCompleto;
  std::string FErroRegrasdeNegocios;
};

}  // namespace cte
