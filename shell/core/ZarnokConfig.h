#pragma once

#include "shell/core/Config.h"

#include <cstdint>

namespace Zarnok
{

/// The game's client configuration, loaded from the configuration asset "Singleton/ZarnokConfig".
class ZarnokConfig : public TavrikLib::Config
{
public:
	/// The longest time, in seconds, the gameplay scene waits for the match-start event after the map is loaded.
	std::int32_t StartMatchTimeout() const { return startMatchTimeout; }

	/// Registers ZarnokConfig (and the types it builds on) as document types (once; later calls do nothing).
	static void RegisterTypes();

private:
	std::int32_t startMatchTimeout = 30;
};

} // namespace Zarnok
