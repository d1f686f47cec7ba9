/*
 * Factories for the navigation states. Each makes a new Transition that the caller owns and that
 * keeps a reference to flow, so the controller must outlive it. Making a state shows nothing; its
 * Go and Back do the work. Where one screen has several states, they differ in what they set up or
 * in where Back leads.
 */
#pragma once

#include "ui/meta/Transition.h"

#include <memory>

namespace Zarnok::UI::Transitions
{

// The navigation states, each named after its class in the navigation table.
std::unique_ptr<Transition> ToMainMenu(FlowController& flow);
// Turns the main camera off; the FromSlots state below leaves it alone, and both go back to the
// main menu.
std::unique_ptr<Transition> ToEquipment(FlowController& flow);
std::unique_ptr<Transition> ToEquipment_FromSlots(FlowController& flow);
// Back leads to craft instead of the main menu.
std::unique_ptr<Transition> ToEquipment_FromCraft(FlowController& flow);
std::unique_ptr<Transition> ToEquipmentModulesOverlay_FromSlots(FlowController& flow);
std::unique_ptr<Transition> ToEquipmentModulesOverlay_FromEquipmentScreen(FlowController& flow);
/// The module fitting screen over the equipment screen; back returns to the equipment screen in the mode it had.
std::unique_ptr<Transition> ToEquipmentModulesFitting(FlowController& flow);
std::unique_ptr<Transition> ToDisassembling_FromEquipment(FlowController& flow);
std::unique_ptr<Transition> ToCraft(FlowController& flow);
std::unique_ptr<Transition> ToShop(FlowController& flow);
std::unique_ptr<Transition> ToPremiumShop(FlowController& flow);
std::unique_ptr<Transition> ToPremiumShop_FromIngameShop(FlowController& flow);
std::unique_ptr<Transition> ToBestiary(FlowController& flow);
std::unique_ptr<Transition> ToDailyRewards(FlowController& flow);
std::unique_ptr<Transition> ToQuestScreen(FlowController& flow);
std::unique_ptr<Transition> ToRankRewardsScreen(FlowController& flow);
std::unique_ptr<Transition> ToMatchMaking(FlowController& flow);
std::unique_ptr<Transition> ToUserProfile(FlowController& flow);
// Back from this and from the two gameplay states below only hides the overlay; no parent state is
// entered.
std::unique_ptr<Transition> ToFakeAdsOverlay(FlowController& flow);
std::unique_ptr<Transition> ToGameplayInventory(FlowController& flow);
std::unique_ptr<Transition> ToGameplaySettings(FlowController& flow);
// This and the two below close the settings overlay and open it again on back.
std::unique_ptr<Transition> ToCameraTurming_FromSettings(FlowController& flow);
std::unique_ptr<Transition> ToShootingTuning_FromSettings(FlowController& flow);
std::unique_ptr<Transition> ToGameplayCheats_FromSettings(FlowController& flow);
std::unique_ptr<Transition> ToSummaryOverlay(FlowController& flow);
std::unique_ptr<Transition> ToEndgameWindow(FlowController& flow);

} // namespace Zarnok::UI::Transitions
