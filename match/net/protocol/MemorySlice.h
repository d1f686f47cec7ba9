#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

namespace ZarnokProtocol
{

/// A non-owning view of consecutive elements (the match records' memory slices). The empty slice points nowhere.
/// Slices taken from a frame arena stay valid only until the arenas are reset at the end of the frame; a holder
/// that keeps the elements longer copies them.
template <class T>
class MemorySlice
{
public:
	MemorySlice() = default;
	/// Views `length` elements from `data`. [Limit: length >= 0]
	MemorySlice(T* data, int32_t length) : elements(data), count(length) {}
	/// Views the elements of `span` (which must outlive the slice's use).
	static MemorySlice Of(std::span<T> span) { return MemorySlice(span.data(), static_cast<int32_t>(span.size())); }

	/// Number of elements.
	int32_t Length() const { return count; }
	/// True for a slice without elements.
	bool IsEmpty() const { return count == 0; }
	/// The first element; nullptr for the empty slice.
	T* Data() const { return elements; }
	/// The elements as a span.
	std::span<T> Span() const { return {elements, static_cast<size_t>(count)}; }
	/// Element `index`, unchecked. [Limit: 0 <= index < Length()]
	T& operator[](int32_t index) const { return elements[index]; }

	/// Equal when both hold the same element values in the same order (where they point does not matter).
	friend bool operator==(const MemorySlice& left, const MemorySlice& right)
	{
		return std::ranges::equal(left.Span(), right.Span());
	}

private:
	T* elements = nullptr;
	int32_t count = 0;
};

/// An array member that may be absent (nil on the wire, unlike an empty array) and whose elements are decoded into
/// the frame arena, so that receiving it allocates nothing. Same lifetime rule as MemorySlice.
template <class T>
struct FrameArray
{
	/// False for the absent array.
	bool HasValue = false;
	MemorySlice<T> Items;

	/// A present array viewing `span`.
	static FrameArray Of(std::span<T> span) { return {true, MemorySlice<T>::Of(span)}; }

	friend bool operator==(const FrameArray&, const FrameArray&) = default;
};

} // namespace ZarnokProtocol
