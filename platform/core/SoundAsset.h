#pragma once

#include "platform/core/Resource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::core
{

/// A WAV sound resource. Holds the file's bytes; the audio library decodes them.
class SoundAsset final : public Resource
{
public:
	static constexpr ResourceKind StaticKind = ResourceKind::Sound;

	/// A sound from WAV bytes; nullptr when they do not start with a "RIFF" header of form type "WAVE".
	static std::shared_ptr<SoundAsset> FromWav(std::string resourcePath, std::vector<uint8_t> bytes);

	ResourceKind Kind() const override { return StaticKind; }
	std::span<const uint8_t> Bytes() const { return bytes; }

private:
	SoundAsset(std::string resourcePath, std::vector<uint8_t> wavBytes)
		: Resource(std::move(resourcePath))
		, bytes(std::move(wavBytes))
	{
	}

	std::vector<uint8_t> bytes;
};

} // namespace platform::core
