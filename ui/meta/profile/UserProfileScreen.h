#pragma once

#include "platform/core/Handle.h"
#include "ui/meta/AScreen.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::ui
{
class Button;
class InputField;
class Text;
} // namespace platform::ui

namespace TavrikLib::SharedLogic::Modules
{
class UserIdentityModule;
}

namespace Zarnok::UI
{

class PointerAnimations;

/// The nickname the player goes by in raids: an input field with the current nickname, and an accept button
/// usable only for a new valid nickname of 1 to 16 text units. Accepting stores it in the profile (the raid's
/// room client reads it from there when it joins); tapping the background closes the screen unless the field is
/// being edited. Main thread.
class UserProfileScreen final : public AScreen
{
public:
	static constexpr int MaxNicknameLength = 16;

	platform::core::Handle<platform::ui::InputField> nicknameInputField;
	/// Shows the field's text (the platform's input field draws none itself).
	platform::core::Handle<platform::ui::Text> nicknameText;
	platform::core::Handle<platform::ui::Button> acceptButton;
	/// Optional: follows the accept button's interactable flag.
	platform::core::Handle<PointerAnimations> acceptButtonAnimator;
	platform::core::Handle<platform::ui::Button> backgroundButton;

	/// 1..16 UTF-16 units, different from the current nickname, and a name the profile stores.
	bool IsAcceptable(std::string_view nickname) const;

	void OnValueChanged(const std::string& value);
	void OnNicknameEditEnd(const std::string& value);
	void OnClickAccept();
	void OnClickBackground();

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	void SetAcceptEnabled(bool enabled);
	std::string CurrentNickname() const;

	std::shared_ptr<TavrikLib::SharedLogic::Modules::UserIdentityModule> identity;
};

} // namespace Zarnok::UI
