#pragma once

#include "match/net/INetworkManagerHost.h"

namespace DependencyInjectionCore
{
class Container;
}
namespace Zarnok::Networking
{
class NetworkManager;
}

namespace Zarnok
{

/// The running client's side of the room link: scene switching through AppManager, boxes through the screen
/// manager, the player's identity and equipment from the shared-logic modules, texts from the localisation, each
/// resolved from the root container when asked (so a reloaded profile is the one read). Main thread only.
class RaidNetworkHost final : public Networking::INetworkManagerHost
{
public:
	/// container must outlive the host.
	explicit RaidNetworkHost(DependencyInjectionCore::Container& container);

	void GoToGameplay() override;
	void GoToMeta() override;
	/// Back to the meta scene and into a new tutorial raid.
	void ReloadGameplayTutorial() override;
	/// True when the scene switcher's active controller is a GameplaySceneController.
	bool IsGameplaySceneActive() const override;
	void ShowLoading(bool isShown) override;
	/// The developer lobby window is not part of this build: logged.
	void ShowDebugMatchmaking(bool isShown) override;
	void ShowConnectionError(const std::string& caption, const std::string& description,
	                         std::function<void()> onOk) override;

	std::vector<ZarnokProtocol::StorageItemData> LocalPlayerEquipment() const override;
	int32_t TotalMatches() const override;
	int32_t FakeMultiplayerRaidsCount() const override;
	bool TutorialPassedGameplay() const override;
	std::string NickName() const override;
	std::string Localize(std::string_view key) const override;

private:
	DependencyInjectionCore::Container& container;
};

} // namespace Zarnok
