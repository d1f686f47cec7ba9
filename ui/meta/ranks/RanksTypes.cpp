/*
 * Describes the rank components to the document system, tying each serialized field name to a
 * member. One call covers the whole rank row: the button type and the design asset come first,
 * then the components from the badge up to the screen.
 */
#include "ui/meta/ranks/RanksTypes.h"

#include "platform/core/DocumentTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/ranks/RankDisplay.h"
#include "ui/meta/ranks/RankRewardDisplay.h"
#include "ui/meta/ranks/RankRewardWidget.h"
#include "ui/meta/ranks/RankRewardsScreen.h"
#include "ui/meta/ranks/RanksDesigns.h"

namespace Zarnok::UI
{

void RegisterRanksTypes()
{
	// The language runs a static local's initializer once, even if several threads arrive
	// together, so later calls register nothing. If the lambda throws, the next call runs it again
	// from the top.
	static const bool registered = []
	{
		using platform::core::DocumentTypes;
		// The rate-the-app registration makes this call too, so neither function relies on the
		// other having run.
		NewButton::RegisterTypes();
		RanksRewardsWidgetsDesignsContainer::RegisterTypes();
		// The names are separate strings: renaming a C++ member leaves the name in documents as it
		// was, while changing a string breaks the match with existing documents.
		DocumentTypes::RegisterComponent<RankDisplay>("RankDisplay", "Zarnok.UI.RankDisplay")
			.Field("backImage", &RankDisplay::backImage)
			.Field("iconImage", &RankDisplay::iconImage)
			.Field("nameText", &RankDisplay::nameText)
			.Field("pointsText", &RankDisplay::pointsText)
			.Field("connectorImage", &RankDisplay::connectorImage);
		DocumentTypes::RegisterComponent<RankRewardDisplay>("RankRewardDisplay", "Zarnok.UI.RankRewardDisplay")
			.Field("glowGroup", &RankRewardDisplay::glowGroup)
			.Field("previewImage", &RankRewardDisplay::previewImage)
			.Field("nameText", &RankRewardDisplay::nameText)
			.Field("hintText", &RankRewardDisplay::hintText)
			.Field("hintFillImage", &RankRewardDisplay::hintFillImage)
			.Field("hintFillImage_Claimed", &RankRewardDisplay::hintFillImage_Claimed)
			.Field("backImages", &RankRewardDisplay::backImages)
			.Field("frameImages", &RankRewardDisplay::frameImages);
		DocumentTypes::RegisterComponent<RankRewardWidget>("RankRewardWidget", "Zarnok.UI.RankRewardWidget")
			.Field("rewardButton", &RankRewardWidget::rewardButton)
			.Field("rewardDisplay", &RankRewardWidget::rewardDisplay)
			.Field("rankDisplay", &RankRewardWidget::rankDisplay);
		// Just the public handles and the highlight colour are described here; the screen's
		// widgets, fill step and hint mode are runtime state.
		DocumentTypes::RegisterComponent<RankRewardsScreen>("RankRewardsScreen", "Zarnok.UI.RankRewardsScreen")
			.Field("widgetTemplate", &RankRewardsScreen::widgetTemplate)
			.Field("widgetsParent", &RankRewardsScreen::widgetsParent)
			.Field("currentProgressBar", &RankRewardsScreen::currentProgressBar)
			.Field("currentPointsText", &RankRewardsScreen::currentPointsText)
			.Field("hintText", &RankRewardsScreen::hintText)
			.Field("hintHighlightColor", &RankRewardsScreen::hintHighlightColor);
		return true;
	}();
	(void)registered;
}

} // namespace Zarnok::UI
