#pragma once

#include "match/net/INetworkManagerHost.h"

#include <string>
#include <vector>

namespace Zarnok::UI::testing
{

/// The room link's host for screens that never connect: it records the loading window the link asks for and
/// answers the rest with a tutorial-passed veteran.
class IdleRoomHost final : public Networking::INetworkManagerHost
{
public:
	void GoToGameplay() override {}
	void GoToMeta() override {}
	void ReloadGameplayTutorial() override {}
	bool IsGameplaySceneActive() const override { return false; }
	void ShowLoading(bool isShown) override { loading.push_back(isShown); }
	void ShowDebugMatchmaking(bool /*isShown*/) override {}
	void ShowConnectionError(const std::string& /*caption*/, const std::string& /*description*/,
	                         std::function<void()> /*onOk*/) override
	{
	}
	std::vector<ZarnokProtocol::StorageItemData> LocalPlayerEquipment() const override { return {}; }
	int32_t TotalMatches() const override { return 10; }
	int32_t FakeMultiplayerRaidsCount() const override { return 0; }
	bool TutorialPassedGameplay() const override { return true; }
	std::string NickName() const override { return "Tester"; }
	std::string Localize(std::string_view key) const override { return std::string(key); }

	std::vector<bool> loading;
};

} // namespace Zarnok::UI::testing
