// Checks our writer and reader against msgpack-cxx, an independent implementation of the format.
#include "shared_logic/modules/records/RecordLayout.h"
#include "shared_logic/modules/records/WireCodec.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Sample
{

// One member for each kind of value the two implementations must agree on: wide and negative
// integers, nullable text, raw bytes, a list, a map, a bool and a double.
struct Mixed
{
	int64_t Big = 0;
	int32_t Negative = 0;
	std::optional<std::string> Text;
	std::vector<uint8_t> Blob;
	std::vector<uint32_t> Values;
	platform::runtime::OrderedMap<std::string, std::vector<uint8_t>> Modules;
	bool Flag = false;
	double Ratio = 0;
};
// Keys start at 1, so a nil fills element 0 and the eight members become an array of nine. Both
// tests depend on that count.
ZARNOK_WIRE_RECORD(Mixed, ZARNOK_WIRE_KEY(1, Big), ZARNOK_WIRE_KEY(2, Negative), ZARNOK_WIRE_KEY(3, Text),
                   ZARNOK_WIRE_KEY(4, Blob), ZARNOK_WIRE_KEY(5, Values), ZARNOK_WIRE_KEY(6, Modules),
                   ZARNOK_WIRE_KEY(7, Flag), ZARNOK_WIRE_KEY(8, Ratio));

} // namespace Sample

namespace
{

TEST(MsgPackInterop, MsgPackCxxReadsWhatWeWrite)
{
	Sample::Mixed mixed;
	// The values are sized to leave the one-byte forms: this one needs 64 bits, -40000 lies below
	// the int16 minimum, 40 characters exceed the 31 of a fixstr, and 300 bytes need a 16-bit bin
	// length.
	mixed.Big = 638400000000000000;
	mixed.Negative = -40000;
	mixed.Text = std::string(40, 'q');
	mixed.Blob = std::vector<uint8_t>(300, 0x5a);
	for (uint32_t i = 0; i < 20; ++i)
	{
		mixed.Values.push_back(i * 70000u);
	}
	// B goes in before A so that a writer sorting its keys would fail the order checks below.
	mixed.Modules.Set("B", {0x90});
	mixed.Modules.Set("A", {});
	mixed.Flag = true;
	mixed.Ratio = 0.25;
	const std::vector<uint8_t> bytes = Wire::Encode(mixed);

	// The handle owns the memory behind the unpacked objects, so it must outlive `root` and
	// `element`.
	const msgpack::object_handle handle = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), bytes.size());
	const msgpack::object& root = handle.get();
	// Type and size are asserted before the union and the element pointer are used, since a
	// mismatch would make those accesses invalid.
	ASSERT_EQ(root.type, msgpack::type::ARRAY);
	ASSERT_EQ(root.via.array.size, 9u);
	const msgpack::object* element = root.via.array.ptr;
	EXPECT_TRUE(element[0].is_nil());
	EXPECT_EQ(element[1].as<int64_t>(), mixed.Big);
	EXPECT_EQ(element[2].as<int32_t>(), mixed.Negative);
	EXPECT_EQ(element[3].as<std::string>(), *mixed.Text);
	ASSERT_EQ(element[4].type, msgpack::type::BIN);
	EXPECT_EQ(element[4].via.bin.size, 300u);
	EXPECT_EQ(element[5].as<std::vector<uint32_t>>(), mixed.Values);
	ASSERT_EQ(element[6].type, msgpack::type::MAP);
	ASSERT_EQ(element[6].via.map.size, 2u);
	EXPECT_EQ(element[6].via.map.ptr[0].key.as<std::string>(), "B");
	EXPECT_EQ(element[6].via.map.ptr[1].key.as<std::string>(), "A");
	EXPECT_EQ(element[7].as<bool>(), true);
	EXPECT_EQ(element[8].as<double>(), 0.25);
}

TEST(MsgPackInterop, WeReadWhatMsgPackCxxWrites)
{
	msgpack::sbuffer buffer;
	msgpack::packer<msgpack::sbuffer> packer(buffer);
	// The count covers the nil for key 0 plus eight members. A map with its pairs counts as one
	// element, and so does a bin header with its body.
	packer.pack_array(9);
	packer.pack_nil();
	packer.pack_int64(-5000000000);
	packer.pack_int32(7);
	packer.pack(std::string(300, 'w'));
	packer.pack_bin(3);
	packer.pack_bin_body("abc", 3);
	packer.pack(std::vector<uint32_t>{1, 4000000000u});
	packer.pack_map(1);
	packer.pack(std::string("M"));
	packer.pack_bin(0);
	packer.pack_false();
	packer.pack_double(-1.5);

	Sample::Mixed mixed;
	const Wire::DecodeResult result =
		Wire::Decode(std::span(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size()), mixed);
	ASSERT_TRUE(result.Ok()) << result.Message();
	// Equality shows that the decoder stopped exactly at the end of the foreign output.
	EXPECT_EQ(result.Consumed, buffer.size());
	EXPECT_EQ(mixed.Big, -5000000000);
	EXPECT_EQ(mixed.Negative, 7);
	EXPECT_EQ(mixed.Text, std::string(300, 'w'));
	EXPECT_EQ(mixed.Blob, (std::vector<uint8_t>{'a', 'b', 'c'}));
	EXPECT_EQ(mixed.Values, (std::vector<uint32_t>{1, 4000000000u}));
	ASSERT_NE(mixed.Modules.Find("M"), nullptr);
	EXPECT_FALSE(mixed.Flag);
	EXPECT_EQ(mixed.Ratio, -1.5);
}

} // namespace
