/*
 * Checks the in-place sorting of component lists by distance, by signed angle from a heading and
 * by a blend of the two. The sort keys live in one static buffer, so the requested count has to
 * fit that buffer as well as the caller's list. The units stay recorded in creation order, and
 * expected results are written as permutations of that record.
 */
#include "libs/utils/TransformUtils.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using OlvernLib::Utilities::TransformUtils;
using platform::core::SceneObject;
using platform::math::Vector3;

class Unit : public platform::core::Component
{
};

/// Units placed in a headless scene; the shared buffer is restored to its default size after each test.
class TransformUtilsTest : public ::testing::Test
{
protected:
	// The buffer is static, so a length set in one test would otherwise carry over to the next and
	// change which counts are refused.
	void TearDown() override { TransformUtils::ReallocateBuffer(TransformUtils::DefaultSortMetaBufferLenght); }

	Unit* Place(Vector3 position)
	{
		SceneObject& object = SceneObject::Create("Unit" + std::to_string(units.size()));
		object.GetTransform().SetPosition(position);
		units.push_back(&object.AddComponent<Unit>());
		return units.back();
	}

	std::vector<Unit*> PlaceAll(const std::vector<Vector3>& positions)
	{
		for (const Vector3& position : positions)
		{
			Place(position);
		}
		// Returned by value: a test sorts its copy while the member keeps the creation order to
		// compare with.
		return units;
	}

	platform::core::HeadlessApp app;
	std::vector<Unit*> units;
};

TEST_F(TransformUtilsTest, SortByDistanceNearestFirst)
{
	// The distances are 3, 1 and 2, which gives the order 1, 2, 0.
	std::vector<Unit*> buffer = PlaceAll({{3, 0, 0}, {0, 0, 1}, {0, 2, 0}});
	TransformUtils::SortByDistance<Unit>(Vector3{}, buffer, 3);
	EXPECT_EQ(buffer, (std::vector<Unit*>{units[1], units[2], units[0]}));
}

TEST_F(TransformUtilsTest, SortByAngleLeftmostFirst)
{
	// Angles are signed, with negative ones on the left, so the order is -60, 30, 90. Sorting by
	// absolute angle would put 30 first.
	std::vector<Unit*> buffer = PlaceAll({OlvernLib::Utilities::MathUtils::PositionOnCircle3D(30.0f),
	                                      OlvernLib::Utilities::MathUtils::PositionOnCircle3D(-60.0f),
	                                      OlvernLib::Utilities::MathUtils::PositionOnCircle3D(90.0f)});
	TransformUtils::SortByAngle<Unit>(Vector3{}, 0.0f, buffer, 3);
	EXPECT_EQ(buffer, (std::vector<Unit*>{units[1], units[0], units[2]}));
}

TEST_F(TransformUtilsTest, SortByAngleAllOnTheLeftKeepsFiniteOrder)
{
	// The largest signed angle is 0 here, so a weight scaled by that value would divide by zero.
	// The expected order is -80, -40, -10, 0.
	std::vector<Unit*> buffer = PlaceAll({OlvernLib::Utilities::MathUtils::PositionOnCircle3D(-10.0f),
	                                      OlvernLib::Utilities::MathUtils::PositionOnCircle3D(-80.0f),
	                                      OlvernLib::Utilities::MathUtils::PositionOnCircle3D(0.0f),
	                                      OlvernLib::Utilities::MathUtils::PositionOnCircle3D(-40.0f)});
	TransformUtils::SortByAngle<Unit>(Vector3{}, 0.0f, buffer, 4);
	EXPECT_EQ(buffer, (std::vector<Unit*>{units[1], units[3], units[0], units[2]}));
}

TEST_F(TransformUtilsTest, BlendWeighsDistanceAgainstAngle)
{
	// A far unit straight ahead and a near unit slightly to the right.
	std::vector<Unit*> buffer = PlaceAll({{0, 0, 10}, {1, 0, 1}});
	// The last argument is the share of distance in the weight. At 1 only distance counts, and the
	// near unit at about 1.41 beats the one at 10. At 0 only the angle counts, and the unit at 0
	// degrees beats the one at 45.
	TransformUtils::SortByDistanceAndAngle<Unit>(Vector3{}, 0.0f, buffer, 2, 1.0f);
	EXPECT_EQ(buffer[0], units[1]);
	TransformUtils::SortByDistanceAndAngle<Unit>(Vector3{}, 0.0f, buffer, 2, 0.0f);
	EXPECT_EQ(buffer[0], units[0]);
}

TEST_F(TransformUtilsTest, OnlyTheLeadingPartIsSorted)
{
	std::vector<Unit*> buffer = PlaceAll({{5, 0, 0}, {1, 0, 0}, {0, 0, 0}});
	// With a count of 2 only the distances 5 and 1 change places. The third unit is the nearest of
	// all but stays last, as it lies outside the sorted part.
	TransformUtils::SortByDistance<Unit>(Vector3{}, buffer, 2);
	EXPECT_EQ(buffer, (std::vector<Unit*>{units[1], units[0], units[2]}));
	TransformUtils::SortByDistance<Unit>(Vector3{}, buffer, 0);
	EXPECT_EQ(buffer, (std::vector<Unit*>{units[1], units[0], units[2]}));
}

TEST_F(TransformUtilsTest, OversizedCountFailsUntilTheBufferGrows)
{
	// Placed from the farthest to the nearest, so the sorted order is the exact reverse of
	// creation.
	for (int i = 33; i > 0; --i)
	{
		Place({static_cast<float>(i), 0, 0});
	}
	std::vector<Unit*> buffer = units;
	// 33 is more than the default buffer length holds. The check comes before any change, which
	// the untouched list confirms.
	EXPECT_THROW(TransformUtils::SortByDistance<Unit>(Vector3{}, buffer, 33), std::invalid_argument);
	EXPECT_EQ(buffer, units);
	TransformUtils::ReallocateBuffer(64);
	TransformUtils::SortByDistance<Unit>(Vector3{}, buffer, 33);
	EXPECT_EQ(buffer.front(), units.back());
	EXPECT_EQ(buffer.back(), units.front());
}

TEST_F(TransformUtilsTest, BadArgumentsAreRejected)
{
	std::vector<Unit*> buffer = PlaceAll({{1, 0, 0}, {2, 0, 0}});
	EXPECT_THROW(TransformUtils::SortByDistance<Unit>(Vector3{}, buffer, -1), std::invalid_argument);
	// A count of 3 fits the shared buffer but not the list of two, and this is reported with a
	// different exception type.
	EXPECT_THROW(TransformUtils::SortByDistance<Unit>(Vector3{}, buffer, 3), std::out_of_range);
	EXPECT_THROW(TransformUtils::ReallocateBuffer(-1), std::overflow_error);
	// The refused reallocation keeps the old length.
	EXPECT_EQ(TransformUtils::BufferLength(), TransformUtils::DefaultSortMetaBufferLenght);
}

TEST(TransformUtilsSortMetaTest, NotANumberWeighsLeast)
{
	TransformUtils::SortMeta nan;
	nan.weight = NAN;
	TransformUtils::SortMeta low;
	low.weight = -1e30f;
	// A plain comparison with NaN is false both ways, which would make NaN equal to every weight
	// and break the strict weak ordering that sorting needs. Here NaN ranks below even -1e30 and
	// is not less than itself.
	EXPECT_TRUE(TransformUtils::SortMeta::Less(nan, low));
	EXPECT_FALSE(TransformUtils::SortMeta::Less(low, nan));
	EXPECT_FALSE(TransformUtils::SortMeta::Less(nan, nan));
	TransformUtils::SortMeta meta;
	meta.angleDelta = 30.0f;
	meta.distanceDelta = 8.0f;
	// Each delta is divided by its range and then blended: 30 / 60 and 8 / 16 are both 0.5, so the
	// weight is 0.375 + 0.125 = 0.5.
	meta.UpdateWeight(60.0f, 16.0f, 0.25f);
	EXPECT_FLOAT_EQ(meta.weight, 0.75f * 0.5f + 0.25f * 0.5f);
}

} // namespace
