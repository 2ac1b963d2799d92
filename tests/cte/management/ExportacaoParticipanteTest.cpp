// A participant's CT-e exported into a folder: CT-e authorised and cancelled
// by the local authority peer, their XML copied, their DACTE printed to PDF
// and read back, the listing read back with openpyxl, and the ways a run can
// go wrong (a CT-e that fails, a failure in the middle, a folder or a
// spreadsheet that cannot be written).
#include <fstream>
#include <map>

#include "Comando.h"
#include "DiscoCheio.h"
#include "FerramentasPdf.h"
#include "ServicoComPeer.h"
#include "cte/management/core/TExportacaoCTeParticipante.h"
#include "platform/dataset/Query.h"
#include "platform/xlsx/EPlanilhaXlsx.h"
#include "print/TZORoCTeDACTeRL.h"

using namespace ctetest;
using cte::gestao::TExportacaoCTeParticipante;
using cte::gestao::TPapeisCTe;
using cte::gestao::TvxCTe;
using cte::gestao::TvxCTeAcesso;

namespace {

std::string Ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string SemBrancos(std::string t) {
  std::erase_if(t, [](unsigned char c) { return std::isspace(c) != 0; });
  return t;
}

std::vector<std::string> Linhas(const std::string& texto, const std::string& fim = "\n") {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t f = texto.find(fim, i);
    if (f == std::string::npos) f = texto.size();
    r.push_back(texto.substr(i, f - i));
    i = f + fim.size();
  }
  return r;
}

// Every cell openpyxl reads, row by row: "A6=date:2026-03-05|B6=int:1001|...".
std::vector<std::string> Planilha(const fs::path& arquivo) {
  static const char* kLeitor =
      "import sys, openpyxl, datetime\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
      "print('congelado', ws.freeze_panes, ws.title)\n"
      "for row in ws.iter_rows():\n"
      "  cells = []\n"
      "  for c in row:\n"
      "    v = c.value\n"
      "    if v is None: continue\n"
      "    if isinstance(v, datetime.datetime): t = 'date:' + v.strftime('%Y-%m-%d %H:%M')\n"
      "    elif isinstance(v, (int, float)): t = type(v).__name__ + ':' + ('%.15g' % v)\n"
      "    else: t = v.replace('\\n', '\\\\n').replace('\\r', '\\\\r')\n"
      "    cells.append(c.coordinate + '=' + t)\n"
      "  print('|'.join(cells))\n";
  const auto r = fxtest::ExecutarComando({fxtest::Python3(), "-c", kLeitor, arquivo.string()});
  EXPECT_EQ(r.codigo, 0) << r.erros;
  return Linhas(r.saida);
}

// An alert that fails when the copying reaches the CT-e of that position.
class AlertaQueFalha : public testsupport::AlertaGravador {
 public:
  explicit AlertaQueFalha(std::string texto) : FTexto(std::move(texto)) {}
  void AtualizaTextoCarregando(std::string_view t) override {
    AlertaGravador::AtualizaTextoCarregando(t);
    if (t.substr(0, FTexto.size()) == FTexto) throw std::runtime_error("disco removido");
  }

 private:
  std::string FTexto;
};

class ExportacaoParticipante : public ServicoComPeer {
 protected:
  void SetUp() override {
    fxtest::AppQt();
    ServicoComPeer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    destino = programa.pasta() / "exportacao";
    fs::remove_all(destino);
  }

  // A road CT-e authorised by the peer; its emission moved to `emissao`
  // ("" keeps none). Returns codcte; its key goes to `chave`.
  int Autorizado(int numero, const std::string& emissao, std::string& chave) {
    const int c = CTeRodoviario(numero);
    std::string msg;
    EXPECT_TRUE(Servico()->Transmitir(c, msg)) << msg;
    chave = Xml(c).chave;
    conn().ExecuteRaw("update cte set datahoraemissao = " + (emissao.empty() ? "null" : "'" + emissao + "'") +
                      " where codcte = " + std::to_string(c));
    return c;
  }

  // The DACTE printed for real from here on (the transmissions only record it).
  void DacteReal() {
    cte::gestao::TDMvxCte::DefinirFabricaDACTE([] { return std::make_unique<print::TZORoCTeDACTeRL>(); });
  }

  // CT-e numbered from `primeiro` recorded as transmitted whose XML file was
  // never written.
  void SemArquivo(int primeiro, int quantos) {
    for (int n = primeiro; n < primeiro + quantos; ++n)
      conn().ExecuteRaw("insert into xmlcte (codcte, chaveacesso, status) values (" +
                        std::to_string(CTeRodoviario(n)) + ", '" + Chave(n) + "', 'Transmitida')");
  }

  std::unique_ptr<TExportacaoCTeParticipante> Exportacao(int participante, const std::string& nome) {
    auto e = std::make_unique<TExportacaoCTeParticipante>(conn());
    e->CodigoParticipante = participante;
    e->NomeParticipante = nome;
    return e;
  }

  fs::path destino;
};

// Four CT-e of the sender: authorised, cancelled with its event file,
// cancelled without it, and one whose newer transmission row is blank; and
// one never sent. The whole run, file by file and row by row.
TEST_F(ExportacaoParticipante, ExportaXmlPdfEventosERelacao) {
  std::string kA, kB, kC, kE;
  const int a = Autorizado(1001, "2026-03-02 08:15:00", kA);
  const int b = Autorizado(1002, "2026-03-03 10:00:00", kB);
  const int c = Autorizado(1003, "2026-03-04 11:00:00", kC);
  const int e = Autorizado(1005, "", kE);
  (void)a;
  const int nunca = CTeRodoviario(1004);
  (void)nunca;
  std::string msg;
  ASSERT_TRUE(Servico()->Cancelar(b, "Erro na digitacao do valor", msg)) << msg;
  ASSERT_TRUE(Servico()->Cancelar(c, "Erro na digitacao do valor", msg)) << msg;
  auto s = Servico();
  const fs::path eventoB = TvxCTeAcesso(*s).CaminhoEventoCancelamento(kB);
  const fs::path eventoC = TvxCTeAcesso(*s).CaminhoEventoCancelamento(kC);
  ASSERT_TRUE(fs::exists(eventoB));
  fs::remove(eventoC);
  // A later send of E that never got its key: the older row still names it.
  conn().ExecuteRaw("insert into xmlcte (codcte, chaveacesso, status) values (" + std::to_string(e) + ", '  ', '')");
  s.reset();
  DacteReal();

  auto x = Exportacao(codRem, "A/B: Transportes.");
  ASSERT_EQ(x->AbrirConsulta(), 4);
  programa.alerta.Limpar();
  const std::string resumo = x->Exportar(destino.string());

  const std::string planilha = "Relação de CT-e - A-B- Transportes.xlsx";
  EXPECT_EQ(resumo, "4 de 4 CT-e exportados para:\r\n" + destino.string() + "\r\n\r\nRelação: " + planilha +
                        "\r\n\r\nOcorrências (1):\r\nCT-e nº 1003: XML do evento de cancelamento não encontrado em \"" +
                        eventoC.string() + "\".");
  EXPECT_EQ(programa.alerta.Eventos(),
            (std::vector<std::string>{"carregando", "carregando: Exportando CT-e 1 de 4...",
                                      "carregando: Exportando CT-e 2 de 4...", "carregando: Exportando CT-e 3 de 4...",
                                      "carregando: Exportando CT-e 4 de 4...",
                                      "carregando: Gerando a relação em Excel...", "carregado"}));

  for (const std::string& k : {kA, kB, kC, kE}) {
    EXPECT_TRUE(fs::exists(destino / "XML" / (k + "-cte.xml"))) << k;
    const fs::path pdf = destino / "PDF" / (k + "-cte.pdf");
    ASSERT_TRUE(fs::exists(pdf)) << k;
    EXPECT_NE(SemBrancos(fxtest::PdfTexto(pdf.string(), false)).find(k), std::string::npos) << k;
  }
  EXPECT_EQ(Ler(destino / "XML" / eventoB.filename()), Ler(eventoB));
  EXPECT_FALSE(fs::exists(destino / "XML" / eventoC.filename()));

  const std::vector<std::string> esperado{
      "congelado A6 CT-e",
      "A1=Participante|B1=A/B: Transportes.",
      "A2=Período|B2=Todos",
      "A3=Gerado em|B3=10/03/2026 09:30",
      "",
      "A5=Data de Emissão|B5=Número|C5=Valor da Prestação|D5=Situação|E5=Participação|F5=Chave de Acesso|"
      "G5=Ocorrência",
      "A6=date:2026-03-02 00:00|B6=int:1001|C6=int:1500|D6=Transmitida|E6=Remetente, Tomador|F6=" + kA + "|G6=",
      "A7=date:2026-03-03 00:00|B7=int:1002|C7=int:1500|D7=Cancelada|E7=Remetente, Tomador|F7=" + kB + "|G7=",
      "A8=date:2026-03-04 00:00|B8=int:1003|C8=int:1500|D8=Cancelada|E8=Remetente, Tomador|F8=" + kC +
          "|G8=XML do evento de cancelamento não encontrado em \"" + eventoC.string() + "\".",
      "B9=int:1005|C9=int:1500|D9=Transmitida|E9=Remetente, Tomador|F9=" + kE + "|G9=",
  };
  EXPECT_EQ(Planilha(destino / planilha), esperado);

  // Without the event box no event is copied and no warning arises.
  fs::remove_all(destino);
  x->IncluirEventoCancelamento = false;
  ASSERT_EQ(x->AbrirConsulta(), 4);
  EXPECT_EQ(x->Exportar(destino.string()),
            "4 de 4 CT-e exportados para:\r\n" + destino.string() + "\r\n\r\nRelação: " + planilha);
  EXPECT_FALSE(fs::exists(destino / "XML" / eventoB.filename()));
  EXPECT_FALSE(fs::is_empty(destino / "XML"));

  // The recipient sees the same CT-e as recipient only.
  auto d = Exportacao(codDest, "JOSE DA SILVA");
  ASSERT_EQ(d->AbrirConsulta(), 4);
  std::map<int32_t, std::string> nenhuma;
  const fs::path so = programa.pasta() / "so-destinatario.xlsx";
  d->GerarRelacao(so.string(), nenhuma);
  const auto linhas = Planilha(so);
  ASSERT_EQ(linhas.size(), 10u);
  EXPECT_NE(linhas[6].find("|E6=Destinatário|"), std::string::npos) << linhas[6];
  EXPECT_NE(linhas[6].find("|G6=Não processado (exportação interrompida)"), std::string::npos) << linhas[6];
  EXPECT_EQ(Exportacao(codOutro, "x")->AbrirConsulta(), 0);
}

// The period takes the whole end day: 23:59 of it is in, 00:00 of the next is
// out; a CT-e without emission date is listed only without a period.
TEST_F(ExportacaoParticipante, PeriodoDeEmissao) {
  std::string k;
  Autorizado(2001, "2026-03-05 23:59:00", k);
  Autorizado(2002, "2026-03-06 00:00:00", k);
  Autorizado(2003, "2026-03-04 00:00:00", k);
  Autorizado(2004, "", k);
  using D = std::optional<vx::TDate>;
  const D d4 = vx::TDate::Encode(2026, 3, 4), d5 = vx::TDate::Encode(2026, 3, 5), d6 = vx::TDate::Encode(2026, 3, 6);
  struct Caso {
    D inicio, fim;
    std::vector<int> numeros;
  };
  const std::vector<Caso> casos = {
      {{}, {}, {2003, 2001, 2002, 2004}},
      {{}, d5, {2003, 2001}},
      {d5, d5, {2001}},
      {d5, {}, {2001, 2002}},
      {d6, d6, {2002}},
      {d4, d4, {2003}},
      {{}, vx::TDate::Encode(2026, 3, 3), {}},
  };
  for (const Caso& c : casos) {
    auto x = Exportacao(codRem, "x");
    x->DataInicial = c.inicio;
    x->DataFinal = c.fim;
    SCOPED_TRACE(TExportacaoCTeParticipante::TextoPeriodo(c.inicio, c.fim));
    ASSERT_EQ(x->AbrirConsulta(), static_cast<int>(c.numeros.size()));
    std::vector<int> lidos;
    auto& q = x->QCTesParticipante();
    for (q.First(); !q.Eof(); q.Next()) lidos.push_back(static_cast<int>(q.FieldByName("numerocte").AsInteger()));
    EXPECT_EQ(lidos, c.numeros);
  }
}

// Twenty CT-e whose stored XML is gone: none exported, each an occurrence
// and a "Não exportado" row; the summary shows fifteen of them.
TEST_F(ExportacaoParticipante, VinteOcorrenciasMostramQuinze) {
  SemArquivo(3001, 20);
  auto x = Exportacao(codRem, "");
  ASSERT_EQ(x->AbrirConsulta(), 20);
  const auto linhas = Linhas(x->Exportar(destino.string()), "\r\n");
  ASSERT_EQ(linhas.size(), 22u);
  EXPECT_EQ(linhas[0], "0 de 20 CT-e exportados para:");
  EXPECT_EQ(linhas[3], "Relação: Relação de CT-e.xlsx");
  EXPECT_EQ(linhas[5], "Ocorrências (20):");
  EXPECT_EQ(linhas[6].rfind("CT-e nº 3001: Não exportado: XML do CT-e não encontrado em \"", 0), 0u) << linhas[6];
  EXPECT_EQ(linhas[20].rfind("CT-e nº 3015: ", 0), 0u) << linhas[20];
  EXPECT_EQ(linhas[21], "... e mais 5.");
  const auto planilha = Planilha(destino / "Relação de CT-e.xlsx");
  ASSERT_EQ(planilha.size(), 26u);
  EXPECT_NE(planilha[25].find("|G25=Não exportado: XML do CT-e não encontrado em"), std::string::npos)
      << planilha[25];
  EXPECT_TRUE(fs::is_empty(destino / "PDF"));
}

// A participant's name with a character no spreadsheet holds (U+FFFE): the
// listing still opens in every reader, and the summary names the cell the
// writer changed.
TEST_F(ExportacaoParticipante, NomeQueAPlanilhaNaoGuardaViraOcorrencia) {
  SemArquivo(5001, 1);
  auto x = Exportacao(codRem, "Parceiro\xEF\xBF\xBE");
  ASSERT_EQ(x->AbrirConsulta(), 1);
  const auto linhas = Linhas(x->Exportar(destino.string()), "\r\n");
  ASSERT_EQ(linhas.size(), 8u);
  EXPECT_EQ(linhas[5], "Ocorrências (2):");
  EXPECT_EQ(linhas[6].rfind("CT-e nº 5001: Não exportado: ", 0), 0u) << linhas[6];
  EXPECT_EQ(linhas[7], "Relação em Excel: Célula B1: 1 caractere que a planilha não aceita foi retirado ou trocado "
                       "por \"\xEF\xBF\xBD\".");
  const auto planilha = Planilha(destino / "Relação de CT-e - Parceiro\xEF\xBF\xBE.xlsx");
  ASSERT_EQ(planilha.size(), 7u);
  EXPECT_EQ(planilha[1], "A1=Participante|B1=Parceiro\xEF\xBF\xBD");
}

// A failure that escapes at the third CT-e ends the copying; the listing is
// still written, marking the CT-e never reached.
TEST_F(ExportacaoParticipante, FalhaNoTerceiroInterrompeMasGeraARelacao) {
  std::vector<std::string> chaves(4);
  for (int n = 0; n < 4; ++n) Autorizado(4001 + n, "2026-03-0" + std::to_string(n + 1) + " 12:00:00", chaves[n]);
  DacteReal();
  AlertaQueFalha alerta("Exportando CT-e 3 de");
  app::TShell::DefinirAlerta(&alerta);
  auto x = Exportacao(codRem, "Parceiro");
  ASSERT_EQ(x->AbrirConsulta(), 4);
  const std::string resumo = x->Exportar(destino.string());
  app::TShell::DefinirAlerta(&programa.alerta);
  EXPECT_EQ(resumo, "2 de 4 CT-e exportados para:\r\n" + destino.string() +
                        "\r\n\r\nRelação: Relação de CT-e - Parceiro.xlsx\r\n\r\nOcorrências (1):\r\n"
                        "Exportação interrompida: disco removido");
  EXPECT_EQ(alerta.Eventos().back(), "carregado");
  const auto planilha = Planilha(destino / "Relação de CT-e - Parceiro.xlsx");
  ASSERT_EQ(planilha.size(), 10u);
  // Exported without a message: an empty text cell.
  for (int r : {6, 7}) {
    const std::string fim = "|G" + std::to_string(r) + "=";
    EXPECT_EQ(planilha[r].substr(planilha[r].size() - fim.size()), fim) << planilha[r];
  }
  for (int r : {8, 9})
    EXPECT_NE(planilha[r].find("|G" + std::to_string(r) + "=Não processado (exportação interrompida)"),
              std::string::npos)
        << planilha[r];
  EXPECT_TRUE(fs::exists(destino / "PDF" / (chaves[1] + "-cte.pdf")));
  EXPECT_FALSE(fs::exists(destino / "PDF" / (chaves[2] + "-cte.pdf")));
}

// Folders that cannot be made: nothing is written. A spreadsheet that cannot
// be written: the copies stay and it is an occurrence.
TEST_F(ExportacaoParticipante, PastaESPlanilhaQueNaoSeGravam) {
  std::string k;
  Autorizado(5001, "2026-03-02 12:00:00", k);
  DacteReal();
  auto x = Exportacao(codRem, "Parceiro");
  ASSERT_EQ(x->AbrirConsulta(), 1);

  fs::create_directories(destino);
  std::ofstream(destino / "XML") << "um arquivo no lugar da pasta";
  programa.alerta.Limpar();
  EXPECT_EQ(x->Exportar(destino.string()), "Não foi possível criar as pastas XML e PDF em:\r\n" + destino.string());
  EXPECT_FALSE(fs::exists(destino / "PDF"));
  EXPECT_TRUE(programa.alerta.Eventos().empty());

  fs::remove_all(destino);
  const fs::path planilha = destino / "Relação de CT-e - Parceiro.xlsx";
  fs::create_directories(planilha / "ocupado");
  const std::string resumo = x->Exportar(destino.string());
  EXPECT_EQ(resumo.rfind("1 de 1 CT-e exportados para:\r\n" + destino.string() +
                             "\r\n\r\nOcorrências (1):\r\nRelação em Excel não gravada: ",
                         0),
            0u)
      << resumo;
  EXPECT_EQ(resumo.find("Relação: "), std::string::npos);
  EXPECT_TRUE(fs::exists(destino / "XML" / (k + "-cte.xml")));
  EXPECT_TRUE(fs::exists(destino / "PDF" / (k + "-cte.pdf")));
  EXPECT_TRUE(fs::is_directory(planilha / "ocupado"));
}

// The disk fills while the listing is saved over an earlier one: the earlier
// one comes through whole.
TEST_F(ExportacaoParticipante, GravacaoQueFalhaNoMeioPreservaARelacaoAnterior) {
  SemArquivo(6001, 60);
  auto x = Exportacao(codRem, "Parceiro");
  ASSERT_EQ(x->AbrirConsulta(), 60);
  fs::create_directories(destino);
  const fs::path planilha = destino / "relacao.xlsx";
  std::map<int32_t, std::string> vazio;
  x->GerarRelacao(planilha.string(), vazio);
  const std::string antes = Ler(planilha);
  ASSERT_GT(antes.size(), 2048u);

  std::map<int32_t, std::string> outras{{1, "outra"}};
  EXPECT_EQ(fxtest::GravarComDiscoCheio<platform::xlsx::EPlanilhaXlsx>(
                1024, [&] { x->GerarRelacao(planilha.string(), outras); }),
            0)
      << "1: gravou sem falhar; 2: outra exceção";
  EXPECT_EQ(Ler(planilha), antes);
  std::vector<std::string> arquivos;
  for (const auto& e : fs::directory_iterator(destino)) arquivos.push_back(e.path().filename().string());
  EXPECT_EQ(arquivos, std::vector<std::string>{"relacao.xlsx"});
}

TEST(TextosExportacao, Periodo) {
  using D = std::optional<vx::TDate>;
  const D a = vx::TDate::Encode(2026, 3, 1), b = vx::TDate::Encode(2026, 3, 31);
  EXPECT_EQ(TExportacaoCTeParticipante::TextoPeriodo({}, {}), "Todos");
  EXPECT_EQ(TExportacaoCTeParticipante::TextoPeriodo({}, b), "Até 31/03/2026");
  EXPECT_EQ(TExportacaoCTeParticipante::TextoPeriodo(a, {}), "A partir de 01/03/2026");
  EXPECT_EQ(TExportacaoCTeParticipante::TextoPeriodo(a, b), "01/03/2026 a 31/03/2026");
  EXPECT_EQ(TExportacaoCTeParticipante::TextoPeriodo(a, a), "01/03/2026 a 01/03/2026");
}

TEST(TextosExportacao, Participacao) {
  struct Caso {
    TPapeisCTe papeis;
    std::string esperado;
  };
  // Participant 7; the others are 3 and 0 (null).
  const std::vector<Caso> casos = {
      {{7, 0, 0, 3, 0, "Remetente"}, "Remetente, Tomador"},
      {{3, 7, 0, 0, 0, "Expeditor"}, "Expedidor, Tomador"},
      {{3, 7, 0, 0, 0, "Expedidor"}, "Expedidor"},
      {{3, 0, 7, 0, 0, " recebedor "}, "Recebedor, Tomador"},
      {{3, 0, 0, 7, 0, "DESTINATÁRIO"}, "Destinatário, Tomador"},
      {{3, 0, 0, 7, 0, "Remetente"}, "Destinatário"},
      {{3, 0, 0, 0, 7, "Outros"}, "Tomador"},
      {{7, 7, 7, 7, 7, "Remetente"}, "Remetente, Expedidor, Recebedor, Destinatário, Tomador"},
      {{3, 0, 0, 3, 3, "Remetente"}, ""},
      {{0, 0, 0, 0, 0, "Remetente"}, ""},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(TExportacaoCTeParticipante::TextoParticipacao(7, c.papeis), c.esperado) << c.papeis.tipotomador;
  // Null codes never match, not even a participant 0.
  EXPECT_EQ(TExportacaoCTeParticipante::TextoParticipacao(0, TPapeisCTe{0, 0, 0, 0, 0, "Remetente"}), "");
}

TEST(TextosExportacao, NomeArquivoRelacao) {
  const std::vector<std::pair<std::string, std::string>> casos = {
      {"A/B: Transportes.", "Relação de CT-e - A-B- Transportes.xlsx"},
      {"  Fretes *?\"<>|\\ Ltda  ", "Relação de CT-e - Fretes ------- Ltda.xlsx"},
      {"tab\there", "Relação de CT-e - tab-here.xlsx"},
      {"...", "Relação de CT-e.xlsx"},
      {"   ", "Relação de CT-e.xlsx"},
      {"", "Relação de CT-e.xlsx"},
      {"Ação. . ", "Relação de CT-e - Ação. .xlsx"},
      {std::string(79, 'x') + "ção", "Relação de CT-e - " + std::string(79, 'x') + "ç.xlsx"},
      {std::string(79, 'x') + " y", "Relação de CT-e - " + std::string(79, 'x') + ".xlsx"},
  };
  for (const auto& [nome, esperado] : casos)
    EXPECT_EQ(TExportacaoCTeParticipante::NomeArquivoRelacao(nome), esperado) << nome;
}

}  // namespace
