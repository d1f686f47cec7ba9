#pragma once

#include <string_view>

namespace TavrikLib::Utils
{

/// Frame-stamped log lines.
struct LogUtils
{
	/// Writes an information line to the engine log: the engine's frame count in decimal, " >> ", then msg. Needs a
	/// current engine.
	static void FrameLog(std::string_view msg);
};

} // namespace TavrikLib::Utils
