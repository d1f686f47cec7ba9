#pragma once

#include "platform/core/Component.h"

namespace Zarnok
{

class StorageController;

/// The two storages of a hero or bot: its equipment (four slots in slot order) and its backpack, each bound on a
/// child object. Added by PlayerStorages when the unit spawns.
class UnitStorages final : public platform::core::Component
{
public:
	StorageController* Equipment = nullptr;
	StorageController* Backpack = nullptr;
};

} // namespace Zarnok
