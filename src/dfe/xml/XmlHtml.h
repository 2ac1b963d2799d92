#pragma once
// Routines over whole XML messages held as text: escaping and unescaping,
// declarations and byte-order marks, cutting an element out by its tag name
// (with a retry under the namespace prefix the text uses), tags removed, URL
// escapes. Text is UTF-8; none of them keeps state or raises.
#include <string>
#include <string_view>
#include <vector>

namespace dfe {

// Decodificar false: escapes & < > " ' (the ampersand first, so nothing is
// escaped twice). Decodificar true: decodes the XML entities and the named
// entities of the Portuguese accented letters, each reference exactly once, so
// "&amp;lt;" reads as "&lt;". With UTF8 false, bytes that are not valid UTF-8
// are read in Windows-1252.
std::string ConverterEntidadesXml(std::string_view texto, bool Decodificar, bool UTF8 = false);
// A field text for direct output into XML text: accents removed (when asked),
// escaped, runs of blanks collapsed (when asked), line breaks replaced (when
// asked), trimmed.
std::string PrepararTextoXml(bool RetirarEspacos, std::string_view texto, bool RetirarAcentos,
                             bool TrocarQuebraLinha, std::string_view QuebraLinha);

// The text without the characters XML 1.0 does not allow, which would make the
// output ill-formed (our own reader and every other refuse it): C0 controls
// other than tab, LF and CR, U+FFFE, U+FFFF and UTF-16 surrogates written as
// UTF-8. removidos, when given, receives how many were dropped.
std::string RemoverCaracteresInvalidosXml(std::string_view texto, size_t* removidos = nullptr);

// True when the first 50 characters declare the UTF-8 encoding.
bool XmlDeclaradoUTF8(std::string_view texto);
std::string RemoverBOMUTF8(std::string_view texto);
// Unchanged when declared UTF-8; otherwise the first declaration gives way to
// the UTF-8 one and the text is put in UTF-8 (bytes that are not valid UTF-8
// read in Windows-1252).
std::string ConverterXmlParaUTF8(std::string_view texto);
// From the first "<?" to the first "?>" after it, both included; "" when either is missing.
std::string ObterDeclaracaoXml(std::string_view texto);
std::string RemoverDeclaracaoXml(std::string_view texto, bool Todas = false);
std::string InserirDeclaracaoXml(std::string_view texto, std::string_view Declaracao);
std::string DecodificarXmlUTF8(std::string_view texto);

// The content (ComTags: the whole element) of the first element named Tag; an
// element whose name only begins with Tag is not taken. With TentarNamespace
// the search is repeated under the prefix the text writes before ":" + Tag.
std::string ObterConteudoTag(std::string_view texto, std::string_view Tag, bool ComTags = false,
                             bool TentarNamespace = true, bool IgnorarCaixa = true);
// The first non-blank result of ObterConteudoTag over the tags, trimmed.
std::string ObterConteudoPrimeiraTag(std::string_view texto, const std::vector<std::string>& Tags,
                                     bool ComTags = false, bool TentarNamespace = true, bool IgnorarCaixa = true);
std::string RemoverTags(std::string_view texto);
// Escaped element or attribute text back to plain text (a CDATA section loses
// its markers instead); each reference decoded once; trimmed.
std::string DecodificarTextoXml(std::string_view texto);
// Numeric character references and the usual named HTML entities, each decoded
// once; "&nbsp;" gives a plain blank; unknown names stay as written.
std::string DecodificarEntidadesHtml(std::string_view texto);
// Letters, digits and "-._~" kept; every other character as "%" and its
// 16-bit code in upper-case hexadecimal (at least two digits).
std::string CodificarURL(std::string_view texto);
std::string DecodificarURL(std::string_view texto);

}  // namespace dfe
