/*
 * Splits the comma-separated id texts of units and compares the exclusion tags of loot rows.
 */
#include "shared_logic/engine/definitions/DefinitionRecords.h"

#include <algorithm>
#include <string_view>

namespace Zarnok
{
namespace
{
// A text with n commas gives n + 1 parts, blanks kept: "a,,b" gives "a", "" and "b".
std::vector<std::string> SplitAtCommas(std::string_view text)
{
	std::vector<std::string> parts;
	std::size_t start = 0;
	while (true)
	{
		const std::size_t comma = text.find(',', start);
		if (comma == std::string_view::npos)
		{
			parts.emplace_back(text.substr(start));
			return parts;
		}
		parts.emplace_back(text.substr(start, comma - start));
		// After a trailing comma `start` equals the text's size, where substr is still valid and
		// yields the last, empty part.
		start = comma + 1;
	}
}
} // namespace

std::vector<std::string> UnitDef::FoundOnMapIds() const
{
	return SplitAtCommas(FoundOnMap);
}

std::vector<std::string> UnitDef::VisualsIds() const
{
	return SplitAtCommas(Visuals);
}

bool LootableMappingDef::ExclusionTagsIntersect(const LootableMappingDef& other) const
{
	return std::any_of(ExclusionTags.begin(), ExclusionTags.end(),
	                   [&other](const std::string& tag) {
						   return std::find(other.ExclusionTags.begin(), other.ExclusionTags.end(), tag) !=
		                          other.ExclusionTags.end();
					   });
}

} // namespace Zarnok
