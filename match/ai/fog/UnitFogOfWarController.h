#pragma once

#include "platform/core/Component.h"

namespace Zarnok
{

class Unit;

/// The side of the fog a unit stands on, as a controller object under the unit.
class UnitFogOfWarController : public platform::core::Component
{
public:
	virtual void Attach(Unit& /*unit*/) {}
	virtual void Detach(Unit& /*unit*/) {}
};

} // namespace Zarnok
