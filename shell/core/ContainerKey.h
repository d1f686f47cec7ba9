#pragma once

#include "platform/runtime/TypeId.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace DependencyInjectionCore
{

/// The name part of a registration key. No name (std::nullopt) and the empty text are different names.
using RegistrationName = std::optional<std::string>;

/// What a registration is stored under: a type and an optional name, compared by value. Two keys are equal when
/// their types are the same and their names are equal by ordinal comparison, two absent names being equal.
struct ContainerKey
{
	platform::runtime::TypeId Type;
	RegistrationName Name;

	/// (hash of the type * 397, or 0 for no type) XOR (hash of the name, or 0 for none), in 32-bit arithmetic.
	std::uint32_t Hash() const
	{
		const std::uint32_t typeHash = Type.IsValid() ? static_cast<std::uint32_t>(Type.Hash()) * 397u : 0u;
		const std::uint32_t nameHash = Name ? static_cast<std::uint32_t>(std::hash<std::string>()(*Name)) : 0u;
		return typeHash ^ nameHash;
	}

	friend bool operator==(const ContainerKey&, const ContainerKey&) = default;
};

} // namespace DependencyInjectionCore

template <>
struct std::hash<DependencyInjectionCore::ContainerKey>
{
	std::size_t operator()(const DependencyInjectionCore::ContainerKey& key) const { return key.Hash(); }
};
