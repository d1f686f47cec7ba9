#pragma once

#include <memory>

namespace platform::jobs
{

namespace internal
{
struct JobState;
}

/// A scheduled job or parallel-for. Copies refer to the same job. A default handle refers to no job and counts as
/// complete. Main thread only.
class JobHandle
{
public:
	JobHandle() = default;

	/// Blocks until the job and everything it depends on are done, running their remaining batches on this thread.
	/// Rethrows the first exception the job's own work threw (on every call); a dependency's exception is reported
	/// only through that dependency's handle.
	void Complete() const;
	/// True when the job has finished (or the handle refers to no job); never blocks.
	bool IsCompleted() const;
	/// True when the handle refers to a job.
	bool IsValid() const { return state != nullptr; }

private:
	friend class JobSystem;

	explicit JobHandle(std::shared_ptr<internal::JobState> jobState) : state(std::move(jobState)) {}

	std::shared_ptr<internal::JobState> state;
};

} // namespace platform::jobs
