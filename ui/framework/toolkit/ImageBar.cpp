#include "ui/framework/toolkit/ImageBar.h"

#include "platform/ui/Image.h"

namespace OlvernLib::UI
{

float ImageBar::Foreground() const
{
	return foregroundImage ? foregroundImage->FillAmount() : 0.0f;
}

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
