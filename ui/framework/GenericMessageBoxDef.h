#pragma once

#include <functional>
#include <string>

namespace Zarnok::UI
{

/// Description of a message box: texts, up to two buttons and a tap-anywhere action. A missing action behaves as
/// one that does nothing.
struct GenericMessageBoxDef
{
	static constexpr const char* DefaultTemplate = "GenericMessageBoxScreen";

	std::string Caption;
	/// Empty hides the description.
	std::string Description;
	/// Sprite name of the icon; empty for none.
	std::string Icon;
	std::string ButtonALabel;
	std::string ButtonBLabel;
	std::function<void()> ButtonAAction;
	std::function<void()> ButtonBAction;
	std::function<void()> TapAnywhereAction;
	/// Template the box is made from.
	std::string Template = DefaultTemplate;
	/// Pressing a button (or tapping, when that action is set) hides the box before the action runs.
	bool AutoHide = true;
	/// Shows the player's short id (else GUID) as "ID: " + id.
	bool ShowIdentity = false;
	/// The player cannot dismiss the box.
	bool CantClose = false;
};

} // namespace Zarnok::UI
