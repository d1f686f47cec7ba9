#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace platform::room
{

/// A custom property value: none (removes the key when set), int32, bool, string or bytes.
using PropertyValue = std::variant<std::monostate, int32_t, bool, std::string, std::vector<uint8_t>>;

/// Room or player custom properties, ordered by key so that encodings and iteration are deterministic.
using Properties = std::map<std::string, PropertyValue>;

/// Applies changes to target: a none value removes its key, any other value replaces or adds it.
void ApplyPropertyChanges(Properties& target, const Properties& changes);

/// True when every key of expected has an equal value in actual; an expected none means the key is absent.
bool PropertiesMatch(const Properties& actual, const Properties& expected);

} // namespace platform::room
