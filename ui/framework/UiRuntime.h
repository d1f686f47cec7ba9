#pragma once

#include "platform/core/Component.h"
#include "ui/framework/SpritesDatabase.h"

#include <memory>

namespace platform::tween
{
class TweenSystem;
}

namespace platform::ui
{
class Font;
class UISystem;
class UiRenderer;
} // namespace platform::ui

namespace Zarnok::UI
{

/// What the screens need of the platform for the life of the process, on the screen manager's object: the UI
/// pass and the tween system (each unless one is current already), the UI renderer and the camera blur (when a render
/// system is current; none headless without one), the sprite atlases of data/Sprites with their textures, the default
/// font and the UI sound groups ("Sounds/UiSounds", when an audio system is current). Main thread.
class UiRuntime final : public platform::core::Component
{
public:
	/// The default font of every label (fonts-dejavu-core).
	static constexpr const char* DefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
	static constexpr const char* SoundGroups = "Sounds/UiSounds";
	/// The atlas sprite shown for names that match no sprite.
	static constexpr const char* DefaultSprite = "default";

	UiRuntime();
	~UiRuntime() override;

	const SpritesDatabase& Sprites() const { return sprites; }
	/// Null when the font file cannot be read (logged); labels then draw nothing.
	const std::shared_ptr<platform::ui::Font>& DefaultFont() const { return font; }
	platform::ui::UiRenderer* Renderer() const { return renderer.get(); }

protected:
	void Awake() override;

private:
	std::unique_ptr<platform::ui::UISystem> ui;
	std::unique_ptr<platform::tween::TweenSystem> tweens;
	std::unique_ptr<platform::ui::UiRenderer> renderer;
	SpritesDatabase sprites;
	std::shared_ptr<platform::ui::Font> font;
};

} // namespace Zarnok::UI
