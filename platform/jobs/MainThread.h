#pragma once

#include <functional>

namespace platform::jobs
{

/// Any thread: runs call on the main thread in phase 2 of the current engine's next frame, in posting order.
/// Returns false and drops call when no engine is current or call is empty.
bool PostToMainThread(std::function<void()> call);

} // namespace platform::jobs
