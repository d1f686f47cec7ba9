/*
 * Checks that ArrayUtils::IsNullOrEmpty, given a pointer, is true for null and an empty vector and
 * false for a filled array.
 */
#include "libs/utils/ArrayUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

using OlvernLib::Utilities::ArrayUtils;

TEST(ArrayUtilsTest, NullOrEmpty)
{
	const std::vector<int>* missing = nullptr;
	const std::vector<int> empty;
	const std::array<float, 1> one{2.0f};
	EXPECT_TRUE(ArrayUtils::IsNullOrEmpty(missing));
	EXPECT_TRUE(ArrayUtils::IsNullOrEmpty(&empty));
	EXPECT_FALSE(ArrayUtils::IsNullOrEmpty(&one));
}

} // namespace
