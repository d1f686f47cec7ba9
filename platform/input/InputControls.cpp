/*
 * Stores nonzero reports by control path and device, and resolves a path to the strongest of them.
 * A path is dropped once no device reports it, so a failed lookup means zero.
 */
#include "platform/input/InputControls.h"

namespace platform::input
{

void InputControls::Set(int device, std::string_view path, math::Vector2 value)
{
	auto found = values.find(path);
	if (value.x == 0.0f && value.y == 0.0f)
	{
		if (found != values.end())
		{
			found->second.erase(device);
			if (found->second.empty())
			{
				values.erase(found);
			}
		}
		return;
	}
	if (found == values.end())
	{
		found = values.emplace(std::string(path), std::map<int, math::Vector2>{}).first;
	}
	found->second[device] = value;
}

math::Vector2 InputControls::Value(std::string_view path) const
{
	const auto found = values.find(path);
	if (found == values.end())
	{
		return {};
	}
	math::Vector2 best;
	// Starting below zero accepts the first entry. Devices come in ascending id order, so with the
	// strict comparison, 2 beats 100 when both report (1, 0).
	float bestMagnitude = -1.0f;
	for (const auto& [device, value] : found->second)
	{
		const float magnitude = value.SqrMagnitude();
		if (magnitude > bestMagnitude)
		{
			best = value;
			bestMagnitude = magnitude;
		}
	}
	return best;
}

math::Vector2 InputControls::DeviceValue(int device, std::string_view path) const
{
	const auto found = values.find(path);
	if (found == values.end())
	{
		return {};
	}
	const auto entry = found->second.find(device);
	return entry != found->second.end() ? entry->second : math::Vector2{};
}

void InputControls::RemoveDevice(int device)
{
	for (auto it = values.begin(); it != values.end();)
	{
		it->second.erase(device);
		// Erasing invalidates the iterator, so the loop continues from the one erase returns.
		it = it->second.empty() ? values.erase(it) : std::next(it);
	}
}

} // namespace platform::input
