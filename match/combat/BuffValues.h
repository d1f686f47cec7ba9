#pragma once

#include "match/combat/BuffBase.h"
#include "match/combat/BuffHandlers.h"

namespace Kuv::Stats
{

/// A buff value class of kind Kind folded by THandler, on the number record TNumbers (BuffValueOf<float> or
/// BuffValueRange<float>). Self is the buff class (its identity).
template <class Self, class TNumbers, class THandler, Zarnok::BuffValueType Kind>
class KindedBuff : public TNumbers
{
public:
	using TNumbers::TNumbers;
	platform::runtime::TypeId Type() const override { return platform::runtime::TypeId::Of<Self>(); }
	Zarnok::BuffValueType BuffType() const override { return Kind; }
	const BuffHandlerType& HandlerType() const override { return BuffHandlerType::Of<THandler>(); }
};

// The buff values. Every number is a float, also for the int kinds; a percentage is a fraction (0.25 is +25 %).
// The float kinds fold into float stats and the int kinds into int stats; no buff folds into a bool stat.

class AbsoluteBuff final
	: public KindedBuff<AbsoluteBuff, BuffValueOf<float>, AbsoluteBuffHandler, Zarnok::BuffValueType::NumericAbsolute>
{
public:
	using KindedBuff::KindedBuff;
};

class PercentageBuff final : public KindedBuff<PercentageBuff, BuffValueOf<float>, PercentageBuffHandler,
                                               Zarnok::BuffValueType::NumericPercentage>
{
public:
	using KindedBuff::KindedBuff;
};

class ReplacingBuff final : public KindedBuff<ReplacingBuff, BuffValueOf<float>, ReplacingBuffHandler,
                                              Zarnok::BuffValueType::NumericReplacing>
{
public:
	using KindedBuff::KindedBuff;
};

class IntAbsoluteBuff final : public KindedBuff<IntAbsoluteBuff, BuffValueOf<float>, IntAbsoluteBuffHandler,
                                                Zarnok::BuffValueType::IntNumericAbsolute>
{
public:
	using KindedBuff::KindedBuff;
};

class IntPercentageBuff final : public KindedBuff<IntPercentageBuff, BuffValueOf<float>, IntPercentageBuffHandler,
                                                  Zarnok::BuffValueType::IntNumericPercentage>
{
public:
	using KindedBuff::KindedBuff;
};

class AbsoluteBuffRange final : public KindedBuff<AbsoluteBuffRange, BuffValueRange<float>, AbsoluteBuffRangeHandler,
                                                  Zarnok::BuffValueType::NumericAbsoluteRange>
{
public:
	using KindedBuff::KindedBuff;
};

class IntAbsoluteBuffRange final
	: public KindedBuff<IntAbsoluteBuffRange, BuffValueRange<float>, IntAbsoluteBuffRangeHandler,
                        Zarnok::BuffValueType::NumericAbsoluteRange>
{
public:
	using KindedBuff::KindedBuff;
};

class PercentageBuffRange final
	: public KindedBuff<PercentageBuffRange, BuffValueRange<float>, PercentageBuffRangeHandler,
                        Zarnok::BuffValueType::NumericPercentageRange>
{
public:
	using KindedBuff::KindedBuff;
};

class IntPercentageBuffRange final
	: public KindedBuff<IntPercentageBuffRange, BuffValueRange<float>, IntPercentageBuffRangeHandler,
                        Zarnok::BuffValueType::NumericPercentageRange>
{
public:
	using KindedBuff::KindedBuff;
};

} // namespace Kuv::Stats
