#pragma once

#include "platform/core/ConfigAsset.h"

#include <string>

namespace OlvernLib::Tools
{

/// A text note kept as a configuration asset (design data only, no behaviour).
class ReadMeAsset : public platform::core::ConfigAsset
{
public:
	/// Registers the type ("ReadMeAsset", field "text") for asset documents; later calls do nothing. Main thread.
	static void RegisterTypes();

	/// The note; may span several lines.
	std::string text;
};

} // namespace OlvernLib::Tools
