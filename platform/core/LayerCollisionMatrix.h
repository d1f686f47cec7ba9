#pragma once

#include <array>
#include <cstdint>

namespace platform::core
{

/// Which layer pairs produce contacts, as data: symmetric, every pair on by default.
class LayerCollisionMatrix
{
public:
	/// True when objects on layers a and b collide. Asserts that both are in 0..31.
	bool ShouldCollide(int a, int b) const;
	/// Turns the pair (a, b) and (b, a) on or off. Asserts that both are in 0..31.
	void SetCollision(int a, int b, bool collide);
	/// The mask of the layers that collide with this layer. Asserts that it is in 0..31.
	std::uint32_t CollisionMask(int layer) const;
	/// Every pair on again.
	void Reset() { rows.fill(AllLayers); }

	bool operator==(const LayerCollisionMatrix&) const = default;

private:
	static constexpr std::uint32_t AllLayers = 0xFFFFFFFFu;
	std::array<std::uint32_t, 32> rows = MakeAllOn();

	static constexpr std::array<std::uint32_t, 32> MakeAllOn()
	{
		std::array<std::uint32_t, 32> all{};
		all.fill(AllLayers);
		return all;
	}
};

} // namespace platform::core
