#pragma once

#include "platform/core/Component.h"

namespace Zarnok
{

/// A place where a hero or bot enters the raid: the object's position and rotation.
class UnitSpawnPoint final : public platform::core::Component
{
};

} // namespace Zarnok
