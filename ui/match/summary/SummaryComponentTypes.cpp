/*
 * Registers the end-of-raid components with the document type registry, pairing each C++ type with
 * a short and a qualified name and its template fields with member pointers. All of it runs inside
 * one lambda that initialises a function-local static, so later calls do nothing more.
 */
#include "ui/match/summary/SummaryComponentTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/match/summary/LeaveButton.h"
#include "ui/match/summary/RespawnButton.h"
#include "ui/match/summary/SpectatorOverlay.h"
#include "ui/match/summary/SummaryOverlay.h"

namespace Zarnok::UI
{

void RegisterSummaryComponentTypes()
{
	// C++ runs this initialiser once, on the first call, and makes concurrent first callers wait
	// for it. The bool has no meaning of its own; it gives the lambda something to initialise.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		// The string names the field and the member pointer says where it lives, so the two can be
		// renamed separately. The overlay's private manager handles and definitions are left out
		// because OnEnable fills them.
		DocumentTypes::RegisterComponent<SummaryOverlay>("SummaryOverlay", "Zarnok.UI.SummaryOverlay")
			.Field("resultText", &SummaryOverlay::resultText)
			.Field("resultSprites", &SummaryOverlay::resultSprites)
			.Field("killerInfoObject", &SummaryOverlay::killerInfoObject)
			.Field("killerNameText", &SummaryOverlay::killerNameText)
			.Field("usedWeaponObject", &SummaryOverlay::usedWeaponObject)
			.Field("usedWeaponText", &SummaryOverlay::usedWeaponText)
			.Field("timeText", &SummaryOverlay::timeText)
			.Field("chestsText", &SummaryOverlay::chestsText)
			.Field("damageDealtText", &SummaryOverlay::damageDealtText)
			.Field("damageReceivedText", &SummaryOverlay::damageReceivedText)
			.Field("killedMonstersText", &SummaryOverlay::killedMonstersText)
			.Field("killedPlayersText", &SummaryOverlay::killedPlayersText)
			.Field("extractedColor", &SummaryOverlay::extractedColor)
			.Field("extractedColor2", &SummaryOverlay::extractedColor2)
			.Field("killedColor", &SummaryOverlay::killedColor)
			.Field("killedColor2", &SummaryOverlay::killedColor2);
		// No fields are listed, as this type adds none to its base.
		DocumentTypes::RegisterComponent<SpectatorOverlay>("SpectatorOverlay", "Zarnok.UI.SpectatorOverlay");
		DocumentTypes::RegisterComponent<LeaveButton>("LeaveButton", "Zarnok.UI.LeaveButton")
			.Field("button", &LeaveButton::button);
		DocumentTypes::RegisterComponent<RespawnButton>("RespawnButton", "Zarnok.UI.RespawnButton")
			.Field("button", &RespawnButton::button);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
