#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector3.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/RectTransform.h"

#include <memory>

namespace platform::tween
{
class Tween;
}

namespace Zarnok::UI
{

/// Press feedback by scale: on pointer down the rect shrinks to its start scale times Scale, on pointer up it grows
/// back (also when the press ends outside). Interactable off keeps the size while still receiving the press;
/// ReactOnPointerEvents off ignores the pointer.
class PointerAnimations final : public platform::core::Component,
								public platform::ui::IPointerDownHandler,
								public platform::ui::IPointerUpHandler
{
public:
	struct PointerAnimationInfo
	{
		platform::math::Vector3 Scale{0.95f, 0.95f, 1.0f};
		float Time = 0.1f;
	};

	PointerAnimationInfo PressAnimationInfo;
	bool Interactable = true;
	bool ReactOnPointerEvents = true;
	/// The rect to scale instead of its own; set before it wakes.
	void SetOverridedRectTransform(platform::ui::RectTransform* value) { overridedRectTransform = value; }

	void AnimateDown();
	void AnimateUp();
	void OnPointerDown(platform::ui::PointerEventData& eventData) override;
	void OnPointerUp(platform::ui::PointerEventData& eventData) override;

protected:
	void Awake() override;

private:
	void ScaleTo(platform::math::Vector3 scale);

	platform::core::Handle<platform::ui::RectTransform> overridedRectTransform;
	platform::core::Handle<platform::core::Transform> rectTransform;
	std::shared_ptr<platform::tween::Tween> tween;
	platform::math::Vector3 startScale{1.0f, 1.0f, 1.0f};
};

} // namespace Zarnok::UI
