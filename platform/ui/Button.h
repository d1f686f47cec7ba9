#pragma once

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform::ui
{

/// Raises OnClick on a left click or submit while interactable.
class Button final : public Selectable, public IPointerClickHandler, public ISubmitHandler
{
public:
	UIEvent<>& OnClick() { return onClick; }

	void OnPointerClick(PointerEventData& eventData) override;
	void OnSubmit() override;

private:
	UIEvent<> onClick;
};

} // namespace platform::ui
