#pragma once

#include "shared_logic/modules/records/RecordLayout.h"
#include "shared_logic/modules/records/SameValue.h"

#include <concepts>
#include <cstddef>
#include <optional>
#include <tuple>
#include <vector>

namespace TavrikLib::SharedLogicBase
{

/// Makes `to` take the MessagePack form of `from` by copying only the parts whose form differs (records member by
/// member, lists and optionals element by element, anything else whole); returns whether anything differed.
template <class T>
bool CopyChanges(T& to, const T& from);

namespace detail
{

template <class T>
struct ChangeCopier
{
	static bool Copy(T& to, const T& from)
	{
		if (Wire::SameValue(to, from))
		{
			return false;
		}
		to = from;
		return true;
	}
};

template <class T>
requires(!std::integral<T>)
struct ChangeCopier<std::vector<T>>
{
	static bool Copy(std::vector<T>& to, const std::vector<T>& from)
	{
		bool changed = to.size() != from.size();
		if (to.size() > from.size())
		{
			to.erase(to.begin() + static_cast<std::ptrdiff_t>(from.size()), to.end());
		}
		for (std::size_t index = 0; index < to.size(); ++index)
		{
			changed = CopyChanges(to[index], from[index]) || changed;
		}
		to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(to.size()), from.end());
		return changed;
	}
};

template <class T>
struct ChangeCopier<std::optional<T>>
{
	static bool Copy(std::optional<T>& to, const std::optional<T>& from)
	{
		if (to && from)
		{
			return CopyChanges(*to, *from);
		}
		if (!to && !from)
		{
			return false;
		}
		to = from;
		return true;
	}
};

template <Wire::WireRecord T>
struct ChangeCopier<T>
{
	static bool Copy(T& to, const T& from)
	{
		return std::apply([&](const auto&... key) { return (false | ... | CopyChanges(to.*key.Pointer, from.*key.Pointer)); },
		                  Wire::LayoutOf<T>);
	}
};

} // namespace detail

template <class T>
bool CopyChanges(T& to, const T& from)
{
	return detail::ChangeCopier<T>::Copy(to, from);
}

} // namespace TavrikLib::SharedLogicBase
