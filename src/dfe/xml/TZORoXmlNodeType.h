#pragma once
#include <cstdint>

namespace dfe {

// Kind of a node. Every member but ntUnknown has the ordinal of the libxml2
// node-type number it stands for; other libxml2 types read as ntUnknown.
enum TZORoXmlNodeType : std::uint8_t {
  ntUnknown, ntElement, ntAttribute, ntText, ntCData, ntEntityRef, ntEntity, ntProcessingInstr,
  ntComment, ntDocument, ntDocType, ntDocFragment, ntNotation, ntHtmlDocument, ntDtd,
  ntElementDeclaration, ntAttributeDeclaration, ntEntityDeclaration, ntNamespaceDeclaration,
  ntXIncludeStart, ntXIncludeEnd, ntDocbDocument
};

}  // namespace dfe
