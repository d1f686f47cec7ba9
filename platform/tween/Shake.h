#pragma once

#include "platform/core/Random.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <vector>

namespace platform::tween
{

/// How shake directions follow each other.
enum class ShakeRandomnessMode
{
	Full,     // each direction turns back by 180 degrees plus up to +-randomness
	Harmonic, // directions alternate more regularly: half the randomness
};

struct ShakeOptions
{
	/// Largest offset per axis (units of the shaken value).
	math::Vector3 Strength{1.0f, 1.0f, 0.0f};
	/// Shakes per second. [Limit: >= 1]
	int Vibrato = 10;
	/// Degrees of variation of each direction. [Limit: 0..180]
	float Randomness = 90.0f;
	/// Offsets rounded to whole units.
	bool Snapping = false;
	/// Offsets shrink towards the end.
	bool FadeOut = true;
	ShakeRandomnessMode Mode = ShakeRandomnessMode::Full;
};

/// Moves a value around its start through random offsets and back to the start at the end. The offsets are drawn
/// when the shake starts, from the generator given (the tween system's, never the global one). Linear by default.
class ShakeTweener final : public Tween
{
public:
	using Getter = std::function<math::Vector3()>;
	using Setter = std::function<void(const math::Vector3&)>;

	/// random must outlive the tween. [Limit: duration >= 0]
	ShakeTweener(Getter getter, Setter setter, float seconds, const ShakeOptions& options, core::Random& random);

	/// Start value and the offsets visited in order (the last one is zero); filled when the shake starts.
	math::Vector3 Origin() const { return origin; }
	const std::vector<math::Vector3>& Offsets() const { return offsets; }

protected:
	void OnBegin() override;
	void ApplyProgress(float eased, int increments) override;

private:
	Getter getter;
	Setter setter;
	ShakeOptions options;
	core::Random& random;
	math::Vector3 origin;
	std::vector<math::Vector3> offsets;
};

} // namespace platform::tween
