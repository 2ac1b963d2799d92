// Number voiding refused under layout 4.00 without a request, and the
// distribution of documents against the local peer, hostile entries included.
#include <gtest/gtest.h>

#include <filesystem>

#include "FixturasEvento.h"
#include "DACTEGravador.h"
#include "TransmissaoFixture.h"
#include "cte/transmission/TCTeConsultaCadastro.h"
#include "cte/transmission/TCTeInutilizacao.h"
#include "dfe/util/Texto.h"
#include "cte/transmission/TDistribuicaoDFe.h"
#include "cte/transmission/TEventoCTe.h"

namespace cte::teste {
namespace {

class Servicos : public Transmissao {
 protected:
  int Pedidos(const std::string& caminho) const {
    int n = 0;
    for (const auto& r : peer_->Requests())
      if (r.path.rfind(caminho, 0) == 0) ++n;
    return n;
  }
  std::string UltimoCorpo(const std::string& caminho) const {
    std::string corpo;
    for (const auto& r : peer_->Requests())
      if (r.path.rfind(caminho, 0) == 0) corpo = r.body;
    return corpo;
  }
};

TEST_F(Servicos, InutilizacaoRecusadaNoLeiaute400SemPedido) {
  ComPeer();
  struct Caso {
    const char* nome;
    const char* cnpj;
    const char* justificativa;
    const char* erro;
  };
  const Caso casos[] = {
      {"entrada valida", "11.222.333/0001-81", "Numeracao pulada por falha do sistema", TCTeInutilizacao::kDescontinuado},
      {"CNPJ invalido", "11.222.333/0001-82", "Numeracao pulada por falha do sistema",
       "CNPJ: 11222333000182, inválido."},
      {"justificativa curta", "11222333000181", "  catorze chars  ",
       "A Justificativa para Inutilização de numeração do Conhecimento Eletronico deve ter no minimo 15 caracteres"},
      {"justificativa vazia", "11222333000181", "   ",
       "Informar uma Justificativa para Inutilização de numeração do Conhecimento Eletronico"},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    const std::string erro = Erro([&] { (void)cte_->Inutilizar(k.cnpj, k.justificativa, 2025, 1, 10, 12); });
    EXPECT_NE(erro.find(k.erro), std::string::npos) << erro;
  }
  EXPECT_EQ(Pedidos("/ws/cte/inutilizacao"), 0);
  EXPECT_EQ(cte_->Status(), stCTeIdle);
}

TEST_F(Servicos, PedidoDeDistribuicao) {
  struct Caso {
    const char* doc;
    const char* nsu;
    const char* ult;
    const char* chave;
    const char* esperado;
  };
  const Caso casos[] = {
      {"123.456.789-09", "", "15", "", "<CPF>12345678909</CPF><distNSU><ultNSU>000000000000015</ultNSU></distNSU>"},
      {"1122233300018", "7", "", "35250311222333000181570010000012341123456780",
       "<CNPJ>01122233300018</CNPJ><consNSU><NSU>000000000000007</NSU></consNSU>"},
      {"11222333000181", "", "", "35250311222333000181570010000012341123456780",
       "<CNPJ>11222333000181</CNPJ><consChCTe><chCTe>35250311222333000181570010000012341123456780</chCTe>"},
      {"", "", "abc", "", "<CPF></CPF><distNSU><ultNSU>000000000000000</ultNSU></distNSU>"},
  };
  TDistribuicaoDFe& d = cte_->DistribuicaoDFe();
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.esperado);
    d.CNPJCPF = k.doc;
    d.NSU = k.nsu;
    d.ultNSU = k.ult;
    d.chCTe = k.chave;
    d.cUFAutor = 35;
    const std::string p = d.MontarPedido();
    EXPECT_NE(p.find("<cUFAutor>35</cUFAutor>" + std::string(k.esperado)), std::string::npos) << p;
  }
}

TEST_F(Servicos, DistribuicaoGravaSoNomesConferidosEEntradasLimitadas) {
  auto& a = cte_->Configuracoes().Arquivos();
  a.SalvarEvento = true;
  a.PathEvento = (raiz_ / "eventos").string();
  a.Salvar = true;
  ComPeer();
  Conhecimento& c = Novo();
  ASSERT_TRUE(cte_->Enviar(1, false, true));
  TInfEvento& e = cte_->EventoCTe().Evento().New().InfEvento;
  fixturas_evento::Todas()[1].preencher(e);
  e.chCTe = c.NumID();
  e.CNPJ = "";
  e.dhEvento = vx::TDateTime(vx::TDayCount::Now());
  ASSERT_TRUE(cte_->EnviarEvento(1));

  ASSERT_TRUE(cte_->DistribuicaoDFePorUltNSU(35, "11222333000181", "0"));
  TDistribuicaoDFe& d = cte_->DistribuicaoDFe();
  EXPECT_NE(UltimoCorpo("/ws/cte/distribuicao").find("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"),
            std::string::npos);
  ASSERT_EQ(d.retDistDFeInt().docZip.size(), 4u);
  const std::vector<std::string> esperados = {"110110" + c.NumID() + "001-procEventoCTe.xml", c.NumID() + "-cte.xml"};
  EXPECT_EQ(d.ListaArqs, esperados);
  const auto& z = d.retDistDFeInt().docZip;
  EXPECT_TRUE(fs::exists(z[0].NomeArq)) << z[0].NomeArq;
  EXPECT_TRUE(fs::exists(z[1].NomeArq)) << z[1].NomeArq;
  // "../x" names nothing; the 50 MB entry is refused unread.
  EXPECT_EQ(z[2].NomeArq, "");
  EXPECT_FALSE(z[2].XML.empty());
  EXPECT_EQ(z[3].XML, "");
  EXPECT_NE(z[3].Erro.find("limite"), std::string::npos) << z[3].Erro;
  for (const auto& f : fs::recursive_directory_iterator(raiz_.parent_path()))
    EXPECT_NE(f.path().filename().string(), "x");
}

TEST_F(Servicos, DistribuicaoSemDocumentos) {
  ComPeer();
  ASSERT_TRUE(cte_->DistribuicaoDFePorNSU(0, "11222333000181", "1"));
  EXPECT_EQ(cte_->DistribuicaoDFe().retDistDFeInt().cStat, 137);
  EXPECT_TRUE(cte_->DistribuicaoDFe().ListaArqs.empty());
  EXPECT_EQ(Erro([&] { (void)cte_->DistribuicaoDFePorChaveCTe(35, "11222333000181", "1"); }),
            "Aguardando a SEFAZ implementar esse recurso já existente para a NF-e.");
}

TEST(DistribuicaoEntrada, RespostasHostis) {
  struct Caso {
    const char* nome;
    std::string corpo;
    bool ok;
  };
  const std::string ns = "http://www.portalfiscal.inf.br/cte";
  const std::vector<Caso> casos = {
      {"vazia", "", false},
      {"nao XML", "<<<", false},
      {"base64 que nao e gzip",
       "<retDistDFeInt xmlns=\"" + ns + "\"><cStat>138</cStat><loteDistDFeInt><docZip NSU=\"1\" schema=\"procCTe_v4.00.xsd\">"
       "QUJDRA==</docZip></loteDistDFeInt></retDistDFeInt>",
       true},
      {"esquema desconhecido",
       "<retDistDFeInt xmlns=\"" + ns + "\"><cStat>138</cStat><loteDistDFeInt><docZip NSU=\"1\" schema=\"../../x\">"
       "QUJDRA==</docZip></loteDistDFeInt></retDistDFeInt>",
       true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    TRetDistDFeInt r;
    r.XmlRetorno = k.corpo;
    EXPECT_EQ(r.LerXml(), k.ok);
    for (const auto& d : r.docZip) {
      EXPECT_EQ(d.XML, "");
      EXPECT_EQ(TDistribuicaoDFe::NomeArquivoEntrada(d), "");
    }
  }
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

class Cadastro : public Transmissao {};

TEST_F(Cadastro, ConsultaPorUFeDocumento) {
  ComPeer();
  TCTeConsultaCadastro c(*cte_);
  c.SetIE("110042490114");
  c.SetCNPJ("11.222.333/0001-81");
  EXPECT_EQ(c.IE(), "");
  c.SetCPF("");
  EXPECT_EQ(c.CNPJ(), "11.222.333/0001-81");
  struct Caso {
    const char* uf;
    const char* cnpj;
    bool ok;
    const char* motivo;
    bool embrulhado;
  };
  const Caso casos[] = {
      {"SP", "11.222.333/0001-81", true, "Consulta cadastro com uma ocorrência", false},
      {"SP", "99888777000166", false, "Rejeição: CNPJ da consulta não cadastrado", false},
      {"mt", "11222333000181", true, "Consulta cadastro com uma ocorrência", true},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.uf + std::string(" ") + k.cnpj);
    c.UF = k.uf;
    c.SetCNPJ(k.cnpj);
    EXPECT_EQ(c.Executar(), k.ok);
    EXPECT_NE(c.Msg.find(k.motivo), std::string::npos) << c.Msg;
    std::string corpo;
    for (const auto& r : peer_->Requests())
      if (r.path == "/ws/cad/consulta") corpo = r.body;
    EXPECT_NE(corpo.find("<CNPJ>" + dfe::FiltrarLetrasDigitosMaiusculas(k.cnpj) + "</CNPJ>"), std::string::npos);
    EXPECT_EQ(corpo.find("<nfeDadosMsg><ConsCad") != std::string::npos, k.embrulhado) << corpo;
    if (k.ok) {
      EXPECT_EQ(c.xNome, "Transportadora & Filhos");
    }
  }
}

}  // namespace
}  // namespace cte::teste

namespace cte::teste {
namespace {

class ImpressaoEventos : public Transmissao {};

TEST_F(ImpressaoEventos, ImpressoesFluxoEEmail) {
  EXPECT_EQ(Erro([&] { cte_->ImprimirEvento(); }), "Componente DACTE não associado.");
  TDACTEGravador imp;
  cte_->SetDACTE(&imp);
  cte_->ImprimirEvento();
  cte_->ImprimirEventoPDF();
  cte_->ImprimirInutilizacao();
  cte_->ImprimirInutilizacaoPDF();
  EXPECT_EQ(imp.chamadas, (std::vector<std::string>{"EVENTO todos", "EVENTOPDF todos", "INUTILIZACAO todos",
                                                    "INUTILIZACAOPDF todos"}));

  TInfEvento& e = cte_->EventoCTe().Evento().New().InfEvento;
  fixturas_evento::Todas()[0].preencher(e);
  cte_->EventoCTe().Versao = "4.00";
  std::string fluxo;
  ASSERT_TRUE(cte_->GravarStream(fluxo));
  EXPECT_EQ(fluxo.rfind("<eventoCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\">", 0), 0u);
  EXPECT_EQ(fluxo, cte_->EventoCTe().XmlEnvio);
  // Without a linked mail component the e-mail fails after the PDF print.
  imp.chamadas.clear();
  EXPECT_EQ(Erro([&] { cte_->EnviarEmailEvento("a@b.c", "Evento", {"Segue"}); }), "Componente ZORoMail não associado");
  EXPECT_EQ(imp.chamadas, (std::vector<std::string>{"EVENTOPDF todos"}));
}

}  // namespace
}  // namespace cte::teste

#include "cte/transmission/CompressaoGzip.h"
#include "platform/crypto/Encoding.h"

namespace cte::teste {
namespace {

// Many entries each within the limit still cannot make one reply hold more
// than the total limit unpacked.
TEST(DistribuicaoEntrada, LimiteTotalDaResposta) {
  const std::string doc = "<cteProc>" + std::string(9 * 1000 * 1000, ' ') + "</cteProc>";
  const std::string z = platform::crypto::Encoding::Base64(CompressaoGzip::Comprimir(doc));
  std::string corpo = "<retDistDFeInt xmlns=\"http://www.portalfiscal.inf.br/cte\"><cStat>138</cStat><loteDistDFeInt>";
  for (int i = 0; i < 9; ++i) corpo += "<docZip NSU=\"" + std::to_string(i) + "\" schema=\"outro_v1.00.xsd\">" + z + "</docZip>";
  corpo += "</loteDistDFeInt></retDistDFeInt>";
  TRetDistDFeInt r;
  r.XmlRetorno = corpo;
  ASSERT_TRUE(r.LerXml());
  ASSERT_EQ(r.docZip.size(), 9u);
  size_t total = 0;
  int recusadas = 0;
  for (const auto& d : r.docZip) {
    total += d.XML.size();
    if (d.XML.empty()) ++recusadas;
  }
  EXPECT_LE(total, TRetDistDFeInt::kLimiteTotal);
  EXPECT_EQ(recusadas, 2);
}

}  // namespace
}  // namespace cte::teste
