// Service status, consultation, cancellation, disagreement, voiding and
// correction letters through the service against the local authority peer:
// the status each one records and every refusal before anything is sent.
#include "ServicoComPeer.h"
#include "cte/management/core/TController_CteCCe.h"

using namespace ctetest;
using cte::gestao::TCteCorrecaoItem;
using cte::gestao::TCteCorrecoes;
using cte::gestao::TvxCTe;

namespace {

// Drives the service against the local authority and judges each call by what it returns, what the
// database holds afterwards and, in many tests, which requests the authority received. A CT-e is
// usually authorised first, which gives its xmlcte row the key and protocol that later events
// need. Correction letters are written straight into cte_cce and read back after sending. Several
// tests rewrite the local status by SQL between calls, so that the local row and the authority
// disagree and the outcome shows which of the two was believed. Those updates carry no where
// clause, so they rely on how few rows the test has made so far.
class EventosServico : public ServicoComPeer {
 protected:
  // A road CT-e authorised by the peer; its key.
  std::string Autorizado(int& codcte, int numero = 1234) {
    codcte = CTeRodoviario(numero);
    std::string msg;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void. A
    // failed transmission is reported here, but the caller still goes on with whatever key the row
    // holds.
    EXPECT_TRUE(Servico()->Transmitir(codcte, msg)) << msg;
    return Xml(codcte).chave;
  }
  // Stores a letter without sending it. The status argument lets a test stand in for letters
  // already dealt with, such as one that was sent or rejected earlier.
  int Carta(int codcte, int seq, const std::vector<TCteCorrecaoItem>& itens, const std::string& status = "Pendente") {
    return CartaNoBanco(codcte, seq, itens, status);
  }
  struct LinhaCarta {
    std::string status, mensagem, protocolo, arquivo;
    bool comDataHora = false;
  };
  LinhaCarta Lida(int cod) {
    // Nulls come back as empty text, so a test can compare with "" whether the column was never
    // filled or was blanked. The event time is reduced to present or absent, as its value depends
    // on the run. The letter must exist, since row 0 is read without a check.
    const auto r = conn().ExecuteRaw("select status, coalesce(mensagem, ''), coalesce(numeroprotocolo, ''), "
                                     "coalesce(nomearquivoxml, ''), datahoraevento is not null from cte_cce where "
                                     "codcte_cce = " + std::to_string(cod));
    return {r.field(0, 0).AsText(), r.field(0, 1).AsText(), r.field(0, 2).AsText(), r.field(0, 3).AsText(),
            r.field(0, 4).AsBool()};
  }
  // One valid correction. The final 0 is the item number, which the service's own message defines
  // as not applicable.
  static TCteCorrecoes Obs() { return {{"compl", "xObs", "Entrega somente pela manha", 0}}; }
};

TEST_F(EventosServico, StatusDoServico) {
  std::string msg;
  EXPECT_TRUE(Servico()->StatusServico("57", msg));
  EXPECT_EQ(msg, "107 - Serviço em Operação");
  EXPECT_FALSE(Servico()->StatusServico("58", msg));
  EXPECT_EQ(msg, "Modelo \"58\" não suportado (use 57 ou 67).");
}

TEST_F(EventosServico, ConsultaGravaChaveProtocoloEStatus) {
  int c = 0;
  const std::string chave = Autorizado(c);
  // Kept before the row is deleted, so that the protocol brought back by the consultation can be
  // compared with the one first granted.
  const std::string protocolo = Xml(c).protocolo;
  std::string msg;

  // A typed key of a CT-e without a row creates it, with the protocol.
  conn().ExecuteRaw("delete from xmlcte");
  // The spaces around the key must be trimmed: the row created is expected to hold the bare key.
  ASSERT_TRUE(Servico()->Consultar(c, "  " + chave + " ", msg)) << msg;
  EXPECT_EQ(msg, "Autorizado o Uso do CTe");
  Linha l = Xml(c);
  EXPECT_EQ(l.status, "Transmitida");
  EXPECT_EQ(l.chave, chave);
  EXPECT_EQ(l.protocolo, protocolo);

  // Without a typed key nor a stored one nothing is asked or changed.
  const int outro = CTeRodoviario(1300);
  EXPECT_FALSE(Servico()->Consultar(outro, "", msg));
  EXPECT_EQ(msg, "CT-e sem chave de acesso valida para consultar. Informe manualmente a chave (44 digitos).");
  EXPECT_FALSE(Xml(outro).existe);
  // Dropping the first digit leaves 43 of the 44, so the typed key is refused and no row is
  // created for it.
  EXPECT_FALSE(Servico()->Consultar(outro, chave.substr(1), msg));
  EXPECT_FALSE(Xml(outro).existe);

  // Cancelled at the authority: the consultation says so.
  ASSERT_TRUE(Servico()->Cancelar(c, "Erro na digitacao do valor", msg)) << msg;
  // Undoes the cancellation in the local row only. "Cancelada" can then come back only from the
  // authority's answer.
  conn().ExecuteRaw("update xmlcte set status = 'Transmitida'");
  ASSERT_TRUE(Servico()->Consultar(c, "", msg)) << msg;
  EXPECT_EQ(Xml(c).status, "Cancelada") << msg;
  // The consultation updates the existing row instead of adding a second one.
  EXPECT_EQ(Xml(c).linhas, 1);
}

TEST_F(EventosServico, ConsultaDeChaveQueASefazNaoConheceLiberaOPendente) {
  const int c = CTeRodoviario();
  std::string msg;
  // The failed transmission has to leave the row in kEnviadaSemRetorno, the starting point of this
  // test, hence the ASSERT on both steps.
  ASSERT_FALSE(Servico("fault-antes", "fault-antes")->Transmitir(c, msg));
  ASSERT_EQ(Xml(c).status, TvxCTe::kEnviadaSemRetorno);
  // An unknown key still counts as a successful consultation: it returns true, and the pending row
  // is removed.
  EXPECT_TRUE(Servico()->Consultar(c, "", msg));
  EXPECT_NE(msg.find("não consta"), std::string::npos) << msg;
  EXPECT_FALSE(Xml(c).existe) << "sendable again";
}

TEST_F(EventosServico, JustificativasDeCancelamento) {
  int c = 0;
  (void)Autorizado(c);
  std::string msg;
  // 14 characters inside 6 spaces make 20 in all, so this is refused only if the length is
  // measured after trimming.
  const std::string catorze = "   " + std::string("Cancelamento14") + "   ";
  EXPECT_FALSE(Servico()->Cancelar(c, catorze, msg));
  EXPECT_EQ(msg, "Justificativa de cancelamento deve ter ao menos 15 caracteres.");
  // Characters, not bytes: 14 letters of which some take two bytes.
  EXPECT_FALSE(Servico()->Cancelar(c, "ÇÇÇÇÇÇÇÇÇÇÇÇÇÇ", msg));
  // Neither refusal may touch the row or reach the authority.
  EXPECT_EQ(Xml(c).status, "Transmitida");
  EXPECT_EQ(Pedidos("/ws/cte/evento"), 0);

  // Exactly 15 characters once trimmed, the shortest accepted. The request must carry the trimmed
  // text too.
  ASSERT_TRUE(Servico()->Cancelar(c, " Cancelamento 15 ", msg)) << msg;
  EXPECT_NE(msg.find("Evento registrado e vinculado"), std::string::npos) << msg;
  EXPECT_EQ(Xml(c).status, "Cancelada");
  const auto pedidos = peer->Requests();
  EXPECT_NE(pedidos.back().body.find("<xJust>Cancelamento 15</xJust>"), std::string::npos);
}

TEST_F(EventosServico, CancelarSemChaveEAnular) {
  std::string msg;
  const int nunca = CTeRodoviario(1400);
  EXPECT_FALSE(Servico()->Cancelar(nunca, "Cancelamento pedido", msg));
  EXPECT_EQ(msg, "CT-e ainda não foi transmitido (sem chave de acesso).");
  EXPECT_FALSE(Servico()->Anular(nunca, "Servico prestado em desacordo", msg));
  EXPECT_EQ(msg, "CT-e ainda não foi transmitido (sem chave de acesso).");
  // This CT-e has no key either, yet the message is about the justification: the length is checked
  // before the key.
  EXPECT_FALSE(Servico()->Anular(nunca, "curta", msg));
  EXPECT_EQ(msg, "Justificativa da anulação deve ter ao menos 15 caracteres.");
  const int os = CTeOS();
  EXPECT_FALSE(Servico()->Anular(os, "Servico prestado em desacordo", msg));
  EXPECT_EQ(msg, "Anulação só é aplicável ao CT-e modelo 57.");

  int c = 0;
  (void)Autorizado(c);
  ASSERT_TRUE(Servico()->Anular(c, " Servico prestado em desacordo ", msg)) << msg;
  EXPECT_EQ(Xml(c).status, "Anulado");
}

TEST_F(EventosServico, InutilizacaoRecusada) {
  std::string msg;
  int c = 0;
  (void)Autorizado(c);
  EXPECT_FALSE(Servico()->Inutilizar(c, "Numero pulado na emissao", msg));
  EXPECT_EQ(msg,
            "CT-e já transmitido não pode ser inutilizado. Use Cancelar (ate 168h) ou Anular (Prestacao em Desacordo).");
  const int livre = CTeRodoviario(1500);
  // 12 characters, below the minimum of 15.
  EXPECT_FALSE(Servico()->Inutilizar(livre, "curta demais", msg));
  EXPECT_EQ(msg, "Justificativa de inutilização deve ter ao menos 15 caracteres.");
  // The layout in use no longer has the service: the component's refusal.
  EXPECT_FALSE(Servico()->Inutilizar(livre, "Numero pulado na emissao", msg));
  EXPECT_NE(msg.find("descontinuado"), std::string::npos) << msg;
  EXPECT_FALSE(Xml(livre).existe);
  EXPECT_EQ(Pedidos("/ws/cte/inutilizacao"), 0);
}

TEST_F(EventosServico, VerificacoesDaCartaDeCorrecao) {
  const int c = CTeRodoviario();
  Inserir("xmlcte", c, "chaveacesso, status", "'" + Chave(1234) + "', 'Transmitida'");
  const int semChave = CTeRodoviario(1600);
  const int cancelado = CTeRodoviario(1601);
  // The stored status has spaces around it and must still be recognised as cancelled.
  Inserir("xmlcte", cancelado, "chaveacesso, status", "'" + Chave(1601) + "', ' Cancelada '");
  const TCteCorrecaoItem ok{"compl", "xObs", "Texto", 0};
  // Builds n copies of a valid correction, so only their number can be at fault.
  auto varias = [&](size_t n) { return TCteCorrecoes(n, ok); };
  struct Caso {
    const char* nome;
    int codcte;
    TCteCorrecoes correcoes;
    int seq;
    std::string esperado;
  };
  const std::string proibido =
      "Correção 1: campo \"ide.dhEmi\" é PROIBIDO de alteração por CC-e (MOC §13 - rejeição 681 garantida).\r\n"
      "Variáveis de valor/imposto, identidade fiscal das partes e data de emissão não podem ser corrigidos por CC-e "
      "(Art. 58-B SINIEF 06/89). Use CT-e Substituto/Complemento se necessário.";
  // Each row breaks one rule and expects its exact message. Corrections are numbered from 1, so a
  // bad second item reads "Correção 2". A group of blanks counts as empty, and " ide " with "
  // dhEmi " is matched after trimming.
  const Caso casos[] = {
      {"nenhuma", c, {}, 1, "Informe ao menos uma correção."},
      {"21", 9999, varias(21), 1, "Uma Carta de Correção aceita no máximo 20 alterações (MOC §6.4)."},
      {"sem chave", semChave, varias(1), 1, "CT-e ainda não foi transmitido (sem chave de acesso)."},
      {"cancelado", cancelado, varias(1), 1, "CT-e cancelado não aceita Carta de Correção (MOC O06)."},
      {"grupo vazio", c, {ok, {"  ", "xObs", "x", 0}}, 1, "Correção 2: GrupoAlterado e CampoAlterado são obrigatórios."},
      {"campo vazio", c, {{"compl", "", "x", 0}}, 1, "Correção 1: GrupoAlterado e CampoAlterado são obrigatórios."},
      {"grupo 21", c, {{std::string(21, 'g'), "xObs", "x", 0}}, 1,
       "Correção 1: GrupoAlterado tem mais de 20 caracteres."},
      {"campo 21", c, {{"compl", std::string(21, 'c'), "x", 0}}, 1,
       "Correção 1: CampoAlterado tem mais de 20 caracteres."},
      {"valor 501", c, {{"compl", "xObs", std::string(501, 'v'), 0}}, 1,
       "Correção 1: ValorAlterado tem mais de 500 caracteres."},
      {"item 100", c, {ok, {"infQ", "qCarga", "1", 100}}, 1,
       "Correção 2: NroItemAlterado deve estar entre 1 e 99 (0 = não aplicável)."},
      {"item negativo", c, {{"infQ", "qCarga", "1", -1}}, 1,
       "Correção 1: NroItemAlterado deve estar entre 1 e 99 (0 = não aplicável)."},
      {"proibido", c, {{" ide ", " dhEmi ", "x", 0}}, 1, proibido},
      {"sequencia 21", c, varias(1), 21,
       "Número sequencial da CC-e fora da faixa permitida (1..20). Valor: 21. MOC §6.4 - rejeição 636."},
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    // Starts with a stale name to show that a refusal clears the output file name.
    std::string msg, arquivo = "antigo";
    EXPECT_FALSE(Servico()->CCe(k.codcte, k.correcoes, k.seq, msg, arquivo));
    EXPECT_EQ(msg, k.esperado);
    EXPECT_EQ(arquivo, "");
  }
  // Limits hold with 20 of each: a value of 500 characters, two bytes each, passes
  // the checks and stops only at the missing file.
  std::string msg;
  // Every limit at its maximum: 20, 20, 500, item 99 and sequence 20. An exception instead of a
  // false return shows that the checks were passed.
  EXPECT_THROW((void)Servico()->CCe(c, {{std::string(20, 'g'), std::string(20, 'c'), std::string(500, 'a'), 99}}, 20,
                                    msg),
               std::exception);
  EXPECT_THROW((void)Servico()->CCe(c, {{"compl", "xObs", [] {
                                           std::string s;
                                           // 500 letters but 1000 bytes, so a limit counted in
                                           // bytes would refuse this value.
                                           for (int i = 0; i < 500; ++i) s += "ç";
                                           return s;
                                         }(), 0}},
                                    1, msg),
               std::exception);
  EXPECT_EQ(Pedidos("/ws/cte/evento"), 0);
}

TEST_F(EventosServico, SequenciaSeguinteAsCartasGravadas) {
  int c = 0;
  const std::string chave = Autorizado(c);
  (void)Carta(c, 1, Obs(), "Enviado");
  (void)Carta(c, 2, Obs(), "Rejeitado");
  std::string msg, arquivo;
  // Sequence 0 asks the service to choose. With letters 1 and 2 stored it takes 3, so the rejected
  // one uses up its number as well.
  ASSERT_TRUE(Servico()->CCe(c, Obs(), 0, msg, arquivo)) << msg;
  EXPECT_NE(msg.find("Evento registrado e vinculado"), std::string::npos);
  // The name is built from 110110, the key and the sequence padded to three digits.
  EXPECT_EQ(arquivo, "110110" + chave + "003-procEventoCTe.xml");
  const auto pedidos = peer->Requests();
  EXPECT_NE(pedidos.back().body.find("<nSeqEvento>3</nSeqEvento>"), std::string::npos);
  EXPECT_NE(pedidos.back().body.find("<grupoAlterado>compl</grupoAlterado><campoAlterado>xObs</campoAlterado>"
                                     "<valorAlterado>Entrega somente pela manha</valorAlterado>"),
            std::string::npos)
      << pedidos.back().body;
}

TEST_F(EventosServico, CartaDoBancoGravaOResultado) {
  int c = 0;
  (void)Autorizado(c);
  std::string msg;

  const int enviada = Carta(c, 1, Obs());
  ASSERT_TRUE(Servico()->EnviarCCeDoBanco(enviada, msg)) << msg;
  LinhaCarta l = Lida(enviada);
  EXPECT_EQ(l.status, "Enviado");
  EXPECT_EQ(l.mensagem, msg);
  EXPECT_EQ(l.protocolo.size(), 15u);
  EXPECT_TRUE(l.comDataHora);
  EXPECT_EQ(l.arquivo.substr(0, 6), "110110");
  // 21 is the length of the expected ending, which leaves out the key in the middle.
  EXPECT_EQ(l.arquivo.substr(l.arquivo.size() - 21), "001-procEventoCTe.xml");

  // The same letter again: the authority answers 631 and the query finds it registered.
  conn().ExecuteRaw("update cte_cce set status = 'Pendente', datahoraevento = null, numeroprotocolo = null");
  ASSERT_TRUE(Servico()->EnviarCCeDoBanco(enviada, msg)) << msg;
  EXPECT_EQ(Lida(enviada).status, "Enviado");
  EXPECT_EQ(Lida(enviada).protocolo, l.protocolo);

  // Refused locally: an error, not a rejection.
  const int proibida = Carta(c, 2, {{"ide", "dhEmi", "2026-01-01", 0}});
  EXPECT_FALSE(Servico()->EnviarCCeDoBanco(proibida, msg));
  l = Lida(proibida);
  EXPECT_EQ(l.status, "Erro");
  EXPECT_EQ(l.mensagem, msg);
  EXPECT_FALSE(l.comDataHora);

  // Refused by the authority (already cancelled there): a rejection.
  ASSERT_TRUE(Servico()->Cancelar(c, "Erro na digitacao do valor", msg)) << msg;
  // Hides the cancellation from the local check, which would otherwise refuse the letter before
  // the authority could reject it.
  conn().ExecuteRaw("update xmlcte set status = 'Transmitida'");
  const int rejeitada = Carta(c, 3, Obs());
  EXPECT_FALSE(Servico()->EnviarCCeDoBanco(rejeitada, msg));
  l = Lida(rejeitada);
  EXPECT_EQ(l.status, "Rejeitado") << msg;
  EXPECT_NE(l.mensagem.find("Rejeição"), std::string::npos);
  EXPECT_EQ(l.protocolo, "");
  EXPECT_FALSE(l.comDataHora);

  EXPECT_FALSE(Servico()->EnviarCCeDoBanco(9999, msg));
  EXPECT_EQ(msg, "CC-e cód. 9999 não encontrada.");
  const int vazia = Carta(c, 4, {});
  EXPECT_FALSE(Servico()->EnviarCCeDoBanco(vazia, msg));
  EXPECT_EQ(msg, "CC-e sem correções — adicione ao menos uma antes de enviar.");
  // A letter without corrections stays pending and can be completed and sent later, unlike the
  // forbidden one above, which is marked "Erro".
  EXPECT_EQ(Lida(vazia).status, "Pendente");
}

TEST_F(EventosServico, RejeicaoLongaGuardadaEm500Caracteres) {
  int c = 0;
  (void)Autorizado(c);
  const int carta = Carta(c, 1, Obs());
  // The peer's reason: 594 characters, most of them two bytes in UTF-8.
  const std::string inicio = "Rejeição: Erro não catalogado: ";
  std::string motivo = inicio, guardado = inicio;
  // The opening has 31 characters and each repeat 8, so 31 + 70 * 8 + 3 gives the 594.
  for (int i = 0; i < 70; ++i) motivo += "nº ação ";
  motivo += "fim";
  // 31 + 58 * 8 is 495, and the last five characters bring it to 500.
  for (int i = 0; i < 58; ++i) guardado += "nº ação ";
  guardado += "nº aç";  // 500 characters, cut after a two-byte one

  std::string msg;
  EXPECT_FALSE(Servico("motivo-longo")->EnviarCCeDoBanco(carta, msg));
  EXPECT_EQ(msg, motivo) << "the user reads the whole reason";
  const LinhaCarta l = Lida(carta);
  EXPECT_EQ(l.status, "Rejeitado");
  EXPECT_EQ(l.mensagem, guardado);
  // Asks the database for both lengths: 500 characters take 679 bytes here, so a cut made by bytes
  // would show up.
  const auto r = conn().ExecuteRaw("select char_length(mensagem), octet_length(mensagem) from cte_cce where codcte_cce = " +
                                   std::to_string(carta));
  EXPECT_EQ(r.field(0, 0).AsText(), "500");
  EXPECT_EQ(r.field(0, 1).AsText(), std::to_string(guardado.size()));
  EXPECT_FALSE(l.comDataHora);
}

}  // namespace
