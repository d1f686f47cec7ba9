#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace TavrikLib::SharedLogic
{
class SharedLogicCore;
}

namespace RaidTest
{

/// Stores in userDir, as the program does on its local profile, a new player who has passed the tutorial and
/// started `matches` raids: the shared logic's own commands, executed and saved by the client's start-up stack.
void StorePlayerPastTheTutorial(const std::filesystem::path& userDir, const std::filesystem::path& designData,
                                int matches);
/// StorePlayerPastTheTutorial, then more with the stack's core, whose commands (development ones too) the command
/// facade sends meanwhile.
void StorePlayerPastTheTutorialThen(const std::filesystem::path& userDir, const std::filesystem::path& designData,
                                    int matches,
                                    const std::function<void(TavrikLib::SharedLogic::SharedLogicCore&)>& more);

/// Points the client configuration of a copied data folder at the room server on 127.0.0.1:port.
void PointClientAt(const std::filesystem::path& dataDir, uint16_t port);

/// The modules of the profile stored in a client's data folder by name, read as zarnok-profile reads it.
nlohmann::json StoredProfile(const std::filesystem::path& userDir, const std::filesystem::path& designData);

/// The definition ids of the equipped items, in slot order.
std::vector<std::string> EquippedDefIds(const nlohmann::json& modules);
/// The definition ids of the equipment marked lost, in its order.
std::vector<std::string> LostDefIds(const nlohmann::json& modules);
/// The definition ids of the items the last result carried out of the raid in the equipment slots.
std::vector<std::string> ExtractedEquipmentDefIds(const nlohmann::json& modules);

/// The stored profile after a player's only extraction, in which it carried out `weapons` and still has them
/// equipped, nothing lost.
void ExpectOneExtractionWith(const nlohmann::json& modules, const std::vector<std::string>& weapons);

/// How often the analytics record of a client's data folder names event.
int CountEvents(const std::filesystem::path& userDir, const std::string& event);
/// The parameters of the last such event by name; an empty object when there is none.
nlohmann::json LastEventParameters(const std::filesystem::path& userDir, const std::string& event);

} // namespace RaidTest
