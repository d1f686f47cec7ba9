/*
 * Paints one quest card from a definition, a state and a score, and passes clicks on its button
 * out through onClickClaim. Inject comes first, because it fills the service pointers that the
 * display methods read: without it DisplayState throws and DisplayContent has no icon or
 * description to show. The state picks a design, which supplies the colours, the glow and the
 * button's label. Scene handles are tested before use, so a layout may leave parts out. The card
 * does not keep its quest's id, so its owner has to map the card back to a quest.
 */
#include "ui/meta/daily/DailyQuestWidget.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/meta/MapsDesignsContainer.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/daily/DailyQuestsUtils.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

void DailyQuestWidget::DisplayContent(const Zarnok::DailyQuestDef& quest)
{
	if (itemImage && sprites != nullptr && definitions != nullptr)
	{
		// Find yields a pointer to the stored pointer, or null for an id it lacks, hence the
		// double dereference. An unknown reward leaves the present sprite in place.
		if (const Zarnok::ItemDef* const* item = definitions->ItemDefDict.Find(quest.RewardId))
		{
			itemImage->SetSprite(sprites->GetSprite((*item)->IconName));
		}
	}
	if (itemText)
	{
		// An amount of 3 reads "x3". Below 2 the text is set to empty rather than skipped, which
		// clears what a reused card showed before.
		itemText->SetText(quest.RewardAmount >= 2 ? "x" + std::to_string(quest.RewardAmount) : "");
	}
	if (descriptionText && localization != nullptr && definitions != nullptr)
	{
		descriptionText->SetText(
			DailyQuestsUtils::GetFormattedLocalizedDescriptionText(quest, *localization, mapsDesigns.get(), *definitions));
	}
}

void DailyQuestWidget::DisplayState(DailyQuestWidgetState value)
{
	// Tested before anything changes, so a card without designs keeps its former state and look
	// when this throws.
	if (designs == nullptr)
	{
		throw std::runtime_error("Missing 'DailyQuestWidgetDesing' matching state '" +
		                         std::string(platform::runtime::EnumName(value).value_or("?")) + "'!");
	}
	const DailyQuestWidgetDesing& design = designs->Get(value);
	state = value;
	if (backImage)
	{
		backImage->SetColor(design.backColor);
	}
	if (frameImage)
	{
		frameImage->SetColor(design.frameColor);
	}
	if (progressFillImage)
	{
		progressFillImage->SetColor(design.fillColor);
	}
	if (itemImage)
	{
		itemImage->SetColor(design.itemIconColor);
	}
	if (itemText)
	{
		itemText->SetColor(design.itemTextColor);
	}
	if (itemGlow)
	{
		itemGlow->SetActive(design.itemGlowEnabled);
	}
	if (buttonText)
	{
		// The icon is a rich-text tag put before the localised label; a claimable quest shows the
		// label alone.
		const char* prefix = value == DailyQuestWidgetState::RewardClaimed ? "<sprite name=\"checkmark\" tint=1> "
		                     : value == DailyQuestWidgetState::InProgress  ? "<sprite name=\"lock\" tint=1> "
		                                                                   : "";
		buttonText->SetText(prefix + Text(design.buttonTextKey));
		buttonText->SetColor(design.buttonTextColor);
	}
	if (buttonImage)
	{
		buttonImage->SetColor(design.buttonImageColor);
		// The two button images take turns: this one is active while the reward can be claimed,
		// buttonImageClaimed otherwise, which includes a quest still in progress.
		buttonImage->Object().SetActive(value == DailyQuestWidgetState::RewardAvailable);
	}
	if (buttonImageClaimed)
	{
		buttonImageClaimed->Object().SetActive(value != DailyQuestWidgetState::RewardAvailable);
	}
	if (button)
	{
		button->SetInteractable(design.buttonInteractable);
	}
}

void DailyQuestWidget::DisplayProgress(int32_t currentPoints, const Zarnok::DailyQuestDef& quest)
{
	if (progressFillImage)
	{
		// The casts avoid integer division: 3 of 12 points fill 0.25, not 0. A target of zero or
		// less has no usable ratio and shows a full bar.
		progressFillImage->SetFillAmount(
			quest.TargetPoints > 0 ? static_cast<float>(currentPoints) / static_cast<float>(quest.TargetPoints) : 1.0f);
	}
	if (progressText)
	{
		progressText->SetText(std::to_string(currentPoints) + "/" + std::to_string(quest.TargetPoints));
	}
}

void DailyQuestWidget::DisplayProgressCompleted()
{
	if (progressText)
	{
		progressText->SetText(Text("Completed"));
	}
	if (progressFillImage)
	{
		progressFillImage->SetFillAmount(1.0f);
	}
}

// Adds no listeners and only replaces pointers and image settings, so repeating it on a pooled
// card piles nothing up.
void DailyQuestWidget::Inject()
{
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	designs = container.Resolve<DailyQuestWidgetsDesignsContainer>();
	localization = container.Resolve<TavrikLib::Localization::ILocalization>();
	definitions = container.Resolve<Zarnok::Definitions>();
	mapsDesigns = container.Resolve<MapsDesignsContainer>();
	const auto gui = container.Resolve<ZarnokGui>();
	sprites = gui != nullptr ? gui->Sprites() : nullptr;
	// A document cannot name an image's type (its "type" is the component's), so the bar is made a fill here.
	if (progressFillImage)
	{
		progressFillImage->SetType(platform::ui::Image::Type::Filled);
		progressFillImage->SetFillMethod(platform::ui::Image::FillMethod::Horizontal);
	}
}

void DailyQuestWidget::OnEnable()
{
	if (button)
	{
		// Paired with the removal in OnDisable, which must bind the same method and object to
		// match this listener.
		button->OnClick().AddListener(BindMethod<&DailyQuestWidget::ClickClaim>(this));
	}
}

void DailyQuestWidget::OnDisable()
{
	if (button)
	{
		button->OnClick().RemoveListener(BindMethod<&DailyQuestWidget::ClickClaim>(this));
	}
}

std::string DailyQuestWidget::Text(const std::string& key) const
{
	// Without a localisation the key itself is shown.
	return localization != nullptr ? localization->Get(key) : key;
}

} // namespace Zarnok::UI
