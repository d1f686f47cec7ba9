#pragma once

#include "backend/protocol/BackendWireTypes.h"
#include "backend/protocol/SubRequests.h"
#include "platform/core/SystemLanguage.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace TavrikLib::ServerShared
{

/// The languages of the engine's system-language setting, stored as int32 (0 Afrikaans .. 42 Unknown).
using EngineSystemLanguage = platform::core::SystemLanguage;

/// One language's text of an inbox message.
struct LocalizedMessageText
{
	EngineSystemLanguage Locale = EngineSystemLanguage::Unknown;
	S::NullableString Title;
	S::NullableString Text;
};
ZARNOK_WIRE_RECORD(LocalizedMessageText, ZARNOK_WIRE_KEY(0, Locale), ZARNOK_WIRE_KEY(1, Title),
                   ZARNOK_WIRE_KEY(2, Text));

struct LocalizedMessageCustomReward
{
	S::NullableString Id;
	int32_t Amount = 0;
};
ZARNOK_WIRE_RECORD(LocalizedMessageCustomReward, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, Amount));

struct LocalizedMessageReward
{
	S::NullableString IdType;
	S::NullableString Id;
	int32_t Amount = 0;
};
ZARNOK_WIRE_RECORD(LocalizedMessageReward, ZARNOK_WIRE_KEY(0, IdType), ZARNOK_WIRE_KEY(1, Id),
                   ZARNOK_WIRE_KEY(2, Amount));

/// An inbox message with rewards, one text per language. Two messages are equal when their Ids are.
struct LocalizedMessage
{
	int64_t Id = 0;
	platform::runtime::DateTime DeliveryDate;
	bool WelcomeMessage = false;
	S::NullableList<LocalizedMessageText> Message;
	S::NullableList<std::string> ChestRewards;
	S::NullableList<LocalizedMessageCustomReward> CustomRewards;

	friend bool operator==(const LocalizedMessage& left, const LocalizedMessage& right) { return left.Id == right.Id; }
	/// The low and high 32 bits of Id exclusive-or'ed.
	int32_t HashCode() const
	{
		return static_cast<int32_t>(static_cast<uint64_t>(Id) ^ (static_cast<uint64_t>(Id) >> 32));
	}
};
ZARNOK_WIRE_RECORD(LocalizedMessage, ZARNOK_WIRE_KEY(0, Id), ZARNOK_WIRE_KEY(1, DeliveryDate),
                   ZARNOK_WIRE_KEY(2, WelcomeMessage), ZARNOK_WIRE_KEY(3, Message), ZARNOK_WIRE_KEY(4, ChestRewards),
                   ZARNOK_WIRE_KEY(5, CustomRewards));

/// LocalizedMessage inside the generic ServerMessage envelope, as UTF-8 JSON (DeliveryDate as ISO-8601 UTC text,
/// Locale as its number).
struct LocalizedMessageHelper
{
	/// MessageType "LocalizedMessage", Data the message's compact JSON.
	static S::ServerMessage ToServerMessage(const LocalizedMessage& message);
	/// The message read from Data (MessageType is ignored); std::nullopt when Data is null, not UTF-8 or not a
	/// LocalizedMessage in JSON.
	static std::optional<LocalizedMessage> FromServerMessage(const S::ServerMessage& message);
};

} // namespace TavrikLib::ServerShared
