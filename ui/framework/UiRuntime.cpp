/*
 * Brings up the platform's UI services when the component wakes and owns those it had to create
 * itself. The atlases load first because the paths they return tell the renderer which textures to
 * read. The renderer is also handed the address of the sprite lookup held here, which ties its
 * life to this object.
 */
#include "ui/framework/UiRuntime.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/TextureAsset.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/CameraBlur.h"
#include "platform/ui/Font.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiRenderer.h"

namespace Zarnok::UI
{

// Defined here, where the types behind the unique_ptr members are complete; the header only
// declares them.
UiRuntime::UiRuntime() = default;

UiRuntime::~UiRuntime()
{
	// The renderer reads the sprites; it goes first.
	renderer.reset();
	tweens.reset();
	ui.reset();
}

void UiRuntime::Awake()
{
	if (platform::ui::UISystem::Current() == nullptr)
	{
		ui = std::make_unique<platform::ui::UISystem>();
	}
	if (platform::tween::TweenSystem::Current() == nullptr)
	{
		tweens = std::make_unique<platform::tween::TweenSystem>();
	}
	const std::vector<std::string> textures = sprites.LoadAtlases();
	// Checking first avoids GetSprite's warning when no sheet has this sprite; the default then
	// stays null.
	if (sprites.Contains(DefaultSprite))
	{
		sprites.SetDefaultSprite(sprites.GetSprite(DefaultSprite));
	}
	if (platform::render::RenderSystem* system = platform::render::RenderSystem::Current())
	{
		platform::ui::CameraBlurFeature::Install(*system);
		renderer = std::make_unique<platform::ui::UiRenderer>();
		renderer->SetSpriteDatabase(&sprites.Lookup());
		for (const std::string& path : textures)
		{
			const auto texture = platform::core::Resources::Load<platform::core::TextureAsset>(path);
			// A failure here is only logged: the atlas stays in the database and its names still
			// resolve.
			if (!texture || !renderer->LoadTexture(path, texture->Bytes()))
			{
				platform::core::Log::Error("UiRuntime: the texture of sprite sheet " + path + " cannot be read");
			}
		}
	}
	font = platform::ui::Font::Load(DefaultFontFile);
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		audio->LoadGroups(SoundGroups);
	}
}

} // namespace Zarnok::UI
