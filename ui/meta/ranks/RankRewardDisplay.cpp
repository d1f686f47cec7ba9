/*
 * Fills a reward card from the rank's reward definition and dresses it for its claim state.
 * DisplayContent chooses the name and picture, from a map design or from an item record, while
 * DisplayState sets colours, the hint line and which decorations are active. The two touch
 * different properties and can run in either order, both resolving their services on the first
 * call. Most parts of the card are optional handles and are skipped when unset.
 */
#include "ui/meta/ranks/RankRewardDisplay.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/MapsDesignsContainer.h"

#include <stdexcept>

namespace Zarnok::UI
{

void RankRewardDisplay::DisplayContent(const std::string& rankId)
{
	ResolveDependencies();
	// Without definitions the card is left as it was, whereas a rank missing from loaded
	// definitions is an error.
	if (definitions == nullptr)
	{
		return;
	}
	const Zarnok::RankRewardDef* reward = nullptr;
	for (const Zarnok::RankRewardDef& candidate : definitions->RankRewardDefs)
	{
		if (candidate.RankId == rankId)
		{
			reward = &candidate;
			break;
		}
	}
	if (reward == nullptr)
	{
		throw std::runtime_error("Missing RankRewardDef matching id '" + rankId + "'!");
	}
	std::string name;
	std::string sprite;
	if (reward->RewardType == Zarnok::RankRewardType::Map)
	{
		// Without map designs the raw map id stands in for the name, so the card can still tell
		// maps apart.
		const MapDesign* design = mapsDesigns != nullptr ? &mapsDesigns->GetDesign(reward->RewardParamA) : nullptr;
		name = design != nullptr ? Text(design->nameLocKey) : reward->RewardParamA;
		sprite = design != nullptr ? design->previewSprite : "";
	}
	else
	{
		// Find gives a pointer to the stored pointer, or null for an unknown id, hence the double
		// dereference below.
		const Zarnok::ItemDef* const* item = definitions->ItemDefDict.Find(reward->RewardParamA);
		if (item == nullptr)
		{
			throw std::runtime_error("Rank reward item '" + reward->RewardParamA + "' is not in the definitions");
		}
		name = Text((*item)->NameLocKey);
		// A recipe shows the item's ordinary icon even if that item is a currency. For any other
		// item reward, a currency with the icon "coin" asks for "coin_reward".
		const bool currency =
			reward->RewardType != Zarnok::RankRewardType::Recipe && (*item)->ItemType == Zarnok::ItemType::Currency;
		sprite = currency ? (*item)->IconName + "_reward" : (*item)->IconName;
	}
	if (nameText)
	{
		nameText->SetText(name);
	}
	if (previewImage && sprites != nullptr)
	{
		previewImage->SetSprite(sprites->GetSprite(sprite));
	}
}

void RankRewardDisplay::DisplayState(RankRewardDisplayState state)
{
	ResolveDependencies();
	if (designs == nullptr)
	{
		throw std::runtime_error("Missing RankRewardDisplayDesign matching state '" +
		                         std::string(platform::runtime::EnumName(state).value_or("?")) + "'!");
	}
	const RankRewardDisplayDesign& design = designs->Get(state);
	if (hintText)
	{
		// The prefix is rich-text markup that puts an inline icon before the translated hint. An
		// available reward gets none.
		const char* prefix = state == RankRewardDisplayState::Claimed ? "<sprite name=\"checkmark\" tint=1> "
		                     : state == RankRewardDisplayState::Locked ? "<sprite name=\"lock\" tint=1> "
		                                                               : "";
		hintText->SetText(prefix + Text(design.hintLocKey));
		hintText->SetColor(design.hintTextColor);
	}
	if (hintFillImage)
	{
		hintFillImage->SetColor(design.hintFillColor);
		// The two hint backgrounds are opposites: this one is active for an available reward and
		// the other for both locked and claimed ones, so a new state would fall to the second.
		hintFillImage->Object().SetActive(state == RankRewardDisplayState::Available);
	}
	if (hintFillImage_Claimed)
	{
		hintFillImage_Claimed->Object().SetActive(state != RankRewardDisplayState::Available);
	}
	if (glowGroup)
	{
		glowGroup->SetActive(design.enableGlow);
	}
	for (const platform::core::Handle<platform::ui::Image>& image : backImages)
	{
		// The lists are filled from outside and may hold unset entries.
		if (image)
		{
			image->SetColor(design.backColor);
		}
	}
	for (const platform::core::Handle<platform::ui::Image>& image : frameImages)
	{
		if (image)
		{
			image->SetColor(design.frameColor);
		}
	}
	if (nameText)
	{
		nameText->SetColor(design.infoColor);
	}
	if (previewImage)
	{
		previewImage->SetColor(design.previewColor);
	}
}

void RankRewardDisplay::ResolveDependencies()
{
	if (dependenciesResolved)
	{
		return;
	}
	// Marked as done up front, so resolving happens once even if some service turns out to be
	// null. Each user of these members therefore checks for null or has a fallback.
	dependenciesResolved = true;
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	designs = container.Resolve<RanksRewardsWidgetsDesignsContainer>();
	mapsDesigns = container.Resolve<MapsDesignsContainer>();
	definitions = container.Resolve<Zarnok::Definitions>();
	localization = container.Resolve<TavrikLib::Localization::ILocalization>();
	const auto gui = container.Resolve<ZarnokGui>();
	// This is a plain pointer obtained from the gui object, which is not stored here, so the card
	// does not own the sprites.
	sprites = gui != nullptr ? gui->Sprites() : nullptr;
}

std::string RankRewardDisplay::Text(const std::string& key) const
{
	// Without a localization service the key itself is shown, which keeps the text visible and
	// traceable.
	return localization != nullptr ? localization->Get(key) : key;
}

} // namespace Zarnok::UI
