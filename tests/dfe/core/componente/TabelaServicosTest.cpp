// Services table lookups on the table the program carries and on small
// tables of the tests' own, and the schema-file version lookup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/core/componente/TZORoDFe.h"
#include "platform/files/Pastas.h"

namespace {

using namespace dfe;
namespace fs = std::filesystem;

const std::string kTabela = std::string(FX_SOURCE_ROOT) + "/data/Recursos/ZORoCTeServicos.ini";

// A component that maps reception services onto the "cte" schema.
class ComponenteTeste : public TZORoDFe {
 public:
  // The rfind test at position 0 asks whether the name starts with "CTeRecepcao". CTeRecepcaoSinc
  // is thus tied to the "CTe" schema, while CTeStatusServico and RecepcaoEvento get an empty name
  // and keep the version they were asked with.
  std::string NomeSchemaDoServico(const std::string& nome) override {
    return nome.rfind("CTeRecepcao", 0) == 0 ? "CTe" : "";
  }
};

// Gives a path in a folder named after the running test, so that several tests can each write a
// "t.ini". It works only inside a test, where current_test_info() is not null. Only the parent
// folder is created, so Pasta("dados") does not make "dados" itself. With a trailing slash the
// parent is the named folder, and the slash stays in the result, ready for a file name to be
// appended.
std::string Pasta(const std::string& nome) {
  const fs::path p = fs::path(FX_TEST_TMP) / "tabela-servicos" / ::testing::UnitTest::GetInstance()->current_test_info()->name() / nome;
  fs::create_directories(p.parent_path());
  return p.string();
}

// The unnamed stream is destroyed at the end of its statement, so the text is flushed and the file
// closed before the path is handed to a component.
std::string Escrever(const std::string& nome, const std::string& texto) {
  const std::string arq = Pasta(nome);
  std::ofstream(arq, std::ios::binary) << texto;
  return arq;
}

// ResourceName is what the error texts quote as the file, whatever path the table is really read
// from.
std::unique_ptr<ComponenteTeste> Componente(const std::string& tabela) {
  auto c = TZORoDFe::Criar<ComponenteTeste>();
  c->Configuracoes().WebServices().ResourceName = "ZORoCTeServicos";
  c->Configuracoes().Arquivos().SetIniServicos(tabela);
  return c;
}

// Gives the message of the component's own exception, or an empty string when f returns normally,
// so one comparison covers both refusal and success. An exception of another type passes through
// and fails the test.
std::string Erro(const std::function<void()>& f) {
  try {
    f();
  } catch (const EZORoDFeException& e) {
    return e.what();
  }
  return "";
}

TEST(TabelaServicos, EnderecosDaTabelaCarregada) {
  auto c = Componente(kTabela);
  // The official schema files (lower-case names) settle the reception's version.
  c->Configuracoes().Arquivos().SetPathSchemas(std::string(FX_SHARED_DIR) + "/schemas/CTe");
  struct Caso {
    const char* modelo;
    const char* uf;
    TZORoTipoAmbiente amb;
    const char* servico;
    double versao;
    const char* url;
    double versaoLida;
  } casos[] = {
      // RS reaches SVRS in one step, a CT-e OS of RS in two.
      {"CTe", "RS", taProducao, "CTeStatusServico", 4.00,
       "https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx", 4.00},
      {"CTeOS", "RS", taProducao, "CTeRecepcaoOS", 4.00,
       "https://cte.svrs.rs.gov.br/ws/CTeRecepcaoOSV4/CTeRecepcaoOSV4.asmx", 4.00},
      {"CTe", "SP", taHomologacao, "CTeRecepcaoSinc", 4.00,
       "https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoSincV4.asmx", 4.00},
      {"CTe", "PE", taProducao, "RecepcaoEvento", 4.00,
       "https://nfe.fazenda.sp.gov.br/CTeWS/WS/CTeRecepcaoEventoV4.asmx", 4.00},
      {"CTeSimp", "BA", taHomologacao, "CTeRecepcaoSimp", 4.00,
       "https://cte-homologacao.svrs.rs.gov.br/ws/CTeRecepcaoSimpV4/CTeRecepcaoSimpV4.asmx", 4.00},
      {"CTe", "SVC-RS", taProducao, "CTeStatusServico", 4.00,
       "https://cte.svrs.rs.gov.br/ws/CTeStatusServicoV4/CTeStatusServicoV4.asmx", 4.00},
      {"CTe", "SVC-SP", taHomologacao, "CTeConsultaProtocolo", 4.00,
       "https://homologacao.nfe.fazenda.sp.gov.br/CTeWS/WS/CTeConsultaV4.asmx", 4.00},
      // A later layout asked for finds the newest one not above it.
      {"CTe", "MG", taProducao, "CTeStatusServico", 5.00,
       "https://cte.fazenda.mg.gov.br/cte/services/CTeStatusServicoV4", 4.00},
      {"GTVe", "MT", taProducao, "URL-QRCode", 0, "https://www.sefaz.mt.gov.br/cte/qrcode", 0},
      {"CTe", "AN", taProducao, "CTeDistribuicaoDFe", 1.00,
       "https://www1.cte.fazenda.gov.br/CTeDistribuicaoDFe/CTeDistribuicaoDFe.asmx", 1.00},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(std::string(k.modelo) + " " + k.uf + " " + k.servico);
    // The version is both input and output: it goes in as the one asked for and comes back as the
    // one found. Each row therefore works on a copy; the MG row goes in with 5.00 and comes out
    // with 4.00.
    double v = k.versao;
    std::string url;
    c->LerServicoDeParams(k.modelo, k.uf, k.amb, k.servico, v, url);
    EXPECT_EQ(url, k.url);
    EXPECT_DOUBLE_EQ(v, k.versaoLida);
  }
  // This form returns the address and does not hand back the version found. The plain http address
  // is accepted because the https rule leaves out the QR-code key.
  EXPECT_EQ(c->LerURLDeParams("CTe", "MS", taHomologacao, "URL-QRCode", 0), "http://www.dfe.ms.gov.br/cte/qrcode");
}

// The table is read here line by line and not through the component, so a malformed address is
// noticed even in a section that no lookup in these tests reaches.
TEST(TabelaServicos, TodoEnderecoCarregadoEhUrlBemFormada) {
  std::ifstream in(kTabela);
  ASSERT_TRUE(in) << kTabela;
  // Services are posted over https only; the QR-code address is printed on
  // the document as the authoriser publishes it (two of them use http).
  const std::regex https(R"(https://[a-z0-9-]+(\.[a-z0-9-]+)+(/[A-Za-z0-9_.-]+)*)");
  const std::regex qr(R"(https?://[a-z0-9-]+(\.[a-z0-9-]+)+(/[A-Za-z0-9_.-]+)*)");
  // An address must end in .asmx or .xhtml, or have no dot in its last segment. "/cte/qrcode"
  // passes by the second branch; an address ending in "/servico.asp" or a bare host fails both.
  const std::regex pagina(R"(.*\.(asmx|xhtml)$|.*/[^.]*$)");
  std::string linha, secao;
  int enderecos = 0, secoes = 0;
  while (std::getline(in, linha)) {
    if (linha.empty() || linha[0] == ';') continue;
    if (linha[0] == '[') {
      secao = linha;
      ++secoes;
      continue;
    }
    const auto eq = linha.find('=');
    // Without this stop, npos + 1 would wrap to 0 and the whole line would be taken as the value.
    ASSERT_NE(eq, std::string::npos) << linha;
    const std::string chave = linha.substr(0, eq), valor = linha.substr(eq + 1);
    // Usar holds the name of another section to continue in, not an address.
    if (chave == "Usar") continue;
    ++enderecos;
    // regex_match must cover the whole value, so a trailing space, a carriage return or a query
    // string also fails.
    EXPECT_TRUE(std::regex_match(valor, chave == "URL-QRCode" ? qr : https)) << secao << " " << linha;
    EXPECT_TRUE(std::regex_match(valor, pagina)) << secao << " " << linha;
  }
  // The loop would pass without checking anything on a table with no entries; this floor rules
  // that out.
  EXPECT_GT(enderecos, 90);
  // The count is exact, so adding or removing a section in the table means changing this number
  // too.
  EXPECT_EQ(secoes, 250);
}

TEST(TabelaServicos, TodaSecaoRedirecionadaChegaAUmEndereco) {
  auto c = Componente(kTabela);
  const char* ufs[] = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO", "MA", "MT", "MS", "MG", "PA", "PB",
                       "PR", "PE", "PI", "RJ", "RN", "RS", "RO", "RR", "SC", "SP", "SE", "TO", "SVRS", "SVC-RS",
                       "SVC-SP"};
  // Four models, 30 authorisers and two environments make 240 lookups. A missing section or a
  // circular redirection throws and ends the test, so getting through the loop shows that every
  // one of these chains ends at an address.
  for (const char* modelo : {"CTe", "CTeOS", "GTVe", "CTeSimp"})
    for (const char* uf : ufs)
      for (auto amb : {taProducao, taHomologacao}) {
        SCOPED_TRACE(std::string(modelo) + "_" + uf);
        EXPECT_FALSE(c->LerURLDeParams(modelo, uf, amb, "CTeStatusServico", 4.00).empty());
      }
}

TEST(TabelaServicos, Erros) {
  // Section names are built as model, authoriser and environment, with P for production. XX and YY
  // point at each other, ZZ points at itself, WW points at a section that does not exist, and VV
  // exists but has neither the service nor a redirection.
  const std::string tabela = Escrever("t.ini",
                                      "[CTe_SP_P]\nCTeStatusServico_4.00=https://sp/status\n"
                                      "[CTe_XX_P]\nUsar=CTe_YY_P\n[CTe_YY_P]\nUsar=CTe_XX_P\n"
                                      "[CTe_ZZ_P]\nUsar=CTe_ZZ_P\n[CTe_WW_P]\nUsar=CTe_NADA_P\n"
                                      "[CTe_VV_P]\nOutro_4.00=https://x/y\n");
  auto c = Componente(tabela);
  // The errors name the section where the search stopped, not always the one it began in: WW
  // reports CTe_NADA_P, its missing target. The loop from XX through YY is reported with CTe_XX_P,
  // the section it comes back to.
  struct Caso {
    const char* modelo;
    const char* uf;
    const char* erro;
  } casos[] = {
      {"", "SP", "ModeloDFe não pode ser vazio"},
      {"CTe", "", "UF não pode ser vazia"},
      {"CTe", "XX", "Redirecionamento circular detectado: Sessão \"CTe_XX_P\" no arquivo \"ZORoCTeServicos\""},
      {"CTe", "ZZ", "Redirecionamento circular detectado: Sessão \"CTe_ZZ_P\" no arquivo \"ZORoCTeServicos\""},
      {"CTe", "WW", "Sessão \"CTe_NADA_P\", não encontrada no arquivo \"ZORoCTeServicos\""},
      {"CTe", "QQ", "Sessão \"CTe_QQ_P\", não encontrada no arquivo \"ZORoCTeServicos\""},
      {"CTe", "VV",
       "URL para o serviço \"CTeStatusServico\" não encontrada na sessão \"CTe_VV_P\" no arquivo "
       "\"ZORoCTeServicos\""},
  };
  for (const auto& k : casos) {
    double v = 4.00;
    std::string url;
    EXPECT_EQ(Erro([&] { c->LerServicoDeParams(k.modelo, k.uf, taProducao, "CTeStatusServico", v, url); }), k.erro);
  }
}

TEST(TabelaServicos, ServicoSemHttpsRecusadoNomeandoAChave) {
  const std::string tabela = Escrever("t.ini",
                                      "[CTe_SP_P]\nCTeStatusServico_4.00=http://sp/status\nURL-QRCode=http://sp/qr\n"
                                      "RecepcaoEvento_4.00=HTTPS://sp/evento\n"
                                      "[CTe_MG_P]\nUsar=CTe_XX_P\n[CTe_XX_P]\nCTeConsultaProtocolo=ftp://xx/consulta\n"
                                      "CTeRecepcaoSinc_4.00=https:/xx/um-traco\n");
  auto c = Componente(tabela);
  struct Caso {
    const char* uf;
    const char* servico;
    const char* url;   // the address read, or empty when refused
    const char* erro;
  } casos[] = {
      {"SP", "CTeStatusServico", "",
       "URL para o serviço \"CTeStatusServico_4.00\" na sessão \"CTe_SP_P\" no arquivo \"ZORoCTeServicos\" não usa "
       "https: http://sp/status"},
      {"MG", "CTeConsultaProtocolo", "",
       "URL para o serviço \"CTeConsultaProtocolo\" na sessão \"CTe_XX_P\" no arquivo \"ZORoCTeServicos\" não usa "
       "https: ftp://xx/consulta"},
      {"MG", "CTeRecepcaoSinc", "",
       "URL para o serviço \"CTeRecepcaoSinc_4.00\" na sessão \"CTe_XX_P\" no arquivo \"ZORoCTeServicos\" não usa "
       "https: https:/xx/um-traco"},
      {"SP", "RecepcaoEvento", "HTTPS://sp/evento", ""},
      // The QR-code address is printed as the authoriser publishes it.
      {"SP", "URL-QRCode", "http://sp/qr", ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.servico);
    double v = 4.00;
    std::string url;
    EXPECT_EQ(Erro([&] { c->LerServicoDeParams("CTe", k.uf, taProducao, k.servico, v, url); }), k.erro);
    // What url holds after a refusal is not laid down here, so only accepted rows compare it.
    if (*k.url) {
      EXPECT_EQ(url, k.url);
    }
  }
}

TEST(TabelaServicos, VersaoAnteriorEChaveSemVersao) {
  // The lower-case section name must still be found for "CTe" and "SP".
  const std::string tabela = Escrever("t.ini",
                                      "; comentario\n[cte_sp_p]\nSoTres_3.00=https://sp/tres\n"
                                      "SoQuatro_4.00=https://sp/quatro\nSoQuatro=https://sp/sem-versao\n"
                                      "Vazio_4.00=\nUsar=CTe_SVRS_P\n[CTe_SVRS_P]\nVazio_4.00=https://svrs/vazio\n");
  auto c = Componente(tabela);
  // SoTres asked at 4.00 falls back to the 3.00 key and the version becomes 3.00. SoQuatro asked
  // at 3.00 may not use the 4.00 key, which is newer, so the key without a version answers and the
  // version stays as asked.
  struct Caso {
    const char* servico;
    double pedida;
    const char* url;
    double lida;
  } casos[] = {
      {"SoTres", 4.00, "https://sp/tres", 3.00},
      {"SoQuatro", 3.00, "https://sp/sem-versao", 3.00},
      // An empty value counts as absent: the redirection answers.
      {"Vazio", 4.00, "https://svrs/vazio", 4.00},
  };
  for (const auto& k : casos) {
    double v = k.pedida;
    std::string url;
    c->LerServicoDeParams("CTe", "SP", taProducao, k.servico, v, url);
    EXPECT_EQ(url, k.url) << k.servico;
    EXPECT_DOUBLE_EQ(v, k.lida) << k.servico;
  }
}

TEST(TabelaServicos, ArquivoVazioNaoSubstituiATabela) {
  // Beside the test program there is no carried table, so falling back to it
  // shows that the empty file was passed over.
  auto c = Componente(Escrever("vazio.ini", ""));
  EXPECT_EQ(Erro([&] { (void)c->LerURLDeParams("CTe", "SP", taProducao, "CTeStatusServico", 4); }),
            "Recurso ZORoCTeServicos não encontrado");
  // The counterpart: a file with content is used, and the absent carried table is not needed.
  auto d = Componente(Escrever("cheio.ini", "[CTe_SP_P]\nCTeStatusServico_4.00=https://local/status\n"));
  EXPECT_EQ(d->LerURLDeParams("CTe", "SP", taProducao, "CTeStatusServico", 4), "https://local/status");
}

// A table the user writes is read from the data folder, not beside the program.
TEST(TabelaServicos, TabelaDoUsuarioNaPastaDeDados) {
  const fs::path dados = Pasta("dados");
  fs::create_directories(dados);
  std::ofstream(dados / "ZORoCTeServicos.ini", std::ios::binary)
      << "[CTe_SP_H]\nCTeStatusServico_4.00=https://127.0.0.1:4430/ws/cte/status\n";
  // The data folder is set outside the component and would stay set for later tests. The
  // destructor puts it back even when an exception leaves the test early.
  struct PastaDadosFixada {
    explicit PastaDadosFixada(const fs::path& p) { platform::files::DefinirPastaDados(p); }
    ~PastaDadosFixada() { platform::files::DefinirPastaDados({}); }
  } fixada(dados);
  // The Componente helper is not used here because it names a table explicitly; the path must come
  // from the data folder and ResourceName with ".ini" added.
  auto c = TZORoDFe::Criar<ComponenteTeste>();
  c->Configuracoes().WebServices().ResourceName = "ZORoCTeServicos";
  EXPECT_EQ(c->Configuracoes().Arquivos().IniServicos(), (dados / "ZORoCTeServicos.ini").string());
  EXPECT_EQ(c->LerURLDeParams("CTe", "SP", taHomologacao, "CTeStatusServico", 4),
            "https://127.0.0.1:4430/ws/cte/status");
}

// The user's table chooses where signed documents go: one that another
// account may have put or changed is never read, and nothing is sent.
TEST(TabelaServicos, TabelaQueOutrosPodemAlterarNuncaUsada) {
  const fs::path raiz = Pasta("raiz");
  // Leftovers of an interrupted run have to go first: create_symlink throws when the link is
  // already there.
  fs::remove_all(raiz);
  fs::create_directories(raiz);
  fs::permissions(raiz, fs::perms::owner_all);
  const std::string texto = "[CTe_SP_H]\nCTeStatusServico_4.00=https://127.0.0.1:4430/ws/cte/status\n";
  // Modes are set explicitly because those given at creation are narrowed by the process's umask.
  // The file itself is writable by its owner alone, so that a case fails only for the reason it is
  // about.
  auto escrever = [&](const fs::path& arquivo, fs::perms modoPasta) {
    fs::create_directories(arquivo.parent_path());
    fs::permissions(arquivo.parent_path(), modoPasta);
    std::ofstream(arquivo, std::ios::binary) << texto;
    fs::permissions(arquivo, fs::perms::owner_read | fs::perms::owner_write);
    return arquivo;
  };
  const fs::perms privada = fs::perms::owner_all;
  struct Caso {
    const char* oque;
    fs::path tabela;
    const char* motivo;
  };
  // The order matters: the lines below change rows 1 and 2 by index, and row 2 links to the table
  // of row 0. It is a vector because one more row may be added at run time.
  std::vector<Caso> casos = {
      {"in a data folder others can write", escrever(raiz / "aberta" / "ZORoCTeServicos.ini", fs::perms::all),
       "a pasta pode ser alterada por outros usuários."},
      {"writable by others", escrever(raiz / "gravavel" / "ZORoCTeServicos.ini", privada),
       "o arquivo pode ser alterado por outros usuários."},
      {"a link to a table in a folder others can write", raiz / "ligada" / "ZORoCTeServicos.ini",
       "a pasta pode ser alterada por outros usuários."},
  };
  // The add option keeps the owner's bits. The folder stays private, so the file's own mode is the
  // only ground for refusal.
  fs::permissions(casos[1].tabela, fs::perms::others_write, fs::perm_options::add);
  fs::create_directories(casos[2].tabela.parent_path());
  // The link leads to the table in the open folder. The refusal gives that folder as the reason,
  // while the message still names the link's path, the one that was configured.
  fs::create_symlink(casos[0].tabela, casos[2].tabela);
  // Giving a file to another account needs root, so this row exists only when the tests run as
  // root. Its folder still belongs to the current user; only the file's owner differs.
  if (::geteuid() == 0) {
    const fs::path alheia = escrever(raiz / "alheia" / "ZORoCTeServicos.ini", privada);
    ASSERT_EQ(::chown(alheia.c_str(), 65534, 65534), 0);
    casos.push_back({"another account's", alheia, "o arquivo pertence a outro usuário."});
  }
  for (const auto& c : casos) {
    SCOPED_TRACE(c.oque);
    auto componente = Componente(c.tabela.string());
    std::string url;
    EXPECT_EQ(Erro([&] { url = componente->LerURLDeParams("CTe", "SP", taHomologacao, "CTeStatusServico", 4); }),
              "Tabela de serviços " + c.tabela.string() + " recusada: " + c.motivo);
    // The assignment inside the lambda happens only if the lookup returns, so an empty string
    // confirms that no address came out.
    EXPECT_EQ(url, "");
  }
  // The same table in a folder of this user's alone is read.
  auto segura = Componente(escrever(raiz / "segura" / "ZORoCTeServicos.ini", privada).string());
  EXPECT_EQ(segura->LerURLDeParams("CTe", "SP", taHomologacao, "CTeStatusServico", 4),
            "https://127.0.0.1:4430/ws/cte/status");
  fs::remove_all(raiz);
}

TEST(TabelaServicos, ArquivoGrandeDemaisRecusado) {
  // A replacement table is read whole into memory: beyond 4 MiB it is refused.
  const std::string arq = Pasta("enorme.ini");
  {
    std::ofstream out(arq, std::ios::binary);
    out << "[CTe_SP_P]\n";
    const std::string linha = "Chave" + std::string(100, 'x') + "=https://x/y\n";
    for (int i = 0; i < 45000; ++i) out << linha;
  }
  auto c = Componente(arq);
  EXPECT_EQ(Erro([&] { (void)c->LerURLDeParams("CTe", "SP", taProducao, "CTeStatusServico", 4); }),
            "Arquivo de serviços muito grande: " + arq);
}

TEST(TabelaServicos, VersaoPeloArquivoDeSchema) {
  const std::string pasta = Pasta("schemas/");
  fs::create_directories(pasta);
  // leia.txt is there to be ignored: the list of schemas must count 3, not 4. The
  // cteModalRodoviario file shares the "cte" beginning and must not be taken for the CTe schema.
  for (const char* n : {"cte_v3.00.xsd", "cte_v4.00.xsd", "cteModalRodoviario_v4.00.xsd", "leia.txt"})
    std::ofstream(pasta + n) << "<x/>";
  const std::string tabela = Escrever("t.ini", "[CTe_SP_P]\nCTeRecepcaoSinc_4.00=https://sp/r4\n"
                                               "CTeRecepcaoSinc_3.00=https://sp/r3\n");
  auto c = Componente(tabela);
  c->Configuracoes().Arquivos().SetPathSchemas(pasta);
  // The newest schema not above the version asked for is chosen, so 3.50 gives 3.00. At 2.00 all
  // are too new: there is no exception, the file comes back empty and the version 0.
  struct Caso {
    const char* schema;
    double pedida;
    const char* arquivo;
    double lida;
  } casos[] = {
      {"CTe", 4.00, "cte_v4.00.xsd", 4.00},
      {"CTe", 3.50, "cte_v3.00.xsd", 3.00},
      {"CTE", 3.00, "cte_v3.00.xsd", 3.00},
      {"CTe", 2.00, "", 0},
      {"cteModalRodoviario", 4.00, "cteModalRodoviario_v4.00.xsd", 4.00},
  };
  for (const auto& k : casos) {
    double v = k.pedida;
    std::string arquivo;
    c->LocalizarArquivoSchema(k.schema, v, arquivo);
    EXPECT_EQ(arquivo, *k.arquivo ? pasta + k.arquivo : "") << k.schema << " " << k.pedida;
    EXPECT_DOUBLE_EQ(v, k.lida);
  }
  EXPECT_EQ(c->ListaDeSchemas().size(), 3u);
  // The service's version follows the schema found.
  double v = 3.50;
  std::string url;
  // CTeRecepcaoSinc is tied to the CTe schema, so 3.50 first becomes 3.00 from the schema files,
  // and then the 3.00 key is read.
  c->LerServicoDeParams("CTe", "SP", taProducao, "CTeRecepcaoSinc", v, url);
  EXPECT_EQ(url, "https://sp/r3");
  EXPECT_DOUBLE_EQ(v, 3.00);

  c->Configuracoes().Arquivos().SetPathSchemas(Pasta("nenhum/"));
  fs::create_directories(Pasta("nenhum/"));
  double w = 4;
  std::string a;
  // A folder with no schemas at all is an error, unlike one whose schemas are all too new.
  EXPECT_EQ(Erro([&] { c->LocalizarArquivoSchema("CTe", w, a); }),
            "Nenhum arquivo de Schema encontrado na pasta: \r\n" + Pasta("nenhum/"));
}

TEST(TabelaServicos, AuxiliaresDeVersao) {
  auto c = TZORoDFe::Criar();
  // Versions are written with two decimals, the form used in the table's keys; 0 means no version
  // and gives an empty text.
  EXPECT_EQ(c->VersaoParaTexto(4), "4.00");
  EXPECT_EQ(c->VersaoParaTexto(0), "");
  // Comma and point are both taken as the decimal separator, and text that is no number gives 0
  // without throwing.
  EXPECT_DOUBLE_EQ(c->TextoParaVersao("3,50"), 3.5);
  EXPECT_DOUBLE_EQ(c->TextoParaVersao("4.00"), 4.0);
  EXPECT_DOUBLE_EQ(c->TextoParaVersao("x"), 0);
  EXPECT_EQ(c->ExtrairVersaoSchema("cte_v4.00.xsd"), "4.00");
  EXPECT_EQ(c->ExtrairVersaoSchema("cte.xsd"), "");
  EXPECT_EQ(c->ExtrairVersaoSchema("cte_v4.00"), "4.0");
}

}  // namespace
