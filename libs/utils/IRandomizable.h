#pragma once

namespace OlvernLib::Utilities
{

/// Anything picked by weight; a weight approximately zero is never picked.
class IRandomizable
{
public:
	virtual ~IRandomizable() = default;
	/// Relative chance in a weighted pick.
	virtual float Weight() const = 0;
};

} // namespace OlvernLib::Utilities
