// The exception classes are header-only so that every library of the layer can raise
// them without linking this one; this unit keeps the headers self-contained and the
// hierarchy checked at build time.
#include <exception>
#include <type_traits>

#include "dfe/base/EZORoDFeException.h"
#include "dfe/base/EZORoDFeExceptionNoPrivateKey.h"
#include "dfe/base/EZORoDFeExceptionTimeOut.h"
#include "dfe/base/EZORoException.h"

namespace dfe {
static_assert(std::is_base_of_v<std::exception, EZORoException>);
static_assert(std::is_base_of_v<EZORoException, EZORoDFeException>);
static_assert(std::is_base_of_v<EZORoDFeException, EZORoDFeExceptionNoPrivateKey>);
static_assert(std::is_base_of_v<EZORoDFeException, EZORoDFeExceptionTimeOut>);
}  // namespace dfe
