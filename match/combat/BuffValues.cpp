/*
 * Ties each buff value class to its identity and to the handler class that folds it. A stat reads
 * the handler descriptor from a buff to find or create the matching handler, so the pairing made
 * here decides the arithmetic and the rounding. Each descriptor is a function-local static, so the
 * returned references stay valid after the buff is gone.
 */
#include "match/combat/BuffValues.h"

#include "match/combat/BuffHandlers.h"

namespace Kuv::Stats
{

using platform::runtime::TypeId;

TypeId AbsoluteBuff::Type() const { return TypeId::Of<AbsoluteBuff>(); }
const BuffHandlerType& AbsoluteBuff::HandlerType() const { return BuffHandlerType::Of<AbsoluteBuffHandler>(); }

TypeId PercentageBuff::Type() const { return TypeId::Of<PercentageBuff>(); }
const BuffHandlerType& PercentageBuff::HandlerType() const { return BuffHandlerType::Of<PercentageBuffHandler>(); }

TypeId ReplacingBuff::Type() const { return TypeId::Of<ReplacingBuff>(); }
const BuffHandlerType& ReplacingBuff::HandlerType() const { return BuffHandlerType::Of<ReplacingBuffHandler>(); }

TypeId IntAbsoluteBuff::Type() const { return TypeId::Of<IntAbsoluteBuff>(); }
// The int handler rounds halves to even: 10 with a buff of 2.5 gives 12.5, stored as 12.
const BuffHandlerType& IntAbsoluteBuff::HandlerType() const { return BuffHandlerType::Of<IntAbsoluteBuffHandler>(); }

TypeId IntPercentageBuff::Type() const { return TypeId::Of<IntPercentageBuff>(); }
const BuffHandlerType& IntPercentageBuff::HandlerType() const
{
	// Here halves round away from zero: 10 with 0.25 gives 12.5, stored as 13.
	return BuffHandlerType::Of<IntPercentageBuffHandler>();
}

TypeId AbsoluteBuffRange::Type() const { return TypeId::Of<AbsoluteBuffRange>(); }
const BuffHandlerType& AbsoluteBuffRange::HandlerType() const
{
	return BuffHandlerType::Of<AbsoluteBuffRangeHandler>();
}

TypeId IntAbsoluteBuffRange::Type() const { return TypeId::Of<IntAbsoluteBuffRange>(); }
// Shares its BuffType with AbsoluteBuffRange, so only Type and HandlerType tell the two apart.
const BuffHandlerType& IntAbsoluteBuffRange::HandlerType() const
{
	return BuffHandlerType::Of<IntAbsoluteBuffRangeHandler>();
}

TypeId PercentageBuffRange::Type() const { return TypeId::Of<PercentageBuffRange>(); }
const BuffHandlerType& PercentageBuffRange::HandlerType() const
{
	return BuffHandlerType::Of<PercentageBuffRangeHandler>();
}

TypeId IntPercentageBuffRange::Type() const { return TypeId::Of<IntPercentageBuffRange>(); }
const BuffHandlerType& IntPercentageBuffRange::HandlerType() const
{
	return BuffHandlerType::Of<IntPercentageBuffRangeHandler>();
}

} // namespace Kuv::Stats
