#include "cte/transmission/TConhecimentos.h"

#include <fstream>
#include <iterator>

#include "cte/model/EZORoCTeException.h"
#include "cte/transmission/TZORoCTe.h"
#include "cte/transmission/XmlCTe.h"
#include "dfe/util/Arquivos.h"
#include "dfe/xml/XmlHtml.h"

namespace cte {

namespace {

std::string Aparar(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

struct Marcas {
  const char* bare;
  const char* proc1;
  const char* proc2;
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

bool TConhecimentos::LoadFromFile(const std::string& arquivo, bool gerarCTe) {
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
  const bool ok = LoadFromString(dados, gerarCTe);
  if (ok)
    for (int i = antes; i < Count(); ++i) Items(i).NomeArq = arquivo;
  return ok;
}

bool TConhecimentos::LoadFromString(const std::string& texto, bool gerarCTe) {
  // Kept as UTF-8 throughout: every character of the file survives.
  std::string resto = dfe::RemoverDeclaracaoXml(dfe::ConverterXmlParaUTF8(dfe::RemoverBOMUTF8(texto)));
  Marcas m{"</CTe>", "</cteProc>", "</procCTe>"};
  if (resto.find("</CTeOS>") != std::string::npos)
    m = {"</CTeOS>", "</cteOSProc>", "</procCTeOS>"};
  else if (resto.find("</GTVe>") != std::string::npos)
    m = {"</GTVe>", "</GTVeProc>", "</procGTVe>"};
  else if (resto.find("</CTeSimp>") != std::string::npos)
    m = {"</CTeSimp>", "</cteSimpProc>", "</procCTeSimp>"};

  while (resto.find(m.bare) != std::string::npos) {
    size_t fim = std::string::npos;
    size_t tam = 0;
    for (const char* marca : {m.proc1, m.proc2, m.bare}) {
      fim = resto.find(marca);
      if (fim != std::string::npos) {
        tam = std::char_traits<char>::length(marca);
        break;
      }
    }
    // Cut right after the end tag, so documents written back to back come
    // apart whole.
    std::string parte = resto.substr(0, fim + tam);
    resto = Aparar(resto.substr(fim + tam));
    const size_t lt = parte.find('<');
    if (lt != std::string::npos && lt > 0) parte.erase(0, lt);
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
