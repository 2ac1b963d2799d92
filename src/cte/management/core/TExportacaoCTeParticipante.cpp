/*
 * Copies the files of a participant's CT-e into a folder and lists them in a spreadsheet.
 * AbrirConsulta fills FConsulta, and Exportar then walks that same result twice: ExportarArquivos
 * copies and records a message per codcte, and GerarRelacao writes a row per CT-e using those
 * messages. The participant and period must not change between opening and exporting, because the
 * sheet prints their current values beside rows chosen with the earlier ones. Failures in either
 * pass become occurrences in the returned summary.
 */
#include "cte/management/core/TExportacaoCTeParticipante.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/shell/TConexaoPrincipal.h"
#include "app/shell/TErroBanco.h"
#include "app/shell/TRelogio.h"
#include "app/shell/TShell.h"
#include "cte/management/core/TvxCTe.h"
#include "framework/TFormatSettings.h"
#include "framework/TextoHelper.h"
#include "platform/dataset/Query.h"
#include "platform/xlsx/TPlanilhaXlsx.h"

namespace cte::gestao {

namespace fs = std::filesystem;

namespace {

// The one latest transmission row with a key per CT-e: a newer row left blank
// (a send that never got its key) must not hide the key an older one holds.
constexpr const char* kConsulta =
    "select c.codcte, c.numerocte, c.datahoraemissao, c.valortotal, c.codremetente, c.codexpeditor, "
    "c.codrecebedor, c.coddestinatario, c.codtomador, c.tipotomador, x.chaveacesso, x.status "
    "from cte c "
    "join xmlcte x on x.codxmlcte = (select max(u.codxmlcte) from xmlcte u where u.codcte = c.codcte "
    "and btrim(coalesce(u.chaveacesso, '')) <> '') "
    "where cast(:codparticipante as integer) in (c.codremetente, c.codexpeditor, c.codrecebedor, "
    "c.coddestinatario, c.codtomador) "
    "and (cast(:usaperiodo as integer) = 0 or (c.datahoraemissao >= cast(:dataini as timestamp) "
    "and c.datahoraemissao < cast(:datafim as timestamp))) "
    "order by c.datahoraemissao, c.numerocte";

constexpr int kMaximoOcorrencias = 15;
constexpr const char* kNaoProcessado = "Não processado (exportação interrompida)";

// The buffer holds 159 characters and longer text is cut, so this suits short templates with
// numbers, not names or paths. A template with a single %d ignores b.
std::string Formatar(const char* molde, int a, int b) {
  char buf[160];
  std::snprintf(buf, sizeof buf, molde, a, b);
  return buf;
}

std::string DataTexto(const vx::TDate& d) {
  return vx::FormatDateTime("dd/mm/yyyy", d.value, vx::TFormatSettings{});
}

int32_t Codigo(const platform::dataset::Query& q, const char* campo) {
  const auto& f = const_cast<platform::dataset::Query&>(q).FieldByName(campo);
  // A role left null becomes 0, which TextoParticipacao treats as nobody.
  return f.IsNull() ? 0 : static_cast<int32_t>(f.AsInteger());
}

// Closes the loading window however the export ends.
class JanelaCarregando {
 public:
  // Held in a scope of its own so that the window closes before the summary is built.
  JanelaCarregando() { app::TShell::Alerta().Carregando(app::TTipoCarregando::TCInicio); }
  ~JanelaCarregando() {
    // An exception leaving a destructor would end the program, so a failure to close the window is
    // dropped.
    try {
      app::TShell::Alerta().Carregando(app::TTipoCarregando::TCFim);
    } catch (...) {
    }
  }
  JanelaCarregando(const JanelaCarregando&) = delete;
  JanelaCarregando& operator=(const JanelaCarregando&) = delete;
};

std::string TextoDaExcecao(std::exception_ptr e) {
  try {
    // Rethrowing is the only way to reach the type held by an exception_ptr. It must not be null
    // here, and both callers pass current_exception from inside a catch.
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return app::TErroBanco::Texto(x);
  } catch (...) {
    return "erro desconhecido";
  }
}

}  // namespace

TExportacaoCTeParticipante::TExportacaoCTeParticipante(platform::db::Connection& conexao)
    : FConsulta(std::make_unique<platform::dataset::Query>(conexao)) {
  // The roles are tested with one "in" list, not with joins, so a participant who is both sender
  // and taker still gets a single row.
  FConsulta->SetSQL(kConsulta);
}

TExportacaoCTeParticipante::TExportacaoCTeParticipante() : TExportacaoCTeParticipante(app::GetConn()) {}

// Defined here because the header only declares Query, and unique_ptr needs the complete type to
// delete it.
TExportacaoCTeParticipante::~TExportacaoCTeParticipante() = default;

int TExportacaoCTeParticipante::AbrirConsulta() {
  auto& q = *FConsulta;
  q.Close();
  q.Params().Set("codparticipante", CodigoParticipante);
  // With 0 the date test is skipped altogether, so CT-e without an emission date are listed too.
  // With 1 they drop out, since a null date satisfies no comparison.
  q.Params().Set("usaperiodo", static_cast<int32_t>(SemPeriodo() ? 0 : 1));
  // When just one end is given, the other gets a date far outside real use, so one statement
  // serves every combination.
  q.Params().Set("dataini", DataInicial ? vx::TDateTime(DataInicial->value) : vx::TDateTime::Encode(1900, 1, 1));
  // The query compares with "less than", so the end moves to the next midnight: a final day of
  // 10/03 admits 10/03 23:59 and stops at 11/03 00:00.
  q.Params().Set("datafim",
                 DataFinal ? vx::TDateTime(DataFinal->value + 1.0) : vx::TDateTime::Encode(2999, 12, 31));
  q.Open();
  // Visits the last row before counting, then returns to the first so that a reader starts at the
  // top.
  q.Last();
  q.First();
  return q.RecordCount();
}

int TExportacaoCTeParticipante::Quantidade() const { return FConsulta->Active() ? FConsulta->RecordCount() : 0; }

TPapeisCTe TExportacaoCTeParticipante::PapeisDaLinha() const {
  TPapeisCTe p;
  p.codremetente = Codigo(*FConsulta, "codremetente");
  p.codexpeditor = Codigo(*FConsulta, "codexpeditor");
  p.codrecebedor = Codigo(*FConsulta, "codrecebedor");
  p.coddestinatario = Codigo(*FConsulta, "coddestinatario");
  p.codtomador = Codigo(*FConsulta, "codtomador");
  p.tipotomador = FConsulta->FieldByName("tipotomador").AsString();
  return p;
}

std::string TExportacaoCTeParticipante::Exportar(const std::string& Pasta) {
  const fs::path pasta(Pasta);
  const fs::path pastaXml = pasta / "XML";
  const fs::path pastaPdf = pasta / "PDF";
  // Both folders are made before anything is copied, so a bad destination returns its message with
  // nothing exported. Folders that already exist are accepted, and a plain file of the same name
  // is caught by is_directory.
  for (const fs::path& p : {pastaXml, pastaPdf}) {
    std::error_code erro;
    fs::create_directories(p, erro);
    if (erro || !fs::is_directory(p, erro)) return "Não foi possível criar as pastas XML e PDF em:\r\n" + Pasta;
  }
  std::string planilha = (pasta / NomeArquivoRelacao(NomeParticipante)).string();

  std::map<int32_t, std::string> mensagens;
  std::vector<std::string> ocorrencias;
  int exportados = 0;
  {
    JanelaCarregando carregando;
    ExportarArquivos(pastaXml.string(), pastaPdf.string(), mensagens, ocorrencias, exportados);
    // A try of its own: files already copied still count in the summary when the spreadsheet
    // fails.
    try {
      app::TShell::Alerta().AtualizaTextoCarregando("Gerando a relação em Excel...");
      app::TShell::Alerta().ProcessarEventos();
      for (const std::string& alerta : GerarRelacao(planilha, mensagens))
        ocorrencias.push_back("Relação em Excel: " + alerta);
    } catch (...) {
      ocorrencias.push_back("Relação em Excel não gravada: " + TextoDaExcecao(std::current_exception()));
      // An empty name tells the summary below to leave out the "Relação" line.
      planilha.clear();
    }
  }

  std::string resumo = Formatar("%d de %d CT-e exportados para:", exportados, Quantidade()) + "\r\n" + Pasta;
  if (!planilha.empty()) resumo += "\r\n\r\nRelação: " + fs::path(planilha).filename().string();
  if (!ocorrencias.empty()) {
    // The heading gives the full count while the list is capped: with 18 occurrences it says 18,
    // shows 15 and ends with "... e mais 3.".
    resumo += "\r\n\r\n" + Formatar("Ocorrências (%d):", static_cast<int>(ocorrencias.size()), 0);
    for (std::size_t i = 0; i < ocorrencias.size() && i < kMaximoOcorrencias; ++i) resumo += "\r\n" + ocorrencias[i];
    if (ocorrencias.size() > kMaximoOcorrencias)
      resumo += "\r\n" + Formatar("... e mais %d.", static_cast<int>(ocorrencias.size()) - kMaximoOcorrencias, 0);
  }
  return resumo;
}

void TExportacaoCTeParticipante::ExportarArquivos(const std::string& PastaXml, const std::string& PastaPdf,
                                                  std::map<int32_t, std::string>& Mensagens,
                                                  std::vector<std::string>& Ocorrencias, int& Exportados) {
  Exportados = 0;
  auto& q = *FConsulta;
  try {
    // Created inside the try, so a service that cannot start is also reported as an interrupted
    // export and the spreadsheet still gets written.
    TvxCTe servico(0, false);
    const int total = q.RecordCount();
    q.First();
    for (int n = 1; !q.Eof(); ++n) {
      app::TShell::Alerta().AtualizaTextoCarregando(Formatar("Exportando CT-e %d de %d...", n, total));
      app::TShell::Alerta().ProcessarEventos();
      const int32_t codcte = Codigo(q, "codcte");
      std::string mensagem;
      // A false return concerns this CT-e alone and the loop goes on; an exception ends the loop.
      if (servico.ExportarXmlPdf(codcte, PastaXml, PastaPdf, IncluirEventoCancelamento, mensagem))
        ++Exportados;
      else
        mensagem = "Não exportado: " + mensagem;
      // Recorded even when empty, since an empty entry means exported without remarks. A CT-e
      // whose export threw gets no entry, so the sheet shows it as not processed, like those after
      // it.
      Mensagens[codcte] = mensagem;
      // A successful export may carry a message too: it is then counted in Exportados and listed
      // as an occurrence.
      if (!mensagem.empty()) {
        const std::string linha = "CT-e nº " + std::to_string(Codigo(q, "numerocte")) + ": " + mensagem;
        Ocorrencias.push_back(linha);
      }
      q.Next();
    }
  } catch (...) {
    // Swallowed on purpose so that Exportar goes on to the spreadsheet. The map, the count and the
    // occurrences gathered so far stay valid.
    Ocorrencias.push_back("Exportação interrompida: " + TextoDaExcecao(std::current_exception()));
  }
}

std::vector<std::string> TExportacaoCTeParticipante::GerarRelacao(const std::string& Arquivo,
                                                                  const std::map<int32_t, std::string>& Mensagens) {
  platform::xlsx::TPlanilhaXlsx p("CT-e");
  const double larguras[] = {16, 10, 18, 13, 26, 50, 60};
  // Columns are numbered from 1 and the array from 0. The seven widths follow the order of the
  // seven headings below.
  for (int i = 0; i < 7; ++i) p.Largura(i + 1, larguras[i]);

  p.Negrito("Participante");
  p.Texto(NomeParticipante);
  p.NovaLinha();
  p.Negrito("Período");
  p.Texto(TextoPeriodo(DataInicial, DataFinal));
  p.NovaLinha();
  p.Negrito("Gerado em");
  p.Texto(vx::FormatDateTime("dd/mm/yyyy hh:nn", app::TRelogio::Agora().value, vx::TFormatSettings{}));
  p.NovaLinha();
  p.NovaLinha();
  for (const char* t : {"Data de Emissão", "Número", "Valor da Prestação", "Situação", "Participação",
                        "Chave de Acesso", "Ocorrência"})
    p.Cabecalho(t);
  // Three lines of data, a blank one and the headings make five. Adding a line above the headings
  // means raising this number.
  p.CongelarLinhas(5);

  auto& q = *FConsulta;
  for (q.First(); !q.Eof(); q.Next()) {
    p.NovaLinha();
    const auto& emissao = q.FieldByName("datahoraemissao").Value();
    // The emission may arrive as a timestamp or as a plain date. A null still has to fill its
    // cell, otherwise the values after it would shift one column to the left.
    if (const auto* dh = emissao.get_if<vx::TDateTime>(); dh && !emissao.IsNull())
      p.Data(*dh);
    else if (const auto* d = emissao.get_if<vx::TDate>(); d && !emissao.IsNull())
      p.Data(vx::TDateTime(d->value));
    else
      p.Vazio();
    p.Inteiro(q.FieldByName("numerocte").AsInteger());
    p.Decimal(q.FieldByName("valortotal").AsFloat());
    p.Texto(vx::Trim(q.FieldByName("status").AsString()));
    p.Texto(TextoParticipacao(CodigoParticipante, PapeisDaLinha()));
    p.Texto(vx::Trim(q.FieldByName("chaveacesso").AsString()));
    const auto m = Mensagens.find(Codigo(q, "codcte"));
    p.Texto(m == Mensagens.end() ? std::string(kNaoProcessado) : m->second);
  }
  p.SalvarComo(Arquivo);
  return p.Alertas();
}

std::string TExportacaoCTeParticipante::TextoPeriodo(const std::optional<vx::TDate>& Inicio,
                                                     const std::optional<vx::TDate>& Fim) {
  if (!Inicio && !Fim) return "Todos";
  if (!Inicio) return "Até " + DataTexto(*Fim);
  if (!Fim) return "A partir de " + DataTexto(*Inicio);
  return DataTexto(*Inicio) + " a " + DataTexto(*Fim);
}

std::string TExportacaoCTeParticipante::TextoParticipacao(int32_t P, const TPapeisCTe& Papeis) {
  std::vector<const char*> papeis;
  // Null codes were read as 0, so without the first test a participant of 0 would match each empty
  // role.
  const auto e = [&](int32_t codigo) { return codigo != 0 && codigo == P; };
  if (e(Papeis.codremetente)) papeis.push_back("Remetente");
  if (e(Papeis.codexpeditor)) papeis.push_back("Expedidor");
  if (e(Papeis.codrecebedor)) papeis.push_back("Recebedor");
  if (e(Papeis.coddestinatario)) papeis.push_back("Destinatário");
  // The entry form stores a dispatcher taker as "Expeditor"; the role shown is
  // "Expedidor".
  const std::string tipo = vx::LowerCase(vx::Trim(Papeis.tipotomador));
  // The taker may be named by its own code or by pointing at another role. With P = 7,
  // codremetente 7, codtomador 0 and type "Remetente" the result is "Remetente, Tomador".
  const bool tomador = e(Papeis.codtomador) || (tipo == "remetente" && e(Papeis.codremetente)) ||
                       (tipo == "expeditor" && e(Papeis.codexpeditor)) ||
                       (tipo == "recebedor" && e(Papeis.codrecebedor)) ||
                       (tipo == "destinatário" && e(Papeis.coddestinatario));
  if (tomador) papeis.push_back("Tomador");
  std::string r;
  for (const char* p : papeis) r += (r.empty() ? "" : ", ") + std::string(p);
  return r;
}

std::string TExportacaoCTeParticipante::NomeArquivoRelacao(const std::string& NomeMostrado) {
  std::string nome;
  for (const char c : vx::Trim(NomeMostrado)) {
    // Where char is signed, the bytes of an accented UTF-8 letter are negative and would pass for
    // control characters, turning "ã" into dashes.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      nome += '-';
    else
      nome += c;
  }
  // Trimmed again because the cut may fall just after a blank. Final dots go so that they do not
  // double with the extension: "A/B Ltda." gives "Relação de CT-e - A-B Ltda.xlsx".
  nome = vx::Trim(vx::TruncateText(nome, 80));
  while (!nome.empty() && nome.back() == '.') nome.pop_back();
  return nome.empty() ? "Relação de CT-e.xlsx" : "Relação de CT-e - " + nome + ".xlsx";
}

}  // namespace cte::gestao
