#pragma once

#include "match/net/protocol/SharedRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarnok::Networking
{

/// What NetworkManager needs of the layers above it (scene switching, screens, the player's profile, texts). The
/// start-up implements it over AppManager, FlowController, the screen manager, the shared-logic modules and the
/// localisation. Main thread only.
class INetworkManagerHost
{
public:
	virtual ~INetworkManagerHost() = default;

	/// Closes the open screens and loads the gameplay scene.
	virtual void GoToGameplay() = 0;
	/// Closes the open screens and loads the meta scene.
	virtual void GoToMeta() = 0;
	/// Reloads the meta scene and restarts the tutorial raid.
	virtual void ReloadGameplayTutorial() = 0;
	/// True when the active scene controller is the gameplay scene controller.
	virtual bool IsGameplaySceneActive() const = 0;
	/// Shows or hides the generic loading window.
	virtual void ShowLoading(bool isShown) = 0;
	/// Shows or hides the developer lobby window.
	virtual void ShowDebugMatchmaking(bool isShown) = 0;
	/// Shows the one-button ("OK") message box of a lost connection; the box hides itself before onOk runs.
	virtual void ShowConnectionError(const std::string& caption, const std::string& description,
	                                 std::function<void()> onOk) = 0;

	/// The local player's 4 equipment records: ranged weapon, melee weapon, armour, backpack (empty records for
	/// what is missing).
	virtual std::vector<ZarnokProtocol::StorageItemData> LocalPlayerEquipment() const = 0;
	/// GameStatisticModule::TotalMatches: raids started so far (the tutorial raid included).
	virtual int32_t TotalMatches() const = 0;
	/// CommonSettings::FakeMultiplayerRaidsCount.
	virtual int32_t FakeMultiplayerRaidsCount() const = 0;
	/// UserIdentityModule::TutorialPassed_Gameplay.
	virtual bool TutorialPassedGameplay() const = 0;
	/// UserIdentityModule::NickName (empty when unset).
	virtual std::string NickName() const = 0;
	/// The localized text of key; the key itself when missing.
	virtual std::string Localize(std::string_view key) const = 0;
};

} // namespace Zarnok::Networking
