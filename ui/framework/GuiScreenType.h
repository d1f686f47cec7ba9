#pragma once

#include <cstdint>
#include <string>

namespace Zarnok::UI
{

/// One layer of the screen manager. Exactly eleven instances exist (the statics below); a layer is always one of
/// them and layers compare by identity. Orders are spaced by Step.
class GuiScreenType final
{
public:
	static constexpr int Step = 100;

	static const GuiScreenType Background;
	/// Full screens: showing one hides the previous one.
	static const GuiScreenType Screen;
	static const GuiScreenType InBattleScreen;
	static const GuiScreenType Permanent;
	static const GuiScreenType Overlay;
	static const GuiScreenType Loading;
	static const GuiScreenType Dialog;
	static const GuiScreenType Achievement;
	static const GuiScreenType ConnectionStatusOverlay;
	static const GuiScreenType ServerMessageOverlay;
	static const GuiScreenType Tooltip;

	GuiScreenType(const GuiScreenType&) = delete;
	GuiScreenType& operator=(const GuiScreenType&) = delete;

	int Order() const { return order; }
	const std::string& Name() const { return name; }
	/// A second instance of a screen may be shown on this layer.
	bool AllowDuplicates() const { return allowDuplicates; }
	bool Stackable() const { return stackable; }
	/// Screen and InBattleScreen.
	bool IsFullScreen() const { return this == &Screen || this == &InBattleScreen; }

	/// 0 for the same layer, 1 when other is null, else the comparison of the orders (-1, 0 or 1).
	int CompareTo(const GuiScreenType* other) const;

	friend bool operator==(const GuiScreenType& a, const GuiScreenType& b) { return &a == &b; }

private:
	GuiScreenType(int order, std::string name, bool allowDuplicates, bool stackable);

	int order;
	std::string name;
	bool allowDuplicates;
	bool stackable;
};

/// What happened to a screen, as its IScreen hook and the manager's listeners hear it.
enum class ScreenEvent : std::uint8_t
{
	Show = 1,
	Hide = 2,
	ShowPreload = 3,
	HidePreload = 4,
	Close = 5,
};

} // namespace Zarnok::UI
