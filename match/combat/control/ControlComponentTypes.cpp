/*
 * Registers the control components for use in documents, each under a short name and a qualified
 * type name; AutoFireController registers its own types first, on every call.
 */
#include "match/combat/control/ControlComponentTypes.h"

#include "match/combat/control/AutoFireController.h"
#include "match/combat/control/SimpleTarget.h"
#include "match/combat/control/UnitTriggerBounds.h"
#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

namespace Zarnok
{

void RegisterControlComponentTypes()
{
	using platform::core::DocumentTypes;
	AutoFireController::RegisterTypes();
	// SimpleTarget is registered last, so finding it here means the registrations before it have
	// run; keep it last.
	if (platform::runtime::TypeRegistry::Of<SimpleTarget>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterComponent<UnitTriggerBounds>("UnitTriggerBounds", "Zarnok.Match.UnitTriggerBounds");
	DocumentTypes::RegisterComponent<LocalHeroTriggerBounds>("LocalHeroTriggerBounds",
	                                                         "Zarnok.Match.LocalHeroTriggerBounds");
	DocumentTypes::RegisterComponent<SimpleTarget>("SimpleTarget", "Zarnok.Match.SimpleTarget");
}

} // namespace Zarnok
