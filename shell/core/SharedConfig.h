#pragma once

#include <cstdint>
#include <string_view>

namespace TavrikLib
{

/// The shared-logic version record that client and backend share, read from the JSON text asset "sharedConfig".
struct SharedConfig
{
	/// Save-format version; the client does not read it.
	std::int32_t SaveVersion = 45;
	/// Checksum of the shared logic: sent in every request header and stored with every batch and stored command.
	std::uint32_t SharedLogicCrc = 0;
	/// The client does not read it.
	std::uint32_t SharedLogicVersion = 0;
	/// Version of the definitions: stored with every batch and stored command; read by the pushed-definitions update.
	std::uint32_t DefinitionsVersion = 0;

	/// SharedLogicCrc XOR DefinitionsVersion.
	std::uint32_t Version() const { return SharedLogicCrc ^ DefinitionsVersion; }

	/// The record from a JSON object naming its members (a missing member keeps its default; other members are
	/// ignored). Throws std::invalid_argument naming the problem for text that is not a JSON object or a member that
	/// is not a whole number in its field's range.
	static SharedConfig FromJson(std::string_view text);
};

} // namespace TavrikLib
