#pragma once
// Signing the tree a writer built, without writing its text and reading it
// back, where that gives the very bytes signing the text gives.
#include <optional>
#include <string>

namespace dfe {

class TDFeSSLBase;
class TZORoXmlDocument;

// The signed text of the document as TDFeSSLBase::Assinar returns it for the
// document's text (declared UTF-8 when comDeclaracao). Nothing when the facade
// does not sign with libxml2, runs a step before signing, the document is
// written with other options than a writer's plain ones, or its tree could
// read back otherwise; the caller then signs the text.
[[nodiscard]] std::optional<std::string> AssinarArvore(TDFeSSLBase& ssl, const TZORoXmlDocument& documento,
                                                       bool comDeclaracao, const std::string& docElement,
                                                       const std::string& infElement);

}  // namespace dfe
