#pragma once

#include "shared_logic/engine/Decimal.h"
#include "shared_logic/engine/SharedLogicModule.h"

#include <cstdint>
#include <span>
#include <vector>

namespace TavrikLib::SharedLogic::Modules
{

/// The profile's generator. Wire: [RandomSeed]; a new profile's state is 91 <seed>.
struct RandomModuleState
{
	int32_t RandomSeed = 0;
};
ZARNOK_WIRE_RECORD(RandomModuleState, ZARNOK_WIRE_KEY(0, RandomSeed));

/// The one source of chance whose draws the backend repeats: seed = (seed * 9301 + 49297) % 233280, with exact
/// decimal results. No commands; other modules draw inside their commands and default states.
class RandomModule : public SharedLogicBase::SharedLogicModule<RandomModuleState>
{
public:
	using Decimal = SharedLogicBase::Decimal;
	/// The generator's modulus.
	static constexpr int32_t MaxSeed = 233280;

	explicit RandomModule(SharedLogicBase::ModuleContext& context) : SharedLogicModule(context) {}

	/// Seeds from bytes 12..15 of the player id (little-endian int32), |value % 233280|.
	void MakeDefaultState() override;
	/// 1000: the seed exists before any other default state draws from it.
	int32_t MakeDefaultStatePriority() const override { return 1000; }

	/// The seed a player id gives: bytes 12..15 little-endian, remainder by MaxSeed, absolute value. 0 for fewer
	/// than 16 bytes.
	static int32_t SeedOfPlayerId(std::span<const uint8_t> playerIdBytes);
	/// The seed that follows `seed` (64-bit arithmetic, truncating remainder).
	static int32_t NextSeed(int32_t seed);

	/// Advances the seed once; the new seed / 233280, in [0, 1).
	Decimal Random();
	/// Random() * max truncated toward zero: 0..max-1 for max > 0, max+1..0 for max < 0.
	int32_t RandomInt(int32_t max);
	/// min + RandomInt(max - min).
	int32_t RandomInt(int32_t min, int32_t max);
	/// min + Random() * |max - min|.
	Decimal RandomDecimal(const Decimal& min, const Decimal& max);
	/// Fills data from index 0 with RandomInt(255) each (so 0..254); an empty span draws nothing.
	void RandomBytes(std::span<uint8_t> data);

	/// The weighted walk with r = Random(); nullptr when nothing is picked (see ChooseByPredefinedRandom).
	template <class T, class WeightOf>
	const T* ChooseByRandom(std::span<const T> collection, WeightOf weight)
	{
		return ChooseByPredefinedRandom(collection, weight, Random());
	}

	/// t = r * (sum of weights); walking in order, picks the first element whose weight is above t, else t -= its
	/// weight. nullptr for an empty collection, all-zero weights or a walk that ends without a pick. Throws
	/// DecimalOverflowError when the weights overflow the decimal range.
	template <class T, class WeightOf>
	static const T* ChooseByPredefinedRandom(std::span<const T> collection, WeightOf weight, const Decimal& r)
	{
		Decimal sum;
		for (const T& element : collection)
		{
			sum = sum + weight(element);
		}
		Decimal t = r * sum;
		for (const T& element : collection)
		{
			const Decimal elementWeight = weight(element);
			if (t < elementWeight)
			{
				return &element;
			}
			t = t - elementWeight;
		}
		return nullptr;
	}

	/// list[RandomInt(0, size)]; throws IndexOutOfRangeError for an empty list.
	template <class T>
	const T& RandomElement(std::span<const T> list)
	{
		const int32_t index = RandomInt(0, static_cast<int32_t>(list.size()));
		if (list.empty() || index < 0 || static_cast<std::size_t>(index) >= list.size())
		{
			ThrowIndexOutOfRange();
		}
		return list[static_cast<std::size_t>(index)];
	}

private:
	[[noreturn]] static void ThrowIndexOutOfRange();
};

} // namespace TavrikLib::SharedLogic::Modules
