#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/ConfigAsset.h"

#include <memory>

namespace Zarnok::UI
{

/// The looks of the raid's world markers (the design asset "Singleton/HUDMarkersDesignContainer"): how far a mob's
/// bar must move to be animated and how a mob's marker lives and fades. Main thread only.
class HUDMarkersDesignContainer : public platform::core::ConfigAsset
{
public:
	/// Registers the asset as a document type (once; later calls do nothing).
	static void RegisterTypes();
	/// The root container's asset, else one with the defaults below.
	static std::shared_ptr<const HUDMarkersDesignContainer> Resolve();

	/// A mob's bar moves animated only when its fill changes by more than this.
	float MinBarAnimationPercentage() const { return minBarAnimationPercentage; }
	/// Seconds a mob's marker shows after a hit.
	float MobsMarkersLifespan() const { return mobsMarkersLifespan; }
	/// Seconds of its fade in and of its fade out.
	float MobsMarkersFadeTime() const { return mobsMarkersFadeTime; }
	/// Alpha over the normalised fade.
	const platform::core::AnimationCurve& MobsMarkersFadeEase() const { return mobsMarkersFadeEase; }

	float minBarAnimationPercentage = 0.06f;
	float mobsMarkersLifespan = 2.0f;
	float mobsMarkersFadeTime = 0.3f;
	platform::core::AnimationCurve mobsMarkersFadeEase = platform::core::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};

} // namespace Zarnok::UI
