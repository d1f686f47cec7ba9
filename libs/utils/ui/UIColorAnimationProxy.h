#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"

namespace platform::ui
{
class Graphic;
}

namespace TavrikLib::Utils
{

/// Lets an animation drive the colour of the UI graphic on its object: takes the graphic when it wakes and sets its
/// colour to AnimatedColor once per frame after all updates. The object must carry a UI graphic (asserts when it
/// wakes). Main thread only.
class UIColorAnimationProxy : public platform::core::Component
{
public:
	/// The colour written every frame; opaque white unless set.
	platform::math::Color AnimatedColor() const { return animatedColor; }
	void SetAnimatedColor(platform::math::Color value) { animatedColor = value; }

protected:
	void Awake() override;
	void LateUpdate() override;

private:
	platform::math::Color animatedColor = platform::math::Color::White();
	platform::core::Handle<platform::ui::Graphic> target;
};

} // namespace TavrikLib::Utils
