#pragma once

#include "platform/jobs/Stopwatch.h"

#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform::jobs::internal
{

/// Polls until done() holds or seconds have passed; returns done(). Cheaper than sleeping for waits of microseconds
/// (no wake-up is needed); between polls the core is offered to other runnable threads, so a thread that the wait
/// is for is not kept off a busy machine by the spinning.
template <class Predicate>
bool SpinUntil(Predicate done, double seconds)
{
	const Stopwatch spinning = Stopwatch::StartNew();
	while (!done())
	{
		if (spinning.ElapsedSeconds() >= seconds)
		{
			return done();
		}
		for (int pause = 0; pause < 16; ++pause)
		{
#if defined(__x86_64__) || defined(__i386__)
			_mm_pause();
#endif
		}
		std::this_thread::yield();
	}
	return true;
}

} // namespace platform::jobs::internal
