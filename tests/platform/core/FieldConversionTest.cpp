/*
 * Checks how JSON text becomes typed field values, first through ReadPlainField on single values
 * and then through a codec taken from FieldCodecs. ReadAs parses the text, converts it and folds
 * both kinds of failure into an empty optional, so the tests can state accepted and refused forms
 * side by side. The last test works on a type-erased codec and checks its error text, its
 * assignment and whether it has a remap step.
 */
#include "platform/core/DocumentReader.h"
#include "platform/core/ObjectDocument.h"
#include "platform/core/ReferenceFieldTraits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core
{
namespace
{

// The value of json read as T, or none when the read fails.
template <class T>
std::optional<T> ReadAs(std::string_view json)
{
	// Owns the parsed value, so it has to stay alive while the conversion reads from it.
	DocumentReadResult read = DocumentReader::Read(json);
	T out{};
	std::string error;
	// The order matters: the value is dereferenced only once parsing has succeeded.
	if (!read.Ok() || !ReadPlainField(*read.value, out, error))
	{
		return std::nullopt;
	}
	return out;
}

TEST(FieldConversion, NumbersStayWithinTheirTypesRange)
{
	EXPECT_EQ(ReadAs<int>("2147483647"), 2147483647);
	// Written as a subtraction because 2147483648 does not fit an int, so negating it would give a
	// wider type.
	EXPECT_EQ(ReadAs<int>("-2147483648"), -2147483647 - 1);
	EXPECT_FALSE(ReadAs<int>("2147483648"));
	EXPECT_FALSE(ReadAs<int>("1.0")) << "a whole number is written without a fraction";
	EXPECT_FALSE(ReadAs<int>("\"1\""));
	EXPECT_EQ(ReadAs<uint32_t>("4294967295"), 4294967295u);
	EXPECT_FALSE(ReadAs<uint32_t>("-1"));
	EXPECT_EQ(ReadAs<int64_t>("-9223372036854775808"), INT64_MIN);
	EXPECT_FALSE(ReadAs<int64_t>("9223372036854775808")) << "read as a double, not whole";
	EXPECT_EQ(ReadAs<float>("3"), 3.0f);
	// The largest float is about 3.4028e38, so this value still fits while 1e39 below does not.
	EXPECT_EQ(ReadAs<float>("3.4e38"), 3.4e38f);
	EXPECT_FALSE(ReadAs<float>("1e39")) << "beyond float range";
	EXPECT_EQ(ReadAs<double>("1e300"), 1e300);
	EXPECT_FALSE(ReadAs<bool>("1"));
	EXPECT_EQ(ReadAs<bool>("false"), false);
}

// Vectors are arrays with exactly one number per component; a missing item, a string item or an
// object form is refused.
TEST(FieldConversion, VectorsAndColoursNeedTheirExactForm)
{
	EXPECT_EQ(ReadAs<math::Vector4>("[1, 2, 3, 4]"), math::Vector4(1, 2, 3, 4));
	EXPECT_FALSE(ReadAs<math::Vector4>("[1, 2, 3]"));
	EXPECT_FALSE(ReadAs<math::Vector3>("[1, 2, \"3\"]"));
	EXPECT_FALSE(ReadAs<math::Vector3>("{\"x\": 1, \"y\": 2, \"z\": 3}"));
	std::optional<math::Vector2Int> cell = ReadAs<math::Vector2Int>("[-4, 7]");
	// Ends the test here if the read failed, since the next lines dereference the optional.
	ASSERT_TRUE(cell);
	EXPECT_EQ(cell->x, -4);
	EXPECT_EQ(cell->y, 7);
	EXPECT_FALSE(ReadAs<math::Vector2Int>("[1.5, 2]"));
	EXPECT_FALSE(ReadAs<math::Vector3Int>("[1, 2]"));
	// Six digits leave alpha at full, while the eight-digit form below carries it in the last
	// pair.
	EXPECT_EQ(ReadAs<math::Color>("\"#ffffff\""), math::Color::White());
	EXPECT_EQ(ReadAs<math::Color>("\"#00000000\""), math::Color::Clear());
	EXPECT_FALSE(ReadAs<math::Color>("\"#FFF\""));
	EXPECT_FALSE(ReadAs<math::Color>("[1, 1, 1, 1]"));
	EXPECT_EQ(ReadAs<math::Quaternion>("[0, 0, 0]"), math::Quaternion::Identity());
	EXPECT_FALSE(ReadAs<math::Quaternion>("[0, 0, 0, 1]")) << "rotations are written as Euler angles";
}

TEST(FieldConversion, AFailedReadLeavesTheFieldAsItWas)
{
	// Ensure returns the registered codec itself, so Find must give the same address and not an
	// equal copy.
	const FieldCodec& codec = FieldCodecs::Ensure<std::vector<int>>();
	EXPECT_EQ(FieldCodecs::Find(runtime::TypeId::Of<std::vector<int>>()), &codec);
	EXPECT_NE(FieldCodecs::Find(runtime::TypeId::Of<int>()), nullptr) << "the element converter comes along";

	// A minimal context for values that refer to nothing: the document is empty and lookups of
	// live objects give null.
	class NoDocument final : public FieldReadContext
	{
	public:
		const ObjectDocument& Document() const override { return empty; }
		bool IsCheckOnly() const override { return false; }
		SceneObject* LiveObject(int) const override { return nullptr; }
		Component* LiveComponent(int, int) const override { return nullptr; }
		bool StrictFields() const override { return true; }
		void Warning(std::string) const override {}

	private:
		ObjectDocument empty;
	} context;

	// Starts with a value that appears in neither input, so an untouched field can be recognised.
	std::vector<int> field = {9};
	std::string error;
	// Item 0 converts and item 1 does not. The field still holds 9 afterwards, so a partly read
	// list never reaches it. Items are counted from zero in the error text.
	EXPECT_FALSE(codec.Read(*DocumentReader::Read("[1, \"x\", 3]").value, &field, context, error));
	EXPECT_EQ(error, "item 1: expected a whole number in -2147483648..2147483647, found string");
	EXPECT_EQ(field, (std::vector<int>{9}));
	EXPECT_TRUE(codec.Read(*DocumentReader::Read("[1, 2]").value, &field, context, error));
	EXPECT_EQ(field, (std::vector<int>{1, 2}));
	std::vector<int> copy;
	// The codec works through untyped pointers, source first and destination second.
	codec.Assign(&field, &copy);
	EXPECT_EQ(copy, field);
	// A null Remap tells a copier that the field needs no handle rewriting; the list of handles
	// below does have one.
	EXPECT_EQ(codec.Remap, nullptr) << "a list of numbers holds no references";
	EXPECT_NE(FieldCodecs::Ensure<std::vector<Handle<SceneObject>>>().Remap, nullptr);
}

} // namespace
} // namespace platform::core
