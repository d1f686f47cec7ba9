#pragma once

#include "ui/framework/toolkit/DiscreteBar.h"

#include <vector>

namespace OlvernLib::UI
{

/// A discrete bar over a list of segments set on its object.
class ImageDiscreteBar final : public DiscreteBar
{
public:
	/// [Limit: the segments outlive the bar]
	void SetSegments(std::vector<DiscreteBarSegment*> value) { segments = std::move(value); }
	std::span<DiscreteBarSegment* const> Segements() const override { return segments; }

private:
	std::vector<DiscreteBarSegment*> segments;
};

} // namespace OlvernLib::UI
