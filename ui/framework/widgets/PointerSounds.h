#pragma once

#include "platform/core/Component.h"
#include "platform/ui/EventInterfaces.h"

#include <string>

namespace Zarnok::UI
{

/// Plays a named 2D one-shot at volume 1 on every click while interactable.
class PointerSounds final : public platform::core::Component, public platform::ui::IPointerClickHandler
{
public:
	bool interactable = true;
	std::string soundId;

	void OnPointerClick(platform::ui::PointerEventData& eventData) override;
};

} // namespace Zarnok::UI
