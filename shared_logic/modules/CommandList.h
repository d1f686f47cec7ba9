#pragma once

/// The one list of dispatchable commands, grouped by module: MODULE(Module, commands) with one COMMAND(Module,
/// Command) per command. The record S::<Module>_<Command> (CommandRecords.h), its id, the dispatcher row that calls
/// <Module>::<Command> with the record's members in key order, and the facade function
/// SharedLogicCommand::<Module>::<Command> all follow from these names. RandomModule_Random has a record and no
/// row: no caller issues it and its id is handled as unknown.
///
/// Adding a command: declare its record in CommandRecords.h and add one COMMAND line here.
#define ZARNOK_SHARED_LOGIC_COMMANDS(MODULE, COMMAND)                                                                  \
	MODULE(MatchResultsModule,                                                                                         \
	       COMMAND(MatchResultsModule, RegisterResult) COMMAND(MatchResultsModule, TryRechargeDrone)                   \
	           COMMAND(MatchResultsModule, TryBoostDrone) COMMAND(MatchResultsModule, TrySpendDrone)                   \
	               COMMAND(MatchResultsModule, SetDroneChargesDEV) COMMAND(MatchResultsModule, SetDroneBoostDEV))      \
	MODULE(BestiaryModule, COMMAND(BestiaryModule, SetItemSeen))                                                       \
	MODULE(CommonModule, COMMAND(CommonModule, RememberAppLaunch) COMMAND(CommonModule, RememberRaidStart)             \
	                         COMMAND(CommonModule, RememberRaidFinish))                                                \
	MODULE(CraftModule, COMMAND(CraftModule, CraftItem))                                                               \
	MODULE(DailyQuestsModule,                                                                                          \
	       COMMAND(DailyQuestsModule, RollState) COMMAND(DailyQuestsModule, RememberQuestsInspected)                   \
	           COMMAND(DailyQuestsModule, TryScoreQuest) COMMAND(DailyQuestsModule, TryClaimReward))                   \
	MODULE(DailyRewardsModule,                                                                                         \
	       COMMAND(DailyRewardsModule, TryUnlockTodaysReward) COMMAND(DailyRewardsModule, TryClaimReward))             \
	MODULE(DisassemblingModule, COMMAND(DisassemblingModule, DisassembleItem))                                         \
	MODULE(ZarnokPremiumShopModule, COMMAND(ZarnokPremiumShopModule, Buy))                                             \
	MODULE(EquipmentModule,                                                                                            \
	       COMMAND(EquipmentModule, EquipItemInSlot) COMMAND(EquipmentModule, UnequipSlot)                             \
	           COMMAND(EquipmentModule, EquipRangeWeaponModule) COMMAND(EquipmentModule, UnequipRangeWeaponModule)     \
	               COMMAND(EquipmentModule, InsertModuleInWeapon) COMMAND(EquipmentModule, TakeOutModuleFromWeapon)    \
	                   COMMAND(EquipmentModule, SetItemSeen) COMMAND(EquipmentModule, SellItem))                       \
	MODULE(GameStatisticModule,                                                                                        \
	       COMMAND(GameStatisticModule, AddStartedGames) COMMAND(GameStatisticModule, AddTotalPurchases)               \
	           COMMAND(GameStatisticModule, AddNewSession) COMMAND(GameStatisticModule, AddPlayedTime)                 \
	               COMMAND(GameStatisticModule, DebugAddMatches) COMMAND(GameStatisticModule, AddExtraction)           \
	                   COMMAND(GameStatisticModule, SetAppRated) COMMAND(GameStatisticModule, RefuseRateApp))          \
	MODULE(ItemsRoutingModule, COMMAND(ItemsRoutingModule, DebugAddItem) COMMAND(ItemsRoutingModule, DebugRemoveItem)  \
	                               COMMAND(ItemsRoutingModule, TryAddItem) COMMAND(ItemsRoutingModule, TryAddItems))   \
	MODULE(CurrencyModule, COMMAND(CurrencyModule, AddCurrency) COMMAND(CurrencyModule, SpendCurrency))                \
	MODULE(MercsModule, COMMAND(MercsModule, AcknowledgeMercenaryDead) COMMAND(MercsModule, TryBuyOffer)               \
	                        COMMAND(MercsModule, RollAndAddMercOffer) COMMAND(MercsModule, DebugSetMercenaryDead))     \
	MODULE(MetaModule,                                                                                                 \
	       COMMAND(MetaModule, DecreaseDisassembleAttempts) COMMAND(MetaModule, IncreaseDisassembleAttempts)           \
	           COMMAND(MetaModule, DebugDecreaseDisassembleAttempts)                                                   \
	               COMMAND(MetaModule, DebugIncreaseDisassembleAttempts)                                               \
	                   COMMAND(MetaModule, DebugWipeDisassembleAttempts))                                              \
	MODULE(PremiumShopModule, COMMAND(PremiumShopModule, ClaimItem))                                                   \
	MODULE(ProgressionModule,                                                                                          \
	       COMMAND(ProgressionModule, AddRankPoints_DEV) COMMAND(ProgressionModule, TryClaimRewards)                   \
	           COMMAND(ProgressionModule, RememberMapSelection))                                                       \
	MODULE(RadiationModule, COMMAND(RadiationModule, EnterRadiationZone) COMMAND(RadiationModule, GetOutRadiationZone) \
	                            COMMAND(RadiationModule, RadiationCheck))                                              \
	MODULE(SettingsModule, COMMAND(SettingsModule, SetFillRoomWithBots))                                               \
	MODULE(ShopModule, COMMAND(ShopModule, PurchaseShopProduct) COMMAND(ShopModule, SellShopProduct))                  \
	MODULE(SuppliesModule, COMMAND(SuppliesModule, UseSupply))                                                         \
	MODULE(UserIdentityModule,                                                                                         \
	       COMMAND(UserIdentityModule, SetNickname) COMMAND(UserIdentityModule, SetTutorialPassed_Gameplay)            \
	           COMMAND(UserIdentityModule, SetTutorialPassed_Equipment)                                                \
	               COMMAND(UserIdentityModule, SetTutorialPassed_Raid)                                                 \
	                   COMMAND(UserIdentityModule, SetTutorialPassed_DroneBasics))
