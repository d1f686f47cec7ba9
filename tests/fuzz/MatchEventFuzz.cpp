// Feeds arbitrary bytes to the match event decoders: the first byte picks the event code, the rest is the payload.
// A payload that decodes must encode to bytes that decode again to the same encoding; anything else, a crash or a
// sanitizer report is a failure.
#include "match/net/protocol/Arena.h"
#include "match/net/protocol/MatchEventCodec.h"
#include "match/net/protocol/MatchEventTypes.h"
#include "match/net/protocol/NetworkEvents.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace
{

template <class T>
void CheckRoundTrip(std::span<const uint8_t> payload)
{
	T value{};
	if (!Wire::Decode(payload, value).Ok())
	{
		return;
	}
	const std::vector<uint8_t> encoded = Wire::Encode(value);
	T again{};
	if (!Wire::Decode(encoded, again).Ok() || Wire::Encode(again) != encoded)
	{
		std::abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
	{
		return 0;
	}
	const uint8_t code = data[0];
	const std::span<const uint8_t> payload(data + 1, size - 1);
	ZarnokProtocol::ArenaAllocatorResetter::ResetArenas();

	const std::optional<Wire::DecodeResult> byCode = ZarnokProtocol::DecodeByCode(code, payload);
	if (byCode.has_value() != (ZarnokProtocol::NetworkEvents::TypesToCodes().FindByCode(code) != nullptr))
	{
		std::abort();
	}
	ZarnokProtocol::ArenaAllocatorResetter::ResetArenas();
	ZarnokProtocol::ForEachEventType(
		[&]<class T>()
		{
			if (ZarnokProtocol::NetworkEvents::CodeOf<T>() == code)
			{
				CheckRoundTrip<T>(payload);
			}
		});
	return 0;
}
