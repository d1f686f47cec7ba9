/*
 * Shows the stored volumes and graphics quality in the dialog's controls and applies what the
 * player changes. Awake resolves the music service, writes the version caption and binds the legal
 * buttons; OnEnable fills the sliders, attaches the other handlers, paints, and starts a routine
 * that switches on the stored quality's toggle a frame later. After that a slider or a toggle
 * switching on reaches its handler, which passes the value on, stores it in the preferences and
 * repaints. The clipboard and process spawner come from file-wide pointers shared by all instances
 * of the screen.
 */
#include "ui/meta/settings/MetaSettingsScreen.h"

#include "libs/utils/BuildVersionHelper.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Application.h"
#include "platform/core/Preferences.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Delegate.h"
#include "platform/services/Clipboard.h"
#include "platform/services/LinkOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/settings/IMusicVolume.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Zarnok::UI
{
namespace
{

using platform::runtime::BindMethod;

// Null means the desktop implementation below is used.
platform::services::IClipboard* clipboardOverride = nullptr;
platform::services::IProcessSpawner* spawnerOverride = nullptr;

/// The control's event: a button's click, a slider's or toggle's value change.
platform::ui::UIEvent<>& EventOf(platform::ui::Button& button)
{
	return button.OnClick();
}
platform::ui::UIEvent<float>& EventOf(platform::ui::Slider& slider)
{
	return slider.OnValueChanged();
}
platform::ui::UIEvent<bool>& EventOf(platform::ui::Toggle& toggle)
{
	return toggle.OnValueChanged();
}

// The relative term is a millionth of the value and cannot exceed it, so the absolute floor
// decides: 0 gives 0 < about 9.4e-38 and counts as zero, while 0.01 gives 0.01 < 1e-8 and does
// not. The lowest audible slider step is therefore not muted.
bool IsApproximatelyZero(float value)
{
	return std::abs(value) < std::max(1e-6f * std::abs(value), 8.0f * std::numeric_limits<float>::min());
}

platform::services::IClipboard& Clipboard()
{
	// Built on the first call even when an override is set, and kept until the process ends.
	static platform::services::SdlClipboard desktop;
	return clipboardOverride != nullptr ? *clipboardOverride : desktop;
}

platform::services::IProcessSpawner& Spawner()
{
	static platform::services::PosixProcessSpawner desktop;
	return spawnerOverride != nullptr ? *spawnerOverride : desktop;
}

} // namespace

// An unset control is skipped, so a template may leave any of them out. The handler is built anew
// on each call; removal therefore relies on two delegates for the same method and object comparing
// equal.
template <auto Method, class Control>
void MetaSettingsScreen::Listen(const platform::core::Handle<Control>& control, bool listen)
{
	if (!control)
	{
		return;
	}
	const auto handler = BindMethod<Method>(this);
	if (listen)
	{
		EventOf(*control).AddListener(handler);
	}
	else
	{
		EventOf(*control).RemoveListener(handler);
	}
}

platform::ui::Toggle& MetaSettingsScreen::operator[](int index) const
{
	const platform::core::Handle<platform::ui::Toggle>* toggles[] = {&graphicsLowToggle, &graphicsMediumToggle,
	                                                                 &graphicsHighToggle};
	// The range test comes first because the array is read with the index right after it. A valid
	// index whose toggle is unset throws as well.
	if (index < 0 || index > 2 || !*toggles[index])
	{
		throw std::out_of_range("MetaSettingsScreen: no graphics toggle " + std::to_string(index));
	}
	return **toggles[index];
}

void MetaSettingsScreen::OnSoundSliderChanged(float volume)
{
	if (platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current())
	{
		// A slider at zero mutes the output, and any move above it unmutes again, since the flag
		// is recomputed on each change.
		audio->SetMuted(IsApproximatelyZero(volume));
		audio->SetMasterVolume(volume);
	}
	// Stored even when no audio system is running, so the choice is there for the next showing.
	platform::core::Preferences::Current().SetFloat(SoundsKey, volume);
	PaintControls();
}

void MetaSettingsScreen::OnMusicSliderChanged(float volume)
{
	// The music service may be missing from the container; the volume is then just stored and
	// painted.
	if (music != nullptr)
	{
		music->SetMuted(IsApproximatelyZero(volume));
		music->SetMasterVolume(volume);
	}
	platform::core::Preferences::Current().SetFloat(MusicKey, volume);
	PaintControls();
}

// A toggle reports switching off as well as on. Going from low to high, low's false is ignored
// here and high's true applies level 2, so one choice is stored once.
void MetaSettingsScreen::OnLowGraphicsChanged(bool isOn)
{
	if (isOn)
	{
		SetGraphicsQuality(0);
	}
}

void MetaSettingsScreen::OnMediumGraphicsChanged(bool isOn)
{
	if (isOn)
	{
		SetGraphicsQuality(1);
	}
}

void MetaSettingsScreen::OnHighGraphicsChanged(bool isOn)
{
	if (isOn)
	{
		SetGraphicsQuality(2);
	}
}

// The toggle index is at once the stored value and the engine's quality level, so the engine's
// levels must keep the order low, medium, high.
void MetaSettingsScreen::SetGraphicsQuality(int toggleIndex)
{
	platform::core::Preferences::Current().SetInt(GraphicsQualityKey, toggleIndex);
	platform::core::Application::Current().SetQualityLevel(toggleIndex);
	PaintControls();
}

void MetaSettingsScreen::OnClickBuildVersion()
{
	Clipboard().SetText(BuildVersionHelper::GetBuildVersion());
}

void MetaSettingsScreen::OnClickBackground()
{
	if (flow != nullptr)
	{
		flow->GoBack();
	}
}

void MetaSettingsScreen::OnClickTermsOfUse()
{
	OpenUrl(TermsOfUseUrl);
}

void MetaSettingsScreen::OnClickPrivacyPolicy()
{
	OpenUrl(PrivacyPolicyUrl);
}

// Null for either service brings the desktop one back. The pointers are read at each use, so a
// replacement also takes effect on screens already awake.
void MetaSettingsScreen::SetPlatformServices(platform::services::IClipboard* clipboard,
                                             platform::services::IProcessSpawner* spawner)
{
	clipboardOverride = clipboard;
	spawnerOverride = spawner;
}

void MetaSettingsScreen::Awake()
{
	AScreen::Awake();
	music = DependencyInjectionCore::ContainerHolder::Container().Resolve<IMusicVolume>();
	if (buildVersionText)
	{
		// Without a localization service the key itself serves as the caption.
		const std::string caption = loc != nullptr ? loc->Get(buildVersionLocKey) : buildVersionLocKey;
		buildVersionText->SetText(caption + ":" + BuildVersionHelper::GetBuildVersion());
	}
	// The three toggles are one group, held by the low toggle's parent.
	if (graphicsLowToggle && graphicsLowToggle->Object().Parent() != nullptr)
	{
		if (auto* group = graphicsLowToggle->Object().Parent()->GetComponent<platform::ui::ToggleGroup>())
		{
			for (const auto* toggle : {&graphicsLowToggle, &graphicsMediumToggle, &graphicsHighToggle})
			{
				if (*toggle)
				{
					(*toggle)->SetGroup(group);
				}
			}
		}
	}
	// The legal buttons stay bound for the screen's life, as a template binds them.
	if (termsOfUseButton)
	{
		termsOfUseButton->OnClick().AddListener(BindMethod<&MetaSettingsScreen::OnClickTermsOfUse>(this));
	}
	if (privacyPolicyButton)
	{
		privacyPolicyButton->OnClick().AddListener(BindMethod<&MetaSettingsScreen::OnClickPrivacyPolicy>(this));
	}
}

// The sliders get their stored values before any handler is attached, so showing a value cannot
// write it back to the preferences or touch the audio. As no handler has painted by then,
// PaintControls is called here to bring the fills in line.
void MetaSettingsScreen::OnEnable()
{
	AScreen::OnEnable();
	const platform::core::Preferences& preferences = platform::core::Preferences::Current();
	if (soundSlider)
	{
		soundSlider->SetValue(preferences.GetFloat(SoundsKey, DefaultSounds));
	}
	if (musicSlider)
	{
		musicSlider->SetValue(preferences.GetFloat(MusicKey, DefaultMusic));
	}
	ListenToControls(true);
	PaintControls();
	qualityRoutine = StartRoutine(SwitchOnStoredQuality());
}

// Mirrors the attaching in OnEnable, so repeated showings do not pile up handlers. The legal
// buttons are left alone.
void MetaSettingsScreen::OnDisable()
{
	AScreen::OnDisable();
	ListenToControls(false);
}

void MetaSettingsScreen::ListenToControls(bool listen)
{
	// The sliders' handlers are only listened to here, after their stored values are shown.
	Listen<&MetaSettingsScreen::OnSoundSliderChanged>(soundSlider, listen);
	Listen<&MetaSettingsScreen::OnMusicSliderChanged>(musicSlider, listen);
	Listen<&MetaSettingsScreen::OnLowGraphicsChanged>(graphicsLowToggle, listen);
	Listen<&MetaSettingsScreen::OnMediumGraphicsChanged>(graphicsMediumToggle, listen);
	Listen<&MetaSettingsScreen::OnHighGraphicsChanged>(graphicsHighToggle, listen);
	Listen<&MetaSettingsScreen::OnClickBuildVersion>(buildVersionButton, listen);
	Listen<&MetaSettingsScreen::OnClickBackground>(backgroundButton, listen);
}

platform::core::Routine MetaSettingsScreen::SwitchOnStoredQuality()
{
	// Until this resumes, the toggles keep the state they had, and that is what the paint in
	// OnEnable shows.
	co_await platform::core::WaitFrame{};
	// The engine's current level stands in when nothing is stored. A stored 5 becomes 2 and a
	// stored -1 becomes 0; when the toggle changes, its handler writes the corrected level back.
	const int stored = platform::core::Preferences::Current().GetInt(
		GraphicsQualityKey, platform::core::Application::Current().QualityLevel());
	// A value outside the three levels (an old or edited store) falls back to the nearest level.
	(*this)[std::clamp(stored, 0, 2)].SetIsOn(true);
}

// Reads the controls and changes their looks alone, so handlers can call it without setting off
// further changes.
void MetaSettingsScreen::PaintControls()
{
	const std::pair<platform::core::Handle<platform::ui::Slider>*, platform::core::Handle<platform::ui::Image>*>
		sliders[] = {{&soundSlider, &soundSliderFill}, {&musicSlider, &musicSliderFill}};
	for (const auto& [slider, fill] : sliders)
	{
		platform::ui::RectTransform* rect = *fill ? platform::ui::RectOf((*fill)->Object()) : nullptr;
		if (*slider && rect != nullptr)
		{
			// On a 0 to 1 slider, a value of 0.2 puts the fill's right anchor at 0.2 of its
			// parent's width; the vertical anchor is kept.
			rect->SetAnchorMax({(*slider)->NormalizedValue(), rect->AnchorMax().y});
		}
	}
	for (const auto* toggle : {&graphicsLowToggle, &graphicsMediumToggle, &graphicsHighToggle})
	{
		// The coloured image is the one on the toggle's own object; a toggle without one is passed
		// over.
		auto* image = *toggle ? (*toggle)->Object().GetComponent<platform::ui::Image>() : nullptr;
		if (image != nullptr)
		{
			image->SetColor((*toggle)->IsOn() ? qualityOnColor : qualityOffColor);
		}
	}
}

void MetaSettingsScreen::OpenUrl(std::string_view url) const
{
	platform::services::LinkOpener(Spawner()).OpenUrl(url);
}

} // namespace Zarnok::UI
