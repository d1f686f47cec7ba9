#pragma once

#include "platform/core/Routine.h"

#include <memory>
#include <string>

namespace platform::render
{
class Texture2D;
}

namespace Zarnok::UI
{

/// One large picture read from the files packed with the app ("packaged/" under the resource root, one file name,
/// checked by Resources::ReadPackaged): the read is done on the next frame, then the PNG is decoded. Main thread.
class PackagedTexture
{
public:
	explicit PackagedTexture(std::string fileName) : name(std::move(fileName)) {}

	/// Waits a frame and loads; afterwards Texture() or Error() tells the outcome.
	platform::core::Routine Load();

	const std::string& FileName() const { return name; }
	/// The decoded texture; null until loaded and after a failure.
	const std::shared_ptr<platform::render::Texture2D>& Texture() const { return texture; }
	/// Why the load failed; empty otherwise.
	const std::string& Error() const { return error; }

private:
	std::string name;
	std::shared_ptr<platform::render::Texture2D> texture;
	std::string error;
};

} // namespace Zarnok::UI
