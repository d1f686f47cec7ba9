/*
 * Checks the validators that inspect a conflict configuration and write their findings into a
 * shared message collection. Most tests start from a configuration that passes, break one part of
 * it, run a single validator and compare the exact texts in order. GlobalConflictValidatorDummy
 * runs the validators in sequence over one collection and turns an exception from one of them into
 * an error message before going on. Validity depends on the errors gathered so far, so a
 * collection that already holds an error makes later validators return false too. Message wording
 * and order are part of the expectations.
 */
#include "backend/server_shared/GlobalConflictValidators.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace TavrikLib::ServerShared::GlobalConflict;
using platform::runtime::TimeSpan;

// Stands for a valid period; cases use zero or its negation for an invalid one.
const TimeSpan Hour = TimeSpan::FromWholeHours(1);

// The position is not set and stays at (0, 0), which lies inside the map.
NodeState MakeNode(int32_t id, NodeStatus status, std::string baseFor, int32_t winPoints)
{
	NodeState node;
	node.Id = id;
	node.NodeStatus = status;
	node.BaseForTeam = std::move(baseFor);
	node.WinPoints = winPoints;
	return node;
}

// Fills in each field the quest validator looks at, so a case fails only for what it changes. The
// default weight of 1 keeps the total of its level above zero.
NodeQuest MakeQuest(std::string id, int32_t level, int32_t weight = 1)
{
	NodeQuest quest;
	quest.Id = std::move(id);
	quest.QuestLevel = level;
	quest.Weight = weight;
	quest.ClientType = "kill";
	quest.ActiveTime = Hour;
	quest.DeployCooldown = Hour;
	return quest;
}

/// A configuration every validator accepts.
GlobalConflictState ValidState()
{
	GlobalConflictState state;
	state.Id = "conflict";
	state.MaxPointsOfInterestAtNode = 3;
	state.MaxSameTypePointsOfInterestAtNode = 1;
	state.Teams = {"red", "blue"};
	// Each team needs a base that names it, and the third node carries win points because a
	// neutral node with 0 is reported.
	state.Map = MapState{"texture",
	                     {MakeNode(1, NodeStatus::Base, "red", 0), MakeNode(2, NodeStatus::Base, "blue", 0),
	                      MakeNode(3, NodeStatus::Neutral, "", 10)}};
	// The corner (1, -1) shows that the map limits are inclusive on both axes.
	state.Map->Nodes[2].PositionX = 1.0f;
	state.Map->Nodes[2].PositionY = -1.0f;
	state.Stages =
		std::vector<StageDef>{{StageType::Donation, Hour}, {StageType::Battle, Hour}, {StageType::Final, Hour}};
	// Team and personal levels are matched separately, so level 1 needs a bonus with the same flag
	// for each of the two.
	state.DonationBonusLevels = {{1, true, 100}, {1, false, 10}};
	state.DonationBonuses = {{"buff", DonationBonusType::TeamPointsBuff, true, {}, 1},
	                         {"buff", DonationBonusType::TeamPointsBuff, false, {}, 1}};
	// One general level requires a point of interest with GeneralLevel 1, which follows.
	state.GeneralsCount = 1;
	PointOfInterest poi;
	poi.Id = "tower";
	poi.GeneralLevel = 1;
	poi.BonusTime = Hour;
	poi.DeployCooldown = Hour;
	poi.Bonuses = {{"attack", PointOfInterestServerLogic::CaptureInterest, {}}};
	state.PointsOfInterest = {poi};
	// Quest levels must start at 0 and have no gaps.
	state.Quests = {MakeQuest("q0", 0)};
	return state;
}

// Drops the message level, so tests that care about it must also check the error or warning
// counts.
std::vector<std::string> Texts(const ValidatorMessageCollection& messages)
{
	std::vector<std::string> texts;
	for (const auto& message : messages.Messages())
	{
		texts.push_back(message.Message);
	}
	return texts;
}

TEST(ValidatorMessageCollection, CountsByLevelInOrder)
{
	ValidatorMessageCollection messages;
	messages.Add(MessageLevel::Warning, "w");
	messages.Add(MessageLevel::Error, "e1");
	messages.Add(MessageLevel::Error, "e2");
	EXPECT_EQ(messages.Errors(), 2);
	EXPECT_EQ(messages.Warnings(), 1);
	EXPECT_EQ(messages.Messages().front(), (ValidatorMesage{MessageLevel::Warning, "w"}));
}

TEST(GlobalConflictValidatorDummy, AcceptsAValidConfiguration)
{
	ValidatorMessageCollection messages;
	EXPECT_TRUE(GlobalConflictValidatorDummy().IsValid(ValidState(), messages));
	EXPECT_TRUE(messages.Messages().empty()) << ::testing::PrintToString(Texts(messages));
}

TEST(ValidateBasics, DefaultStateWithEmptyMapAndStages)
{
	GlobalConflictState state;
	// Map and stages are given but empty, because a missing map makes this validator throw instead
	// of reporting. The default prize values pass, so they add no message.
	state.Map = MapState{};
	state.Stages = std::vector<StageDef>{};
	ValidatorMessageCollection messages;
	EXPECT_FALSE(ValidateBasics().IsValid(state, messages));
	EXPECT_EQ(Texts(messages),
	          (std::vector<std::string>{"Conflict ID not set", "MaxPointsOfInterestAtNode must be greater than 0",
	                                    "MaxSameTypePointsOfInterestAtNode must be greater than 0", "Map ID not set"}));
}

struct ValidatorCase
{
	const char* name;
	// A factory instead of an instance, so the table can be copied and each run gets a new
	// validator.
	std::function<std::unique_ptr<IGlobalConflictValidator>()> validator;
	// Edits a fresh valid configuration in place.
	std::function<void(GlobalConflictState&)> change;
	// Exact texts in order; an empty list also means that the validator must return true.
	std::vector<std::string> expected;
};

template <class V>
std::function<std::unique_ptr<IGlobalConflictValidator>()> Make()
{
	// The unique_ptr to V converts to the interface pointer when the returned function is called.
	return [] { return std::make_unique<V>(); };
}

TEST(GlobalConflictValidators, MessagesForBrokenConfigurations)
{
	const ValidatorCase cases[] = {
		{"prizes",
	     Make<ValidateBasics>(),
	     [](auto& s)
	     {
			 s.PrizePlaces = 0;
			 s.PrizesCount = -1;
		 },
	     {"PrizePlaces must be greater than 0", "PrizesCount must be greater than 0"}},
		{"position just outside",
	     Make<ValidateBasics>(),
	     [](auto& s) { s.Map->Nodes[2].PositionX = 1.0001f; },
	     {"3 position (1.0001,-1) is out of the map."}},
		{"negative position outside",
	     Make<ValidateBasics>(),
	     [](auto& s) { s.Map->Nodes[0].PositionY = -1.5f; },
	     {"1 position (0,-1.5) is out of the map."}},
		{"positions before win points",
	     Make<ValidateBasics>(),
	     [](auto& s)
	     {
			 // Assigned in the reverse of the order expected, since the messages follow the order
			 // of the checks: position first, then win points.
			 s.Map->Nodes[2].WinPoints = 0;
			 s.Map->Nodes[2].PositionY = 2.0f;
		 },
	     {"3 position (1,2) is out of the map.", "3 WinPoints = 0"}},
		{"base without team",
	     Make<ValidateBaseNodeForTeam>(),
	     [](auto& s) { s.Map->Nodes[1].BaseForTeam = ""; },
	     {"Set BaseForTeam for Node#2.", "blue dont have base node (Node Status)."}},
		{"base counted whatever its status",
	     Make<ValidateBaseNodeForTeam>(),
	     [](auto& s) { s.Map->Nodes[1].NodeStatus = NodeStatus::Captured; },
	     {}},
		{"no teams", Make<ValidateTeams>(), [](auto& s) { s.Teams.clear(); }, {"Conflict must have at least one team"}},
		{"unknown base team",
	     Make<ValidateTeams>(),
	     [](auto& s) { s.Map->Nodes[1].BaseForTeam = "green"; },
	     {"Node#2.BaseForTeam has invalid value 'green'."}},
		{"donations without stage",
	     Make<ValidateDonationBonusLevels>(),
	     [](auto& s)
	     {
			 // The bonuses are cleared too, so only the leftover levels are reported. The next
			 // case does the reverse.
			 s.Stages = std::vector<StageDef>{{StageType::Battle, Hour}, {StageType::Final, Hour}};
			 s.DonationBonuses.clear();
		 },
	     {"Conflict dont has 'donation' stage but defines donation levels. Remove donations from conflict or switch "
	      "on donation stage"}},
		{"donation bonuses without stage",
	     Make<ValidateDonationBonusLevels>(),
	     [](auto& s)
	     {
			 s.Stages = std::vector<StageDef>{};
			 s.DonationBonusLevels.clear();
		 },
	     {"Conflict dont has 'donation' stage but defines donation bonuses. Remove donations from conflict or switch "
	      "on donation stage"}},
		{"donation stage without definitions",
	     Make<ValidateDonationBonusLevels>(),
	     [](auto& s)
	     {
			 s.DonationBonusLevels.clear();
			 s.DonationBonuses.clear();
		 },
	     {"No donation bonus levels defined. Switch off donation stage or define levels.",
	      "No donation bonuses defined. Switch off donation stage or define dontion bonuses."}},
		{"levels and bonuses mismatch",
	     Make<ValidateDonationBonusLevels>(),
	     [](auto& s)
	     {
			 // Two equal team levels 2 give two messages, yet the two team bonuses for level 3
			 // give one. The personal level 0 and bonus 0 match each other, so they are reported
			 // only by the zero-level checks at the end. The personal bonus for level 4 has no
			 // level and adds the remaining message.
			 s.DonationBonusLevels = {{2, true, 1}, {2, true, 1}, {0, false, 1}};
			 s.DonationBonuses = {
				 {"b", {}, true, {}, 3}, {"b", {}, true, {}, 3}, {"b", {}, false, {}, 0}, {"b", {}, false, {}, 4}};
		 },
	     {"Team donation level 2 dont has bonuses.", "Team donation level 2 dont has bonuses.",
	      "Team donation bonus for level 3 defined by has no level definition.",
	      "Personal donation bonus for level 4 defined by has no level definition.",
	      "Donation level can't have zero level. Start assign levels from 1.",
	      "Donation bonus can't have zero level. Start assign levels from 1."}},
		{"personal level without bonus",
	     Make<ValidateDonationBonusLevels>(),
	     [](auto& s) {
			 // Only a personal level is added, so the team side stays matched and quiet.
			 s.DonationBonusLevels.push_back({5, false, 1});
		 },
	     {"Personal donation level 5 dont has bonuses."}},
		{"no stages",
	     Make<ValidateStages>(),
	     [](auto& s) { s.Stages = std::vector<StageDef>{}; },
	     {"Conflict must contain 'battle' and 'final' stages."}},
		{"missing final",
	     Make<ValidateStages>(),
	     [](auto& s) {
			 s.Stages = std::vector<StageDef>{{StageType::Battle, Hour}};
		 },
	     {"Conflict must contain 'battle' and 'final' stages."}},
		{"bad periods, first stage of a type counts",
	     Make<ValidateStages>(),
	     [](auto& s)
	     {
			 // The first Final stage has a zero period and is the one judged; the valid one at the
			 // end does not make up for it. Donation is reported before Final although it comes
			 // later in the list, so the order is that of the checks.
			 s.Stages = std::vector<StageDef>{{StageType::Final, TimeSpan::Zero()},
		                                      {StageType::Donation, -Hour},
		                                      {StageType::Battle, Hour},
		                                      {StageType::Final, Hour}};
		 },
	     {"Donation stage period is invalid.", "Final stage period is invalid."}},
		{"point without bonuses or times",
	     Make<ValidatePointOfInterest>(),
	     [](auto& s)
	     {
			 s.PointsOfInterest[0].Bonuses.clear();
			 // Cooldown and bonus time are checked separately, the first failing on zero and the
			 // second on a negative value. Each adds its own line.
			 s.PointsOfInterest[0].DeployCooldown = TimeSpan::Zero();
			 s.PointsOfInterest[0].BonusTime = -Hour;
		 },
	     {"tower has no bonuses defined", "tower deploy time can't be 0", "tower deploy time can't be 0"}},
		{"general level without point",
	     Make<ValidatePointOfInterest>(),
	     [](auto& s) { s.GeneralsCount = 3; },
	     {"PointOfInterest for general lvl 2 not defined. Remove generals or add PointOfInterest for each general "
	      "level",
	      "PointOfInterest for general lvl 3 not defined. Remove generals or add PointOfInterest for each general "
	      "level"}},
		{"quest levels 0, 1, 3",
	     Make<ValidateQuests>(),
	     [](auto& s) {
			 // Level 2 is absent between 1 and 3, and only the missing number is named.
			 s.Quests = {MakeQuest("a", 0), MakeQuest("b", 1), MakeQuest("c", 3)};
		 },
	     {"Quest level 2 is missed in the sequence."}},
		{"quest levels 1, 2",
	     Make<ValidateQuests>(),
	     [](auto& s) {
			 // The list is unsorted and starts above 0. Since 1 and 2 follow each other, no gap is
			 // reported besides the wrong minimum.
			 s.Quests = {MakeQuest("a", 2), MakeQuest("b", 1)};
		 },
	     {"Quest level 0 must be minimum level"}},
		{"quest weights and fields",
	     Make<ValidateQuests>(),
	     [](auto& s)
	     {
			 // The first argument after the name is the level and the next the weight, so this
			 // quest adds nothing to level 1.
			 auto broken = MakeQuest("", 1, 0);
			 broken.ClientType = "";
			 broken.ActiveTime = TimeSpan::Zero();
			 broken.DeployCooldown = -Hour;
			 // Both levels add up to 0, and level 1 is reported once although two quests share it.
			 // Names are checked first, then the totals per level, then the fields of single
			 // quests, where the missing id leaves a gap in the text.
			 s.Quests = {MakeQuest("a", 0, 0), broken, MakeQuest("c", 1, 0)};
		 },
	     {"Quest has no name.", "Total weight of all quests t lvl 0 is 0.", "Total weight of all quests t lvl 1 is 0.",
	      "Quest . Set quest Type.", "Quest  active time can't be zero", "Quest  de[loy cooldown can't be zero"}},
		{"no quests", Make<ValidateQuests>(), [](auto& s) { s.Quests.clear(); }, {}},
	};
	for (const auto& entry : cases)
	{
		// Built anew for each entry, so one case's changes cannot reach the next.
		auto state = ValidState();
		entry.change(state);
		ValidatorMessageCollection messages;
		const bool valid = entry.validator()->IsValid(state, messages);
		EXPECT_EQ(Texts(messages), entry.expected) << entry.name;
		// The return value and the messages must agree, and these validators report errors only,
		// never warnings.
		EXPECT_EQ(valid, entry.expected.empty()) << entry.name;
		EXPECT_EQ(messages.Warnings(), 0) << entry.name;
	}
}

TEST(GlobalConflictValidators, EarlierErrorsFailLaterValidators)
{
	auto state = ValidState();
	// Only the id is broken, so just the first validator has something to report.
	state.Id = "";
	ValidatorMessageCollection messages;
	EXPECT_FALSE(GlobalConflictValidatorDummy().IsValid(state, messages));
	EXPECT_EQ(Texts(messages), (std::vector<std::string>{"Conflict ID not set"}));

	const std::unique_ptr<IGlobalConflictValidator> later[] = {
		std::make_unique<ValidateBaseNodeForTeam>(),     std::make_unique<ValidateTeams>(),
		std::make_unique<ValidateDonationBonusLevels>(), std::make_unique<ValidateStages>(),
		std::make_unique<ValidatePointOfInterest>(),     std::make_unique<ValidateQuests>()};
	for (const auto& validator : later)
	{
		// These validators find nothing wrong themselves, but the collection already holds an
		// error. The error count of 1 afterwards proves that they added none.
		EXPECT_FALSE(validator->IsValid(state, messages)) << validator->Name();
	}
	EXPECT_EQ(messages.Errors(), 1);
}

TEST(GlobalConflictValidatorDummy, ReportsValidatorsThatFailAndGoesOn)
{
	auto state = ValidState();
	// Resetting the optionals makes the validators that need them throw. ValidateBasics stops at
	// the map, so it never mentions the stages.
	state.Map.reset();
	state.Stages.reset();
	// A quest fault that is reported normally shows that the last validator still runs after five
	// have thrown. The point of interest validator needs neither map nor stages and stays silent.
	state.Quests = {MakeQuest("a", 1)};
	ValidatorMessageCollection messages;
	EXPECT_FALSE(GlobalConflictValidatorDummy().IsValid(state, messages));
	EXPECT_EQ(Texts(messages), (std::vector<std::string>{
								   "ValidateBasics validator failed with error The conflict has no map\n",
								   "ValidateBaseNodeForTeam validator failed with error The conflict has no map\n",
								   "ValidateTeams validator failed with error The conflict has no map\n",
								   "ValidateDonationBonusLevels validator failed with error The conflict has no stage "
								   "list\n",
								   "ValidateStages validator failed with error The conflict has no stage list\n",
								   "Quest level 0 must be minimum level",
							   }));
}

TEST(GlobalConflictValidatorDummy, DuplicateTeamFailsTheBaseValidator)
{
	auto state = ValidState();
	// The repeated team makes the base validator throw, which appears as a wrapped error. The
	// other validators accept the duplicate, so this is the only message.
	state.Teams = {"red", "blue", "red"};
	ValidatorMessageCollection messages;
	EXPECT_FALSE(GlobalConflictValidatorDummy().IsValid(state, messages));
	EXPECT_EQ(Texts(messages),
	          (std::vector<std::string>{
				  "ValidateBaseNodeForTeam validator failed with error Team 'red' is listed more than once\n"}));
}

} // namespace
