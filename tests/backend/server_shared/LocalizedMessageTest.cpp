/*
 * Checks that a localized message keeps its content on a round trip through a server message
 * envelope, and that a new profile starts out empty. The message tests share one sample builder
 * that returns a fresh value on each call, so a test can alter its own copy and still compare it
 * with the original. Malformed payloads must come back as an empty optional.
 */
#include "backend/server_shared/LocalizedMessage.h"

#include "backend/server_shared/ProfileDTO.h"

#include <gtest/gtest.h>

namespace
{

using namespace TavrikLib::ServerShared;

// Fills both sides of the optional fields: the Russian entry has a text, the English one has none,
// so the round trip shows that absence is kept too.
LocalizedMessage Sample()
{
	LocalizedMessage message;
	// The high half is 5 and the low half is 3, which makes a hash that folds the two halves easy
	// to predict.
	message.Id = (int64_t{5} << 32) | 3;
	message.DeliveryDate = *platform::runtime::DateTime::FromParts(2026, 12, 24, 18, 30, 0, 250);
	message.WelcomeMessage = true;
	message.Message = std::vector<LocalizedMessageText>{{EngineSystemLanguage::Russian, "Привет", "Текст"},
	                                                    {EngineSystemLanguage::English, "Hi", std::nullopt}};
	message.ChestRewards = std::vector<std::string>{"chest_1"};
	message.CustomRewards = std::vector<LocalizedMessageCustomReward>{{"gold", 100}};
	return message;
}

TEST(LocalizedMessage, EqualityAndHashUseTheIdOnly)
{
	LocalizedMessage other;
	other.Id = Sample().Id;
	EXPECT_EQ(other, Sample());
	EXPECT_EQ(other.HashCode(), Sample().HashCode());
	// The halves of the 64-bit Id are XORed: 5 ^ 3 = 6.
	EXPECT_EQ(Sample().HashCode(), 5 ^ 3);
	other.Id += 1;
	EXPECT_FALSE(other == Sample());
}

TEST(LocalizedMessage, TravelsAsJsonInsideAServerMessage)
{
	const S::ServerMessage envelope = LocalizedMessageHelper::ToServerMessage(Sample());
	EXPECT_EQ(envelope.MessageType, "LocalizedMessage");
	const std::string json(envelope.Data->begin(), envelope.Data->end());
	// The fraction is written with seven digits, so 250 ms becomes .2500000, and the Z marks UTC.
	EXPECT_NE(json.find("\"DeliveryDate\":\"2026-12-24T18:30:00.2500000Z\""), std::string::npos) << json;
	const std::optional<LocalizedMessage> back = LocalizedMessageHelper::FromServerMessage(envelope);
	ASSERT_TRUE(back);
	EXPECT_EQ(back->DeliveryDate, Sample().DeliveryDate);
	EXPECT_TRUE(back->WelcomeMessage);
	ASSERT_EQ(back->Message->size(), 2u);
	EXPECT_EQ((*back->Message)[0].Locale, EngineSystemLanguage::Russian);
	EXPECT_EQ((*back->Message)[0].Title, "Привет");
	EXPECT_FALSE((*back->Message)[1].Text);
	EXPECT_EQ((*back->CustomRewards)[0].Amount, 100);
	EXPECT_EQ(back->ChestRewards, Sample().ChestRewards);

	// In order: no bytes, an array instead of an object, an unreadable date, a text where the
	// number belongs, and bytes that are not valid UTF-8.
	for (const char* bad : {"", "[]", "{\"DeliveryDate\":\"yesterday\"}", "{\"Id\":\"x\"}", "\xff\xfe"})
	{
		S::ServerMessage broken{std::vector<uint8_t>(bad, bad + std::strlen(bad)), "LocalizedMessage"};
		EXPECT_FALSE(LocalizedMessageHelper::FromServerMessage(broken)) << bad;
	}
	EXPECT_FALSE(LocalizedMessageHelper::FromServerMessage(S::ServerMessage{}));
}

TEST(ProfileDTO, NewProfileDefaults)
{
	// No expiry is expressed as the largest date, not as an absent value.
	const ProfileDTO profile;
	EXPECT_TRUE(profile.Achievements.empty());
	EXPECT_TRUE(profile.StrStats.IsEmpty());
	EXPECT_TRUE(profile.IntStats.IsEmpty());
	EXPECT_TRUE(profile.BinStats.IsEmpty());
	EXPECT_EQ(profile.Expiry, platform::runtime::DateTime::MaxValue());
}

} // namespace
