/*
 * Binds tab buttons to pages and keeps button colours and the materials overlay in step with the
 * selected tab. Awake builds the tab group, Start subscribes to its changes, and SelectNow
 * switches tabs from code. Both a change event and SelectNow lead to TabGroupOnOnTabChanged, which
 * repaints the buttons and shows or hides the overlay. The tab group must exist before a tab is
 * selected, so Awake has to come first.
 */
#include "ui/meta/shops/ShopScreen.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "libs/utils/D.h"
#include "ui/framework/GuiScreenType.h"
#include "ui/framework/widgets/TabGroup.h"
#include "ui/framework/widgets/TabSwitch.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/shops/ShopTabPage.h"

#include <algorithm>

namespace Zarnok::UI
{

namespace Tabs = Tools::UI::TabGroup;

bool ShopScreen::MaterialsOverlayShouldBeActive() const
{
	if (!tabGroup)
	{
		return false;
	}
	const Tabs::TabContent* selected = tabGroup->SelectedTab().Content;
	// The null test matters: with nothing selected, an unset loot or craft handle would otherwise
	// compare equal to it.
	return selected != nullptr && (selected == _LootContent.Get() || selected == _CraftContent.Get());
}

void ShopScreen::ShowDefaultTab()
{
	SelectNow(_DefaultTabIndex);
}

void ShopScreen::ShowLootTab()
{
	// Unset pages are skipped, so an empty slot cannot match an unset loot handle.
	const auto loot = std::find_if(_TabContents.begin(), _TabContents.end(),
	                               [this](const auto& page) { return page && page.Get() == _LootContent.Get(); });
	D::Assert(_LootContent && loot != _TabContents.end(), "ShopScreen: the template has no loot tab");
	// The distance from the start is the tab index, so a loot page in third place selects tab 2.
	SelectNow(static_cast<int>(loot - _TabContents.begin()));
}

void ShopScreen::TabGroupOnOnTabChanged()
{
	// Painting comes before the flow check, so the colours follow the selection even without a
	// flow controller.
	PaintTabButtons();
	if (flow == nullptr)
	{
		return;
	}
	if (MaterialsOverlayShouldBeActive())
	{
		flow->Show<"MaterialsOverlay">(GuiScreenType::Overlay);
	}
	else
	{
		flow->Hide("MaterialsOverlay");
	}
}

void ShopScreen::OnScreenEvent(ScreenEvent screenEvent)
{
	if (screenEvent == ScreenEvent::Show)
	{
		ShowDefaultTab();
	}
}

void ShopScreen::Awake()
{
	AScreen::Awake();
	// The group reads its tabs when it wakes, so it is made on an inactive object and woken once they are set.
	auto& holder = platform::core::SceneObject::Create("Tabs", &Object());
	holder.SetActive(false);
	tabGroup = &holder.AddComponent<Tabs::TabGroup>();
	std::vector<Tabs::TabMapping> mappings;
	// Surplus buttons or pages are left out: 5 buttons and 4 pages make 4 tabs.
	const std::size_t count = std::min(_TabButtons.size(), _TabContents.size());
	for (std::size_t index = 0; index < count; ++index)
	{
		platform::ui::Button* button = _TabButtons[index].Get();
		ShopTabPage* page = _TabContents[index].Get();
		D::Assert(button != nullptr && page != nullptr, "ShopScreen: tab " + std::to_string(index) +
		                                                    " lacks its button or its page");
		Tabs::TabSwitch* tabSwitch = button->Object().GetComponent<Tabs::TabSwitch>();
		mappings.push_back({tabSwitch != nullptr ? tabSwitch : &button->Object().AddComponent<Tabs::TabSwitch>(),
		                    page});
	}
	tabGroup->SetTabMappings(std::move(mappings));
	// With 3 tabs the index is held to 0..2, so 5 becomes 2. The inner max keeps the upper bound
	// at 0 when there are no tabs, because std::clamp requires low not to exceed high.
	tabGroup->SetDefaultTabIndex(std::clamp(_DefaultTabIndex, 0, std::max(0, static_cast<int>(count) - 1)));
	holder.SetActive(true);
}

void ShopScreen::Start()
{
	tabChangedHandler = tabGroup->OnTabChanged.AddCallable([this] { TabGroupOnOnTabChanged(); });
}

void ShopScreen::OnEnable()
{
	// OnDisable hides the overlay whatever the tab, so re-enabling on the loot or craft page has
	// to bring it back without a tab change.
	if (MaterialsOverlayShouldBeActive() && flow != nullptr)
	{
		flow->Show<"MaterialsOverlay">(GuiScreenType::Overlay);
	}
}

void ShopScreen::OnDisable()
{
	if (flow != nullptr)
	{
		flow->Hide("MaterialsOverlay");
	}
}

void ShopScreen::OnDestroy()
{
	// The group may already be gone, and the handler is unset if Start never ran.
	if (tabGroup && tabChangedHandler)
	{
		tabGroup->OnTabChanged.Remove(tabChangedHandler);
	}
}

void ShopScreen::SelectNow(int tabIndex)
{
	tabGroup->Initialize();
	tabGroup->SetSelectedTab(tabIndex, true);
	// Called directly because the change handler is added only in Start; a selection made before
	// that still updates colours and overlay.
	TabGroupOnOnTabChanged();
}

void ShopScreen::PaintTabButtons()
{
	// Covers the whole button list, including any beyond the paired tabs; buttons without an image
	// on their own object are passed over.
	for (std::size_t index = 0; index < _TabButtons.size(); ++index)
	{
		platform::ui::Button* button = _TabButtons[index].Get();
		auto* image = button != nullptr ? button->Object().GetComponent<platform::ui::Image>() : nullptr;
		if (image != nullptr)
		{
			image->SetColor(static_cast<int>(index) == tabGroup->CurrentTabIndex() ? _SelectedTabColor : _TabColor);
		}
	}
}

} // namespace Zarnok::UI
