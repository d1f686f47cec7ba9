#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"

namespace Zarnok::UI
{

/// Two radial-fill images that share one circle: the foreground fills value of it and the background the rest.
/// Main thread only.
class RadialFillSpriteController final : public platform::core::Component
{
public:
	/// Set in the template.
	platform::core::Handle<platform::ui::Image> FgRenderer;
	platform::core::Handle<platform::ui::Image> BgRenderer;
	platform::math::Color fgColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
	platform::math::Color bgColor{0.5f, 0.5f, 0.5f, 1.0f};

	/// value is clamped to 0..1.
	void Fill(float value);

protected:
	/// The two images take fgColor and bgColor as the template set them.
	void Awake() override;
};

} // namespace Zarnok::UI
