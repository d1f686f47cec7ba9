#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>

namespace platform::runtime
{

namespace detail
{
/// One object per C++ type; its address is the type's identity.
struct TypeKey
{
	std::string_view CompilerName;
};

template <class T>
constexpr std::string_view CompilerTypeName()
{
	// "... [with T = Name; ...]" (GCC) or "... [T = Name]" (Clang).
	std::string_view text = __PRETTY_FUNCTION__;
	const std::size_t start = text.find("T = ") + 4;
	const std::size_t end = text.find_first_of(";]", start);
	return text.substr(start, end - start);
}

template <class T>
inline constexpr TypeKey TypeKeyOf{CompilerTypeName<T>()};
} // namespace detail

/// Identity of a C++ type without RTTI: the address of a per-type object. Cv-qualifiers are ignored.
/// A default-constructed id names no type. Ordering is total but differs between builds; never let it reach bytes.
class TypeId
{
public:
	constexpr TypeId() = default;

	/// The id of `T` (cv-qualifiers removed).
	template <class T>
	static constexpr TypeId Of()
	{
		return TypeId(&detail::TypeKeyOf<std::remove_cv_t<T>>);
	}

	/// False for the default-constructed id.
	constexpr bool IsValid() const { return key != nullptr; }

	/// The compiler's spelling of the type, for diagnostics only; empty for an invalid id.
	constexpr std::string_view CompilerName() const { return key != nullptr ? key->CompilerName : std::string_view(); }

	/// Hash for unordered containers.
	std::size_t Hash() const { return std::hash<const void*>()(key); }

	friend constexpr bool operator==(TypeId, TypeId) = default;
	friend bool operator<(TypeId left, TypeId right) { return std::less<const void*>()(left.key, right.key); }

private:
	explicit constexpr TypeId(const detail::TypeKey* typeKey) : key(typeKey) {}

	const detail::TypeKey* key = nullptr;
};

} // namespace platform::runtime

template <>
struct std::hash<platform::runtime::TypeId>
{
	std::size_t operator()(platform::runtime::TypeId id) const { return id.Hash(); }
};
