/*
 * Builds and throws the error for a dead or unset handle, keeping the throw itself out of the
 * Handle template.
 */
#include "platform/core/Handle.h"

namespace platform::core
{

MissingObjectError::MissingObjectError(std::string_view typeName)
	: std::runtime_error("missing object: the " + std::string(typeName) +
                         " this handle refers to has been destroyed or was never set")
{
}

namespace detail
{

void ThrowMissingObject(std::string_view typeName)
{
	throw MissingObjectError(typeName);
}

} // namespace detail
} // namespace platform::core
