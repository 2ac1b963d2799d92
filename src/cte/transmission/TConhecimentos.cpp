#include "cte/transmission/TConhecimentos.h"

#include <fstream>
#include <iterator>
#include <string_view>

#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/util/Arquivos.h"
#include "dfe/util/Texto.h"
#include "dfe/xml/XmlHtml.h"

namespace cte {

namespace {

struct Marcas {
  const char* bare;
  const char* proc1;
  const char* proc2;
};

// The next place of one end tag at or after a position that only moves
// forward: a search starts where the last one stopped being useful, so the
// tag is looked for over the whole text once however many documents it
// holds.
class ProximaMarca {
 public:
  ProximaMarca(const std::string& texto, const char* marca) : FTexto(texto), FMarca(marca) {}
  [[nodiscard]] size_t Em(size_t pos) {
    if (!FBuscou || (FLugar != std::string::npos && FLugar < pos)) {
      FLugar = FTexto.find(FMarca, pos);
      FBuscou = true;
    }
    return FLugar;
  }
  [[nodiscard]] size_t Tamanho() const { return std::char_traits<char>::length(FMarca); }

 private:
  const std::string& FTexto;
  const char* FMarca;
  size_t FLugar = std::string::npos;
  bool FBuscou = false;
};

}  // namespace

Conhecimento& TConhecimentos::Add() {
  FItens.push_back(std::make_unique<Conhecimento>(FComponente));
  return *FItens.back();
}

Conhecimento& TConhecimentos::Insert(int indice) {
  if (indice < 0 || indice > Count()) throw EZORoCTeException("Índice fora da lista: " + std::to_string(indice));
  auto it = FItens.insert(FItens.begin() + indice, std::make_unique<Conhecimento>(FComponente));
  return **it;
}

Conhecimento& TConhecimentos::Items(int indice) {
  if (indice < 0 || indice >= Count()) throw EZORoCTeException("Índice fora da lista: " + std::to_string(indice));
  return *FItens[static_cast<size_t>(indice)];
}

void TConhecimentos::Delete(int indice) {
  (void)Items(indice);
  FItens.erase(FItens.begin() + indice);
}

void TConhecimentos::GerarCTe() {
  for (auto& c : FItens) (void)c->GerarXML();
}

void TConhecimentos::Assinar() {
  for (auto& c : FItens) c->Assinar();
}

void TConhecimentos::Validar() {
  for (auto& c : FItens) c->Validar();
}

bool TConhecimentos::VerificarAssinatura(std::string& erros) {
  erros.clear();
  if (FItens.empty()) {
    erros = "Nenhum CTe carregado";
    return false;
  }
  bool ok = true;
  for (auto& c : FItens)
    if (!c->VerificarAssinatura()) {
      ok = false;
      erros += c->ErroValidacao() + "\r\n";
    }
  return ok;
}

bool TConhecimentos::ValidarRegrasdeNegocios(std::string& erros) {
  erros.clear();
  bool ok = true;
  for (auto& c : FItens)
    if (!c->ValidarRegrasdeNegocios()) {
      ok = false;
      erros += c->ErroRegrasdeNegocios() + "\r\n";
    }
  return ok;
}

bool TConhecimentos::GravarXML(const std::string& pathNomeArquivo) {
  std::string pasta, nome, ext;
  if (!pathNomeArquivo.empty()) {
    dfe::SepararNomeArquivo(pathNomeArquivo, pasta, nome, ext);
    nome += ext;
  }
  bool ok = true;
  for (auto& c : FItens) {
    ok = c->GravarXML(nome, pasta);
    if (!ok) break;
  }
  return ok;
}

void TConhecimentos::Imprimir() {
  if (!FComponente.DACTE()) throw EZORoCTeException("Componente DACTE não associado.");
  FComponente.DACTE()->ImprimirDACTe(nullptr);
}

void TConhecimentos::ImprimirPDF() {
  if (!FComponente.DACTE()) throw EZORoCTeException("Componente DACTE não associado.");
  FComponente.DACTE()->ImprimirDACTePDF(nullptr);
}

bool TConhecimentos::LoadFromFile(const std::string& arquivo, bool gerarCTe, int maximo) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw EZORoCTeException("Arquivo não encontrado: " + arquivo);
  std::string dados;
  dados.reserve(4096);
  char buf[65536];
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    dados.append(buf, static_cast<size_t>(in.gcount()));
    // Files of documents are small; a huge one is not a CT-e file.
    if (dados.size() > 16 * xmlcte::kTamanhoMaximo) throw EZORoCTeException("Arquivo grande demais: " + arquivo);
  }
  const int antes = Count();
  const bool ok = LoadFromString(dados, gerarCTe, maximo);
  if (ok)
    for (int i = antes; i < Count(); ++i) Items(i).NomeArq = arquivo;
  return ok;
}

bool TConhecimentos::LoadFromString(const std::string& texto, bool gerarCTe, int maximo) {
  FRestaram = false;
  // Kept as UTF-8 throughout: every character of the file survives. Without
  // its declaration, and converted only when it does not declare UTF-8 (text
  // of another encoding is taken as such); each copy of a long file costs.
  std::string_view semMarca = texto;
  if (semMarca.substr(0, 3) == "\xEF\xBB\xBF") semMarca.remove_prefix(3);
  const std::string todo = dfe::XmlDeclaradoUTF8(semMarca)
                               ? dfe::RemoverDeclaracaoXml(semMarca)
                               : dfe::UTF8BrutoParaTexto(dfe::RemoverDeclaracaoXml(semMarca));
  Marcas m{"</CTe>", "</cteProc>", "</procCTe>"};
  if (todo.find("</CTeOS>") != std::string::npos)
    m = {"</CTeOS>", "</cteOSProc>", "</procCTeOS>"};
  else if (todo.find("</GTVe>") != std::string::npos)
    m = {"</GTVe>", "</GTVeProc>", "</procGTVe>"};
  else if (todo.find("</CTeSimp>") != std::string::npos)
    m = {"</CTeSimp>", "</cteSimpProc>", "</procCTeSimp>"};

  // The text is walked by position, never copied past what one document
  // needs: the rest of a long file is not copied again for each document.
  ProximaMarca bare(todo, m.bare), seguinte(todo, m.bare), proc1(todo, m.proc1), proc2(todo, m.proc2);
  const auto branco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  size_t pos = 0;
  int lidos = 0;
  while (bare.Em(pos) != std::string::npos) {
    if (maximo > 0 && lidos == maximo) {
      FRestaram = true;
      break;
    }
    // A processed document holds one bare end tag and then its wrapper's: it
    // is the document here when a wrapper's end comes before the next
    // document's bare end. Otherwise the bare document ends at its own tag.
    const size_t fimBare = bare.Em(pos);
    const size_t depois = seguinte.Em(fimBare + bare.Tamanho());
    size_t fim = fimBare;
    size_t tam = bare.Tamanho();
    for (ProximaMarca* marca : {&proc1, &proc2}) {
      const size_t p = marca->Em(pos);
      if (p != std::string::npos && p > fimBare && p < depois) {
        fim = p;
        tam = marca->Tamanho();
        break;
      }
    }
    // Cut right after the end tag, so documents written back to back come
    // apart whole.
    size_t inicio = todo.find('<', pos);
    if (inicio == std::string::npos || inicio > fim) inicio = pos;
    const std::string parte = todo.substr(inicio, fim + tam - inicio);
    pos = fim + tam;
    while (pos < todo.size() && branco(todo[pos])) ++pos;
    ++lidos;
    Conhecimento& c = Add();
    try {
      c.LerXML(parte);
      if (gerarCTe) (void)c.GerarXML();
    } catch (...) {
      // A half-read document would be taken for a loaded one: it goes.
      FItens.pop_back();
      throw;
    }
  }
  return Count() > 0;
}

}  // namespace cte
