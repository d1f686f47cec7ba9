#pragma once

#include "platform/core/Component.h"
#include "shell/app_services/SessionFlags.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::services
{
class IProcessSpawner;
}

namespace TavrikLib::SharedLogic::Modules
{
class GameStatisticModule;
}

namespace Zarnok::UI
{
class FlowController;
}

/// Asks the player to rate the app, at most once per run: when the meta scene starts after a raid of this run
/// ended with the player extracted, once the player has extracted often enough in total and has neither rated nor
/// refused. A rating is recorded in the profile and a high one opens the store page; a refusal is recorded so that
/// the question never returns; "later" records nothing. A component of the meta scene; main thread only.
class RateUsManager final : public platform::core::Component
{
public:
	/// Set once the window was shown in this run.
	static inline bool NotShowThisSession = false;
	/// Set by the raid statistics when a raid of this run ended with the player extracted (the run's flag).
	static inline bool& ExtractedThisSession = Zarnok::SessionFlags::ExtractedThisSession;

	/// Total extractions needed before the question.
	int32_t _ExtractionsThreshold = 2;
	/// The least stars that open the store page (1 to 5).
	int32_t _OpenUrlRatingThreshold = 4;
	/// The app's store page (https only: the link opener refuses anything else).
	std::string _GooglePlayLink;

	bool ShouldShow() const;
	void ShowRateUsWindow();
	/// Records the rating (clamped to 1..5) and opens the store page when stars reach the threshold.
	void OnRated(int32_t stars);
	void OnRateLater() {}
	void OnRateRefuse();

	/// The browser launcher the store page opens with; set before the manager starts to replace the desktop one
	/// (tests); borrowed, it must outlive the manager.
	static void SetProcessSpawner(platform::services::IProcessSpawner* spawner);

protected:
	void Start() override;

private:
	std::shared_ptr<Zarnok::UI::FlowController> _FlowController;
	std::shared_ptr<TavrikLib::SharedLogic::Modules::GameStatisticModule> _GameStatisticModule;
};
