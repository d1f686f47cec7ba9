#pragma once

#include <array>
#include <string_view>

/// The raid HUD's UI sound cues: names of groups in the UI sound groups ("Sounds/UiSounds"), played 2D.
namespace Zarnok::UI::MatchSoundCues
{

inline constexpr std::string_view BackpackOpen = "ui_backpack_open";
inline constexpr std::string_view BackpackClose = "ui_backpack_close";
/// A slot of the backpack is tapped.
inline constexpr std::string_view BackpackClick = "ui_backpack_click";
inline constexpr std::string_view MinimapOpen = "ui_minimap_open";
inline constexpr std::string_view MinimapClose = "ui_minimap_close";
/// A mob or bot has noticed the hero.
inline constexpr std::string_view Alerted = "ui_alerted";
/// A tutorial message comes over the radio.
inline constexpr std::string_view TutorialRadio = "tutorial_radio";
inline constexpr std::string_view RaidSuccess = "ui_raid_success";
inline constexpr std::string_view RaidFailure = "ui_raid_failure";
inline constexpr std::string_view AidKitPurchased = "ui_aidkit_purchased";
inline constexpr std::string_view PickupAmmo = "ui_pickup_ammo";
inline constexpr std::string_view PickupAidKit = "ui_pickup_aidkit";
/// Hard currency was found in the raid.
inline constexpr std::string_view HardFound = "ui_hard_found";
/// Soft currency was found in the raid.
inline constexpr std::string_view SoftFound = "ui_soft_found";
/// The hero's health is low.
inline constexpr std::string_view LowHp = "ui_low_hp";

inline constexpr std::array All = {BackpackOpen, BackpackClose, BackpackClick, MinimapOpen, MinimapClose,
                                   Alerted,      TutorialRadio, RaidSuccess,   RaidFailure, AidKitPurchased,
                                   PickupAmmo,   PickupAidKit,  HardFound,     SoftFound,   LowHp};

} // namespace Zarnok::UI::MatchSoundCues
