/*
 * Fills a rank badge in two independent steps: SetContent writes the place and points, and
 * SetState colours the parts from a design record. Either may be called first, as each resolves
 * the shared services on demand, and neither overwrites what the other set.
 */
#include "ui/meta/ranks/RankDisplay.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/ranks/RanksLadder.h"

#include <algorithm>
#include <stdexcept>

namespace Zarnok::UI
{

void RankDisplay::SetContent(const std::string& rankId)
{
	ResolveDependencies();
	const auto found = std::find_if(ranksSorted.begin(), ranksSorted.end(),
	                                [&rankId](const Zarnok::RankDef* rank) { return rank->Id == rankId; });
	if (found == ranksSorted.end())
	{
		throw std::runtime_error("Missing 'RankDef' matching id '" + rankId + "'!");
	}
	if (nameText)
	{
		// The place is the zero-based position plus one, so the third rank on the ladder shows
		// "3".
		nameText->SetText(std::to_string(found - ranksSorted.begin() + 1));
	}
	if (pointsText)
	{
		// A rank that needs no points shows no number instead of "0".
		pointsText->SetText((*found)->RequiredPoints > 0 ? std::to_string((*found)->RequiredPoints) : "");
	}
}

void RankDisplay::SetState(RankDisplayState state)
{
	ResolveDependencies();
	if (designs == nullptr)
	{
		throw std::runtime_error("Missing RankDisplayDesign matching state '" +
		                         std::string(platform::runtime::EnumName(state).value_or("?")) + "'!");
	}
	const RankDisplayDesign& design = designs->Get(state);
	if (backImage)
	{
		backImage->SetColor(design.backColor);
	}
	if (iconImage)
	{
		iconImage->SetColor(design.iconColor);
	}
	if (nameText)
	{
		nameText->SetColor(design.nameColor);
	}
	if (connectorImage)
	{
		// The connector takes the back colour, so it matches the badge it belongs to.
		connectorImage->SetColor(design.backColor);
	}
}

void RankDisplay::ResolveDependencies()
{
	if (dependenciesResolved)
	{
		return;
	}
	// Set before resolving, so a service absent at this moment stays null for the life of the
	// component and is not looked up again.
	dependenciesResolved = true;
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	designs = container.Resolve<RanksRewardsWidgetsDesignsContainer>();
	definitions = container.Resolve<Zarnok::Definitions>();
	if (definitions != nullptr)
	{
		// The sorted list holds plain pointers, and the definitions member keeps the records
		// behind them alive.
		ranksSorted = RanksLadder(*definitions);
	}
}

} // namespace Zarnok::UI
