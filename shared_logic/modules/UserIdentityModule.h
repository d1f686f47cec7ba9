#pragma once

#include "shared_logic/engine/ScheduledAction.h"
#include "shared_logic/engine/SharedCommandCallstack.h"
#include "shared_logic/engine/SharedLogicModule.h"

#include <optional>
#include <string>
#include <string_view>

namespace TavrikLib::SharedLogic::Modules
{

class RandomModule;

/// Wire: [nil, Id, NickName, tutorialPassed_Gameplay, tutorialPassed_Equipment, tutorialPassed_Raid,
/// tutorialPassed_DroneBasics]; {NickName "Player1234"}: 97 c0 c0 aa "Player1234" c2 c2 c2 c2.
struct UserIdentityModuleState
{
	/// No rule sets it.
	std::optional<std::string> Id;
	std::optional<std::string> NickName;
	bool tutorialPassed_Gameplay = false;
	bool tutorialPassed_Equipment = false;
	bool tutorialPassed_Raid = false;
	bool tutorialPassed_DroneBasics = false;
};
ZARNOK_WIRE_RECORD(UserIdentityModuleState, ZARNOK_WIRE_KEY(1, Id), ZARNOK_WIRE_KEY(2, NickName),
                   ZARNOK_WIRE_KEY(3, tutorialPassed_Gameplay), ZARNOK_WIRE_KEY(4, tutorialPassed_Equipment),
                   ZARNOK_WIRE_KEY(5, tutorialPassed_Raid), ZARNOK_WIRE_KEY(6, tutorialPassed_DroneBasics));

/// The player's nickname and passed tutorials.
class UserIdentityModule : public SharedLogicBase::SharedLogicModule<UserIdentityModuleState>
{
public:
	/// Longest nickname accepted, in UTF-8 bytes.
	static constexpr std::size_t MaxNickNameBytes = 32;

	explicit UserIdentityModule(SharedLogicBase::ModuleContext& context);

	/// Raised with the new nickname after SetNickname changed it.
	SharedLogicBase::ScheduledAction<std::string> onNicknameChanged;

	void OnDependenciesResolved() override;
	/// NickName = "Player" + (RandomModule::RandomInt(8999) + 1000): Player1000..Player9998.
	void MakeDefaultState() override;

	/// Stores a valid nickname (IsValidNickName) and raises onNicknameChanged; an invalid one changes nothing,
	/// since the name reaches other players.
	void SetNickname(const std::optional<std::string>& nickName);
	void SetTutorialPassed_Gameplay()
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		State.tutorialPassed_Gameplay = true;
	}
	void SetTutorialPassed_Equipment()
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		State.tutorialPassed_Equipment = true;
	}
	void SetTutorialPassed_Raid()
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		State.tutorialPassed_Raid = true;
	}
	void SetTutorialPassed_DroneBasics()
	{
		SharedLogicBase::SharedCommandCallstack::CheckInDevelopmentBuild();
		State.tutorialPassed_DroneBasics = true;
	}

	/// 1..MaxNickNameBytes bytes of valid UTF-8 without control characters (so no NUL).
	static bool IsValidNickName(std::string_view nickName);

	const std::optional<std::string>& NickName() const { return State.NickName; }
	bool TutorialPassed_Gameplay() const { return State.tutorialPassed_Gameplay; }
	bool TutorialPassed_Equipment() const { return State.tutorialPassed_Equipment; }
	bool TutorialPassed_Raid() const { return State.tutorialPassed_Raid; }
	bool TutorialPassed_DroneBasics() const { return State.tutorialPassed_DroneBasics; }

private:
	RandomModule* randomModule = nullptr;
};

} // namespace TavrikLib::SharedLogic::Modules
