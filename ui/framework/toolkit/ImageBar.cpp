/*
 * Maps a bar's foreground and tint values straight onto the fill amounts of two images, which hold
 * the values themselves; the bar keeps no copy.
 */
#include "ui/framework/toolkit/ImageBar.h"

#include "platform/core/DocumentTypes.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/Image.h"

namespace OlvernLib::UI
{

// The base types are registered before ImageBar, whose entry names ContinuousBar as its base. A
// repeated call returns before it registers anything again.
void ImageBar::RegisterType()
{
	using platform::core::DocumentTypeBuilder;
	using platform::runtime::TypeRegistry;
	if (TypeRegistry::Of<ImageBar>() != nullptr)
	{
		return;
	}
	DocumentTypeBuilder<Bar>(TypeRegistry::Register<Bar>("Bar", "OlvernLib.UI.Bar"));
	DocumentTypeBuilder<ContinuousBar>(
		TypeRegistry::Register<ContinuousBar>("ContinuousBar", "OlvernLib.UI.ContinuousBar"))
		.Base<Bar>();
	platform::core::DocumentTypes::RegisterComponent<ImageBar>("ImageBar", "OlvernLib.UI.ImageBar")
		.Base<ContinuousBar>()
		.Field("foregroundImage", &ImageBar::foregroundImage)
		.Field("tintImage", &ImageBar::tintImage);
}

float ImageBar::Foreground() const
{
	return foregroundImage ? foregroundImage->FillAmount() : 0.0f;
}

// Without a live image the value is dropped, and Foreground then reads 0; the tint pair behaves
// the same way.
void ImageBar::SetForeground(float value)
{
	if (foregroundImage)
	{
		foregroundImage->SetFillAmount(value);
	}
}

float ImageBar::Tint() const
{
	return tintImage ? tintImage->FillAmount() : 0.0f;
}

void ImageBar::SetTint(float value)
{
	if (tintImage)
	{
		tintImage->SetFillAmount(value);
	}
}

} // namespace OlvernLib::UI
