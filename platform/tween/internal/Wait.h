#pragma once

#include "platform/tween/Tween.h"

namespace platform::tween::internal
{

/// A tween that changes nothing: delayed calls are its completion callback.
class Wait final : public Tween
{
public:
	explicit Wait(float seconds) : Tween(seconds) {}

protected:
	void ApplyProgress(float, int) override {}
};

} // namespace platform::tween::internal
