#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

#include <span>
#include <vector>

namespace Zarnok::UI
{

/// Keeps the children of its object on slot positions: child i takes slot i's world position and rotation (and
/// its size, when set to), for as many children as there are slots; twice a frame, after the update and after
/// all updates.
class SlotItemAligner final : public platform::core::Component
{
public:
	void SetSlots(std::vector<platform::core::Transform*> value, bool setSize);
	std::span<const platform::core::Handle<platform::core::Transform>> Slots() const { return slots; }
	/// Aligns to these slots instead, at once; an empty list goes back to the own slots.
	void OverrideSlots(std::vector<platform::core::Transform*> value);
	void Align();

protected:
	void Update() override { Align(); }
	void LateUpdate() override { Align(); }

private:
	std::vector<platform::core::Handle<platform::core::Transform>> slots;
	std::vector<platform::core::Handle<platform::core::Transform>> overridenSlots;
	bool setSize = false;
};

} // namespace Zarnok::UI
