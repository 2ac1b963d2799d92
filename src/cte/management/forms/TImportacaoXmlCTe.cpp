#include "cte/management/forms/TImportacaoXmlCTe.h"

// The document tree first: its issuer group is named "emit", which Qt's
// keyword macro would erase once a Qt header is in.
#include "app/shell/TErroBanco.h"
#include "cte/transmission/TConhecimentos.h"
#include "cte/transmission/TZORoCTe.h"

#include <QFileDialog>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>

#include "app/shell/TErroBanco.h"
#include "app/shell/TFuncoesFormulario.h"
#include "app/shell/TLogErro.h"
#include "app/shell/TShell.h"
#include "cte/management/core/EvxCTe.h"
#include "cte/management/core/FuncoesDFE.h"
#include "cte/management/core/TAlteracaoCTe.h"
#include "cte/management/core/TController_CteDocAnterior.h"
#include "cte/management/core/TController_CteNf.h"
#include "cte/management/core/TController_QtdCargaCet.h"
#include "cte/management/core/TImportacaoNFe.h"
#include "cte/management/forms/ECTeAnteriorRecusado.h"
#include "cte/management/forms/TDMCTE.h"
#include "cte/management/forms/TFuncoesModuloCTE.h"
#include "framework/controllers/TConexaoDAO.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/files/Pastas.h"
#include "registers/cidade/TFuncoesModuloCidade.h"
#include "registers/documentos/TFuncoesDocumentos.h"
#include "registers/participante/TFuncoesModuloParticipante.h"

// This file emits no signal; the issuer group is read below by its name.
#undef emit

namespace cte::gestao::telas {

namespace {

using registers::TFuncoesModuloParticipante;

// The CEP as stored in the register: its eight digits (a leading zero kept).
std::string TextoCep(int32_t cep) {
  if (cep <= 0) return {};
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08d", cep);
  return buf;
}

int32_t Participante(platform::db::Connection& conexao, const char* papel, const std::string& cnpjcpf,
                     const std::string& ie, const std::string& nome, const std::string& fantasia,
                     const std::string& fone, const std::string& lgr, const std::string& nro, const std::string& bairro,
                     const std::string& cpl, int32_t cMun, int32_t cep) {
  const int cod = TFuncoesModuloParticipante::LocalizaOuInsereNaTransacao(conexao, cnpjcpf, ie, nome, fantasia, fone,
                                                                         lgr, nro, bairro, cpl, cMun, TextoCep(cep), "");
  // The import must not name a party that is not there.
  if (cod <= 0) throw std::runtime_error(std::string("Participante não gravado: ") + papel + " " + cnpjcpf);
  return cod;
}

// The file dialogs start in the data folder, where the program keeps the documents.
// Fiscal XML lives in "Docs" of the data folder.
QString PastaInicial() { return QString::fromStdString(platform::files::PastaDeDialogo("Docs").string()); }

// The reader turns a number it cannot read into 0 with an alert line
// ("qCarga: Conteúdo inválido [nan]"); such a value must not become a
// quantity or a cargo value of this CT-e, so the document is refused naming
// it. Other alerts (codes kept as read) do not stop the import.
void RecusarValoresInvalidos(const std::string& alertas) {
  std::string invalidos;
  std::size_t i = 0;
  while (i < alertas.size()) {
    std::size_t fim = alertas.find("\r\n", i);
    if (fim == std::string::npos) fim = alertas.size();
    const std::string linha = alertas.substr(i, fim - i);
    if (linha.find(": Conteúdo inválido [") != std::string::npos) invalidos += (invalidos.empty() ? "" : "\r\n") + linha;
    i = fim + 2;
  }
  if (!invalidos.empty()) throw ECTeAnteriorRecusado(invalidos);
}

std::string EscolherXmlPadrao() {
  return QFileDialog::getOpenFileName(nullptr, "Selecione o XML do CT-e", PastaInicial(), "XML (*.xml)").toStdString();
}

std::vector<std::string> EscolherXmlsNFePadrao() {
  std::vector<std::string> r;
  for (const QString& a :
       QFileDialog::getOpenFileNames(nullptr, "Selecione arquivos XML", PastaInicial(), "Arquivos XML (*.xml)"))
    r.push_back(a.toStdString());
  return r;
}

}  // namespace

std::function<std::string()> TImportacaoXmlCTe::EscolherXml = EscolherXmlPadrao;
std::function<std::vector<std::string>()> TImportacaoXmlCTe::EscolherXmlsNFe = EscolherXmlsNFePadrao;

TDadosCTeAnterior TImportacaoXmlCTe::LerCTeAnterior(int32_t codcte, const std::string& arquivo) {
  cte::TConhecimentos& docs = TFuncoesModuloCTE::CriarDM().ZORoCTe1().Conhecimentos();
  docs.Clear();
  // Only the first document is used: the rest of the file is not read.
  if (!docs.LoadFromFile(arquivo, false, 1) || docs.Count() == 0)
    throw std::runtime_error("Não é um CT-e: " + arquivo);
  RecusarValoresInvalidos(docs.Items(0).Alertas());
  const cte::TCTe& d = docs.Items(0).CTe();

  // The CT-e's rows are written only while it is held, its status read under
  // the lock a transmission takes: a CT-e another station is sending or has
  // sent refuses the import with nothing written, its parties included.
  platform::db::Connection& conexao = vx::TConexaoDAO::GetConn();
  std::optional<TAlteracaoCTe> alteracao;
  if (codcte > 0) {
    alteracao.emplace(conexao, codcte, TAlteracaoCTe::TTipo::Alteracao, TAlteracaoCTe::TAlcance::Sessao,
                      TAtividadeCTe::Importacao);
    alteracao->Exigir();
  }
  platform::db::Transaction tx(conexao);
  // The parties' documents are held in one order: two imports naming the same
  // parties in other roles never wait for each other in a circle.
  std::set<std::string> documentos;
  for (const std::string& doc : {d.rem.CNPJCPF, d.dest.CNPJCPF, d.emit.CNPJ})
    documentos.insert(registers::TFuncoesDocumentos::FormataCPFCNPJ(doc));
  for (const std::string& doc : documentos)
    app::TFuncoesFormulario::TravarValor(conexao, TFuncoesModuloParticipante::kTabela, "cnpjcpf", doc);
  TDadosCTeAnterior r;
  r.codcidadeinicioprestacao = registers::TFuncoesModuloCidade::CodcidadeMunicipio(conexao, d.ide.cMunIni);
  r.codcidadefimprestacao = registers::TFuncoesModuloCidade::CodcidadeMunicipio(conexao, d.ide.cMunFim);
  const auto& er = d.rem.enderReme;
  r.codremetente = Participante(conexao, "remetente", d.rem.CNPJCPF, d.rem.IE, d.rem.xNome, d.rem.xFant, d.rem.fone,
                                er.xLgr, er.nro, er.xBairro, er.xCpl, er.cMun, er.CEP);
  const auto& ed = d.dest.enderDest;
  r.coddestinatario = Participante(conexao, "destinatário", d.dest.CNPJCPF, d.dest.IE, d.dest.xNome, "", d.dest.fone,
                                   ed.xLgr, ed.nro, ed.xBairro, ed.xCpl, ed.cMun, ed.CEP);
  // The carrier that issued the previous CT-e ships the cargo to this one.
  const auto& ee = d.emit.enderEmit;
  r.codexpeditor = Participante(conexao, "expedidor", d.emit.CNPJ, d.emit.IE, d.emit.xNome, d.emit.xFant, ee.fone,
                                ee.xLgr, ee.nro, ee.xBairro, ee.xCpl, ee.cMun, ee.CEP);
  r.tiporemetente = "Com Remetente";
  r.tipodestinatario = "Com Destinatário";
  r.tipoexpeditor = "Com Expeditor";
  r.tipotomador = "Expeditor";
  const auto& carga = d.infCTeNorm.infCarga;
  r.valordacarga = carga.vCarga.ToDouble();
  r.produtopredominante = carga.proPred;
  r.outrosDocumentos = docs.RestaramDocumentos();

  if (codcte > 0) {
    // Read under the CT-e's lock: a key it holds (this file imported before, an
    // NF-e typed or listed by another document) is not added a second time.
    // The quantities come with the previous document, and stay out with it.
    const bool anteriorNovo = !TController_CteDocAnterior::TemChave(codcte, d.procCTe.chCTe);
    for (int i = 0; anteriorNovo && i < carga.infQ.Count(); ++i) {
      const auto& q = carga.infQ.Items(i);
      TQtdCargaCet linha;
      linha.Codcte = codcte;
      linha.Unidade = UnidadeMedidaParaDescricao(q.cUnid);
      linha.Tipomedida = q.tpMed;
      linha.Quantidade = q.qCarga.ToDouble();
      TController_QtdCargaCet::GetDao()->InsertOrUpdate(linha, 0);
    }
    const auto& nfes = d.infCTeNorm.infDoc.infNFe;
    std::set<std::string> doArquivo;
    for (int i = 0; i < nfes.Count(); ++i) {
      const std::string& chave = nfes.Items(i).chave;
      // A key the file lists again is the same note: once is what it says.
      if (!doArquivo.insert(chave).second) continue;
      if (TController_CteNf::TemChave(codcte, chave)) {
        r.jaNoCTe.push_back("NF-e " + chave);
        continue;
      }
      TCteNf linha;
      linha.Codcte = codcte;
      linha.Chaveacesso = chave;
      TController_CteNf::Salvar(linha);
    }
    if (anteriorNovo) {
      TCteDocAnterior anterior;
      anterior.Codcte = codcte;
      anterior.Codparticipante = r.codexpeditor;
      anterior.Chave = d.procCTe.chCTe;
      TController_CteDocAnterior::GetDao()->InsertOrUpdate(anterior, 0);
    } else {
      r.jaNoCTe.insert(r.jaNoCTe.begin(), "CT-e anterior " + d.procCTe.chCTe + " e suas quantidades de carga");
    }
  }
  tx.Commit();
  return r;
}

void TImportacaoXmlCTe::ImportarCTeAnterior(int32_t codcte,
                                            const std::function<void(const TDadosCTeAnterior&)>& aplicar) {
  app::IAlerta& alerta = app::TShell::Alerta();
  if (!alerta.Alerta("Deseja Importar os Dados Do CT-e Anterior", app::TTipoAlerta::TASimNao)) return;
  const std::string arquivo = EscolherXml ? EscolherXml() : std::string();
  if (arquivo.empty()) return;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(arquivo, ec)) {
    (void)alerta.Alerta("Arquivo Inválido", app::TTipoAlerta::TAPressioneESC);
    return;
  }
  TDadosCTeAnterior dados;
  try {
    dados = LerCTeAnterior(codcte, arquivo);
  } catch (const EvxCTe& e) {
    // The CT-e is another station's or was sent: the reason is the user's.
    (void)alerta.Alerta(app::TErroBanco::Texto(e), app::TTipoAlerta::TAPressioneESC);
    return;
  } catch (const ECTeAnteriorRecusado& e) {
    app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, TFuncoesModuloCTE::kTabela, "ImportarCTeAnterior", e.what(),
                            false, false);
    (void)alerta.Alerta(std::string("Arquivos Inválido\r\n") + app::TErroBanco::Texto(e), app::TTipoAlerta::TAPressioneESC);
    return;
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, TFuncoesModuloCTE::kTabela, "ImportarCTeAnterior", e.what(),
                            false, false);
    // What the clerk can act on (a wait for another station given up, a lost
    // connection) is said as such; anything else is the file's.
    const std::string banco = app::TErroBanco::Texto(e);
    (void)alerta.Alerta(banco != e.what() ? banco : std::string("Arquivos Inválido"), app::TTipoAlerta::TAPressioneESC);
    return;
  }
  if (aplicar) aplicar(dados);
  if (dados.outrosDocumentos)
    (void)alerta.Alerta("O arquivo tem mais de um CT-e: foram importados os dados do primeiro.",
                        app::TTipoAlerta::TAPressioneESC);
  if (!dados.jaNoCTe.empty()) {
    std::string texto = "Já estavam neste CT-e e não foram importados de novo:";
    for (const std::string& linha : dados.jaNoCTe) texto += "\r\n" + linha;
    (void)alerta.Alerta(texto, app::TTipoAlerta::TAPressioneESC);
  }
}

std::optional<double> TImportacaoXmlCTe::ImportarXMLNFe(int32_t codcte) {
  app::IAlerta& alerta = app::TShell::Alerta();
  if (!alerta.Alerta("Ao Importar as NF-e Pelo Arquivo XML, o Valor da Carga e as Quantidades de Carga Serão Geradas "
                     "Através dos Dados Presentes no Arquivo XML\r\nDeseja Continuar?",
                     app::TTipoAlerta::TASimNao))
    return std::nullopt;
  const std::vector<std::string> arquivos = EscolherXmlsNFe ? EscolherXmlsNFe() : std::vector<std::string>{};
  if (arquivos.empty()) return std::nullopt;
  TResultadoImportacaoNFe r;
  try {
    r = TImportacaoNFe::ImportarArquivos(codcte, arquivos);
  } catch (const EvxCTe& e) {
    (void)alerta.Alerta(app::TErroBanco::Texto(e), app::TTipoAlerta::TAPressioneESC);
    return std::nullopt;
  } catch (const std::exception& e) {
    app::TLogErro::GravaLog(TFuncoesModuloCTE::kModulo, TFuncoesModuloCTE::kTabela, "ImportarXMLNFe", e, true,
                            false);
    return std::nullopt;
  }
  if (!r.relatorio.empty())
    (void)alerta.Alerta("Os Seguintes Arquivos Não Foram Importados\r\n" + r.relatorio,
                        app::TTipoAlerta::TAPressioneESC);
  if (r.importadas == 0) return std::nullopt;
  return r.total.ToDouble();
}

}  // namespace cte::gestao::telas
