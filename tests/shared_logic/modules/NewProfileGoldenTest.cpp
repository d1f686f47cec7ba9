#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace
{

using namespace ModulesTest;
namespace C = SharedLogicCommand;
using Bytes = std::vector<uint8_t>;

/// 638400000000000000 ticks, the direct executor's timestamp, as uint 64.
const Bytes Launch = {0xcf, 0x08, 0xdc, 0x0d, 0x6a, 0xe8, 0x9c, 0x00, 0x00};

Bytes Join(std::initializer_list<Bytes> parts)
{
	Bytes joined;
	for (const Bytes& part : parts)
	{
		joined.insert(joined.end(), part.begin(), part.end());
	}
	return joined;
}

Bytes Text(std::string_view text)
{
	Bytes bytes(text.size() + 1);
	bytes[0] = static_cast<uint8_t>(0xa0 + text.size());
	std::copy(text.begin(), text.end(), bytes.begin() + 1);
	return bytes;
}

std::map<std::string, Bytes> ModuleStates(Session& session)
{
	session.core.SerializedState();
	std::map<std::string, Bytes> states;
	const S::ModulesMap& map = *session.core.Profile().ModulesDict;
	for (std::size_t index = 0; index < map.Count(); ++index)
	{
		states[map.EntryAt(index).Key()] = map.EntryAt(index).Value().value();
	}
	return states;
}

// Player id 00 01 .. 0b 12 34 56 78 seeds 110226; the nickname draw moves it to 229003 (Player9834, replaced by the
// script). Every state below follows from the module rules; only the control hash is a recorded regression value.
TEST(NewProfileGolden, FixedPlayerAndScriptGiveFixedStatesAndHash)
{
	const auto run = []
	{
		auto session = std::make_unique<Session>();
		C::CommonModule::RememberAppLaunch();
		C::GameStatisticModule::AddNewSession();
		C::UserIdentityModule::SetNickname(std::optional<std::string>("Golden"));
		C::CurrencyModule::AddCurrency(Zarnok::CurrencyType::Hard, 25);
		C::CurrencyModule::SpendCurrency(Zarnok::CurrencyType::Soft, 30);
		C::ItemsRoutingModule::TryAddItem(M::ItemData{"Supply_Stim", 2});
		C::SuppliesModule::UseSupply(std::optional<std::string>("Supply_AidKit"));
		C::SettingsModule::SetFillRoomWithBots(true);
		C::CommonModule::RememberRaidFinish(false);
		C::GameStatisticModule::SetAppRated(5);
		C::PremiumShopModule::ClaimItem(std::optional<std::string>("sku.gems"));
		return session;
	};
	auto session = run();
	const std::map<std::string, Bytes> expected = {
		{"BestiaryModule", {0x92, 0x90, 0x90}},
		{"CommonModule", Join({{0x98, 0xc0, 0x01}, Launch, Launch, {0x00, 0x00, 0x00, 0x01}})},
		{"CraftModule", {0x91, 0x90}},
		{"CurrencyModule", {0x91, 0x92, 0x92, 0x00, 0x50, 0x92, 0x01, 0x64}},
		{"DailyQuestsModule", {0x93, 0x90, 0x00, 0xc2}},
		{"DailyRewardsModule", {0x92, 0x90, 0x00}},
		{"DisassemblingModule", {0x91, 0x90}},
		// Four empty owned lists, four slots with no item, no unseen and no lost items.
		{"EquipmentModule",
	     {0x96, 0x94, 0x90, 0x90, 0x90, 0x90, 0x94, 0x91, 0xc0, 0x91, 0xc0, 0x91, 0xc0, 0x91, 0xc0, 0x90, 0x90, 0xc0,
	      0xc0}},
		{"GameStatisticModule", Join({{0x97, 0x00, 0x00, 0x01}, Launch, {0x01, 0x00, 0x05}})},
		{"ItemsRoutingModule", {0x91, 0x00}},
		// No result yet; the sample data gives the drone no charge and no load.
		{"MatchResultsModule", {0x95, 0xc0, 0x00, 0x00, 0xc2, 0xc0}},
		{"MercsModule", {0x93, 0x00, 0x90, 0xc3}},
		{"MetaModule", {0x92, 0xc0, 0x00}},
		{"ProductsModule", {0x90}},
		// The default map is unlocked and preferred.
		{"ProgressionModule", Join({{0x94, 0x00, 0x91}, Text("Map_Outskirts"), Text("Map_Outskirts"), {0x90}})},
		{"RadiationModule", {0x93, 0x00, 0xcc, 0xc8, 0x00}},
		{"RandomModule", {0x91, 0xce, 0x00, 0x03, 0x7e, 0x8b}},
		{"SettingsModule", {0x92, 0xc0, 0xc3}},
		{"ShopModule", {0x90}},
		{"SuppliesModule", Join({{0x91, 0x91, 0x92}, Text("Supply_Stim"), {0x02}})},
		{"UserIdentityModule", Join({{0x97, 0xc0, 0xc0}, Text("Golden"), {0xc2, 0xc2, 0xc2, 0xc2}})},
		{"ZarnokPremiumShopModule", {0x93, 0xc0, 0x01, 0x90}},
	};
	EXPECT_EQ(ModuleStates(*session), expected);
	EXPECT_EQ(session->core.CommandSerialNumber(), 11);
	const int32_t hash = session->core.GetStateControlHash();
	EXPECT_EQ(hash, 914391028);
	const Bytes profile = session->core.SerializedState();
	session.reset();
	EXPECT_EQ(run()->core.SerializedState(), profile);
}

} // namespace
