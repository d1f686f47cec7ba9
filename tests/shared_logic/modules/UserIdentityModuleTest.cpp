/*
 * Checks the nickname and the tutorial flags of a player: the name drawn for a new profile, the
 * names that may replace it, and the way both are stored. A profile's seed bytes fix the drawn
 * name, which lets the tests expect exact text. Refused names leave the old one in place and raise
 * no event.
 */
#include "shared_logic/modules/UserIdentityModule.h"

#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;

TEST(UserIdentityModule, NewProfileNicknameIsDrawnFromTheSeededGenerator)
{
	// Seed 110226 steps to 229003; 229003 / 233280 * 8999 = 8834.01.., so Player9834.
	Session session;
	EXPECT_EQ(session.Module<M::UserIdentityModule>().NickName(), "Player9834");
	// Seed 0 steps to 49297: 0.21132.. * 8999 = 1901.6.., so Player2901.
	Session zero(ProfileOf({0, 0, 0, 0}));
	EXPECT_EQ(zero.Module<M::UserIdentityModule>().NickName(), "Player2901");
	// Seven members: two nils, the ten-byte name and four tutorial flags, all false.
	EXPECT_EQ(StateBytes<M::UserIdentityModule>(zero), (Bytes{0x97, 0xc0, 0xc0, 0xaa, 'P', 'l', 'a', 'y', 'e', 'r', '2',
	                                                          '9', '0', '1', 0xc2, 0xc2, 0xc2, 0xc2}));
}

TEST(UserIdentityModule, SetNicknameStoresOnlyValidNamesAndRaisesTheChange)
{
	Session session;
	EventLog log(session);
	C::UserIdentityModule::SetNickname(std::optional<std::string>("Zarnok Hunter"));
	EXPECT_EQ(session.Module<M::UserIdentityModule>().NickName(), "Zarnok Hunter");
	EXPECT_EQ(log.Take(), (std::vector<std::string>{"onNicknameChanged(Zarnok Hunter)"}));

	// In order: no name, an empty one, an embedded NUL (the explicit length 8 keeps the text after
	// it), a control character, 33 characters where 32 are allowed, a broken two-byte UTF-8
	// sequence, and a surrogate encoded as UTF-8.
	const std::vector<std::optional<std::string>> refused = {
		std::nullopt,         std::string(),           std::string("bad\0name", 8), std::string("tab\tname"),
		std::string(33, 'x'), std::string("\xc3\x28"), std::string("\xed\xa0\x80")};
	for (const auto& name : refused)
	{
		C::UserIdentityModule::SetNickname(name);
		EXPECT_EQ(session.Module<M::UserIdentityModule>().NickName(), "Zarnok Hunter");
	}
	EXPECT_TRUE(log.Take().empty());
	EXPECT_TRUE(M::UserIdentityModule::IsValidNickName(std::string(32, 'x')));
	// Five letters of two bytes each: text outside ASCII is valid when its UTF-8 is well formed.
	EXPECT_TRUE(M::UserIdentityModule::IsValidNickName("\xd0\x98\xd0\xb3\xd1\x80\xd0\xbe\xd0\xba"));
}

TEST(UserIdentityModule, TutorialFlagsAndOlderStates)
{
	Session session;
	C::UserIdentityModule::SetTutorialPassed_Raid();
	C::UserIdentityModule::SetTutorialPassed_DroneBasics();
	auto& identity = session.Module<M::UserIdentityModule>();
	EXPECT_FALSE(identity.TutorialPassed_Gameplay());
	EXPECT_FALSE(identity.TutorialPassed_Equipment());
	EXPECT_TRUE(identity.TutorialPassed_Raid());
	EXPECT_TRUE(identity.TutorialPassed_DroneBasics());

	// A shorter state with three members, lacking the flags. Reading it replaces the whole state,
	// so the raid flag set above falls back to false instead of surviving.
	identity.SetSerializedState(Bytes{0x93, 0xc0, 0xc0, 0xa2, 'A', 'b'});
	EXPECT_FALSE(identity.State.Id.has_value());
	EXPECT_EQ(identity.NickName(), "Ab");
	EXPECT_FALSE(identity.TutorialPassed_Raid());
}

} // namespace
