#pragma once

#include "libs/utils/TypeNames.h"
#include "platform/core/ConfigAsset.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Log.h"
#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TypeId.h"

#include <string>
#include <utility>
#include <vector>

namespace OlvernLib::Tools
{

/// A read-only list of design entries kept in a configuration asset ({"type": ..., "collection": [...]}). Entries
/// keep the document's order and their addresses for the asset's life, so callers may compare them by identity.
/// Nothing writes through it: the list is only readable, and only a subclass's own loading code fills it.
/// Subclasses register the entry list with DeclareCollection and may override GetDefault. Main thread only.
template <class T>
class ContainerAsset : public platform::core::ConfigAsset
{
public:
	using const_iterator = typename std::vector<T>::const_iterator;

	/// The entry at index. Throws IndexOutOfRangeError outside 0..Count() - 1.
	const T& operator[](int index) const
	{
		if (index < 0 || index >= Count())
		{
			throw platform::runtime::IndexOutOfRangeError();
		}
		return collection[static_cast<std::size_t>(index)];
	}
	/// The number of entries.
	int Count() const { return static_cast<int>(collection.size()); }
	/// The first index whose entry is the very object item (identity, not equality); -1 when none.
	int IndexOf(const T& item) const
	{
		for (std::size_t index = 0; index < collection.size(); ++index)
		{
			if (&collection[index] == &item)
			{
				return static_cast<int>(index);
			}
		}
		return -1;
	}
	/// True when some entry is the very object item.
	bool Contains(const T& item) const { return IndexOf(item) >= 0; }
	const_iterator begin() const { return collection.begin(); }
	const_iterator end() const { return collection.end(); }

	/// The entry used when a search finds nothing; none (nullptr) unless a subclass names one.
	virtual const T* GetDefault() const { return nullptr; }
	/// The first entry, in list order, that predicate accepts. When none does: logs the warning "No '<T>' is
	/// '<asset name>' matching predicate. Returning default." and returns GetDefault() (which may be nullptr).
	template <class Predicate>
	const T* GetMatchingOrDefault(Predicate&& predicate) const
	{
		for (const T& entry : collection)
		{
			if (predicate(entry))
			{
				return &entry;
			}
		}
		platform::core::Log::Warning("No '" + TavrikLib::Utils::TypeNames::Short(platform::runtime::TypeId::Of<T>()) +
		                             "' is '" + Name() + "' matching predicate. Returning default.");
		return GetDefault();
	}

	/// Registers the entry list as the document field "collection" of container type C; T must be a registered
	/// record type.
	template <class C>
	static platform::core::DocumentTypeBuilder<C>& DeclareCollection(platform::core::DocumentTypeBuilder<C>& builder)
	{
		return builder.Field("collection", &ContainerAsset::collection);
	}

protected:
	ContainerAsset() = default;
	ContainerAsset(const ContainerAsset&) = default;
	ContainerAsset& operator=(const ContainerAsset&) = default;

	std::vector<T> collection;
};

/// The name the game's screens and managers use for the same design container.
template <class T>
using ContainerScriptableObject = ContainerAsset<T>;

} // namespace OlvernLib::Tools
