#pragma once

#include "libs/utils/Event.h"
#include "match/world/Lootable.h"
#include "platform/audio/SoundHandle.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"

namespace platform::render
{
class Disc;
}

namespace Zarnok
{

class RadialBarRenderer;

/// The loot indicator of a container's look, lying flat on the ground around it: a frame ring that fades in while
/// the local hero senses the container, and a radial bar that fills with the local inspection; a finished
/// inspection flashes the bar to the completion colours and fades it out. Built from flat discs when attached.
/// Main thread only.
class LootableIndicator final : public platform::core::Component
{
public:
	/// Played while the local inspection runs.
	static constexpr const char* InspectionSoundId = "ui_lootbox";

	/// Radius of the frame ring and the bar (metres), and their height above the container's ground.
	float radius = 0.75f;
	float height = 0.04f;
	/// Seconds of the frame's fade, and of the completion flash in and out.
	float frameAnimationTime = 0.25f;
	float inspectionCompleteInTime = 0.15f;
	float inspectionCompleteOutTime = 0.45f;
	platform::math::Color frameColor{1.0f, 1.0f, 1.0f, 0.85f};
	platform::math::Color barBackColor{0.15f, 0.15f, 0.15f, 0.8f};
	platform::math::Color barFillColor{1.0f, 0.8f, 0.2f, 1.0f};
	platform::math::Color inspectionCompleteInFillColor{0.35f, 1.0f, 0.45f, 1.0f};
	platform::math::Color inspectionCompleteInBorderColor{1.0f, 1.0f, 1.0f, 1.0f};

	/// Shows container: builds the discs the first time, follows its inspection and sensing.
	void Attach(Lootable& container);
	void Detach();

	/// The frame ring's current colour.
	platform::math::Color FrameColor() const;
	bool BarShown() const { return barShown; }
	/// The bar's fill, 0 to 1.
	float Fill() const { return fill; }
	/// The bar's fill colour.
	platform::math::Color FillColor() const;

protected:
	void Update() override;
	void OnDestroy() override;

private:
	enum class Completion
	{
		None,
		FlashIn,
		FadeOut,
	};

	void Build();
	void ShowBar(bool shown);
	void SetFill(float value);
	void OnStateChanged(Lootable::InspectionState state);
	void OnSensedChanged(bool sensed);
	void StopInspectionSound();
	void UpdateFrame(float delta);
	void UpdateCompletion(float delta);

	platform::core::Handle<Lootable> lootable;
	Event<float>::Handler progressHandler;
	Event<Lootable::InspectionState>::Handler stateHandler;
	Event<bool>::Handler sensedHandler;
	platform::render::Disc* frame = nullptr;
	platform::render::Disc* barBack = nullptr;
	platform::render::Disc* barFill = nullptr;
	RadialBarRenderer* bar = nullptr;
	bool barShown = false;
	platform::audio::SoundHandle inspectionSound;
	float fill = 0.0f;
	float frameAlpha = 0.0f;
	float frameTarget = 0.0f;
	Completion completion = Completion::None;
	float completionTimer = 0.0f;
	platform::math::Color completionBorderStart;
	platform::math::Color completionFillStart;
};

} // namespace Zarnok
