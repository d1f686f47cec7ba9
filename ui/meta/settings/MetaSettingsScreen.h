#pragma once

#include "platform/core/Handle.h"
#include "platform/math/Color.h"
#include "ui/meta/AScreen.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::ui
{
class Button;
class Image;
class Slider;
class Text;
class Toggle;
} // namespace platform::ui

namespace platform::services
{
class IClipboard;
class IProcessSpawner;
} // namespace platform::services

namespace Zarnok::UI
{

class IMusicVolume;

/// The meta game's settings dialog: sound and music volume, the graphics quality (low, medium, high), the build
/// version (a tap copies it) and the legal pages. Every change applies at once and is stored in the local
/// preferences under "Sounds", "Music" and "GraphicsQuality". Tapping the dimmed background goes back.
class MetaSettingsScreen final : public AScreen
{
public:
	static constexpr const char* SoundsKey = "Sounds";
	static constexpr const char* MusicKey = "Music";
	static constexpr const char* GraphicsQualityKey = "GraphicsQuality";
	static constexpr float DefaultSounds = 0.5f;
	static constexpr float DefaultMusic = 0.2f;
	static constexpr const char* TermsOfUseUrl = "https://www.zarnok.game/terms-of-use/";
	static constexpr const char* PrivacyPolicyUrl = "https://www.zarnok.game/privacy-policy/";

	platform::core::Handle<platform::ui::Button> backgroundButton;
	platform::core::Handle<platform::ui::Toggle> graphicsLowToggle;
	platform::core::Handle<platform::ui::Toggle> graphicsMediumToggle;
	platform::core::Handle<platform::ui::Toggle> graphicsHighToggle;
	platform::core::Handle<platform::ui::Slider> musicSlider;
	platform::core::Handle<platform::ui::Slider> soundSlider;
	std::string buildVersionLocKey;
	platform::core::Handle<platform::ui::Text> buildVersionText;
	platform::core::Handle<platform::ui::Button> buildVersionButton;
	platform::core::Handle<platform::ui::Button> termsOfUseButton;
	platform::core::Handle<platform::ui::Button> privacyPolicyButton;
	/// The look of the controls: each slider's fill image, anchored to the slider's left, reaches as far as its
	/// value; the quality toggles' images take the on or the off colour.
	platform::core::Handle<platform::ui::Image> soundSliderFill;
	platform::core::Handle<platform::ui::Image> musicSliderFill;
	platform::math::Color qualityOnColor = platform::math::Color::White();
	platform::math::Color qualityOffColor = platform::math::Color::White();

	/// 0 low, 1 medium, 2 high; std::out_of_range for another index.
	platform::ui::Toggle& operator[](int index) const;

	void OnSoundSliderChanged(float volume);
	void OnMusicSliderChanged(float volume);
	void OnLowGraphicsChanged(bool isOn);
	void OnMediumGraphicsChanged(bool isOn);
	void OnHighGraphicsChanged(bool isOn);
	/// Stores the level and applies it to the engine (0 low, 1 medium, 2 high).
	void SetGraphicsQuality(int toggleIndex);
	void OnClickBuildVersion();
	void OnClickBackground();
	void OnClickTermsOfUse();
	void OnClickPrivacyPolicy();

	/// The services the dialog reaches outside the game: the clipboard and the browser launcher. Set before the
	/// screen wakes to replace the desktop ones (tests); borrowed, they must outlive the screen.
	static void SetPlatformServices(platform::services::IClipboard* clipboard,
	                                platform::services::IProcessSpawner* spawner);

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	/// Adds (or removes) the handlers of the sliders, toggles and the version and background buttons.
	void ListenToControls(bool listen);
	template <auto Method, class Control>
	void Listen(const platform::core::Handle<Control>& control, bool listen);
	platform::core::Routine SwitchOnStoredQuality();
	void OpenUrl(std::string_view url) const;
	void PaintControls();

	std::shared_ptr<IMusicVolume> music;
	platform::core::RoutineHandle qualityRoutine;
};

} // namespace Zarnok::UI
