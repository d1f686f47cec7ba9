#pragma once

#include "platform/bt/Task.h"

namespace platform::bt
{

/// Runs until seconds of the owning tree's clock have passed since it started, then succeeds.
class Wait : public Action
{
public:
	/// Seconds to wait. [Limit: <= 0 succeeds in the first tick]
	float seconds = 1.0f;

protected:
	void OnStart() override;
	TaskStatus OnUpdate() override;

private:
	double startTime = 0.0;
};

} // namespace platform::bt
