/*
 * Checks the life of mercenary offers: a roll draws an offer for a pool from the player's rank
 * points and the command time, a purchase pays for it, equips its kit and marks a mercenary as
 * hired, and a death clears that mark. Rolls use fixed timestamps because the time seeds the draw,
 * which makes the chosen offer predictable. Offers are addressed by a number that one counter
 * hands out for both pools. Tests of refused or throwing commands compare Profile before and
 * after, so a half-finished change would show.
 */
#include "shared_logic/modules/MercsModule.h"

#include "platform/runtime/RuntimeErrors.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "tests/shared_logic/modules/RaidSampleDefinitions.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;
using Mercs = M::MercsModule;
using TavrikLib::UniversalSerializer::Serializer;
using Zarnok::MercOfferType;

/// Command times whose low 32 bits, the generator's seed, are 7, 0 and -7.
constexpr int64_t High = 638400000000000000 & ~int64_t{0xffffffff};
// The low 32 bits of High are zero, so the OR sets the seed exactly.
constexpr int64_t Seed7 = High | 7;
constexpr int64_t Seed0 = High;
// 0xfffffff9 is 2^32 - 7, which reads as -7 in a signed 32-bit number. The literal is unsigned, so
// widening it leaves the high half of the time unchanged.
constexpr int64_t SeedMinus7 = High | 0xfffffff9;

/// A session (development commands allowed) that logs the module's events.
struct MercSession : Session
{
	// Takes the definitions by value, so a test can edit its own copy and move it in.
	explicit MercSession(Zarnok::Definitions defs = RaidDefinitions())
		: Session(ProfileOf({0x12, 0x34, 0x56, 0x78}), std::move(defs), true)
	{
		using Handler = TavrikLib::SharedLogicBase::ScheduledAction<>::Handler;
		mercs().onShopOffersChanged.Subscribe(Handler::FromCallable([this] { events.push_back("offers"); }));
		mercs().onMercenaryHired.Subscribe(Handler::FromCallable([this] { events.push_back("hired"); }));
	}
	Mercs& mercs() { return Module<Mercs>(); }
	M::EquipmentModule& equipment() { return Module<M::EquipmentModule>(); }
	M::CurrencyModule& currency() { return Module<M::CurrencyModule>(); }
	void Roll(MercOfferType type, int64_t timestamp) { C::MercsModule::RollAndAddMercOffer(type, timestamp); }
	std::vector<M::MercOfferState> Offers()
	{
		// The span only views the module's list; copying it lets a test keep the offers while
		// later rolls change that list.
		const std::span<const M::MercOfferState> offers = mercs().GetOffersStatesLazy();
		return {offers.begin(), offers.end()};
	}
	Bytes Profile()
	{
		core.SerializedState();
		// A refused command still uses its serial number; only the states must stay unchanged.
		S::UserProfile profile = core.Profile();
		profile.CommandSerialNumber = 0;
		return Serializer::Implementation()->Serialize(profile);
	}
	std::vector<std::string> Take() { return std::exchange(events, {}); }

	std::vector<std::string> events;
};

TEST(MercsModule, NewProfileHasAHiredMercenaryAndNoOffers)
{
	MercSession session;
	// An array of three: the last offer number 0, an empty offer list, and true for the hired
	// mark.
	EXPECT_EQ(StateBytes<Mercs>(session), (Bytes{0x93, 0x00, 0x90, 0xc3}));
	EXPECT_TRUE(session.mercs().MercenaryIsHired());
	// Filled with junk on purpose of the check below: a failed lookup must reset the output to a
	// default offer, not leave it as it was.
	M::MercOfferState found{9, "x", "y"};
	EXPECT_FALSE(session.mercs().TryGetOfferState(MercOfferType::Free, found));
	EXPECT_EQ(found, M::MercOfferState{});
	EXPECT_THROW(session.mercs().GetOfferState(1), platform::runtime::ArgumentOutOfRangeError);
}

TEST(MercsModule, FixedTimestampRollsAFixedOffer)
{
	// The free pool at 0 points weighs 5, 0, 3. Seed 7 draws r = 3 (the first offer) and then a sample in
	// [7/9, 8/9), personality 2 of 3; seed 0 draws 1559595546 (r = 6, the third offer) and 1755192844 (2 of 3).
	// Seed -7 draws as seed 7.
	struct Case
	{
		// With weights 5, 0 and 3, a draw of 3 falls within the first offer's share, while 6 lies
		// beyond it. The second offer has no share, so 6 goes to the third.
		int64_t Timestamp;
		M::MercOfferState Expected;
	};
	const std::vector<Case> cases = {
		{Seed7, {1, "Offer_Free_A", "Merc_Petr"}},
		{Seed0, {1, "Offer_Free_C", "Merc_Petr"}},
		{SeedMinus7, {1, "Offer_Free_A", "Merc_Petr"}},
	};
	for (const Case& testCase : cases)
	{
		// A new session for each case keeps the offer number at 1.
		MercSession session;
		session.Roll(MercOfferType::Free, testCase.Timestamp);
		EXPECT_EQ(session.Offers(), std::vector<M::MercOfferState>{testCase.Expected}) << testCase.Timestamp;
		EXPECT_EQ(session.Take(), std::vector<std::string>{"offers"});
		EXPECT_EQ(session.mercs().GetOfferState(1), testCase.Expected);
	}
}

TEST(MercsModule, RankPointBoundsAreInclusive)
{
	MercSession session;
	// 100 is the edge of both ranges: the veteran's first point and the premium offer's last.
	C::ProgressionModule::AddRankPoints_DEV(100);
	session.Roll(MercOfferType::Free, Seed7);    // free offers end at 99; the veteran's start at 100
	session.Roll(MercOfferType::Premium, Seed7); // the premium offer ends at 100
	M::MercOfferState free;
	M::MercOfferState premium;
	ASSERT_TRUE(session.mercs().TryGetOfferState(MercOfferType::Free, free));
	ASSERT_TRUE(session.mercs().TryGetOfferState(MercOfferType::Premium, premium));
	EXPECT_EQ(free.defId, "Offer_Veteran");
	EXPECT_EQ(premium.defId, "Offer_Premium");
	// Free and premium rolls share one counter, so the second roll gets 2 although it is the first
	// of its pool.
	EXPECT_EQ(premium.guid, 2);
}

TEST(MercsModule, RollWithoutCandidatesThrowsBeforeAnyChange)
{
	{
		MercSession session;
		C::ProgressionModule::AddRankPoints_DEV(150);
		// Taken after the rank points were added, so it isolates what the failed roll might
		// change.
		const Bytes before = session.Profile();
		try
		{
			session.Roll(MercOfferType::Premium, Seed7);
			ADD_FAILURE() << "no premium offer covers 150 points";
		}
		catch (const platform::runtime::RuntimeError& error)
		{
			EXPECT_STREQ(error.what(), "There is not enough defs of type 'MercOfferDef' matching type 'Premium' and "
			                           "rank points '150'!");
		}
		EXPECT_EQ(session.Profile(), before);
	}
	Zarnok::Definitions noPersonalities = RaidDefinitions();
	noPersonalities.MercPersonalityDefs.clear();
	// Definitions edited in memory go through OnAfterDeserialize again before a session uses them.
	noPersonalities.OnAfterDeserialize();
	MercSession session(std::move(noPersonalities));
	const Bytes before = session.Profile();
	// The free pool does have offers, so here the draw of a personality from the empty list fails.
	// The offer must not have been stored by then.
	EXPECT_THROW(session.Roll(MercOfferType::Free, Seed7), platform::runtime::IndexOutOfRangeError);
	EXPECT_EQ(session.Profile(), before);
}

TEST(MercsModule, RollReplacesThePoolsOpenOffer)
{
	MercSession session;
	session.Roll(MercOfferType::Free, Seed7);
	session.Roll(MercOfferType::Premium, Seed7);
	session.Roll(MercOfferType::Free, Seed0);
	const std::vector<M::MercOfferState> offers = session.Offers();
	ASSERT_EQ(offers.size(), 2u);
	// The new free offer goes to the end instead of taking the old one's place, so the premium
	// offer moves to the front.
	EXPECT_EQ(offers[0].guid, 2);
	EXPECT_EQ(offers[0].defId, "Offer_Premium");
	EXPECT_EQ(offers[1], (M::MercOfferState{3, "Offer_Free_C", "Merc_Petr"}));
	M::MercOfferState free;
	ASSERT_TRUE(session.mercs().TryGetOfferState(MercOfferType::Free, free));
	EXPECT_EQ(free.guid, 3);
	// However often a pool is rolled again, it keeps one open offer; the other pool is left alone.
	for (int32_t reroll = 0; reroll < 10; ++reroll)
	{
		session.Roll(MercOfferType::Free, Seed0 + reroll);
	}
	EXPECT_EQ(session.Offers().size(), 2u);
	EXPECT_THROW(session.mercs().GetOfferState(1), platform::runtime::ArgumentOutOfRangeError);
}

TEST(MercsModule, OfferNumbersWrapToOne)
{
	MercSession session;
	// Written straight into the state, since reaching the largest int32_t by rolling is
	// impractical. The next number must be 1: adding one would overflow.
	session.mercs().State.lastAllocatedGuid = std::numeric_limits<int32_t>::max();
	session.Roll(MercOfferType::Free, Seed7);
	EXPECT_EQ(session.Offers().at(0).guid, 1);
	EXPECT_EQ(session.mercs().State.lastAllocatedGuid, 1);
}

TEST(MercsModule, HiringAFreeOfferEquipsItsKitWithoutAnyCurrency)
{
	MercSession session;
	// Spends the whole starting balance, so the hire below can succeed only if a free offer costs
	// nothing.
	C::CurrencyModule::SpendCurrency(Zarnok::CurrencyType::Soft, 100);
	C::MercsModule::AcknowledgeMercenaryDead();
	EXPECT_FALSE(session.mercs().MercenaryIsHired());
	session.Roll(MercOfferType::Free, Seed7);
	session.Take();

	// The number belongs to the offer rolled above, the first of this session. Buying removes the
	// offer from the list before the hire is reported.
	C::MercsModule::TryBuyOffer(1);
	EXPECT_EQ(session.Take(), (std::vector<std::string>{"offers", "hired"}));
	EXPECT_TRUE(session.mercs().MercenaryIsHired());
	EXPECT_TRUE(session.Offers().empty());
	EXPECT_EQ(session.equipment().GetDefId(session.equipment().EquippedRangeWeaponId()), "Rifle_AK");
	EXPECT_EQ(session.equipment().GetDefId(session.equipment().EquippedMeleeWeaponId()), "Knife");
	// Kit items arrive already seen, without the mark for new items.
	EXPECT_FALSE(session.equipment().IsNew(session.equipment().EquippedRangeWeaponId()));
}

TEST(MercsModule, PremiumOfferIsHiredOnlyWhenItsPriceIsPaid)
{
	MercSession session;
	session.Roll(MercOfferType::Premium, Seed7);
	session.Take();
	const Bytes before = session.Profile();
	C::MercsModule::TryBuyOffer(1); // 20 hard, none owned
	EXPECT_EQ(session.Profile(), before);
	EXPECT_TRUE(session.Take().empty());

	C::CurrencyModule::AddCurrency(Zarnok::CurrencyType::Hard, 30);
	// The refused attempt left offer 1 open, so the same number works once the money is there: 30
	// - 20 = 10.
	C::MercsModule::TryBuyOffer(1);
	EXPECT_EQ(session.currency().GetCurrencyCount(Zarnok::CurrencyType::Hard), 10);
	EXPECT_EQ(session.equipment().GetDefId(session.equipment().EquippedBodyArmorId()), "Vest");
	EXPECT_EQ(session.equipment().GetDefId(session.equipment().EquippedBackpackId()), "Pack_Small");
}

TEST(MercsModule, BuyingAnOfferThatIsNotOpenDoesNothing)
{
	MercSession session;
	session.Roll(MercOfferType::Free, Seed7);
	session.Take();
	const Bytes before = session.Profile();
	// Only number 1 was issued. A purchase with an unknown number is ignored, whereas
	// GetOfferState throws for one.
	C::MercsModule::TryBuyOffer(2);
	EXPECT_EQ(session.Profile(), before);
	EXPECT_TRUE(session.Take().empty());
}

TEST(MercsModule, KitWithAnItemThatIsNoEquipmentThrowsBeforeAnyChange)
{
	MercSession session;
	// At 200 points the premium pool yields the offer whose kit contains something that cannot be
	// worn.
	C::ProgressionModule::AddRankPoints_DEV(200);
	session.Roll(MercOfferType::Premium, Seed7);
	ASSERT_EQ(session.Offers().at(0).defId, "Offer_Broken");
	const Bytes before = session.Profile();
	EXPECT_THROW(C::MercsModule::TryBuyOffer(1), platform::runtime::InvalidCastError);
	EXPECT_EQ(session.Profile(), before);
	// No part of the kit may be put on before the whole kit has been checked.
	EXPECT_FALSE(session.equipment().EquippedBodyArmorId().has_value());
}

TEST(MercsModule, DeathAndTheDebugCommandClearTheHiredMercenary)
{
	MercSession session;
	C::MercsModule::DebugSetMercenaryDead();
	EXPECT_FALSE(session.mercs().MercenaryIsHired());
	session.Roll(MercOfferType::Free, Seed7);
	// Hiring again sets the mark, so the second way of clearing it starts from a hired mercenary.
	C::MercsModule::TryBuyOffer(1);
	EXPECT_TRUE(session.mercs().MercenaryIsHired());
	C::MercsModule::AcknowledgeMercenaryDead();
	EXPECT_FALSE(session.mercs().MercenaryIsHired());
	// The counter stays at 1 after the offer is gone, so its number is not handed out again by the
	// next roll.
	EXPECT_EQ(StateBytes<Mercs>(session), (Bytes{0x93, 0x01, 0x90, 0xc2}));
}

} // namespace
