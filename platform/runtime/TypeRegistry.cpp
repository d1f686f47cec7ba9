/*
 * Keeps the program-wide table of registered types and answers lookups, assignability questions
 * and pointer casts from it. Add fills several indexes over the same TypeInfo objects, and the
 * type builder then adds links and members to the stored object. Casts follow those links
 * recursively, applying each link's upcast on the way. Nothing here locks, so registration has to
 * finish before other threads look types up.
 */
#include "platform/runtime/TypeRegistry.h"

#include <map>
#include <unordered_map>

namespace platform::runtime
{

namespace
{

// `owned` holds the objects; the other containers point to them. Since each object is allocated on
// its own, growth of the vectors does not move it.
struct RegistryData
{
	std::vector<std::unique_ptr<TypeInfo>> owned;
	std::vector<const TypeInfo*> ordered;
	std::unordered_map<TypeId, const TypeInfo*> byId;
	std::map<std::string, const TypeInfo*, std::less<>> byFullName;
	std::map<std::string, const TypeInfo*, std::less<>> firstByShortName;
};

RegistryData& Data()
{
	// Built on first use, so registrations made during static initialisation find it ready.
	static RegistryData data;
	return data;
}

// `Found` is separate because a null `Pointer` is also the result of a successful walk with no
// object.
struct CastResult
{
	bool Found = false;
	void* Pointer = nullptr;
};

CastResult CastFrom(const TypeInfo& info, void* object, TypeId to);

// One step through a declared base or interface, then on from there. Upcasting null stays null, so the same walk
// answers assignability (with a null object) and performs casts.
CastResult CastThrough(const TypeLink& link, void* object, TypeId to)
{
	void* moved = object != nullptr ? link.Upcast(object) : nullptr;
	// Compared before the lookup, so a directly declared base can be reached even if it is not
	// registered; going beyond it needs its registration.
	if (link.Type == to)
	{
		return {true, moved};
	}
	const TypeInfo* next = TypeRegistry::FindById(link.Type);
	return next != nullptr ? CastFrom(*next, moved, to) : CastResult{};
}

// Searches depth first, interfaces before the base class, and stops at the first match. When an
// interface can be reached by two paths, this order decides which subobject the pointer refers to.
CastResult CastFrom(const TypeInfo& info, void* object, TypeId to)
{
	if (info.Id() == to)
	{
		return {true, object};
	}
	for (const TypeLink& link : info.Interfaces())
	{
		if (CastResult result = CastThrough(link, object, to); result.Found)
		{
			return result;
		}
	}
	return info.Base().Type.IsValid() ? CastThrough(info.Base(), object, to) : CastResult{};
}

void RequireRegistration(bool condition, std::string_view fullName, std::string_view problem)
{
	if (!condition)
	{
		throw TypeRegistrationError("Type '" + std::string(fullName) + "': " + std::string(problem));
	}
}

} // namespace

namespace detail
{
// Lets TypeInfo::Create, a template in a header that TypeRegistry.h itself includes, reach the
// registry.
void* UpcastRegistered(void* object, TypeId from, TypeId to)
{
	return TypeRegistry::Upcast(object, from, to);
}
} // namespace detail

const TypeInfo* TypeRegistry::Find(std::string_view shortOrFullName)
{
	const RegistryData& data = Data();
	// Full names win, so a short name equal to another type's full name finds that other type.
	if (auto full = data.byFullName.find(shortOrFullName); full != data.byFullName.end())
	{
		return full->second;
	}
	auto shortName = data.firstByShortName.find(shortOrFullName);
	return shortName != data.firstByShortName.end() ? shortName->second : nullptr;
}

const TypeInfo* TypeRegistry::FindById(TypeId id)
{
	const RegistryData& data = Data();
	auto found = data.byId.find(id);
	return found != data.byId.end() ? found->second : nullptr;
}

std::span<const TypeInfo* const> TypeRegistry::All()
{
	return Data().ordered;
}

std::vector<const TypeInfo*> TypeRegistry::SubclassesOf(TypeId base)
{
	std::vector<const TypeInfo*> result;
	for (const TypeInfo* info : Data().ordered)
	{
		if (info->Kind() != TypeKind::Class)
		{
			continue;
		}
		// The chain leaves out the type itself and unregistered bases, so an unregistered `base`
		// gives an empty result.
		for (const TypeInfo* ancestor : info->BaseChain())
		{
			if (ancestor->Id() == base)
			{
				result.push_back(info);
				break;
			}
		}
	}
	return result;
}

bool TypeRegistry::IsAssignableTo(TypeId from, TypeId to)
{
	if (from == to)
	{
		// A type is assignable to itself even when unregistered, but two invalid ids do not count
		// as a match.
		return from.IsValid();
	}
	const TypeInfo* info = FindById(from);
	return info != nullptr && CastFrom(*info, nullptr, to).Found;
}

void* TypeRegistry::Upcast(void* object, TypeId from, TypeId to)
{
	if (object == nullptr)
	{
		return nullptr;
	}
	if (from == to)
	{
		return object;
	}
	const TypeInfo* info = FindById(from);
	return info != nullptr ? CastFrom(*info, object, to).Pointer : nullptr;
}

// Meant to run once registration is complete: a derived class may be registered before its base,
// and would be reported until the base follows.
std::vector<std::string> TypeRegistry::Validate()
{
	std::vector<std::string> problems;
	auto check = [&problems](const TypeInfo& info, const TypeLink& link, std::string_view what)
	{
		if (link.Type.IsValid() && FindById(link.Type) == nullptr)
		{
			problems.push_back("Type '" + info.FullName() + "': " + std::string(what) + " '" +
			                   std::string(link.Type.CompilerName()) + "' is not registered");
		}
	};
	for (const TypeInfo* info : Data().ordered)
	{
		check(*info, info->Base(), "base class");
		for (const TypeLink& link : info->Interfaces())
		{
			check(*info, link, "interface");
		}
	}
	return problems;
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info)
{
	RegistryData& data = Data();
	const std::string& fullName = info->FullName();
	// All checks come before the first insertion, so a rejected type leaves the indexes as they
	// were.
	RequireRegistration(!info->ShortName().empty() && !fullName.empty(), fullName, "empty name");
	RequireRegistration(!data.byId.contains(info->Id()), fullName, "the C++ type is already registered");
	RequireRegistration(!data.byFullName.contains(fullName), fullName, "the full name is already registered");
	// Taken before the move below, which leaves `info` null; the object itself stays where it is.
	TypeInfo& added = *info;
	data.byId.emplace(added.Id(), &added);
	data.byFullName.emplace(added.FullName(), &added);
	// emplace keeps an existing entry, so a later type with the same short name is accepted but
	// found only by full name or id.
	data.firstByShortName.emplace(added.ShortName(), &added);
	data.ordered.push_back(&added);
	data.owned.push_back(std::move(info));
	return added;
}

} // namespace platform::runtime
