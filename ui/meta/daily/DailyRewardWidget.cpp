/*
 * Fills one day card from the reward definitions and restyles it by the day's state. Initialize
 * has to run first: without definitions DisplayContent returns with nothing changed, and without
 * designs DisplayState throws. DisplayContent resolves the day's reward to an item and shows that
 * item's name and icon, while DisplayState sets colours, the glow and the hint strip and leaves
 * the day and name wording alone. Bad data is reported by exception, so the caller decides whether
 * one broken card matters to the rest.
 */
#include "ui/meta/daily/DailyRewardWidget.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/runtime/Enum.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/daily/DailyDesigns.h"

#include <charconv>
#include <stdexcept>

namespace Zarnok::UI
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

/// The amount of an item reward: decimal text, 1 when it is not a number.
int32_t AmountOf(const std::string& text)
{
	int32_t amount = 1;
	const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
	// The parse must use up the whole text: "5" gives 5, but "5x" stops early and gives 1, as do
	// an empty text and a number too large for int32_t. Zero and negative numbers pass through
	// unchanged.
	return error == std::errc() && end == text.data() + text.size() ? amount : 1;
}

} // namespace

void DailyRewardWidget::Initialize()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	designs = container.Resolve<DailyRewardsWidgetsDesignContainer>();
	localization = container.Resolve<TavrikLib::Localization::ILocalization>();
	definitions = container.Resolve<Zarnok::Definitions>();
	const auto gui = container.Resolve<ZarnokGui>();
	// Only a bare pointer is kept, and the share in gui ends with this method, so the sprites
	// database must be kept alive elsewhere for as long as the card uses it.
	sprites = gui != nullptr ? gui->Sprites() : nullptr;
}

void DailyRewardWidget::DisplayContent(int32_t dayIndex)
{
	if (definitions == nullptr)
	{
		return;
	}
	// The index counts from zero while the texts count from one: index 0 is shown as day 1, and a
	// bad index 7 is reported as day 8.
	if (dayIndex < 0 || static_cast<std::size_t>(dayIndex) >= definitions->DailyRewardDefs.size())
	{
		throw std::runtime_error("There is no daily reward for day " + std::to_string(dayIndex + 1));
	}
	const Zarnok::DailyRewardDef& reward = definitions->DailyRewardDefs[static_cast<std::size_t>(dayIndex)];
	if (dayText)
	{
		// Written before the reward is resolved, so the day number still appears when a lookup
		// below throws.
		dayText->SetText(Text("Day") + " " + std::to_string(dayIndex + 1));
	}
	std::string itemId;
	int32_t amount = 1;
	switch (reward.Type)
	{
		case Zarnok::DailyRewardType::Recipe:
		{
			const Zarnok::CraftDef* const* recipe = definitions->CraftDefDict.Find(reward.ParamA);
			if (recipe == nullptr)
			{
				throw std::runtime_error("Daily reward recipe '" + reward.ParamA + "' is not in the definitions");
			}
			// The recipe's own Id serves as the item id in the lookup below, and the amount stays
			// 1.
			itemId = (*recipe)->Id;
			break;
		}
		case Zarnok::DailyRewardType::Item:
			itemId = reward.ParamA;
			amount = AmountOf(reward.ParamB);
			break;
		default:
			throw std::runtime_error("Missing logic of displaying content for 'DailyRewardType." +
			                         std::to_string(static_cast<int32_t>(reward.Type)) + "'!");
	}
	const Zarnok::ItemDef* const* item = definitions->ItemDefDict.Find(itemId);
	// Both reward types meet here, so the name and picture are written only once the item is known
	// to exist; a throw leaves their earlier contents in place.
	if (item == nullptr)
	{
		throw std::runtime_error("Daily reward item '" + itemId + "' is not in the definitions");
	}
	if (nameText)
	{
		// An amount of 5 adds " x5" to the name; 1 or less adds nothing.
		nameText->SetText(Text((*item)->NameLocKey) + (amount > 1 ? " x" + std::to_string(amount) : ""));
	}
	if (previewImage && sprites != nullptr)
	{
		previewImage->SetSprite(sprites->GetSprite((*item)->IconName));
	}
}

void DailyRewardWidget::DisplayState(M::DailyRewardState state)
{
	// Thrown before any part is restyled, so the card keeps its former look.
	if (designs == nullptr)
	{
		throw std::runtime_error("Missing 'DailyRewardWidgetDesign' matching state '" +
		                         std::string(platform::runtime::EnumName(state).value_or("?")) + "'!");
	}
	const DailyRewardWidgetDesign& design = designs->Get(state);
	if (dayText)
	{
		dayText->SetColor(design.dayTextColor);
	}
	if (nameText)
	{
		nameText->SetColor(design.infoTextColor);
	}
	if (frameImage)
	{
		frameImage->SetColor(design.frameColor);
	}
	if (backImage)
	{
		backImage->SetColor(design.backColor);
	}
	if (glowObject)
	{
		glowObject->SetActive(design.enableGlow);
	}
	if (previewImage)
	{
		previewImage->SetColor(design.previewColor);
	}
	if (hintText)
	{
		// The icon needs both a name in the design and a state other than Available; an available
		// day shows the text alone even if its design names an icon.
		const std::string prefix = state != M::DailyRewardState::Available && !design.hintInlineIcon.empty()
		                               ? "<sprite name=\"" + design.hintInlineIcon + "\" tint=1> "
		                               : "";
		hintText->SetText(prefix + Text(design.hintTextKey));
		hintText->SetColor(design.hintTextColor);
	}
	if (hintFillImage)
	{
		hintFillImage->SetColor(design.hintFillColor);
	}
}

void DailyRewardWidget::OnEnable()
{
	if (button)
	{
		// OnDisable removes the same binding, so hiding and showing the card again does not add up
		// listeners.
		button->OnClick().AddListener(BindMethod<&DailyRewardWidget::OnClick>(this));
	}
}

void DailyRewardWidget::OnDisable()
{
	if (button)
	{
		button->OnClick().RemoveListener(BindMethod<&DailyRewardWidget::OnClick>(this));
	}
}

std::string DailyRewardWidget::Text(const std::string& key) const
{
	// Falls back to the raw key when no localisation was resolved.
	return localization != nullptr ? localization->Get(key) : key;
}

} // namespace Zarnok::UI
