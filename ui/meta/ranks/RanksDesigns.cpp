/*
 * Looks up the colours and texts of rank badges and reward cards by state, and describes the asset
 * holding them to the document system. RegisterTypes has to run before such an asset can be read
 * from a document. Both Get overloads then pass their own list to FindDesign, which scans it in
 * stored order and throws when no record has the state. The results are references into the
 * asset's vectors, so they hold only while the asset lives and its lists stay unchanged.
 */
#include "ui/meta/ranks/RanksDesigns.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"

#include <stdexcept>

namespace Zarnok::UI
{
namespace
{

// Works for both record types because each has a state field comparable with State. With two
// records for one state, the later one is never reached.
template <class Design, class State>
const Design& FindDesign(const std::vector<Design>& designs, State state, const char* designName)
{
	for (const Design& design : designs)
	{
		if (design.state == state)
		{
			return design;
		}
	}
	// A value without a described name shows as '?'.
	throw std::runtime_error(std::string("Missing ") + designName + " matching state '" +
	                         std::string(platform::runtime::EnumName(state).value_or("?")) + "'!");
}

} // namespace

void RanksRewardsWidgetsDesignsContainer::RegisterTypes()
{
	using platform::core::DocumentTypes;
	if (platform::runtime::TypeRegistry::Of<RanksRewardsWidgetsDesignsContainer>() != nullptr)
	{
		return;
	}
	// The two record types are registered before the asset, whose vector fields are made of them.
	DocumentTypes::RegisterRecord<RankDisplayDesign>("RankDisplayDesign", "Zarnok.UI.RankDisplayDesign")
		.Field("state", &RankDisplayDesign::state)
		.Field("backColor", &RankDisplayDesign::backColor)
		.Field("iconColor", &RankDisplayDesign::iconColor)
		.Field("nameColor", &RankDisplayDesign::nameColor);
	DocumentTypes::RegisterRecord<RankRewardDisplayDesign>("RankRewardDisplayDesign", "Zarnok.UI.RankRewardDisplayDesign")
		.Field("state", &RankRewardDisplayDesign::state)
		.Field("infoColor", &RankRewardDisplayDesign::infoColor)
		.Field("enableGlow", &RankRewardDisplayDesign::enableGlow)
		.Field("backColor", &RankRewardDisplayDesign::backColor)
		.Field("frameColor", &RankRewardDisplayDesign::frameColor)
		.Field("previewColor", &RankRewardDisplayDesign::previewColor)
		.Field("hintTextColor", &RankRewardDisplayDesign::hintTextColor)
		.Field("hintFillColor", &RankRewardDisplayDesign::hintFillColor)
		.Field("hintLocKey", &RankRewardDisplayDesign::hintLocKey);
	DocumentTypes::RegisterConfigAsset<RanksRewardsWidgetsDesignsContainer>("RanksRewardsWidgetsDesignsContainer",
	                                                                        "Zarnok.UI.RanksRewardsWidgetsDesignsContainer")
		.Field("rewardsDisplayDesigns", &RanksRewardsWidgetsDesignsContainer::rewardsDisplayDesigns)
		.Field("ranksDisplayDesigns", &RanksRewardsWidgetsDesignsContainer::ranksDisplayDesigns);
}

const RankDisplayDesign& RanksRewardsWidgetsDesignsContainer::Get(RankDisplayState state) const
{
	return FindDesign(ranksDisplayDesigns, state, "RankDisplayDesign");
}

// The enum type of the argument picks the list: RankRewardDisplayState::Claimed searches
// rewardsDisplayDesigns.
const RankRewardDisplayDesign& RanksRewardsWidgetsDesignsContainer::Get(RankRewardDisplayState state) const
{
	return FindDesign(rewardsDisplayDesigns, state, "RankRewardDisplayDesign");
}

} // namespace Zarnok::UI
