#pragma once

#include "platform/math/Quaternion.h"
#include "platform/tween/Tween.h"

#include <functional>
#include <utility>

namespace platform::tween
{

/// Interpolation of one value type: a + (b - a) * t, and loops passed added as whole changes.
template <typename T>
struct TweenValue
{
	static T At(const T& start, const T& end, float eased, int increments)
	{
		const T change = end - start;
		return start + change * (eased + static_cast<float>(increments));
	}
	static T Offset(const T& start, const T& by) { return start + by; }
};

/// Rotations take the shortest way (spherical, unclamped so eases may overshoot); incremental loops repeat.
template <>
struct TweenValue<math::Quaternion>
{
	static math::Quaternion At(const math::Quaternion& start, const math::Quaternion& end, float eased, int)
	{
		return math::Quaternion::SlerpUnclamped(start, end, eased);
	}
	static math::Quaternion Offset(const math::Quaternion& start, const math::Quaternion& by) { return start * by; }
};

/// Tween of any value through a getter and a setter: the start value is read from the getter when the delay has
/// passed, the setter receives every new value.
template <typename T>
class Tweener final : public Tween
{
public:
	using Getter = std::function<T()>;
	using Setter = std::function<void(const T&)>;

	/// Made by TweenSystem::To. [Limit: getter and setter set]
	Tweener(Getter valueGetter, Setter valueSetter, T endValue, float seconds)
		: Tween(seconds)
		, getter(std::move(valueGetter))
		, setter(std::move(valueSetter))
		, end(std::move(endValue))
	{
	}

	/// The end value is an offset from the start value (read when the tween starts).
	Tweener& SetRelative(bool value)
	{
		relative = value;
		return *this;
	}
	const T& StartValue() const { return start; }
	const T& EndValue() const { return resolvedEnd; }

protected:
	void OnBegin() override
	{
		start = getter();
		resolvedEnd = relative ? TweenValue<T>::Offset(start, end) : end;
	}
	void ApplyProgress(float eased, int increments) override
	{
		setter(TweenValue<T>::At(start, resolvedEnd, eased, increments));
	}

private:
	Getter getter;
	Setter setter;
	T end;
	T start{};
	T resolvedEnd{};
	bool relative = false;
};

} // namespace platform::tween
