#pragma once

#include "shared_logic/modules/records/DefsConverters.h"
#include "shared_logic/modules/records/JsonValue.h"
#include "shared_logic/modules/records/RecordLayout.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace TavrikLib::ServerShared
{

/// Reads definitions pages: a JSON array of row objects, each member matched to the record field of the same name
/// (members the record lacks are ignored, fields the row lacks keep their default) and read with the lenient cell
/// rules of DefsConverters.h.
class DefsParser
{
public:
	/// Appends the rows of page `json` to `target`. Throws DefsFormatError naming the row index and the member for
	/// malformed JSON, a page that is not an array, a row that is not an object, or a cell its field cannot take;
	/// on a throw `target` is unchanged.
	template <Wire::WireRecord T>
	static void PopulateObject(std::string_view json, std::vector<T>& target)
	{
		const Wire::JsonDocument document = ParsePage(json);
		const Wire::JsonView page = document.View();
		std::vector<T> rows;
		rows.reserve(page.Size());
		for (std::size_t index = 0; index < page.Size(); ++index)
		{
			rows.push_back(ReadRow<T>(page.Element(index), index));
		}
		target.insert(target.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
	}

	/// One row object read into a new record. Throws DefsFormatError naming `index` and the member.
	template <Wire::WireRecord T>
	static T ReadRow(Wire::JsonView row, std::size_t index)
	{
		if (row.Kind() != Wire::JsonKind::Object)
		{
			throw DefsFormatError("row " + std::to_string(index) + ": not an object");
		}
		T record{};
		std::apply([&](const auto&... key) { (ReadMember(row, index, key.Name, record.*key.Pointer), ...); },
		           Wire::LayoutOf<T>);
		return record;
	}

private:
	/// The page parsed and checked to be an array.
	static Wire::JsonDocument ParsePage(std::string_view json);
	[[noreturn]] static void FailMember(std::size_t index, std::string_view name, const std::exception& error);

	template <class M>
	static void ReadMember(Wire::JsonView row, std::size_t index, std::string_view name, M& member)
	{
		const std::optional<Wire::JsonView> cell = row.Find(name);
		if (!cell)
		{
			return;
		}
		try
		{
			member = ReadCell<M>(*cell);
		}
		catch (const std::exception& error)
		{
			FailMember(index, name, error);
		}
	}

	template <class M>
	static M ReadCell(Wire::JsonView cell)
	{
		if constexpr (std::is_same_v<M, int32_t>)
		{
			return ReadIntCell(cell);
		}
		else if constexpr (std::is_same_v<M, float>)
		{
			return ReadFloatCell(cell);
		}
		else if constexpr (std::is_same_v<M, bool>)
		{
			return ReadBoolCell(cell);
		}
		else if constexpr (std::is_same_v<M, std::string>)
		{
			return ReadStringCell(cell);
		}
		else if constexpr (std::is_same_v<M, std::vector<std::string>>)
		{
			return ReadStringArrayCell(cell);
		}
		else if constexpr (std::is_same_v<M, std::vector<int32_t>>)
		{
			return ReadIntArrayCell(cell);
		}
		else if constexpr (std::is_same_v<M, std::vector<float>>)
		{
			return ReadFloatArrayCell(cell);
		}
		else
		{
			static_assert(platform::runtime::DescribedEnum<M>, "unsupported definitions member type");
			return ReadEnumCell<M>(cell);
		}
	}
};

} // namespace TavrikLib::ServerShared
