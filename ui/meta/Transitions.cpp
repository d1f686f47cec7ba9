/*
 * Builds the navigation states as pairs of functions: a go step that sets up the screens and a
 * back step that leaves the state. Each factory hands its two steps to Make, which wraps them in a
 * State, and no step runs until Go or Back is called. The steps take the controller as a
 * parameter, so the lambdas capture nothing. They all work on the same controller: a go step sets
 * just the camera, overlays and widgets it needs and leaves the others untouched.
 */
#include "ui/meta/Transitions.h"

#include "platform/core/FrameLoop.h"
#include "ui/framework/GuiScreenType.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/IAppManager.h"
#include "ui/meta/ICurrencyLayout.h"
#include "ui/meta/Messages.h"

#include <functional>
#include <string_view>
#include <utility>

namespace Zarnok::UI::Transitions
{
namespace
{

const GuiScreenType& Overlay = GuiScreenType::Overlay;

/// A state made of its two steps.
class State final : public Transition
{
public:
	using GoStep = std::function<AScreen*(FlowController&)>;
	using BackStep = std::function<void(FlowController&)>;

	State(FlowController& controller, std::string_view stateName, GoStep goStep, BackStep backStep)
		: Transition(controller)
		, name(stateName)
		, go(std::move(goStep))
		, back(std::move(backStep))
	{
	}

	std::string_view Name() const override { return name; }
	// Both steps are called without a check, so neither may be an empty std::function, which would
	// throw.
	AScreen* Go() override { return go(flow); }
	void Back() override { back(flow); }

private:
	// A view, not a copy: the text must outlive the state, as the string literals passed in this
	// file do.
	std::string_view name;
	GoStep go;
	BackStep back;
};

std::unique_ptr<Transition> Make(FlowController& flow, std::string_view name, State::GoStep go, State::BackStep back)
{
	return std::make_unique<State>(flow, name, std::move(go), std::move(back));
}

void ShowMoneyOverlays(FlowController& flow)
{
	flow.Show<"CurrencyOverlay">(Overlay);
	flow.Show<"MaterialsOverlay">(Overlay);
}

void HideMoneyOverlays(FlowController& flow)
{
	flow.Hide("CurrencyOverlay");
	flow.Hide("MaterialsOverlay");
}

/// Shows the currency bar in the layout with (interactable) or without its optional controls.
void ShowCurrencyOverlay(FlowController& flow, bool interactable)
{
	// The cast gives null when Show returns no screen or one without ICurrencyLayout; no layout is
	// set then.
	if (auto* layout = dynamic_cast<ICurrencyLayout*>(flow.Show<"CurrencyOverlay">(Overlay)))
	{
		layout->SetLayout(interactable);
	}
}

/// Back of the equipment states entered from the main menu.
void EquipmentBack(FlowController& flow)
{
	HideMoneyOverlays(flow);
	// Cleared on leaving, here and in the back step of ToEquipment_FromCraft, so a crafted item's
	// id does not outlast the visit.
	flow.LastCraftedItemDefId.clear();
	flow.GoToMainMenu();
}

/// A menu screen over the menu scene with its camera off: hides the rank widget and shows Screen.
template <ScreenName Screen>
AScreen* MenuScreen(FlowController& flow)
{
	flow.SetMainCameraEnabled(false);
	flow.Hide("UserRankWidget");
	return flow.Show<Screen>();
}

void BackToMainMenu(FlowController& flow)
{
	flow.GoToMainMenu();
}

/// One of the tuning overlays opened from the in-match settings.
template <ScreenName Tuning>
std::unique_ptr<Transition> FromSettings(FlowController& flow, std::string_view name)
{
	// The settings overlay is closed while the tuning one is open, and opened again on the way
	// back. Tuning is a template argument, so the lambdas can use it without a capture.
	return Make(
		flow, name,
		[](FlowController& f)
		{
			f.Hide("SettingsOverlay");
			return f.Show<Tuning>(Overlay);
		},
		[](FlowController& f)
		{
			f.Hide(Tuning.View());
			f.GoToGameplaySettings();
		});
}

} // namespace

std::unique_ptr<Transition> ToMainMenu(FlowController& flow)
{
	return Make(
		flow, "ToMainMenu",
		[](FlowController& f)
		{
			// Other states turn the camera off, hide the rank widget or drop the currency bar's
			// controls, so all three are set again here.
			f.SetMainCameraEnabled(true);
			ShowCurrencyOverlay(f, true);
			f.Show<"UserRankWidget">(Overlay);
			return f.Show<"MainMenuScreen">();
		},
		[](FlowController& f)
		{
			// This is the root state with no parent to enter, so back turns to the quit dialog,
			// and the quit is requested only if the callback is run. Without a Messages object
			// back does nothing.
			if (Messages* messages = f.Dialogs())
			{
				messages->QuitApp([] { platform::core::FrameLoop::RequestQuit(0); });
			}
		});
}

std::unique_ptr<Transition> ToEquipment(FlowController& flow)
{
	return Make(
		flow, "ToEquipment",
		[](FlowController& f)
		{
			// ToEquipment_FromSlots has the same steps but for this line: it leaves the camera as
			// it was.
			f.SetMainCameraEnabled(false);
			AScreen* screen = f.Show<"EquipmentScreen">();
			f.Hide("UserRankWidget");
			ShowMoneyOverlays(f);
			return screen;
		},
		EquipmentBack);
}

std::unique_ptr<Transition> ToEquipment_FromSlots(FlowController& flow)
{
	return Make(
		flow, "ToEquipment_FromSlots",
		[](FlowController& f)
		{
			AScreen* screen = f.Show<"EquipmentScreen">();
			f.Hide("UserRankWidget");
			ShowMoneyOverlays(f);
			return screen;
		},
		EquipmentBack);
}

std::unique_ptr<Transition> ToEquipment_FromCraft(FlowController& flow)
{
	return Make(
		flow, "ToEquipment_FromCraft",
		[](FlowController& f)
		{
			ShowMoneyOverlays(f);
			return f.Show<"EquipmentScreen">();
		},
		[](FlowController& f)
		{
			f.LastCraftedItemDefId.clear();
			f.GoToCraft();
		});
}

std::unique_ptr<Transition> ToEquipmentModulesOverlay_FromSlots(FlowController& flow)
{
	// Neither step hides a screen, unlike the variant entered from the equipment screen.
	return Make(
		flow, "ToEquipmentModulesOverlay_FromSlots",
		[](FlowController& f) { return f.Show<"EquipmentScreenModulesOverlay">(); },
		[](FlowController& f) { f.GoToEquipment_FromSlots(); });
}

std::unique_ptr<Transition> ToEquipmentModulesOverlay_FromEquipmentScreen(FlowController& flow)
{
	return Make(
		flow, "ToEquipmentModulesOverlay_FromEquipmentScreen",
		[](FlowController& f)
		{
			f.Hide("EquipmentScreen");
			return f.Show<"EquipmentScreenModulesOverlay">();
		},
		[](FlowController& f)
		{
			f.Hide("EquipmentScreenModulesOverlay");
			f.GoToEquipment();
		});
}

std::unique_ptr<Transition> ToEquipmentModulesFitting(FlowController& flow)
{
	return Make(
		flow, "ToEquipmentModulesFitting",
		[](FlowController& f)
		{
			f.Hide("EquipmentScreen");
			// Not the same name as EquipmentScreenModulesOverlay, the screen of the two states
			// above.
			return f.Show<"EquipmentModulesOverlay">();
		},
		[](FlowController& f)
		{
			f.Hide("EquipmentModulesOverlay");
			// The flag is read when going back, not when entering, so a change made while the
			// overlay is open counts.
			if (f.EquipShowAll)
			{
				f.GoToEquipment();
			}
			else
			{
				f.GoToEquipment_FromSlots();
			}
		});
}

std::unique_ptr<Transition> ToDisassembling_FromEquipment(FlowController& flow)
{
	return Make(
		flow, "ToDisassembling_FromEquipment",
		[](FlowController& f)
		{
			ShowMoneyOverlays(f);
			return f.Show<"DisassembleScreen">();
		},
		[](FlowController& f)
		{
			HideMoneyOverlays(f);
			f.GoToEquipment();
		});
}

std::unique_ptr<Transition> ToCraft(FlowController& flow)
{
	return Make(
		flow, "ToCraft",
		[](FlowController& f)
		{
			f.SetMainCameraEnabled(false);
			// ToEquipment_FromCraft goes back to craft without hiding its screen, so that is done
			// here.
			f.Hide("EquipmentScreen");
			f.Hide("UserRankWidget");
			f.Show<"MaterialsOverlay">(Overlay);
			return f.Show<"CraftScreen">();
		},
		[](FlowController& f)
		{
			f.Hide("MaterialsOverlay");
			f.Hide("EquipmentScreen");
			f.GoToMainMenu();
		});
}

std::unique_ptr<Transition> ToShop(FlowController& flow)
{
	return Make(
		flow, "ToShop",
		[](FlowController& f)
		{
			f.Hide("EquipmentScreen");
			return f.Show<"ShopScreen">();
		},
		BackToMainMenu);
}

std::unique_ptr<Transition> ToPremiumShop(FlowController& flow)
{
	return Make(
		flow, "ToPremiumShop",
		[](FlowController& f)
		{
			f.SetMainCameraEnabled(false);
			f.Hide("UserRankWidget");
			f.Show<"MaterialsOverlay">(Overlay);
			return f.Show<"PremiumShopScreen">();
		},
		[](FlowController& f)
		{
			f.Hide("MaterialsOverlay");
			f.GoToMainMenu();
		});
}

std::unique_ptr<Transition> ToPremiumShop_FromIngameShop(FlowController& flow)
{
	// The camera is left as it is, unlike in ToPremiumShop, and back leads to the in-game shop,
	// not to the main menu.
	return Make(
		flow, "ToPremiumShop_FromIngameShop",
		[](FlowController& f)
		{
			f.Hide("UserRankWidget");
			f.Show<"MaterialsOverlay">(Overlay);
			return f.Show<"PremiumShopScreen">();
		},
		[](FlowController& f)
		{
			f.Hide("MaterialsOverlay");
			f.GoToShop();
		});
}

std::unique_ptr<Transition> ToBestiary(FlowController& flow)
{
	// MenuScreen is instantiated for the screen name and passed as a plain function, which
	// std::function accepts like a lambda.
	return Make(flow, "ToBestiary", MenuScreen<"BestiaryScreen">, BackToMainMenu);
}

std::unique_ptr<Transition> ToDailyRewards(FlowController& flow)
{
	return Make(flow, "ToDailyRewards", MenuScreen<"DailyActivitiesScreen">, BackToMainMenu);
}

std::unique_ptr<Transition> ToQuestScreen(FlowController& flow)
{
	return Make(flow, "ToQuestScreen", MenuScreen<"QuestScreen">, BackToMainMenu);
}

std::unique_ptr<Transition> ToRankRewardsScreen(FlowController& flow)
{
	return Make(flow, "ToRankRewardsScreen", MenuScreen<"RankRewardsScreen">, BackToMainMenu);
}

std::unique_ptr<Transition> ToMatchMaking(FlowController& flow)
{
	return Make(
		flow, "ToMatchMaking",
		[](FlowController& f)
		{
			// The optional controls are off during matchmaking; the go step of ToMainMenu passes
			// true and brings them back.
			ShowCurrencyOverlay(f, false);
			f.Hide("UserRankWidget");
			return f.Show<"MatchmakingScreen">();
		},
		BackToMainMenu);
}

std::unique_ptr<Transition> ToUserProfile(FlowController& flow)
{
	return Make(
		flow, "ToUserProfile", [](FlowController& f) { return f.Show<"UserProfileScreen">(Overlay); },
		[](FlowController& f)
		{
			f.Hide("UserProfileScreen", true);
			f.GoToMainMenu();
		});
}

std::unique_ptr<Transition> ToFakeAdsOverlay(FlowController& flow)
{
	// Back only closes the overlay and enters no other state; the gameplay inventory and settings
	// states do the same.
	return Make(
		flow, "ToFakeAdsOverlay", [](FlowController& f) { return f.Show<"FakeAdsOverlay">(Overlay); },
		[](FlowController& f) { f.Hide("FakeAdsOverlay", true); });
}

std::unique_ptr<Transition> ToGameplayInventory(FlowController& flow)
{
	return Make(
		flow, "ToGameplayInventory", [](FlowController& f) { return f.Show<"InventoryOverlay">(Overlay); },
		[](FlowController& f) { f.Hide("InventoryOverlay"); });
}

std::unique_ptr<Transition> ToGameplaySettings(FlowController& flow)
{
	// Opened as a Dialog, while the tuning overlays reached from it use Overlay.
	return Make(
		flow, "ToGameplaySettings", [](FlowController& f) { return f.Show<"SettingsOverlay">(GuiScreenType::Dialog); },
		[](FlowController& f) { f.Hide("SettingsOverlay"); });
}

std::unique_ptr<Transition> ToCameraTurming_FromSettings(FlowController& flow)
{
	return FromSettings<"CameraTuningOverlay">(flow, "ToCameraTurming_FromSettings");
}

std::unique_ptr<Transition> ToShootingTuning_FromSettings(FlowController& flow)
{
	return FromSettings<"ShootingTuningOverlay">(flow, "ToShootingTuning_FromSettings");
}

std::unique_ptr<Transition> ToGameplayCheats_FromSettings(FlowController& flow)
{
	return FromSettings<"GameplayCheatsOverlay">(flow, "ToGameplayCheats_FromSettings");
}

std::unique_ptr<Transition> ToSummaryOverlay(FlowController& flow)
{
	return Make(
		flow, "ToSummaryOverlay", [](FlowController& f) { return f.Show<"SummaryOverlay">(); },
		[](FlowController& f)
		{
			// A build without the end-of-match screen goes back to the meta scene.
			IAppManager* app = f.AppManager();
			// Back leads onwards here, to the end-of-match window. That call comes first in the
			// condition so that it also runs without an app manager; with the two tests swapped, a
			// null app would skip it.
			if (f.GoToEndgameWindow() == nullptr && app != nullptr)
			{
				app->GoToMeta();
			}
		});
}

std::unique_ptr<Transition> ToEndgameWindow(FlowController& flow)
{
	return Make(
		flow, "ToEndgameWindow", [](FlowController& f) { return f.Show<"EndgameScreen">(); },
		[](FlowController& f)
		{
			// Leaves for the meta scene instead of returning to the summary; without an app
			// manager nothing happens.
			if (IAppManager* app = f.AppManager())
			{
				app->GoToMeta();
			}
		});
}

} // namespace Zarnok::UI::Transitions
