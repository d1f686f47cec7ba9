/*
 * Answers the network manager's requests by resolving the needed service from the container at the
 * moment of the call. Scene switches are refused with a logged error when the scene switcher is
 * absent or busy. Queries fall back to a plain default when their module is not registered, so the
 * callers get a usable value at any stage of start-up.
 */
#include "shell/raid/RaidNetworkHost.h"

#include "match/combat/EquipmentManager.h"
#include "match/net/NetworkManager.h"
#include "match/world/GameplaySceneController.h"
#include "match/world/PlayerEquipmentRecord.h"
#include "match/world/PlayersManager.h"
#include "platform/core/Log.h"
#include "shared_logic/engine/definitions/Definitions.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/EquipmentModule.h"
#include "shared_logic/modules/GameStatisticModule.h"
#include "shared_logic/modules/UserIdentityModule.h"
#include "shell/core/Container.h"
#include "shell/scenes/AppManager.h"
#include "ui/framework/IGui.h"
#include "ui/meta/FlowController.h"

namespace Zarnok
{

namespace
{
namespace Modules = TavrikLib::SharedLogic::Modules;
} // namespace

RaidNetworkHost::RaidNetworkHost(DependencyInjectionCore::Container& rootContainer) : container(rootContainer) {}

void RaidNetworkHost::GoToGameplay()
{
	const std::shared_ptr<AppManager> appManager = container.Resolve<AppManager>();
	// AppManager asserts that no switch is running when it begins one, so a busy switcher is
	// filtered out here. The request is dropped, not queued.
	if (appManager == nullptr || appManager->IsLoading())
	{
		platform::core::Log::Error("RaidNetworkHost: the gameplay scene cannot load now");
		return;
	}
	appManager->GoToGameplay();
}

void RaidNetworkHost::GoToMeta()
{
	const std::shared_ptr<AppManager> appManager = container.Resolve<AppManager>();
	// A refused request leaves the open screens as they are, because closing them is part of
	// AppManager::GoToMeta.
	if (appManager == nullptr || appManager->IsLoading())
	{
		platform::core::Log::Error("RaidNetworkHost: the meta scene cannot load now");
		return;
	}
	appManager->GoToMeta();
}

void RaidNetworkHost::ReloadGameplayTutorial()
{
	// The scene switcher keeps itself loading from the meta scene until the tutorial matchmaking starts.
	const std::shared_ptr<AppManager> appManager = container.Resolve<AppManager>();
	if (appManager == nullptr || appManager->IsLoading())
	{
		platform::core::Log::Error("RaidNetworkHost: the tutorial raid cannot reload now");
		return;
	}
	appManager->ReloadGameplayTutorial();
}

bool RaidNetworkHost::IsGameplaySceneActive() const
{
	const std::shared_ptr<AppManager> appManager = container.Resolve<AppManager>();
	// Casting a null controller gives null, so a scene without a controller counts as not being
	// gameplay.
	return appManager != nullptr &&
	       dynamic_cast<const GameplaySceneController*>(appManager->ActiveSceneController()) != nullptr;
}

void RaidNetworkHost::ShowLoading(bool isShown)
{
	// A client without screens has no flow controller, and the request is then ignored without a
	// log line.
	if (const std::shared_ptr<UI::FlowController> flow = container.Resolve<UI::FlowController>())
	{
		flow->ShowLoading(isShown);
	}
}

void RaidNetworkHost::ShowDebugMatchmaking(bool isShown)
{
	platform::core::Log::Warning(std::string("RaidNetworkHost: no developer lobby window in this build (asked to ") +
	                             (isShown ? "show" : "hide") + " it)");
}

void RaidNetworkHost::ShowConnectionError(const std::string& caption, const std::string& description,
                                          std::function<void()> onOk)
{
	const std::shared_ptr<UI::IGui> gui = container.Resolve<UI::IGui>();
	// With no screen manager the text goes to the log and onOk is not called, so a caller cannot
	// count on it to carry on.
	if (gui == nullptr)
	{
		platform::core::Log::Error("RaidNetworkHost: " + caption + ": " + description);
		return;
	}
	UI::GenericMessageBoxDef box;
	box.Caption = caption;
	box.Description = description;
	box.ButtonALabel = "OK";
	box.ButtonAAction = std::move(onOk);
	// The box is marked as not closable so that the player answers with the OK button, which
	// carries onOk.
	box.CantClose = true;
	gui->Show(box);
}

std::vector<ZarnokProtocol::StorageItemData> RaidNetworkHost::LocalPlayerEquipment() const
{
	const std::shared_ptr<Modules::EquipmentModule> equipment = container.Resolve<Modules::EquipmentModule>();
	const std::shared_ptr<Definitions> defs = container.Resolve<Definitions>();
	const std::shared_ptr<EquipmentManager> equipmentStats = container.Resolve<EquipmentManager>();
	// One missing service is enough for the fallback: four default-constructed items, not an empty
	// list.
	if (equipment == nullptr || defs == nullptr || equipmentStats == nullptr)
	{
		return std::vector<ZarnokProtocol::StorageItemData>(4);
	}
	// The melee weapon id passed here is the default of DefaultHeroUnitId; it does not depend on
	// what the player has equipped.
	return GetPlayerEquipmentStorageItemData(
		*equipment, *defs, equipmentStats->GetDefaultMeleeWeaponData(PlayersManager::DefaultHeroUnitId).Id);
}

int32_t RaidNetworkHost::TotalMatches() const
{
	const std::shared_ptr<Modules::GameStatisticModule> statistics = container.Resolve<Modules::GameStatisticModule>();
	// A missing module reads as 0, the same as a player without matches, so callers cannot tell
	// the two apart.
	return statistics != nullptr ? statistics->TotalMatches() : 0;
}

int32_t RaidNetworkHost::FakeMultiplayerRaidsCount() const
{
	const std::shared_ptr<Definitions> defs = container.Resolve<Definitions>();
	return defs != nullptr ? defs->CommonSettings.FakeMultiplayerRaidsCount : 0;
}

bool RaidNetworkHost::TutorialPassedGameplay() const
{
	const std::shared_ptr<Modules::UserIdentityModule> identity = container.Resolve<Modules::UserIdentityModule>();
	// Without the identity module the gameplay tutorial counts as not passed.
	return identity != nullptr && identity->TutorialPassed_Gameplay();
}

std::string RaidNetworkHost::NickName() const
{
	const std::shared_ptr<Modules::UserIdentityModule> identity = container.Resolve<Modules::UserIdentityModule>();
	// The name is optional: an unset name and a missing module both give an empty string.
	return identity != nullptr ? identity->NickName().value_or(std::string()) : std::string();
}

std::string RaidNetworkHost::Localize(std::string_view key) const
{
	const auto localization = container.Resolve<TavrikLib::Localization::ILocalization>();
	// Without a localisation the key itself is returned, so the text shown is the key and not a
	// blank.
	return localization != nullptr ? localization->Get(key) : std::string(key);
}

} // namespace Zarnok
