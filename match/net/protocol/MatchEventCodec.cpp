/*
 * Checks a payload against the record type of its event code: a table indexed by code leads to a
 * decoder that reports only the outcome.
 */
#include "match/net/protocol/MatchEventCodec.h"

#include "match/net/protocol/MatchEventTypes.h"
#include "match/net/protocol/NetworkEvents.h"

#include <array>

namespace ZarnokProtocol
{
namespace
{
using DecodeFunction = Wire::DecodeResult (*)(std::span<const uint8_t>);

template <class T>
Wire::DecodeResult DecodeAndDiscard(std::span<const uint8_t> payload)
{
	T record{};
	return Wire::Decode(payload, record);
}

std::array<DecodeFunction, 256> BuildDecoders()
{
	std::array<DecodeFunction, 256> decoders{};
	// Types without an event code are skipped, and codes that no type claims stay null, which
	// DecodeByCode reports as nullopt.
	ForEachEventType(
		[&decoders]<class T>()
		{
			if (const std::optional<uint8_t> code = NetworkEvents::CodeOf<T>())
			{
				decoders[*code] = &DecodeAndDiscard<T>;
			}
		});
	return decoders;
}
} // namespace

std::string DecodeFailureText(const Wire::DecodeResult& result)
{
	// Offset 0 means the payload itself is nil; a nil found deeper gets the general message.
	if (result.Status == Wire::ReadStatus::NilForValueType && result.ErrorOffset == 0)
	{
		return "typecode is null, struct not supported";
	}
	return result.Message();
}

std::optional<Wire::DecodeResult> DecodeByCode(uint8_t code, std::span<const uint8_t> payload)
{
	// Built once, on the first call; 256 entries cover every uint8_t, so the lookup needs no
	// bounds check.
	static const std::array<DecodeFunction, 256> decoders = BuildDecoders();
	if (decoders[code] == nullptr)
	{
		return std::nullopt;
	}
	return decoders[code](payload);
}

} // namespace ZarnokProtocol
