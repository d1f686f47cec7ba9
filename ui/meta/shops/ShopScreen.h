#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "ui/meta/AScreen.h"
#include "ui/meta/ILootTabHost.h"

#include <vector>

namespace platform::ui
{
class Button;
}

namespace Tools::UI::TabGroup
{
class TabGroup;
}

namespace Zarnok::UI
{

class ShopTabPage;

/// The shop: tabs of product lists (weapons, weapon modules, medicine) and the loot and craft pages, one button per
/// tab. While the loot or the craft page is selected the materials overlay is shown on the Overlay layer. No fade
/// and no rebuild on a language change: the lists rebuild themselves. Main thread.
class ShopScreen final : public AScreen, public ILootTabHost
{
public:
	/// The tab buttons and their pages, in tab order (the same count).
	std::vector<platform::core::Handle<platform::ui::Button>> _TabButtons;
	std::vector<platform::core::Handle<ShopTabPage>> _TabContents;
	platform::core::Handle<ShopTabPage> _LootContent;
	platform::core::Handle<ShopTabPage> _CraftContent;
	int _DefaultTabIndex = 0;
	/// The look of the selected tab's button, and of the others.
	platform::math::Color _SelectedTabColor = platform::math::Color::White();
	platform::math::Color _TabColor = platform::math::Color::White();

	Tools::UI::TabGroup::TabGroup* TabGroup() const { return tabGroup.Get(); }
	/// The loot or the craft page is the selected tab.
	bool MaterialsOverlayShouldBeActive() const;

	/// Selects the default tab at once, then applies the overlay rule.
	void ShowDefaultTab();
	/// Selects the loot page at once, then applies the overlay rule. Asserts that the template has a loot tab.
	void ShowLootTab() override;
	void TabGroupOnOnTabChanged();

	/// Each time the screen is shown it opens on its default tab.
	void OnScreenEvent(ScreenEvent screenEvent) override;

protected:
	void Awake() override;
	void Start() override;
	void OnEnable() override;
	void OnDisable() override;
	void OnDestroy() override;

private:
	void SelectNow(int tabIndex);
	void PaintTabButtons();

	platform::core::Handle<Tools::UI::TabGroup::TabGroup> tabGroup;
	Event<>::Handler tabChangedHandler;
};

} // namespace Zarnok::UI
