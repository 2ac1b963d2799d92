// What the service records from the authority's query, read by its status
// codes and key, never by its wording: a pending CT-e settled by "Consultar"
// against an authority that words its replies as the national manual does, an
// authorisation whose reply carries another digest, a duplicate refusal that
// names the key authorised for the number, a CT-e whose row was lost; and the
// request and reply files of every call kept under a name of their own.
#include <fstream>
#include <regex>
#include <set>

#include "ServicoComPeer.h"
#include "app/shell/TRelogio.h"
#include "cte/management/core/TController_CteXml.h"

namespace {

using namespace ctetest;
using cte::gestao::TvxCTe;
using cte::gestao::TvxCTeAcesso;

std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ConciliacaoServico : public ServicoComPeer {
 protected:
  fs::path Arquivo(const std::string& chave) { return pastaXml / "CTe" / (chave + "-cte.xml"); }
  // The file is the authorised processed document of that protocol.
  void Processado(const std::string& chave, const std::string& protocolo) {
    const fs::path arquivo = Arquivo(chave);
    const std::string texto = Ler(arquivo);
    EXPECT_NE(texto.find("<cteProc"), std::string::npos) << texto.substr(0, 200);
    EXPECT_NE(texto.find("<nProt>" + protocolo + "</nProt>"), std::string::npos);
    EXPECT_EQ(ErrosSchema(arquivo.string(), "procCTe_v4.00.xsd"), "");
    EXPECT_EQ(ErrosAssinatura(arquivo.string()), "");
  }
  // Puts back, as the file of the key, the signed CT-e alone that the
  // processed document holds: a station that wrote the signed document and
  // died before its processed one.
  void SoAssinado(const std::string& chave) {
    const std::string texto = Ler(Arquivo(chave));
    const size_t a = texto.find("<CTe ");
    const size_t b = texto.find("</CTe>");
    ASSERT_TRUE(a != std::string::npos && b != std::string::npos);
    std::ofstream(Arquivo(chave), std::ios::binary | std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" << texto.substr(a, b + 6 - a);
  }
  std::string Coluna(int codcte, const std::string& coluna) {
    return conn()
        .ExecuteRaw("select coalesce(" + coluna + "::text, '') from cte where codcte = " + std::to_string(codcte))
        .field(0, 0)
        .AsText();
  }
  // Files of the save folder whose names match.
  std::vector<std::string> Trocas(const std::string& padrao) {
    const std::regex forma(padrao);
    std::vector<std::string> r;
    for (const auto& e : fs::recursive_directory_iterator(pastaXml))
      if (e.is_regular_file() && std::regex_match(e.path().filename().string(), forma))
        r.push_back(e.path().filename().string());
    std::sort(r.begin(), r.end());
    return r;
  }
};

TEST_F(ConciliacaoServico, PendenteResolvidoPelaConsultaNaRedacaoDoManual) {
  const int c = CTeRodoviario();
  std::string msg;
  // Authorised by the authority; neither its reply nor the query came back.
  ASSERT_FALSE(Servico("fault-depois", "fault-antes")->Transmitir(c, msg));
  const std::string chave = Xml(c).chave;
  ASSERT_EQ(Xml(c).status, TvxCTe::kEnviadaSemRetorno);
  ASSERT_EQ(Ler(Arquivo(chave)).find("<cteProc"), std::string::npos) << "only the signed document so far";

  ASSERT_TRUE(Servico()->Consultar(c, "", msg)) << msg;
  EXPECT_EQ(msg, "Autorizado o Uso do CTe");
  const Linha l = Xml(c);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.chave, chave);
  EXPECT_EQ(l.linhas, 1);
  ASSERT_EQ(l.protocolo.size(), 15u);
  EXPECT_NE(peer->Autorizados().find(l.protocolo), std::string::npos);
  Processado(chave, l.protocolo);

  // Consulted again: the processed document is left as it is.
  const std::string antes = Ler(Arquivo(chave));
  ASSERT_TRUE(Servico()->Consultar(c, "", msg)) << msg;
  EXPECT_EQ(Ler(Arquivo(chave)), antes);
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1);
}

TEST_F(ConciliacaoServico, ConsultaDeCanceladoEDeNaoConstaPeloCodigo) {
  const int c = CTeRodoviario();
  std::string msg;
  ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
  ASSERT_TRUE(Servico()->Cancelar(c, "Frete lançado em duplicidade", msg)) << msg;
  // A stale status set by hand: the query puts back what the authority holds.
  conn().ExecuteRaw("update xmlcte set status = 'Transmitida'");
  ASSERT_TRUE(Servico()->Consultar(c, "", msg)) << msg;
  EXPECT_EQ(msg, "Cancelamento de CTe homologado");
  EXPECT_EQ(Xml(c).status, "Cancelada");

  // Unknown to the authority: a status that is not pending is never cleared.
  ASSERT_TRUE(Servico("", "nao-consta")->Consultar(c, "", msg)) << msg;
  EXPECT_EQ(Xml(c).status, "Cancelada");
}

TEST_F(ConciliacaoServico, DigestDiferenteNaRespostaResolvidoPelaConsulta) {
  const int c = CTeRodoviario();
  std::string msg;
  ASSERT_TRUE(Servico("digval")->Transmitir(c, msg)) << msg;
  const Linha l = Xml(c);
  EXPECT_EQ(l.status, "Transmitida");
  ASSERT_EQ(l.protocolo.size(), 15u);
  EXPECT_NE(msg.find("DigestValue do documento " + l.chave + " não confere."), std::string::npos) << msg;
  EXPECT_NE(msg.find("Documento processado gravado com o protocolo da consulta do CT-e."), std::string::npos) << msg;
  Processado(l.chave, l.protocolo);
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1);
  EXPECT_EQ(Pedidos("/ws/cte/consulta"), 1);
}

TEST_F(ConciliacaoServico, DigestDiferenteTambemNaConsultaResolvidoDepois) {
  const int c = CTeRodoviario();
  std::string msg;
  // The query too names another digest: authorised, but no processed document
  // joins the protocol to a document the authority may not have authorised.
  ASSERT_TRUE(Servico("digval", "digval")->Transmitir(c, msg)) << msg;
  const Linha l = Xml(c);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_NE(msg.find("Consulta do CT-e: "), std::string::npos) << msg;
  EXPECT_EQ(Ler(Arquivo(l.chave)).find("<cteProc"), std::string::npos);
  // Once the authority's query agrees, "Consultar" writes it.
  ASSERT_TRUE(Servico()->Consultar(c, "", msg)) << msg;
  Processado(l.chave, Xml(c).protocolo);
  EXPECT_EQ(Xml(c).protocolo, l.protocolo);
}

struct Duplicada {
  const char* nome;
  // The file of the authorised key holds only the signed document.
  bool soAssinado;
};

class DuplicidadeDoNumero : public ConciliacaoServico, public ::testing::WithParamInterface<Duplicada> {};

TEST_P(DuplicidadeDoNumero, ResolvidaPelaChaveAutorizada) {
  const int c = CTeRodoviario();
  std::string msg;
  ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
  const Linha autorizada = Xml(c);
  const std::string cnf = Coluna(c, "cnf");
  // What an earlier program left: the row gone and another code drawn, so the
  // same number is built under another key.
  conn().ExecuteRaw("delete from xmlcte; update cte set cnf = " + std::to_string(std::stoi(cnf) % 99999999 + 1));
  if (GetParam().soAssinado) SoAssinado(autorizada.chave);
  const std::string antes = Ler(Arquivo(autorizada.chave));

  auto s = Servico();
  ASSERT_TRUE(s->Transmitir(c, msg)) << msg;
  EXPECT_EQ(msg.rfind("Rejeição: Duplicidade de CT-e, com diferença na Chave de Acesso [chCTe: " + autorizada.chave, 0),
            0u)
      << msg;
  EXPECT_NE(msg.find("\r\nConsulta do CT-e " + autorizada.chave + ": Autorizado o Uso do CTe"), std::string::npos)
      << msg;
  const Linha l = Xml(c);
  EXPECT_EQ(l.linhas, 1);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.chave, autorizada.chave);
  EXPECT_EQ(l.protocolo, autorizada.protocolo);
  EXPECT_EQ(Coluna(c, "cnf"), cnf) << "the authorised key's code is the CT-e's again";
  if (GetParam().soAssinado)
    Processado(autorizada.chave, autorizada.protocolo);
  else
    EXPECT_EQ(Ler(Arquivo(autorizada.chave)), antes) << "the processed document is never touched";
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 2);

  // From now on the CT-e is authorised: never sent again.
  ASSERT_FALSE(Servico()->Transmitir(c, msg));
  EXPECT_EQ(msg, "CT-e 1234 já está \"Transmitida\" e não pode ser transmitido novamente.");
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 2);
}

INSTANTIATE_TEST_SUITE_P(Arquivos, DuplicidadeDoNumero,
                         ::testing::Values(Duplicada{"processado", false}, Duplicada{"so_assinado", true}),
                         [](const auto& i) { return std::string(i.param.nome); });

TEST_F(ConciliacaoServico, RecusaQueNaoEDestaTentativaNaoApagaALinhaDeOutraEstacao) {
  const int c = CTeRodoviario();
  std::string msg;
  ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
  const Linha autorizada = Xml(c);
  // A key of this attempt that another writer replaced meanwhile: undoing the
  // attempt leaves the other writer's row as it is.
  cte::gestao::TCteXml nenhuma;
  EXPECT_FALSE(cte::gestao::TController_CteXml::Restaurar(c, nenhuma, std::string(44, '1'),
                                                          TvxCTe::kEnviadaSemRetorno));
  const Linha l = Xml(c);
  EXPECT_EQ(l.linhas, 1);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.protocolo, autorizada.protocolo);
}

TEST_F(ConciliacaoServico, LinhaPerdidaDeCTeAutorizadoRegistradaSemReenviar) {
  const int c = CTeRodoviario();
  std::string msg;
  ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
  const Linha antes = Xml(c);
  const std::string arquivo = Ler(Arquivo(antes.chave));
  const std::string emissao = Coluna(c, "datahoraemissao");
  // The row lost (restored from a backup of the day before, say).
  conn().ExecuteRaw("delete from xmlcte");
  app::TRelogio::Fixar(vx::TDateTime::Encode(2026, 3, 10, 11, 0, 0));
  ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
  EXPECT_EQ(Coluna(c, "datahoraemissao"), emissao) << "the authorised emission time stays";
  const Linha l = Xml(c);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.chave, antes.chave);
  EXPECT_EQ(l.protocolo, antes.protocolo);
  EXPECT_EQ(Ler(Arquivo(antes.chave)), arquivo) << "never signed again, never moved aside";
  EXPECT_EQ(Pedidos("/ws/cte/recepcao"), 1);
}

TEST_F(ConciliacaoServico, ArquivosDeCadaChamadaEEventoGuardados) {
  const int c = CTeRodoviario();
  std::string msg;
  ASSERT_TRUE(Servico()->Transmitir(c, msg)) << msg;
  ASSERT_TRUE(Servico()->CCe(c, {{"compl", "xObs", "Entrega somente pela manha", 0}}, 0, msg)) << msg;
  ASSERT_TRUE(Servico()->Cancelar(c, "Frete lançado em duplicidade", msg)) << msg;
  ASSERT_TRUE(Servico()->Consultar(c, "", msg)) << msg;
  ASSERT_TRUE(Servico()->Consultar(c, "", msg)) << msg;

  const std::string hora = R"(\d{14}(-\d+)?-)";
  const auto pedidosEvento = Trocas(hora + "ped-eve\\.xml");
  const auto respostasEvento = Trocas(hora + "eve\\.xml");
  EXPECT_EQ(pedidosEvento.size(), 2u) << "the letter's and the cancellation's, both kept";
  EXPECT_EQ(respostasEvento.size(), 2u);
  EXPECT_EQ(Trocas(hora + "ped-sit\\.xml").size(), 2u);
  EXPECT_EQ(Trocas(hora + "sit\\.xml").size(), 2u);
  EXPECT_EQ(Trocas(hora + "env-lot\\.xml").size(), 1u);
  EXPECT_EQ(Trocas(hora + "pro-lot\\.xml").size(), 1u);
  // Each request beside its own reply, under the same name.
  for (const auto& p : pedidosEvento) {
    const std::string resposta = p.substr(0, p.size() - std::string("ped-eve.xml").size()) + "eve.xml";
    EXPECT_NE(std::find(respostasEvento.begin(), respostasEvento.end(), resposta), respostasEvento.end()) << p;
  }
  // And they are the two events.
  std::set<std::string> tipos;
  for (const auto& p : pedidosEvento) {
    std::string achado;
    for (const auto& e : fs::recursive_directory_iterator(pastaXml))
      if (e.path().filename() == p) achado = Ler(e.path());
    const size_t t = achado.find("<tpEvento>");
    if (t != std::string::npos) tipos.insert(achado.substr(t + 10, 6));
  }
  EXPECT_EQ(tipos, (std::set<std::string>{"110110", "110111"}));
}

}  // namespace
