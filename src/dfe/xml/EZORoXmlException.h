#pragma once
// Failure of the XML object model: a document that does not parse, a tree that
// does not serialise, or a structural misuse of nodes, attributes and namespaces.
// Kept apart from EZORoDFeException so that callers can tell a broken document
// from a failed fiscal operation; both share the layer's root.
#include <string>

#include "dfe/base/EZORoException.h"

namespace dfe {

class EZORoXmlException : public EZORoException {
 public:
  explicit EZORoXmlException(const std::string& message) : EZORoException(message) {}
};

}  // namespace dfe
