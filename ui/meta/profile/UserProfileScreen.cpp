/*
 * Lets the player edit a nickname and store it through a shared-logic command. While the screen is
 * enabled, each edit updates the visible text and rechecks the nickname, which switches the accept
 * button and its animator together. Accepting runs the same check again before sending the
 * command, then tries to leave through the flow controller. The identity module resolved in Awake
 * supplies the nickname to compare with, so it must be in place before OnEnable fills the field.
 */
#include "ui/meta/profile/UserProfileScreen.h"

#include "platform/runtime/Delegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/modules/UserIdentityModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/toolkit/RichTextUtils.h"
#include "ui/framework/widgets/PointerAnimations.h"
#include "ui/meta/FlowController.h"

namespace Zarnok::UI
{
namespace
{

namespace M = TavrikLib::SharedLogic::Modules;
using platform::runtime::BindMethod;

/// UTF-16 units of UTF-8 text: two for a code point beyond the basic plane (a four-byte sequence).
int Utf16Length(std::string_view text)
{
	// Continuation bytes (binary 10xxxxxx) add nothing, so each character is counted once, at its
	// lead byte. A two-byte "é" gives 1 + 0 = 1, and a four-byte emoji gives 2 + 0 + 0 + 0 = 2.
	int units = 0;
	for (const char byte : text)
	{
		const auto value = static_cast<unsigned char>(byte);
		units += (value & 0xC0u) == 0x80u ? 0 : value >= 0xF0u ? 2 : 1;
	}
	return units;
}

} // namespace

bool UserProfileScreen::IsAcceptable(std::string_view nickname) const
{
	// Counting bytes instead would refuse a 16-letter Cyrillic name, which takes 32 bytes in
	// UTF-8.
	const int length = Utf16Length(nickname);
	return length >= 1 && length <= MaxNicknameLength && nickname != CurrentNickname() &&
	       M::UserIdentityModule::IsValidNickName(nickname);
}

void UserProfileScreen::OnValueChanged(const std::string& value)
{
	if (nicknameText)
	{
		OlvernLib::UI::RichTextUtils::SetUserText(*nicknameText, value);
	}
	SetAcceptEnabled(IsAcceptable(value));
}

void UserProfileScreen::OnNicknameEditEnd(const std::string& value)
{
	// The length is checked again on accept.
	SetAcceptEnabled(value != CurrentNickname());
}

void UserProfileScreen::OnClickAccept()
{
	if (!nicknameInputField)
	{
		return;
	}
	const std::string nickname = nicknameInputField->Text();
	// The button can be enabled by OnNicknameEditEnd, which compares names only, so the full rule
	// has to hold here before anything is stored.
	if (!IsAcceptable(nickname))
	{
		SetAcceptEnabled(false);
		return;
	}
	SharedLogicCommand::UserIdentityModule::SetNickname(nickname);
	SetAcceptEnabled(false);
	// Leaves by the same path as a background tap, so a field that still has focus keeps the
	// screen open with the button disabled.
	OnClickBackground();
}

void UserProfileScreen::OnClickBackground()
{
	if (nicknameInputField && nicknameInputField->IsFocused())
	{
		return;
	}
	if (flow != nullptr)
	{
		flow->GoBack();
	}
}

void UserProfileScreen::Awake()
{
	AScreen::Awake();
	identity = DependencyInjectionCore::ContainerHolder::Container().Resolve<M::UserIdentityModule>();
}

void UserProfileScreen::OnEnable()
{
	AScreen::OnEnable();
	const std::string nickname = CurrentNickname();
	if (nicknameInputField)
	{
		// The text is set silently and before the listener is added, so filling the field does not
		// count as an edit.
		nicknameInputField->SetTextWithoutNotify(nickname);
		nicknameInputField->OnValueChanged().AddListener(BindMethod<&UserProfileScreen::OnValueChanged>(this));
	}
	if (nicknameText)
	{
		OlvernLib::UI::RichTextUtils::SetUserText(*nicknameText, nickname);
	}
	// The value passed is the current nickname itself, so the comparison fails and the button
	// starts disabled.
	OnNicknameEditEnd(nickname);
	if (acceptButton)
	{
		acceptButton->OnClick().AddListener(BindMethod<&UserProfileScreen::OnClickAccept>(this));
	}
	if (backgroundButton)
	{
		backgroundButton->OnClick().AddListener(BindMethod<&UserProfileScreen::OnClickBackground>(this));
	}
}

void UserProfileScreen::OnDisable()
{
	if (nicknameInputField)
	{
		nicknameInputField->OnValueChanged().RemoveListener(BindMethod<&UserProfileScreen::OnValueChanged>(this));
	}
	if (acceptButton)
	{
		acceptButton->OnClick().RemoveListener(BindMethod<&UserProfileScreen::OnClickAccept>(this));
	}
	if (backgroundButton)
	{
		backgroundButton->OnClick().RemoveListener(BindMethod<&UserProfileScreen::OnClickBackground>(this));
	}
	AScreen::OnDisable();
}

void UserProfileScreen::SetAcceptEnabled(bool enabled)
{
	if (acceptButton)
	{
		acceptButton->SetInteractable(enabled);
	}
	if (acceptButtonAnimator)
	{
		acceptButtonAnimator->Interactable = enabled;
	}
}

std::string UserProfileScreen::CurrentNickname() const
{
	// A missing module and an unset nickname both read as empty text.
	return identity != nullptr ? identity->NickName().value_or("") : "";
}

} // namespace Zarnok::UI
