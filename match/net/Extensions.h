#pragma once

#include "match/net/RemoteCalls.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <ranges>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Zarnok::Tools
{

/// Small operations the match code uses throughout.
struct Extensions
{
	/// True when the mask holds the bit of (layer mod 32); layer & 31 keeps the shift defined for any layer.
	static bool Contains(uint32_t mask, int32_t layer)
	{
		return (mask | (1u << (static_cast<uint32_t>(layer) & 31u))) == mask;
	}
	/// The same for the engine's layer of that name; an unknown name is layer -1, which tests bit 31.
	static bool Contains(uint32_t mask, std::string_view layerName);

	static platform::math::Vector2 ToVector2XY(platform::math::Vector3 v) { return {v.x, v.y}; }
	static platform::math::Vector2 ToVector2XZ(platform::math::Vector3 v) { return {v.x, v.z}; }
	static platform::math::Vector3 ToVector3XZ(platform::math::Vector2 v) { return {v.x, 0.0f, v.y}; }

	/// Sends the remote call through view to a group; without a view logs an error "Cant send RPC <b>Name</b>..."
	/// and sends nothing.
	static void RPC(Networking::INetworkView* view, Networking::RpcMethod method, Networking::RpcTarget target,
	                std::span<const Networking::RpcParameter> parameters);
	/// The same towards one player.
	static void RPC(Networking::INetworkView* view, Networking::RpcMethod method, int32_t targetActor,
	                std::span<const Networking::RpcParameter> parameters);

	/// Calls action on every element in order and returns the sequence; an exception of the action propagates.
	template <std::ranges::range Sequence, class Action>
	static Sequence& ForEach(Sequence& sequence, Action&& action)
	{
		for (auto& element : sequence)
		{
			action(element);
		}
		return sequence;
	}

	/// True for a missing sequence or one without elements.
	template <std::ranges::range Sequence>
	static bool IsNullOrEmpty(const Sequence* sequence)
	{
		return sequence == nullptr || std::ranges::begin(*sequence) == std::ranges::end(*sequence);
	}

	/// The first element with the greatest key. Throws std::invalid_argument("source") for a missing sequence
	/// and std::logic_error("Sequence is empty.") for an empty one.
	template <std::ranges::range Sequence, class KeySelector>
	static const auto& MaxObject(const Sequence* sequence, KeySelector&& selector)
	{
		return Extreme(sequence, selector, [](const auto& candidate, const auto& kept) { return candidate > kept; });
	}

	/// The first element with the smallest key; failures as MaxObject.
	template <std::ranges::range Sequence, class KeySelector>
	static const auto& MinObject(const Sequence* sequence, KeySelector&& selector)
	{
		return Extreme(sequence, selector, [](const auto& candidate, const auto& kept) { return candidate < kept; });
	}

private:
	template <class Sequence, class KeySelector, class Better>
	static const auto& Extreme(const Sequence* sequence, KeySelector& selector, Better better)
	{
		if (sequence == nullptr)
		{
			throw std::invalid_argument("source");
		}
		auto element = std::ranges::begin(*sequence);
		const auto end = std::ranges::end(*sequence);
		if (element == end)
		{
			throw std::logic_error("Sequence is empty.");
		}
		auto kept = element;
		auto keptKey = selector(*kept);
		for (++element; element != end; ++element)
		{
			auto key = selector(*element);
			if (better(key, keptKey))
			{
				kept = element;
				keptKey = std::move(key);
			}
		}
		return *kept;
	}
};

} // namespace Zarnok::Tools
