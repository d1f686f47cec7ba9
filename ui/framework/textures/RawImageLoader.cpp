/*
 * Awake and OnEnable both lead to LoadTexture, which takes a cached texture at once or starts
 * LoadRoutine to read the file. The loading flag is shared between them and keeps a second read
 * from starting while one runs.
 */
#include "ui/framework/textures/RawImageLoader.h"

#include "platform/core/Log.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "ui/framework/textures/PackagedTexture.h"
#include "ui/framework/textures/TexturePreloader.h"

namespace Zarnok::UI
{

void RawImageLoader::Awake()
{
	rawImage = GetComponent<platform::ui::RawImage>();
	LoadTexture();
}

void RawImageLoader::OnEnable()
{
	LoadTexture();
}

void RawImageLoader::LoadTexture()
{
	platform::ui::RawImage* image = rawImage.Get();
	// A texture already shown is left alone, whatever assetName says, so a changed name needs the
	// image cleared first.
	if (image == nullptr || image->Texture() != nullptr || loading)
	{
		return;
	}
	Tint(colorBeforeLoad);
	const TexturePreloader* preloader = TexturePreloader::Instance();
	if (auto cached = preloader != nullptr ? preloader->GetTexture(assetName) : nullptr)
	{
		image->SetTexture(std::move(cached));
		OnImageLoaded.Raise();
		Tint(defaultColor);
		return;
	}
	if (IsActiveAndEnabled())
	{
		StartRoutine(LoadRoutine());
	}
}

platform::core::Routine RawImageLoader::LoadRoutine()
{
	loading = true;
	PackagedTexture file(assetName);
	co_await StartRoutine(file.Load());
	loading = false;
	// Looked up after the wait, since the raw image may be destroyed while the file is read.
	platform::ui::RawImage* image = rawImage.Get();
	if (!file.Texture())
	{
		platform::core::Log::Error(file.Error());
		co_return;
	}
	if (image == nullptr)
	{
		co_return;
	}
	image->SetTexture(file.Texture());
	Tint(defaultColor);
	OnImageLoaded.Raise();
	co_await platform::core::WaitFrame{};
}

void RawImageLoader::Tint(platform::math::Color color) const
{
	if (isUseDefaultColor)
	{
		if (platform::ui::RawImage* image = rawImage.Get())
		{
			image->SetColor(color);
		}
	}
}

} // namespace Zarnok::UI
