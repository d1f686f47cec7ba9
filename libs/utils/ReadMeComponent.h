#pragma once

#include "platform/core/Component.h"

#include <string>

namespace OlvernLib::Tools
{

/// A text note placed on a scene object (design data only, no behaviour).
class ReadMeComponent : public platform::core::Component
{
public:
	/// Registers the type ("ReadMeComponent", field "text") for scene and template documents; later calls do
	/// nothing. Main thread.
	static void RegisterTypes();

	/// The note; may span several lines.
	std::string text;
};

} // namespace OlvernLib::Tools
