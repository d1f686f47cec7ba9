#pragma once

#include <cstddef>
#include <iterator>
#include <stdexcept>

namespace OlvernLib::Extensions
{

/// An unordered pair of two values that, given one of them, returns the other. Iterating yields a, then b.
template <typename T>
struct ValuePair
{
	T a{};
	T b{};

	ValuePair() = default;
	ValuePair(T first, T second) : a(first), b(second) {}

	/// b when value equals a, else a when value equals b; std::invalid_argument("Argument doesn't match any of the
	/// ValuePair values.") otherwise.
	const T& Other(const T& value) const
	{
		if (value == a)
		{
			return b;
		}
		if (value == b)
		{
			return a;
		}
		throw std::invalid_argument("Argument doesn't match any of the ValuePair values.");
	}

	class Iterator
	{
	public:
		using value_type = T;
		using difference_type = std::ptrdiff_t;

		Iterator() = default;
		const T& operator*() const { return index == 0 ? pair->a : pair->b; }
		Iterator& operator++()
		{
			++index;
			return *this;
		}
		Iterator operator++(int)
		{
			Iterator before = *this;
			++index;
			return before;
		}
		bool operator==(const Iterator& other) const { return index == other.index; }

	private:
		friend struct ValuePair;
		Iterator(const ValuePair* owner, int at) : pair(owner), index(at) {}

		const ValuePair* pair = nullptr;
		int index = 0;
	};

	Iterator begin() const { return Iterator(this, 0); }
	Iterator end() const { return Iterator(this, 2); }
};

} // namespace OlvernLib::Extensions
