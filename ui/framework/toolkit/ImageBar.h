#pragma once

#include "platform/core/Handle.h"
#include "platform/ui/Image.h"
#include "ui/framework/toolkit/ContinuousBar.h"

namespace OlvernLib::UI
{

/// A continuous bar drawn by the fill amounts of a foreground image and an optional tint image.
class ImageBar final : public ContinuousBar
{
public:
	/// Registers the bar for templates ("ImageBar": "foregroundImage", "tintImage"), with Bar and ContinuousBar as
	/// its bases so that fields typed by either take it. Once per process.
	static void RegisterType();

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
