#pragma once

#include "match/ai/behaviour/UnitAiBehaviour.h"
#include "match/net/protocol/ProtocolEnums.h"
#include "platform/bt/Task.h"

#include <cstdint>

namespace Zarnok
{

/// AI target type bits: 1 shifted left by the unit's assignment type; 255 takes every type.
inline constexpr int AllTargetTypes = 255;

/// True when the low 8 bits of mask hold the bit of type.
inline bool ContainsTargetType(int mask, ZarnokProtocol::UnitAssignmentType type)
{
	return (mask & 0xFF & (1 << static_cast<int>(type))) != 0;
}

/// A task of a unit's tree: UnitOwner is the tree as a UnitAiBehaviour, nullptr in another kind of tree.
template <class Base>
class UnitTask : public Base
{
public:
	UnitAiBehaviour* UnitOwner() const { return dynamic_cast<UnitAiBehaviour*>(this->Owner()); }
	/// The unit the owning tree thinks for; nullptr without one.
	Unit* OwnerUnit() const
	{
		const UnitAiBehaviour* brain = UnitOwner();
		return brain != nullptr ? brain->OwnerUnit() : nullptr;
	}
};

using UnitAction = UnitTask<platform::bt::Action>;
using UnitConditional = UnitTask<platform::bt::Conditional>;

} // namespace Zarnok
