/*
 * Shows the nickname from the identity module, resolved in Awake. OnEnable subscribes and then
 * pushes the current name through the same handler, so both paths treat the text alike.
 */
#include "ui/meta/header/UserNicknameWidget.h"

#include "platform/runtime/Delegate.h"
#include "platform/ui/Text.h"
#include "shared_logic/modules/UserIdentityModule.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/framework/toolkit/RichTextUtils.h"

namespace Zarnok::UI
{

using platform::runtime::BindMethod;

void UserNicknameWidget::OnNicknameChanged(std::string nickname)
{
	if (nameText)
	{
		// SetUserText is used instead of a plain SetText because the player chooses this string,
		// and markup in it must not take effect.
		OlvernLib::UI::RichTextUtils::SetUserText(*nameText, nickname);
	}
}

void UserNicknameWidget::Awake()
{
	identity = DependencyInjectionCore::ContainerHolder::Container()
	               .Resolve<TavrikLib::SharedLogic::Modules::UserIdentityModule>();
}

void UserNicknameWidget::OnEnable()
{
	if (identity == nullptr)
	{
		return;
	}
	identity->onNicknameChanged.Subscribe(BindMethod<&UserNicknameWidget::OnNicknameChanged>(this));
	// A player without a nickname gets an empty label, not text left from an earlier enable.
	OnNicknameChanged(identity->NickName().value_or(""));
}

void UserNicknameWidget::OnDisable()
{
	if (identity != nullptr)
	{
		identity->onNicknameChanged.Unsubscribe(BindMethod<&UserNicknameWidget::OnNicknameChanged>(this));
	}
}

} // namespace Zarnok::UI
