#pragma once

namespace TavrikLib::Utils::internal
{

/// Test seam: forgets every stored factor so each test starts from a process without slowdowns.
struct TimeSwitcherAccess
{
	static void Clear();
};

} // namespace TavrikLib::Utils::internal
