#pragma once

#include <stdexcept>
#include <type_traits>

namespace Kuv::Utils::Extensions::internal
{

/// Throws std::invalid_argument without message when callable is an empty std::function or a null pointer;
/// lambdas and other objects that cannot be empty pass.
template <typename F>
void RequireCallable(const F& callable)
{
	if constexpr (std::is_constructible_v<bool, const F&>)
	{
		if (!static_cast<bool>(callable))
		{
			throw std::invalid_argument("");
		}
	}
}

} // namespace Kuv::Utils::Extensions::internal
