#pragma once

#include "libs/utils/ContainerAsset.h"
#include "platform/core/AnimationCurve.h"
#include "ui/match/markers/FloatingTextDesign.h"

namespace Zarnok::UI
{

/// The floating texts' designs (the design asset "Singleton/FloatingTextsDesignsContainer") and the move and
/// shake settings all of them share. Main thread only.
class FloatingTextsDesignsContainer final : public OlvernLib::Tools::ContainerScriptableObject<FloatingTextDesign>
{
public:
	/// Registers the asset and its record as document types (once; later calls do nothing).
	static void RegisterTypes();

	/// The first design whose id is DEFAULT; nullptr when none.
	const FloatingTextDesign* GetDefault() const override;
	/// The first design of id, else (with the base's warning) the default; nullptr when neither exists.
	const FloatingTextDesign* GetDesign(FloatingTextDesignId id) const;

	/// Ease of the rise from half the widget's height below its place to half above.
	platform::core::AnimationCurve moveCurve = platform::core::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
	/// Largest shake offset along x and y (canvas units).
	float shakeStrength = 10.0f;
	/// Shakes per second. [Limit: >= 1]
	int shakeVibrato = 3;
	/// Degrees by which each shake direction may vary. [Limit: 0..180]
	float shakeRandomness = 10.0f;
};

} // namespace Zarnok::UI
