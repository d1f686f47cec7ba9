// Feeds arbitrary bytes to the readers of the engine records (MessagePack and JSON). A decoded value must encode
// to bytes that decode again to the same encoding; anything else, a crash or a sanitizer report is a failure.
#include "shared_logic/engine/Command.h"
#include "shared_logic/engine/CommandBatch.h"
#include "shared_logic/engine/CommandContainer.h"
#include "shared_logic/engine/Serializer.h"
#include "shared_logic/engine/UserProfile.h"
#include "shared_logic/modules/records/JsonValue.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace
{

template <class T>
void CheckMessagePack(std::span<const uint8_t> input)
{
	T value{};
	if (!Wire::Decode(input, value).Ok())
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

template <class T>
void CheckJson(std::span<const uint8_t> input)
{
	const TavrikLib::UniversalSerializer::TextJsonSerializer text;
	try
	{
		const T value = text.Deserialize<T>(input);
		const std::vector<uint8_t> written = text.Serialize(value);
		if (text.Serialize(text.Deserialize<T>(written)) != written)
		{
			std::abort();
		}
	}
	catch (const Wire::JsonError&)
	{
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::span<const uint8_t> input(data, size);
	CheckMessagePack<S::CommandContainer>(input);
	CheckMessagePack<TavrikLib::SharedLogicBase::Command>(input);
	CheckMessagePack<TavrikLib::SharedLogicBase::CommandBatch>(input);
	CheckMessagePack<S::UserProfile>(input);
	CheckJson<S::CommandContainer>(input);
	CheckJson<S::UserProfile>(input);
	return 0;
}
