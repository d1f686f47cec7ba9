/*
 * Checks that the named layers match a fixed table of names and indexes, that the operators give
 * plain bit masks, and that an unknown name raises an assertion.
 */
#include "libs/utils/LayerInfo.h"

#include "libs/utils/D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Zarnok::LayerInfo;

TEST(LayerInfo, NamedLayersMatchTheLayerTable)
{
	struct Case
	{
		// A reference, so the named layers must outlive the table that refers to them.
		const LayerInfo& layer;
		std::string name;
		int index;
	};
	const std::vector<Case> cases = {
		{LayerInfo::Default(), "Default", 0},
		{LayerInfo::Water(), "Water", 1},
		{LayerInfo::UI(), "UI", 2},
		{LayerInfo::Terrain(), "Terrain", 3},
		{LayerInfo::Units(), "Units", 4},
		{LayerInfo::Interactables(), "Interactables", 5},
		{LayerInfo::IgnoreFogOfWar(), "IgnoreFogOfWar", 6},
		{LayerInfo::HiddenRenderer(), "HiddenRenderer", 7},
		{LayerInfo::Bush(), "Bush", 8},
		{LayerInfo::UIObject3D(), "UIObject3D", 9},
		{LayerInfo::OutlinedObject(), "OutlinedObject", 10},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.layer.name, c.name);
		EXPECT_EQ(c.layer.index, c.index) << c.name;
		// Bit number index is set: Units at 4 gives 16.
		EXPECT_EQ(c.layer.mask, 1u << c.index) << c.name;
	}
}

TEST(LayerInfo, OperatorsCombineTheMasks)
{
	EXPECT_EQ(LayerInfo::Units() | LayerInfo::Bush(), (1u << 4) | (1u << 8));
	EXPECT_EQ(LayerInfo::Units() & LayerInfo::Bush(), 0u);
	EXPECT_EQ(LayerInfo::Units() & LayerInfo("Units"), 1u << 4);
}

TEST(LayerInfo, AnUnknownLayerNameIsAnAssertion)
{
	try
	{
		LayerInfo missing("Clouds");
		// Reached when no exception is thrown; FAIL then records a failure and leaves the test.
		FAIL() << "made layer " << missing.index;
	}
	catch (const D::AssertionFailedException& error)
	{
		EXPECT_NE(std::string(error.what()).find("No layer with name <b>Clouds</b> found!"), std::string::npos);
	}
}

} // namespace
