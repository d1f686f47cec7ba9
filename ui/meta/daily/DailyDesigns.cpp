/*
 * Picks the look of a quest or reward card by its state, and describes both design assets to the
 * document system. The two containers share FindDesign, which tries the first design of the state,
 * then the container's default, then throws. Get returns a reference into the container, so a
 * result is good only while the container and its elements stay in place.
 */
#include "ui/meta/daily/DailyDesigns.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/Enum.h"
#include "platform/runtime/TypeRegistry.h"

#include <stdexcept>

namespace Zarnok::UI
{
namespace
{

// Works on a container that can be iterated, whose designs have a state and whose GetDefault
// returns a pointer. designName is used only in the error text.
template <class Container, class State>
const auto& FindDesign(const Container& container, State state, const char* designName)
{
	for (const auto& design : container)
	{
		// The first match wins: of two designs for the same state, the second is not reached.
		if (design.state == state)
		{
			return design;
		}
	}
	// A state without a design is not an error: with entries for InProgress and RewardClaimed in
	// that order, RewardAvailable gets the InProgress look, its button settings included.
	if (const auto* fallback = container.GetDefault())
	{
		return *fallback;
	}
	// Reached only when GetDefault gives null, which both containers do just when empty. A state
	// value without a name is printed as "?".
	throw std::runtime_error(std::string("Missing '") + designName + "' matching state '" +
	                         std::string(platform::runtime::EnumName(state).value_or("?")) + "'!");
}

} // namespace

void DailyQuestWidgetsDesignsContainer::RegisterTypes()
{
	using platform::core::DocumentTypes;
	if (platform::runtime::TypeRegistry::Of<DailyQuestWidgetsDesignsContainer>() != nullptr)
	{
		return;
	}
	// Type and field names are given as strings, so renaming a C++ member does not change the name
	// registered for it.
	DocumentTypes::RegisterRecord<DailyQuestWidgetDesing>("DailyQuestWidgetDesing", "Zarnok.UI.DailyQuestWidgetDesing")
		.Field("state", &DailyQuestWidgetDesing::state)
		.Field("backColor", &DailyQuestWidgetDesing::backColor)
		.Field("frameColor", &DailyQuestWidgetDesing::frameColor)
		.Field("fillColor", &DailyQuestWidgetDesing::fillColor)
		.Field("itemIconColor", &DailyQuestWidgetDesing::itemIconColor)
		.Field("itemTextColor", &DailyQuestWidgetDesing::itemTextColor)
		.Field("itemGlowEnabled", &DailyQuestWidgetDesing::itemGlowEnabled)
		.Field("buttonInteractable", &DailyQuestWidgetDesing::buttonInteractable)
		.Field("buttonTextKey", &DailyQuestWidgetDesing::buttonTextKey)
		.Field("buttonTextColor", &DailyQuestWidgetDesing::buttonTextColor)
		.Field("buttonImageColor", &DailyQuestWidgetDesing::buttonImageColor);
	auto builder = DocumentTypes::RegisterConfigAsset<DailyQuestWidgetsDesignsContainer>(
		"DailyQuestWidgetsDesignsContainer", "Zarnok.UI.DailyQuestWidgetsDesignsContainer");
	// The designs are declared through this call on the asset's builder, not by a Field call, and
	// their record is already registered above.
	DeclareCollection(builder);
}

const DailyQuestWidgetDesing* DailyQuestWidgetsDesignsContainer::GetDefault() const
{
	// The count is checked before index 0 is read. Since the first entry is the fallback,
	// reordering the asset changes the look of states that have no design.
	return Count() > 0 ? &(*this)[0] : nullptr;
}

const DailyQuestWidgetDesing& DailyQuestWidgetsDesignsContainer::Get(DailyQuestWidgetState state) const
{
	return FindDesign(*this, state, "DailyQuestWidgetDesing");
}

void DailyRewardsWidgetsDesignContainer::RegisterTypes()
{
	using platform::core::DocumentTypes;
	// Each container checks for its own type, so the two can be registered in either order.
	if (platform::runtime::TypeRegistry::Of<DailyRewardsWidgetsDesignContainer>() != nullptr)
	{
		return;
	}
	DocumentTypes::RegisterRecord<DailyRewardWidgetDesign>("DailyRewardWidgetDesign",
	                                                       "Zarnok.UI.DailyRewardWidgetDesign")
		.Field("state", &DailyRewardWidgetDesign::state)
		.Field("enableGlow", &DailyRewardWidgetDesign::enableGlow)
		.Field("backColor", &DailyRewardWidgetDesign::backColor)
		.Field("frameColor", &DailyRewardWidgetDesign::frameColor)
		.Field("dayTextColor", &DailyRewardWidgetDesign::dayTextColor)
		.Field("infoTextColor", &DailyRewardWidgetDesign::infoTextColor)
		.Field("previewColor", &DailyRewardWidgetDesign::previewColor)
		.Field("hintFillColor", &DailyRewardWidgetDesign::hintFillColor)
		.Field("hintTextKey", &DailyRewardWidgetDesign::hintTextKey)
		.Field("hintInlineIcon", &DailyRewardWidgetDesign::hintInlineIcon)
		.Field("hintTextColor", &DailyRewardWidgetDesign::hintTextColor);
	auto builder = DocumentTypes::RegisterConfigAsset<DailyRewardsWidgetsDesignContainer>(
		"DailyRewardsWidgetsDesignContainer", "Zarnok.UI.DailyRewardsWidgetsDesignContainer");
	DeclareCollection(builder);
}

const DailyRewardWidgetDesign* DailyRewardsWidgetsDesignContainer::GetDefault() const
{
	return Count() > 0 ? &(*this)[0] : nullptr;
}

const DailyRewardWidgetDesign& DailyRewardsWidgetsDesignContainer::Get(
	TavrikLib::SharedLogic::Modules::DailyRewardState state) const
{
	return FindDesign(*this, state, "DailyRewardWidgetDesign");
}

} // namespace Zarnok::UI
