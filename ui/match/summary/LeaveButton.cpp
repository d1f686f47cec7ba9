/*
 * Turns a button click into a switch to the meta scene, through a manager looked up once in Awake.
 * The listener is added on enable and removed on disable, so clicks count only in between.
 */
#include "ui/match/summary/LeaveButton.h"

#include "platform/runtime/Delegate.h"
#include "platform/ui/Button.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/IAppManager.h"

namespace Zarnok::UI
{

void LeaveButton::OnClick()
{
	if (appManager != nullptr)
	{
		appManager->GoToMeta();
	}
}

void LeaveButton::Awake()
{
	appManager = DependencyInjectionCore::ContainerHolder::Container().Resolve<IAppManager>();
}

void LeaveButton::OnEnable()
{
	if (platform::ui::Button* clicked = button.Get())
	{
		clicked->OnClick().AddListener(platform::runtime::BindMethod<&LeaveButton::OnClick>(this));
	}
}

void LeaveButton::OnDisable()
{
	if (platform::ui::Button* clicked = button.Get())
	{
		// The removal binds the same method and object as the add in OnEnable.
		clicked->OnClick().RemoveListener(platform::runtime::BindMethod<&LeaveButton::OnClick>(this));
	}
}

} // namespace Zarnok::UI
