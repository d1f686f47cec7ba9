#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEvent.h"

namespace platform::ui
{

/// Moves a content rect inside a viewport rect by dragging (or by code). Children that handle drags themselves can
/// forward begin/drag/end to it. Clamped movement keeps the content covering the viewport; elastic lets it go past
/// while dragging and puts it back when the drag ends; unrestricted never corrects. With inertia the content keeps
/// moving after a drag and slows down by the deceleration rate per second.
class ScrollRect final : public core::Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler
{
public:
	enum class MovementType
	{
		Unrestricted,
		Elastic,
		Clamped,
	};

	RectTransform* Content() const { return content.Get(); }
	void SetContent(RectTransform* value) { content = value; }
	/// The viewport; none uses the scroll rect's own rect.
	RectTransform* Viewport() const;
	void SetViewport(RectTransform* value) { viewport = value; }
	bool Horizontal() const { return horizontal; }
	void SetHorizontal(bool value) { horizontal = value; }
	bool Vertical() const { return vertical; }
	void SetVertical(bool value) { vertical = value; }
	MovementType GetMovementType() const { return movementType; }
	void SetMovementType(MovementType value) { movementType = value; }
	bool Inertia() const { return inertia; }
	void SetInertia(bool value) { inertia = value; }
	/// Fraction of the velocity kept after one second. [Limit: 0..1]
	float DecelerationRate() const { return decelerationRate; }
	void SetDecelerationRate(float value) { decelerationRate = value; }
	/// Canvas units per second.
	math::Vector2 Velocity() const { return velocity; }
	void SetVelocity(math::Vector2 value) { velocity = value; }

	/// 0..1 per axis: 0 shows the left or bottom end of the content, 1 the right or top end; 0 on an axis where
	/// the content is not larger than the viewport.
	math::Vector2 NormalizedPosition() const;
	void SetNormalizedPosition(math::Vector2 value);
	/// Raised whenever the content moved, with the normalised position.
	UIEvent<math::Vector2>& OnValueChanged() { return onValueChanged; }

	void OnBeginDrag(PointerEventData& eventData) override;
	void OnDrag(PointerEventData& eventData) override;
	void OnEndDrag(PointerEventData& eventData) override;

protected:
	void LateUpdate() override;

private:
	friend struct UiTypeRegistration;

	struct Bounds
	{
		math::Vector2 min;
		math::Vector2 max;
	};
	/// Content and viewport bounds in viewport space.
	bool GetBounds(Bounds& view, Bounds& contentBounds) const;
	/// Offset that would bring the content back inside the limits.
	math::Vector2 CalculateOffset(math::Vector2 delta) const;
	void SetContentPosition(math::Vector2 position);

	core::Handle<RectTransform> content;
	core::Handle<RectTransform> viewport;
	UIEvent<math::Vector2> onValueChanged;
	math::Vector2 contentStartPosition;
	math::Vector2 pointerStartLocal;
	math::Vector2 velocity;
	math::Vector2 lastPosition;
	MovementType movementType = MovementType::Elastic;
	float decelerationRate = 0.135f;
	bool horizontal = true;
	bool vertical = true;
	bool inertia = true;
	bool dragging = false;
};

} // namespace platform::ui
