/*
 * Draws a noise marker from its entry's age and its type's settings. Bind applies what stays
 * fixed, the sprite, colour and overall scale; LateUpdate then animates icon, alpha and waves from
 * the lifetime. SwitchMode and DisplayAngle handle the arrow, and the mode also decides whether
 * footsteps are visible.
 */
#include "ui/match/markers/NoiseHUDMarkerWidget.h"

#include "libs/utils/D.h"
#include "match/ai/noise/NoiseManager.h"
#include "match/ai/noise/NoiseSettings.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/SpritesDatabase.h"
#include "ui/framework/ZarnokGui.h"
#include "ui/match/markers/MarkerServices.h"
#include "ui/match/markers/NoiseHUDMarkerEntry.h"

#include <algorithm>
#include <string>

namespace Zarnok::UI
{

using platform::math::Vector3;

void NoiseHUDMarkerWidget::Awake()
{
	if (const platform::ui::Image* waves = wavesImage.Get())
	{
		// Read once, before any growth, so that LateUpdate scales from the template's size and the
		// growth never compounds.
		wavesImageSizeDelta = platform::ui::RectOf(waves->Object())->SizeDelta();
	}
}

void NoiseHUDMarkerWidget::Bind(OlvernLib::UI::MarkerEntry& markerEntry)
{
	auto* noise = dynamic_cast<NoiseHUDMarkerEntry*>(&markerEntry);
	D::Assert(noise != nullptr, "NoiseHUDMarkerWidget: the entry is not a noise marker");
	entry = noise;
	const NoiseManager* manager = ResolveService<NoiseManager>();
	const NoiseSettings* settings = manager != nullptr ? manager->Settings().Find(noise->noiseType) : nullptr;
	D::Assert(settings != nullptr,
	          "No noise settings for noise '" + std::to_string(static_cast<std::uint32_t>(noise->noiseType)) + "'");
	if (const ZarnokGui* gui = ResolveService<ZarnokGui>();
	    gui != nullptr && gui->Sprites() != nullptr && iconImage && !settings->iconSprite.empty())
	{
		iconImage->SetSprite(gui->Sprites()->GetSprite(settings->iconSprite));
	}
	for (const platform::core::Handle<platform::ui::Graphic>& graphic : graphics)
	{
		if (graphic)
		{
			graphic->SetColor(settings->color);
		}
	}
	GetTransform().SetLocalScale(Vector3::One() * noise->scaleFactor);
	// Applies the first animated state now, so a reused widget does not show the previous noise's.
	LateUpdate();
}

void NoiseHUDMarkerWidget::Unbind(OlvernLib::UI::MarkerEntry& /*entry*/)
{
	entry = nullptr;
}

void NoiseHUDMarkerWidget::SwitchMode(OlvernLib::UI::MarkerModes mode)
{
	HUDMarkerWidget::SwitchMode(mode);
	if (platform::ui::RectTransform* arrow = arrowPivot.Get())
	{
		arrow->Object().SetActive(mode == OlvernLib::UI::MarkerModesCompass);
	}
}

void NoiseHUDMarkerWidget::DisplayAngle(float angle)
{
	if (platform::ui::RectTransform* arrow = arrowPivot.Get())
	{
		// The sign is flipped: an angle of 90 becomes a z rotation of -90.
		arrow->SetLocalRotation(platform::math::Quaternion::Euler(0.0f, 0.0f, -angle));
	}
}

void NoiseHUDMarkerWidget::LateUpdate()
{
	const NoiseHUDMarkerEntry* noise = entry.Get();
	if (noise == nullptr)
	{
		return;
	}
	const float lifespan = noise->Lifespan;
	const float lifetime = noise->Lifetime();
	if (platform::ui::Image* iconImageNow = iconImage.Get())
	{
		// The curve's input is seconds, capped at 1. With the default curve the icon has scale 0.7
		// after half a second and stays at 1 from the first second on.
		iconImageNow->GetTransform().SetLocalScale(Vector3::One() *
		                                           scaleAnimation.Evaluate(std::clamp(lifetime, 0.0f, 1.0f)));
	}
	if (platform::ui::CanvasGroup* group = canvasGroup.Get())
	{
		const float left = lifespan - lifetime;
		// The curve's input stays 0 until the last second and then runs to 1. With a lifespan of 3
		// and a lifetime of 2.6, 0.4 seconds are left, the input is 0.6 and the default curve
		// gives 0.4.
		float alpha =
			left < 0.0f ? alphaAnimation.Evaluate(1.0f) : alphaAnimation.Evaluate(1.0f - std::min(left, 1.0f));
		// Overrides the fade: footsteps are invisible while their source is on screen.
		if (noise->noiseType == NoiseType::Steps && LastMode() == OlvernLib::UI::MarkerModesWorld)
		{
			alpha = 0.0f;
		}
		group->SetAlpha(alpha);
	}
	if (platform::ui::Image* waves = wavesImage.Get())
	{
		const float fraction = lifespan > 0.0f ? std::clamp(lifetime / lifespan, 0.0f, 1.0f) : 0.0f;
		// Halfway through its life the image is 1.25 times its starting size.
		platform::ui::RectOf(waves->Object())->SetSizeDelta(wavesImageSizeDelta * (1.0f + 0.5f * fraction));
	}
}

} // namespace Zarnok::UI
