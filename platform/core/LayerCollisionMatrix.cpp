/*
 * Keeps one 32-bit mask per layer, in which bit b of row a tells whether the pair collides.
 * SetCollision writes both rows, so a query needs to read just one.
 */
#include "platform/core/LayerCollisionMatrix.h"

#include "platform/core/Assert.h"
#include "platform/core/LayerMask.h"

#include <string>

namespace platform::core
{

namespace
{
void AssertLayer(int layer)
{
	Assert(layer >= 0 && layer < LayerMask::LayerCount,
	       "Layer " + std::to_string(layer) + " is outside 0.." + std::to_string(LayerMask::LayerCount - 1));
}
} // namespace

bool LayerCollisionMatrix::ShouldCollide(int a, int b) const
{
	AssertLayer(a);
	AssertLayer(b);
	return LayerMask::Contains(rows[static_cast<std::size_t>(a)], b);
}

void LayerCollisionMatrix::SetCollision(int a, int b, bool collide)
{
	AssertLayer(a);
	AssertLayer(b);
	if (collide)
	{
		// For layers 1 and 4, row 1 gains bit 4 (0x10) and row 4 gains bit 1 (0x2). When a equals
		// b, both statements set the same bit.
		rows[static_cast<std::size_t>(a)] |= LayerMask::MaskOf(b);
		rows[static_cast<std::size_t>(b)] |= LayerMask::MaskOf(a);
	}
	else
	{
		rows[static_cast<std::size_t>(a)] &= ~LayerMask::MaskOf(b);
		rows[static_cast<std::size_t>(b)] &= ~LayerMask::MaskOf(a);
	}
}

std::uint32_t LayerCollisionMatrix::CollisionMask(int layer) const
{
	AssertLayer(layer);
	return rows[static_cast<std::size_t>(layer)];
}

} // namespace platform::core
