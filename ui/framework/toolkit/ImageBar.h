#pragma once

#include "platform/core/Handle.h"
#include "ui/framework/toolkit/ContinuousBar.h"
#include "platform/ui/Image.h"

namespace OlvernLib::UI
{

/// A continuous bar drawn by the fill amounts of a foreground image and an optional tint image.
class ImageBar final : public ContinuousBar
{
public:
	void SetForegroundImage(platform::ui::Image* image) { foregroundImage = image; }
	void SetTintImage(platform::ui::Image* image) { tintImage = image; }

protected:
	float Foreground() const override;
	void SetForeground(float value) override;
	bool HasTint() const override { return tintImage.IsAlive(); }
	float Tint() const override;
	void SetTint(float value) override;

private:
	platform::core::Handle<platform::ui::Image> foregroundImage;
	platform::core::Handle<platform::ui::Image> tintImage;
};

} // namespace OlvernLib::UI
