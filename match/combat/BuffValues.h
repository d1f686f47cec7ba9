#pragma once

#include "match/combat/BuffBase.h"

namespace Kuv::Stats
{

// The buff values. Every number is a float, also for the int kinds; a percentage is a fraction (0.25 is +25 %).
// The float kinds fold into float stats and the int kinds into int stats; no buff folds into a bool stat.

class AbsoluteBuff final : public BuffValueOf<float>
{
public:
	using BuffValueOf<float>::BuffValueOf;
	platform::runtime::TypeId Type() const override;
	Zarnok::BuffValueType BuffType() const override { return Zarnok::BuffValueType::NumericAbsolute; }
	const BuffHandlerType& HandlerType() const override;
};

class PercentageBuff final : public BuffValueOf<float>
{
public:
	using BuffValueOf<float>::BuffValueOf;
	platform::runtime::TypeId Type() const override;
	Zarnok::BuffValueType BuffType() const override { return Zarnok::BuffValueType::NumericPercentage; }
	const BuffHandlerType& HandlerType() const override;
};

class ReplacingBuff final : public BuffValueOf<float>
{
public:
	using BuffValueOf<float>::BuffValueOf;
	platform::runtime::TypeId Type() const override;
	Zarnok::BuffValueType BuffType() const override { return Zarnok::BuffValueType::NumericReplacing; }
	const BuffHandlerType& HandlerType() const override;
};

class IntAbsoluteBuff final : public BuffValueOf<float>
{
public:
	using BuffValueOf<float>::BuffValueOf;
	platform::runtime::TypeId Type() const override;
	Zarnok::BuffValueType BuffType() const override { return Zarnok::BuffValueType::IntNumericAbsolute; }
	const BuffHandlerType& HandlerType() const override;
};

class IntPercentageBuff final : public BuffValueOf<float>
{
public:
	using BuffValueOf<float>::BuffValueOf;
	platform::runtime::TypeId Type() const override;
	Zarnok::BuffValueType BuffType() const override { return Zarnok::BuffValueType::IntNumericPercentage; }
	const BuffHandlerType& HandlerType() const override;
};

class AbsoluteBuffRange final : public BuffValueRange<float>
{
public:
	using BuffValueRange<float>::BuffValueRange;
	platform::runtime::TypeId Type() const override;
	Zarnok::BuffValueType BuffType() const override { return Zarnok::BuffValueType::NumericAbsoluteRange; }
	const BuffHandlerType& HandlerType() const override;
};

class IntAbsoluteBuffRange final : public BuffValueRange<float>
{
public:
	using BuffValueRange<float>::BuffValueRange;
	platform::runtime::TypeId Type() const override;
	Zarnok::BuffValueType BuffType() const override { return Zarnok::BuffValueType::NumericAbsoluteRange; }
	const BuffHandlerType& HandlerType() const override;
};

class PercentageBuffRange final : public BuffValueRange<float>
{
public:
	using BuffValueRange<float>::BuffValueRange;
	platform::runtime::TypeId Type() const override;
	Zarnok::BuffValueType BuffType() const override { return Zarnok::BuffValueType::NumericPercentageRange; }
	const BuffHandlerType& HandlerType() const override;
};

class IntPercentageBuffRange final : public BuffValueRange<float>
{
public:
	using BuffValueRange<float>::BuffValueRange;
	platform::runtime::TypeId Type() const override;
	Zarnok::BuffValueType BuffType() const override { return Zarnok::BuffValueType::NumericPercentageRange; }
	const BuffHandlerType& HandlerType() const override;
};

} // namespace Kuv::Stats
