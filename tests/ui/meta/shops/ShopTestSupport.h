#pragma once

#include "platform/core/Preferences.h"
#include "shared_logic/engine/DefinitionsUtils.h"
#include "shared_logic/engine/ILocalization.h"
#include "shared_logic/engine/LocalizationData.h"
#include "shared_logic/engine/LocalizeText.h"
#include "shared_logic/modules/GameLogicCore.h"
#include "shell/Container.h"
#include "shell/ContainerHolder.h"
#include "tests/fixtures/shared_logic/FixtureModules.h"
#include "ui/framework/RecordingGui.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/shops/ShopTypes.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Zarnok::UI::testing
{

inline std::filesystem::path SourceRoot()
{
	const char* source = std::getenv("ZARNOK_SOURCE_DIR");
	return source != nullptr ? source : ".";
}

/// A new player's profile (1000 soft, 10 hard, a Glock, 2 aid kits) on the shipped definitions, its modules in the
/// root container and the command facade wired to it; the shop's types registered. Texts come from the shipped
/// English table unless a test registers others. One per test; the facade is unset on destruction.
class ShopWorld
{
public:
	ShopWorld()
		: definitions(std::make_shared<Zarnok::Definitions>(LoadDefinitions()))
		, core(std::make_shared<TavrikLib::SharedLogic::SharedLogicCore>(
			  Profile(), CopyOf(*definitions), TavrikLib::SharedLogicBase::EngineOptions{false}))
		, executor(*core)
	{
		RegisterShopTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		SharedLogicCommand::SetCommandExecutor(&executor);
		core->OnExecuteScheduled().Raise();
	}
	~ShopWorld() { SharedLogicCommand::SetCommandExecutor(nullptr); }
	ShopWorld(const ShopWorld&) = delete;
	ShopWorld& operator=(const ShopWorld&) = delete;

	/// Registers the catalogue, the modules, the texts and dialogs' manager in the root container.
	void Register(DependencyInjectionCore::Container& container, std::shared_ptr<IGui> dialogs)
	{
		container.RegisterInstance<Zarnok::Definitions>(definitions);
		core->RegisterModulesInContainer(container, core);
		container.RegisterInstance<TavrikLib::Localization::ILocalization>(texts);
		container.RegisterInstance<IGui>(std::move(dialogs));
	}

	template <class T>
	T& Module()
	{
		return *core->GetModule<T>();
	}
	int32_t Commands() const { return core->CommandSerialNumber(); }

	static Zarnok::Definitions LoadDefinitions()
	{
		return TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(SourceRoot() / "data" / "Definitions");
	}
	static Zarnok::Definitions CopyOf(const Zarnok::Definitions& source)
	{
		Zarnok::Definitions copy = Zarnok::Definitions::CloneTables(source);
		copy.OnAfterDeserialize();
		return copy;
	}
	static S::UserProfile Profile()
	{
		S::UserProfile profile;
		profile.UserId = std::vector<uint8_t>{0x5a, 0x41, 0x52, 0x4e, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
		return profile;
	}

	platform::core::Preferences preferences;
	std::shared_ptr<TavrikLib::Localization::ILocalization> texts =
		TavrikLib::Localization::LocalizationData::Create<TavrikLib::Localization::ZarnokLocalizationData>(
			TavrikLib::Localization::LocalizationData::LoadRows(SourceRoot() / "data" / "Localization" /
		                                                        "Localization.json"),
			preferences, {});
	std::shared_ptr<Zarnok::Definitions> definitions;
	std::shared_ptr<TavrikLib::SharedLogic::SharedLogicCore> core;
	Fixture::DirectExecutor executor;
};

} // namespace Zarnok::UI::testing
