#pragma once

#include "ui/framework/toolkit/Widget.h"

#include <array>
#include <string>

namespace Zarnok::UI
{

/// A toolkit widget whose id is set on its object.
class Widget final : public OlvernLib::UI::Widgets::Widget
{
public:
	std::string Id() const override { return id; }
	void SetId(std::string value) { id = std::move(value); }

private:
	std::string id;
};

/// The ids of the game's HUD widgets.
struct WidgetsIds
{
	static constexpr const char* MenuButtonExit = "MenuButtons/Exit";
	static constexpr const char* ActionButton0 = "ActionButtons/0";
	static constexpr const char* ActionButton1 = "ActionButtons/1";
	static constexpr const char* ActionButton2 = "ActionButtons/2";
	static constexpr const char* ActionButton3 = "ActionButtons/3";
	static constexpr const char* JoystickLeft = "JoystickLeft";
	static constexpr std::array<const char*, 6> Collection = {MenuButtonExit, ActionButton0, ActionButton1,
	                                                          ActionButton2,  ActionButton3, JoystickLeft};
};

} // namespace Zarnok::UI
