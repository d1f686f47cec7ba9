#pragma once

#include "platform/core/Component.h"
#include "shared_logic/engine/definitions/DefinitionEnums.h"
#include "shared_logic/modules/DailyQuestsModule.h"
#include "shared_logic/modules/ItemData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TavrikLib::Backend
{
class ITimeProvider;
}

namespace TavrikLib::SharedLogic::Modules
{
class CraftModule;
class DisassemblingModule;
} // namespace TavrikLib::SharedLogic::Modules

namespace Zarnok
{
class Definitions;
}

namespace Zarnok::UI
{

/// The meta scene's keeper of the daily quests: on the scene's first frame it rolls a new set once per calendar
/// day of server time and brings the complete-all quest up to the other quests; while it lives it scores crafting
/// and disassembling. Every change is a daily-quests command. Registered in the root container while it lives.
/// Main thread.
class MetaDailyQuestsManager final : public platform::core::Component
{
public:
	/// The clock rolls are stamped with; the server-synchronised time unless a test sets another (before Start).
	void SetClock(std::shared_ptr<TavrikLib::Backend::ITimeProvider> value) { clock = std::move(value); }

	/// Rolls when today (server time) is a later calendar day than the last roll.
	void TryRerollQuests();
	/// Scores the complete-all quest up to the number of other quests complete; nothing without such a quest.
	void CheckCompleteAll();
	/// Scores points on every current quest of the type.
	void TryScoreQuests(Zarnok::DailyQuestType type, int32_t points);

	void OnQuestCompleted(std::string questId);
	void OnItemCrafted(std::string allocatedId);
	void OnItemDisassembled(std::string allocatedId, std::string defId,
	                        std::vector<TavrikLib::SharedLogic::Modules::ItemData> items);

protected:
	void Awake() override;
	void Start() override;
	void OnDestroy() override;

private:
	const Zarnok::DailyQuestType* TypeOf(const std::optional<std::string>& questId) const;

	std::shared_ptr<TavrikLib::SharedLogic::Modules::DailyQuestsModule> dailyQuests;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::CraftModule> craft;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::DisassemblingModule> disassembling;
	std::shared_ptr<const Zarnok::Definitions> definitions;
	std::shared_ptr<TavrikLib::Backend::ITimeProvider> clock;
	std::vector<TavrikLib::SharedLogic::Modules::DailyQuestState> dailyQuestsStatesBuffer;
};

} // namespace Zarnok::UI
