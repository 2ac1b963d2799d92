#pragma once
// Plain text routines of the fiscal-document road. Text is UTF-8; positions are
// 1-based and count characters (code points), as do sizes, padding and cutting.
// "8-bit" strings hold bytes in the ANSI code page (Windows-1252) or raw UTF-8
// bytes, as each routine says. None of them keeps state or raises.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dfe {

// Conversions between text and 8-bit strings.
std::string TextoSemConversao(std::string_view s);
std::string TextoParaUTF8Bruto(std::string_view s);
// UTF-8 bytes as text; bytes that are not valid UTF-8 are read by the ANSI code page.
std::string UTF8BrutoParaTexto(std::string_view bytes);
std::string BytesParaTexto(std::string_view bytes, bool utf8);
std::string TextoParaAnsi(std::string_view s);
std::string AnsiParaTexto(std::string_view bytes);
std::string UTF8BrutoParaAnsi(std::string_view bytes);
std::string TextoPelaPaginaAnsi(std::string_view s);
char CaractereAnsi(unsigned char codigo);

// Padding, cutting and blanks.
int TamanhoTexto(std::string_view s);
std::string TextoAEsquerda(std::string_view s, int n);
std::string CompletarDireita(std::string_view s, int largura, char32_t preenchimento = U' ');
std::string CompletarEsquerda(std::string_view s, int largura, char32_t preenchimento = U' ');
std::string ZerosAEsquerda(std::string_view s, int largura);
std::string InteiroParaTextoComZeros(std::int64_t valor, int largura);
std::string RemoverZerosAEsquerda(std::string_view s);
std::string Espacos(int n);
std::string RemoverEspacosDuplos(std::string_view s);
std::string SeVazioEntao(std::string_view s, std::string_view padrao, bool aparar = true);

// Searching and cutting out.
std::string ExtrairTextoEntre(std::string_view s, std::string_view inicio, std::string_view fim,
                              bool incluirMarcadores = false);
int PosicaoUltima(std::string_view padrao, std::string_view s);
int ContarOcorrencias(std::string_view s, std::string_view padrao);
std::string RemoverOcorrencias(std::string_view padrao, std::string_view s);
bool TextoNaLista(std::string_view s, const std::vector<std::string>& lista);
// The list has the form |A|BC|: true when the text starts with one of its items.
bool IniciaComItemDaLista(std::string_view s, std::string_view lista);
// First of the candidate characters (";,|" when none given) that occurs in the text; a blank when none does.
char32_t DetectarDelimitador(std::string_view s, std::string_view candidatos = "");

// Character classes (codes 0 to 255 only) and filters.
bool CaractereLetra(char32_t c);
bool CaractereDigito(char32_t c);
bool CaractereLetraOuDigito(char32_t c);
bool CaractereHexa(char32_t c);
bool CaractereBase64(char32_t c);
bool TextoSoDigitos(std::string_view s);
bool TextoSoLetrasDigitos(std::string_view s);
bool TextoSoHexa(std::string_view s);
bool TextoEhBase64(std::string_view s);
std::string FiltrarDigitos(std::string_view s);
std::string FiltrarLetras(std::string_view s);
std::string FiltrarLetrasDigitos(std::string_view s);
std::string FiltrarLetrasDigitosMaiusculas(std::string_view s);
// a-z to A-Z; every other byte as it is (UTF-8 sequences untouched).
std::string MaiusculasAscii(std::string_view s);
// Every occurrence of de, left to right, not rescanning what was put in; an empty de changes nothing.
void Substituir(std::string& s, std::string_view de, std::string_view para);
// Keeps the characters whose code (0-255) is one of the bytes of the set.
std::string FiltrarCaracteres(std::string_view s, std::string_view conjunto);

// Accents, lines and layout.
unsigned char CaractereSemAcento(unsigned char c);
std::string RemoverAcentos(std::string_view s);
std::string NormalizarQuebrasDeLinha(std::string_view s, std::string_view quebra);
std::string RemoverQuebraFinal(std::string_view s, std::string_view quebra = "\r\n");
std::string JustificarTexto(std::string_view s, int largura, std::string_view separador = " ",
                            char32_t preenchimento = U' ', bool aparar = true);
std::string QuebrarLinhas(std::string_view s, int largura, int maximoLinhas = 0, bool completar = false);

// Splitting.
int DividirTextoDelimitado(std::string_view s, char32_t delimitador, std::vector<std::string>& lista,
                           char32_t aspas = U'"');
std::vector<std::string> DividirTexto(char32_t delimitador, std::string_view s);
void DividirTextoComAspas(std::string_view s, std::vector<std::string>& lista, char32_t aspas = U'"',
                          char32_t separador = U',');

}  // namespace dfe
