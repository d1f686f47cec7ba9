/*
 * Runs a fresh SpawnPlaces through each row of a table and compares the whole sequence of point
 * indexes handed out to players and bots.
 */
#include "servers/room/authority/SpawnPlaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace servers::room::authority
{
namespace
{

TEST(SpawnPlaces, PlayersTakePointsInTurnAndBotsTheFarSideSoThePlayersNeighboursStayFree)
{
	struct Case
	{
		int32_t Count;
		int32_t First;
		/// 'p' for a player, 'b' for a bot, in spawn order.
		std::string Units;
		std::vector<int32_t> Points;
	};
	// With 8 points, a start of 13 wraps to 5 and so does -3. With no points the start is ignored
	// and the indexes count up from 0.
	for (const Case& testCase : {
			 Case{8, 0, "pbbbbb", {0, 4, 5, 3, 6, 2}},
			 Case{8, 13, "ppbbbb", {5, 6, 1, 2, 0, 3}},
			 Case{8, -3, "p", {5}},
			 Case{3, 0, "pbbb", {0, 1, 2, 0}},
			 Case{2, 1, "ppp", {1, 0, 1}},
			 Case{0, 4, "pbp", {0, 1, 2}},
		 })
	{
		SpawnPlaces places;
		places.Reset(testCase.Count, testCase.First);
		std::vector<int32_t> points;
		for (const char unit : testCase.Units)
		{
			points.push_back(unit == 'p' ? places.TakeForPlayer() : places.TakeForBot());
		}
		EXPECT_EQ(points, testCase.Points)
			<< testCase.Count << " points from " << testCase.First << ": " << testCase.Units;
	}
}

} // namespace
} // namespace servers::room::authority
