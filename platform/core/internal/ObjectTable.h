#pragma once

#include "platform/core/EngineObject.h"

#include <cstddef>

namespace platform::core::internal
{

/// Process-wide slot table behind ObjectId and Handle. Slots are reused through a free list; serials come from one
/// increasing counter and are never reused, so (index, serial) pairs never repeat. Main thread only.
class ObjectTable
{
public:
	/// A fresh id pointing at object.
	static ObjectId Register(EngineObject& object);
	/// Frees the slot of id; an id that is not live does nothing.
	static void Unregister(ObjectId id);
	/// The live object of id, or nullptr when it was destroyed or never set.
	static EngineObject* Resolve(ObjectId id);
	/// Number of registered objects (for leak checks in tests).
	static std::size_t LiveCount();
};

} // namespace platform::core::internal
