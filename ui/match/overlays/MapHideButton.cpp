/*
 * Adds and removes one click listener as the component is enabled and disabled; a fresh bind of
 * the same method and object identifies it for removal, and an unset button is skipped.
 */
#include "ui/match/overlays/MapHideButton.h"

#include "platform/runtime/Delegate.h"
#include "platform/ui/Button.h"

namespace Zarnok::UI
{

void MapHideButton::OnEnable()
{
	if (platform::ui::Button* clicked = button.Get())
	{
		clicked->OnClick().AddListener(platform::runtime::BindMethod<&MapHideButton::OnClick>(this));
	}
}

void MapHideButton::OnDisable()
{
	if (platform::ui::Button* clicked = button.Get())
	{
		clicked->OnClick().RemoveListener(platform::runtime::BindMethod<&MapHideButton::OnClick>(this));
	}
}

} // namespace Zarnok::UI
