// Correction letters of one CT-e written by two stations: station A a process
// of its own, on its own connection, sending a letter against the local
// authority (which holds its reply while the other acts, or answers at once);
// station B this process, doing what the letter list and the letter screen do
// (their core calls), from a copy read before. Several runs each. A letter
// that was sent, or whose request may have reached the authority, is neither
// deleted nor changed; two new letters never share a sequence, and a
// duplicate answer settles a letter only when the registered event carries its
// very corrections. Every outcome is read from the database and from what the
// authority registered.

#include <chrono>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "EstacoesTransmissao.h"
#include "cte/management/core/TAlteracaoCCe.h"
#include "cte/management/core/TGravacaoCCe.h"
#include "cte/management/core/TTravaCTe.h"

namespace {

using namespace ctetest;
using cte::gestao::TAlteracaoCCe;
using cte::gestao::TCteCCe;
using cte::gestao::TCteCCeCorrecao;
using cte::gestao::TCteCorrecaoItem;
using cte::gestao::TCteCorrecoes;
using cte::gestao::TGravacaoCCe;
using cte::gestao::TTravaCTe;

constexpr int kRodadas = 4;

// An event the authority registered.
struct Registro {
  std::string chave;
  int seq = 0;
  std::string protocolo, correcoes;
};

class CartasEmEstacoes : public EstacoesTransmissao {
 protected:
  // A road CT-e the authority authorised; its key in `chave`.
  int Autorizado(int numero, std::string& chave) {
    const int c = CTeRodoviario(numero);
    std::string msg;
    EXPECT_TRUE(Servico()->Transmitir(c, msg)) << msg;
    chave = Xml(c).chave;
    return c;
  }

  static std::vector<TCteCCeCorrecao> Correcoes(const TCteCorrecoes& itens) {
    std::vector<TCteCCeCorrecao> r;
    for (const TCteCorrecaoItem& i : itens) {
      TCteCCeCorrecao c;
      c.Grupoalterado = i.GrupoAlterado;
      c.Campoalterado = i.CampoAlterado;
      c.Valoralterado = i.ValorAlterado;
      c.Nroitemalterado = i.NroItemAlterado;
      r.push_back(c);
    }
    return r;
  }
  static TCteCorrecoes Obs(const std::string& valor) { return {{"compl", "xObs", valor, 0}}; }

  // What the letter screen's save does: the letter (0 for a new one, showing
  // `seqVista`) stored through the core. The refusal, or "" (the key and the
  // notice in `codigo` and `aviso`).
  static std::string Gravar(int codcte, int codigoCarta, int seqVista, const TCteCorrecoes& itens, int* codigo = nullptr,
                            std::string* aviso = nullptr) {
    TCteCCe carta;
    carta.Codcte = codcte;
    carta.Codcte_cce = codigoCarta;
    carta.Nseqevento = seqVista;
    std::vector<TCteCCeCorrecao> correcoes = Correcoes(itens);
    std::string nota;
    const std::string recusa = TGravacaoCCe::Gravar(carta, correcoes, nota);
    if (codigo) *codigo = carta.Codcte_cce;
    if (aviso) *aviso = nota;
    return recusa;
  }

  struct Carta {
    bool existe = false;
    int seq = 0;
    std::string status, protocolo, mensagem, arquivo, correcoes;
    bool comDataHora = false;
  };
  Carta Lida(int cod) {
    const auto r = conn().ExecuteRaw(
        "select nseqevento, status, coalesce(numeroprotocolo, ''), coalesce(mensagem, ''), "
        "coalesce(nomearquivoxml, ''), datahoraevento is not null, "
        "(select coalesce(string_agg(grupoalterado || '.' || campoalterado || '=' || valoralterado || '#' || "
        "nroitemalterado, ';' order by ordem), '') from cte_cce_correcao k where k.codcte_cce = c.codcte_cce) "
        "from cte_cce c where codcte_cce = " + std::to_string(cod));
    Carta l;
    if (r.rowCount() == 0) return l;
    l.existe = true;
    l.seq = r.field(0, 0).AsInt32();
    l.status = r.field(0, 1).AsText();
    l.protocolo = r.field(0, 2).AsText();
    l.mensagem = r.field(0, 3).AsText();
    l.arquivo = r.field(0, 4).AsText();
    l.comDataHora = r.field(0, 5).AsBool();
    l.correcoes = r.field(0, 6).AsText();
    return l;
  }
  std::vector<int> CartasDoCTe(int codcte) {
    const auto r = conn().ExecuteRaw("select codcte_cce from cte_cce where codcte = " + std::to_string(codcte) +
                                     " order by codcte_cce");
    std::vector<int> v;
    for (int i = 0; i < static_cast<int>(r.rowCount()); ++i) v.push_back(r.field(i, 0).AsInt32());
    return v;
  }

  // The events the authority registered for a key, its corrections written
  // as Lida() writes a letter's.
  std::vector<Registro> Registrados(const std::string& chave) {
    std::vector<Registro> r;
    const std::string log = peer->Eventos();
    static const std::regex linha(
        R"re(\{"chave": "(\d{44})", "tpEvento": "110110", "nSeqEvento": (\d+), "nProt": "(\d+)", "correcoes": \[(.*)\]\})re");
    static const std::regex item(R"re(\["([^"]*)", "([^"]*)", "([^"]*)", "(\d*)"\])re");
    std::istringstream in(log);
    for (std::string l; std::getline(in, l);) {
      std::smatch m;
      if (!std::regex_match(l, m, linha) || m[1] != chave) continue;
      Registro reg{m[1], std::stoi(m[2]), m[3], ""};
      const std::string lista = m[4];
      for (std::sregex_iterator i(lista.begin(), lista.end(), item), fim; i != fim; ++i)
        reg.correcoes += std::string(reg.correcoes.empty() ? "" : ";") + (*i)[1].str() + "." + (*i)[2].str() + "=" +
                         (*i)[3].str() + "#" + std::to_string((*i)[4].str().empty() ? 0 : std::stoi((*i)[4].str()));
      r.push_back(reg);
    }
    return r;
  }
  // Until the authority has registered an event of that key and sequence.
  void EsperarRegistro(const std::string& chave, int seq) {
    for (int i = 0; i < 2400; ++i) {
      for (const Registro& r : Registrados(chave))
        if (r.seq == seq) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ADD_FAILURE() << "the authority never registered sequence " << seq << " of " << chave;
  }
  // Station A sending a stored letter ("Transmitir" of the list).
  Estacao Enviando(int codigoCarta, const std::string& falha = "") {
    return AbrirAcao([=, this] {
      std::shared_ptr<cte::gestao::TvxCTe> servico = Servico(falha);
      return std::function<Resultado()>([servico, codigoCarta] {
        std::string msg;
        const bool ok = servico->EnviarCCeDoBanco(codigoCarta, msg);
        return Resultado{ok, msg};
      });
    });
  }
};

class CartaDuranteEnvio : public CartasEmEstacoes, public ::testing::WithParamInterface<Momento> {};

// B deletes the letter and saves it edited, from a list and a screen opened
// while it was "Pendente": both refused, the letter as A's send left it.
TEST_P(CartaDuranteEnvio, ExclusaoEEdicaoRecusadasEACartaEnviadaIntacta) {
  const bool durante = GetParam().duranteAResposta;
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    const int numero = 5100 + rodada;
    std::string chave;
    const int c = Autorizado(numero, chave);
    int k = 0;
    ASSERT_EQ(Gravar(c, 0, 1, Obs("Entrega somente pela manha"), &k), "");
    ASSERT_EQ(Lida(k).status, "Pendente");
    const std::string original = Lida(k).correcoes;

    if (durante) peer->Reter();
    Estacao a = Enviando(k, durante ? "segurar" : "");
    Largar(a);
    std::string exclusao, edicao;
    if (durante) {
      // A's event is registered and its reply held: A waits, holding the CT-e.
      EsperarRegistro(chave, 1);
      EsperarOutraEstacao(c);
      exclusao = TGravacaoCCe::Excluir(c, k);
      edicao = Gravar(c, k, 1, Obs("Texto da estacao B"));
      EXPECT_EQ(Lida(k).status, TAlteracaoCCe::kEnviadoSemRetorno);
      peer->Liberar();
    }
    const Resultado ra = Concluir(a);
    if (!durante) {
      exclusao = TGravacaoCCe::Excluir(c, k);
      edicao = Gravar(c, k, 1, Obs("Texto da estacao B"));
    }
    ASSERT_TRUE(ra.ok) << ra.mensagem;
    EXPECT_EQ(ra.mensagem, "Evento registrado e vinculado a CT-e");
    if (durante) {
      EXPECT_EQ(exclusao, TTravaCTe::MensagemOcupado(numero, cte::gestao::TAtividadeCTe::CartaCorrecao) + " A CC-e nº 1 não foi excluída.");
      EXPECT_EQ(edicao, TTravaCTe::MensagemOcupado(numero, cte::gestao::TAtividadeCTe::CartaCorrecao) + " A CC-e nº 1 não foi alterada.");
    } else {
      EXPECT_EQ(exclusao, "A CC-e nº 1 já foi enviada à SEFAZ (status \"Enviado\") e não pode ser excluída.");
      EXPECT_EQ(edicao, "A CC-e nº 1 já foi enviada à SEFAZ (status \"Enviado\") e não pode ser alterada.");
    }
    // The letter is the one the authority registered, with its protocol and file.
    const Carta l = Lida(k);
    ASSERT_TRUE(l.existe);
    EXPECT_EQ(l.status, "Enviado");
    EXPECT_EQ(l.correcoes, original);
    EXPECT_TRUE(l.comDataHora);
    EXPECT_EQ(l.arquivo, "110110" + chave + "001-procEventoCTe.xml");
    const std::vector<Registro> registrados = Registrados(chave);
    ASSERT_EQ(registrados.size(), 1u);
    EXPECT_EQ(l.protocolo, registrados[0].protocolo);
    EXPECT_EQ(registrados[0].correcoes, original);
    EXPECT_EQ(CartasDoCTe(c), std::vector<int>{k});
  }
}

INSTANTIATE_TEST_SUITE_P(Momentos, CartaDuranteEnvio,
                         ::testing::Values(Momento{"durante_a_resposta", true},
                                           Momento{"depois_da_resposta", false}),
                         [](const auto& i) { return std::string(i.param.nome); });

// A station that stops while the authority holds its reply leaves a letter
// that may be registered: neither deleted nor edited; sent again, the
// authority's duplicate is settled by the query as this very letter.
TEST_F(CartasEmEstacoes, EstacaoQueParouDeixaCartaSemRetornoQueNaoSeAltera) {
  std::string chave;
  const int c = Autorizado(5200, chave);
  int k = 0;
  ASSERT_EQ(Gravar(c, 0, 1, Obs("Entrega somente pela manha"), &k), "");
  const std::string original = Lida(k).correcoes;
  peer->Reter();
  Estacao a = Enviando(k, "segurar");
  Largar(a);
  EsperarRegistro(chave, 1);
  EsperarOutraEstacao(c);
  a.reset();  // the station killed, as a station that stops
  peer->Liberar();
  // The server lets the lock go once it has seen the connection end.
  EsperarTravaLivre(c);

  Carta l = Lida(k);
  EXPECT_EQ(l.status, TAlteracaoCCe::kEnviadoSemRetorno);
  const std::string motivo = " foi enviada à SEFAZ sem retorno e pode ter sido registrada: não pode ser ";
  EXPECT_EQ(TGravacaoCCe::Excluir(c, k),
            "A CC-e nº 1" + motivo + "excluída. Transmita-a de novo para saber o resultado.");
  EXPECT_EQ(Gravar(c, k, 1, Obs("Texto da estacao B")),
            "A CC-e nº 1" + motivo + "alterada. Transmita-a de novo para saber o resultado.");
  EXPECT_EQ(Lida(k).correcoes, original);

  std::string msg;
  ASSERT_TRUE(Servico()->EnviarCCeDoBanco(k, msg)) << msg;
  l = Lida(k);
  EXPECT_EQ(l.status, "Enviado");
  const std::vector<Registro> registrados = Registrados(chave);
  ASSERT_EQ(registrados.size(), 1u);
  EXPECT_EQ(l.protocolo, registrados[0].protocolo);
  EXPECT_EQ(l.correcoes, original);
}

// Two stations store and send a new letter for one CT-e at once, both
// screens opened on sequence 1. Each letter stored has a sequence of its own,
// each "Enviado" is an event the authority registered with its corrections,
// and a station refused is told why.
TEST_F(CartasEmEstacoes, DuasCartasNovasAoMesmoTempo) {
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    std::string chave;
    const int c = Autorizado(5300 + rodada, chave);
    const int numero = 5300 + rodada;
    const auto estacao = [&](const std::string& valor) {
      return AbrirAcao([=, this] {
        std::shared_ptr<cte::gestao::TvxCTe> servico = Servico();
        return std::function<Resultado()>([=] {
          int k = 0;
          std::string aviso;
          const std::string recusa = Gravar(c, 0, 1, Obs(valor), &k, &aviso);
          if (!recusa.empty()) return Resultado{false, "gravação: " + recusa};
          std::string msg;
          const bool ok = servico->EnviarCCeDoBanco(k, msg);
          return Resultado{ok, aviso + "|" + msg};
        });
      });
    };
    Estacao a = estacao("Texto da estacao A");
    Estacao b = estacao("Texto da estacao B");
    Largar(a);
    Largar(b);
    const Resultado ra = Concluir(a);
    const Resultado rb = Concluir(b);

    const std::string ocupado = TTravaCTe::MensagemOcupado(numero, cte::gestao::TAtividadeCTe::CartaCorrecao);
    int enviadas = 0;
    for (const Resultado& r : {ra, rb}) {
      if (r.ok) {
        ++enviadas;
        continue;
      }
      // Refused while the other held the CT-e: storing or sending it.
      const bool recusada = r.mensagem == "gravação: " + ocupado + " A CC-e não foi gravada." ||
                            r.mensagem.find(ocupado + " A CC-e nº ") != std::string::npos;
      EXPECT_TRUE(recusada) << r.mensagem;
    }
    EXPECT_GE(enviadas, 1) << ra.mensagem << "\n" << rb.mensagem;

    const std::vector<Registro> registrados = Registrados(chave);
    std::set<int> sequencias;
    std::set<std::string> protocolos;
    int comEnvio = 0;
    for (int k : CartasDoCTe(c)) {
      const Carta l = Lida(k);
      EXPECT_TRUE(sequencias.insert(l.seq).second) << "sequence " << l.seq << " stored twice";
      if (l.status != "Enviado") {
        EXPECT_EQ(l.status, "Pendente");
        continue;
      }
      ++comEnvio;
      EXPECT_TRUE(protocolos.insert(l.protocolo).second) << "protocol " << l.protocolo << " on two letters";
      bool achado = false;
      for (const Registro& r : registrados)
        achado = achado || (r.seq == l.seq && r.protocolo == l.protocolo && r.correcoes == l.correcoes);
      EXPECT_TRUE(achado) << "letter " << l.seq << " \"Enviado\" but not registered with its corrections";
    }
    EXPECT_EQ(comEnvio, enviadas);
    EXPECT_EQ(registrados.size(), static_cast<size_t>(enviadas));
    // A letter stored after the other took sequence 1 was told so.
    for (const Resultado& r : {ra, rb}) {
      if (r.ok && r.mensagem.rfind("|", 0) != 0) {
        EXPECT_EQ(r.mensagem.substr(0, r.mensagem.find('|')), TGravacaoCCe::AvisoSequencia(1, 2));
      }
    }
  }
}

// A screen opened on sequence 1 while another station stored and sent its own
// letter 1: saved, the letter takes sequence 2 and the clerk is told.
TEST_F(CartasEmEstacoes, TelaAbertaNumaSequenciaJaUsadaGravaASeguinte) {
  for (int rodada = 0; rodada < kRodadas; ++rodada) {
    SCOPED_TRACE("rodada " + std::to_string(rodada));
    std::string chave;
    const int c = Autorizado(5400 + rodada, chave);
    // B's screen opened: the next sequence is 1.
    ASSERT_EQ(TAlteracaoCCe(conn(), c, 0, TAlteracaoCCe::TTipo::Nova).ProximaSequencia(), 1);
    Estacao a = AbrirAcao([=, this] {
      std::shared_ptr<cte::gestao::TvxCTe> servico = Servico();
      return std::function<Resultado()>([=] {
        int k = 0;
        const std::string recusa = Gravar(c, 0, 1, Obs("Texto da estacao A"), &k);
        if (!recusa.empty()) return Resultado{false, recusa};
        std::string msg;
        return Resultado{servico->EnviarCCeDoBanco(k, msg), msg};
      });
    });
    Largar(a);
    const Resultado ra = Concluir(a);
    ASSERT_TRUE(ra.ok) << ra.mensagem;

    int k = 0;
    std::string aviso;
    ASSERT_EQ(Gravar(c, 0, 1, Obs("Texto da estacao B"), &k, &aviso), "");
    EXPECT_EQ(aviso, "A CC-e nº 1 já foi usada por outra carta deste CT-e: esta carta foi gravada com o nº 2.");
    EXPECT_EQ(Lida(k).seq, 2);
    std::string msg;
    ASSERT_TRUE(Servico()->EnviarCCeDoBanco(k, msg)) << msg;
    const std::vector<Registro> registrados = Registrados(chave);
    ASSERT_EQ(registrados.size(), 2u);
    EXPECT_EQ(registrados[1].seq, 2);
    EXPECT_EQ(registrados[1].correcoes, "compl.xObs=Texto da estacao B#0");
    EXPECT_EQ(Lida(k).protocolo, registrados[1].protocolo);
  }
}

// The authority answers a letter with a duplicate (631) of its sequence: it
// settles the letter only when the registered event, sent by another station,
// carries this letter's very corrections; otherwise the letter is "Rejeitado"
// with the authority's reason and the name of the letter that holds it.
TEST_F(CartasEmEstacoes, DuplicidadeSoLiquidaACartaDeMesmasCorrecoes) {
  struct Caso {
    const char* nome;
    TCteCorrecoes minha;
    // B's request: answered (""), or failed before a reply ("fault-antes").
    const char* falha;
    bool registrada;
  };
  const TCteCorrecoes registrada = {{"compl", "xObs", "Entrega somente pela manha", 0},
                                    {"infQ", "qCarga", "12", 2}};
  const std::vector<Caso> casos = {
      {"mesmas correcoes", registrada, "", true},
      {"outro valor", {registrada[0], {"infQ", "qCarga", "13", 2}}, "", false},
      {"outro item", {registrada[0], {"infQ", "qCarga", "12", 3}}, "", false},
      {"uma correcao a mais", {registrada[0], registrada[1], {"compl", "xObs", "Outra", 0}}, "", false},
      {"uma correcao a menos", {registrada[0]}, "", false},
      {"outra ordem", {registrada[1], registrada[0]}, "", false},
      {"sem resposta, outro valor", {{"compl", "xObs", "Outro texto", 0}, registrada[1]}, "fault-antes", false},
  };
  int numero = 5500;
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nome);
    for (bool naLista : {true, false}) {
      SCOPED_TRACE(naLista ? "carta registrada na lista" : "registrada fora desta lista");
      std::string chave;
      const int c = Autorizado(++numero, chave);
      // A registers sequence 1: a letter of the list, or an event sent without one.
      int dela = 0;
      if (naLista) {
        ASSERT_EQ(Gravar(c, 0, 1, registrada, &dela), "");
      }
      Estacao a = AbrirAcao([=, this] {
        std::shared_ptr<cte::gestao::TvxCTe> servico = Servico();
        return std::function<Resultado()>([=] {
          std::string msg;
          if (dela > 0) return Resultado{servico->EnviarCCeDoBanco(dela, msg), msg};
          return Resultado{servico->CCe(c, registrada, 1, msg), msg};
        });
      });
      Largar(a);
      const Resultado ra = Concluir(a);
      ASSERT_TRUE(ra.ok) << ra.mensagem;
      const std::vector<Registro> antes = Registrados(chave);
      ASSERT_EQ(antes.size(), 1u);

      // B's letter of the same sequence, stored as old data may hold it.
      const int minha = CartaNoBanco(c, 1, k.minha);
      std::string msg;
      const bool ok = Servico(k.falha)->EnviarCCeDoBanco(minha, msg);
      EXPECT_EQ(ok, k.registrada) << msg;
      const Carta l = Lida(minha);
      if (k.registrada) {
        EXPECT_EQ(l.status, "Enviado");
        EXPECT_EQ(l.protocolo, antes[0].protocolo);
      } else {
        EXPECT_EQ(l.status, "Rejeitado") << msg;
        EXPECT_NE(msg.find("Rejeição: Duplicidade de evento"), std::string::npos) << msg;
        const std::string dona = naLista ? "a CC-e cód. " + std::to_string(dela) + " (status \"Enviado\")."
                                         : "que não está nesta lista.";
        EXPECT_NE(msg.find("A sequência 1 deste CT-e já está registrada na SEFAZ por outra CC-e, com outras "
                           "correções" + std::string(naLista ? ": " : ", ") + dona),
                  std::string::npos)
            << msg;
        EXPECT_EQ(l.mensagem, msg);
        EXPECT_EQ(l.protocolo, "");
        EXPECT_EQ(l.arquivo, "");
        EXPECT_FALSE(l.comDataHora);
      }
      // Nothing more was registered, and A's letter is as A's send left it.
      EXPECT_EQ(Registrados(chave).size(), 1u);
      if (naLista) {
        EXPECT_EQ(Lida(dela).status, "Enviado");
        EXPECT_EQ(Lida(dela).protocolo, antes[0].protocolo);
      }
    }
  }
}

}  // namespace
