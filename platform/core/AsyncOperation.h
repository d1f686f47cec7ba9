#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::core
{

/// Work that finishes on a later frame (scene loads and unloads, resource loads). Shared between the system doing
/// the work and whoever waits for it (game code, routines), hence held by std::shared_ptr. Main thread only.
class AsyncOperation
{
public:
	using CompletedHandler = std::function<void(AsyncOperation&)>;

	virtual ~AsyncOperation() = default;

	/// True once the operation succeeded or failed.
	bool IsDone() const { return done; }
	/// True when done without failure.
	bool Succeeded() const { return done && error.empty(); }
	/// 0..1; 1 once done.
	float Progress() const { return progress; }
	/// Why it failed; empty while running or after success.
	const std::string& Error() const { return error; }
	/// Adds a handler called once at completion, in the order added; called at once when already done. A handler
	/// that throws is logged and the others still run.
	void OnCompleted(CompletedHandler handler);

protected:
	/// Sets the progress (clamped to 0..1). Ignored once done.
	void SetProgress(float value);
	/// Finishes successfully: progress 1, then the completion handlers. Ignored once done.
	void Complete();
	/// Finishes with a failure; reason must not be empty. Ignored once done.
	void Fail(std::string reason);

private:
	void Finish();

	std::vector<CompletedHandler> handlers;
	std::string error;
	float progress = 0.0f;
	bool done = false;
};

} // namespace platform::core
