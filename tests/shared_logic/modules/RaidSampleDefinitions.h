#pragma once

#include "tests/shared_logic/modules/ModulesTestCore.h"

#include <string>

/// The sample data plus what raids, the loot drone and the mercenary shop need.
namespace ModulesTest
{

/// Items (weight, sell price): "Rifle_AK" 3000, "Knife" 500, "Vest" 2000, "Pack_Small" 1000, the weapon modules
/// "Module_Muzzle" 100 and "Module_Scope" 200 (module table order: Scope, Muzzle, unlike the item table), sellable
/// "Loot_Watch" 100 (40 soft) and "Loot_Gold" 300 (60 soft), and the drone charge "Drone_Charge".
/// Drone: 3 charges at most, 5 hard per charge, load 4000 basic and 10000 at most, `boostPricePerUnit` soft per
/// 1000 units, 4 items per flight.
/// Mercenary offers: free "Offer_Free_A" (weight 5; kit rifle and knife), "Offer_Free_B" (0) and "Offer_Free_C"
/// (3) for 0..99 rank points, free "Offer_Veteran" for 100..300, "Offer_Premium" for 20 hard (0..100; kit vest and
/// backpack) and "Offer_Broken" (a premium offer for 200..300 whose kit holds sellable loot). Personalities
/// "Merc_Ivan", "Merc_Olga", "Merc_Petr".
inline Zarnok::Definitions RaidDefinitions(int32_t boostPricePerUnit = 30)
{
	using Zarnok::ItemType;
	using Zarnok::MercOfferType;
	Zarnok::Definitions defs = SampleDefinitions();
	const auto item = [&](const char* id, ItemType type, int32_t weight, int32_t sellPrice) {
		Zarnok::ItemDef def;
		def.Id = id;
		def.ItemType = type;
		def.Weight = weight;
		def.SellPrice = sellPrice;
		defs.ItemDefs.push_back(std::move(def));
	};
	item("Rifle_AK", ItemType::RangeWeapon, 3000, 0);
	item("Knife", ItemType::MeleeWeapon, 500, 0);
	item("Vest", ItemType::BodyArmor, 2000, 0);
	item("Pack_Small", ItemType::Backpack, 1000, 0);
	item("Module_Muzzle", ItemType::WeaponModule, 100, 0);
	item("Module_Scope", ItemType::WeaponModule, 200, 0);
	item("Loot_Watch", ItemType::SellableLoot, 100, 40);
	item("Loot_Gold", ItemType::SellableLoot, 300, 60);
	item("Drone_Charge", ItemType::LooterDrone, 0, 0);
	defs.RangeWeaponDefs.emplace_back().Id = "Rifle_AK";
	defs.MeleeWeaponDefs.emplace_back().Id = "Knife";
	defs.BodyArmorDefs.emplace_back().Id = "Vest";
	defs.BackpackDefs.emplace_back().Id = "Pack_Small";
	defs.WeaponModuleDefs.emplace_back().Id = "Module_Scope";
	defs.WeaponModuleDefs.emplace_back().Id = "Module_Muzzle";
	defs.UnitWeaponDefaultDefs = {{"Unit_Player", "Rifle_AK", "Knife"}};
	defs.CommonSettingsDefs = {{"LooterDroneChargesLimit", "3"},
	                           {"LooterDroneRechargePrice", "5"},
	                           {"LooterDroneLoadCapacityBasic", "4000"},
	                           {"LooterDroneLoadCapacityMax", "10000"},
	                           {"LooterDroneBoostPricePerUnit", std::to_string(boostPricePerUnit)},
	                           {"LooterDroneRoomCapacity", "4"}};
	defs.MercOfferDefs = {{"Offer_Free_A", Zarnok::CurrencyType::Soft, 0, 0, 99, 5, MercOfferType::Free},
	                      {"Offer_Free_B", Zarnok::CurrencyType::Soft, 0, 0, 99, 0, MercOfferType::Free},
	                      {"Offer_Free_C", Zarnok::CurrencyType::Soft, 0, 0, 99, 3, MercOfferType::Free},
	                      {"Offer_Veteran", Zarnok::CurrencyType::Soft, 0, 100, 300, 1, MercOfferType::Free},
	                      {"Offer_Premium", Zarnok::CurrencyType::Hard, 20, 0, 100, 1, MercOfferType::Premium},
	                      {"Offer_Broken", Zarnok::CurrencyType::Soft, 0, 200, 300, 1, MercOfferType::Premium}};
	defs.MercOfferEquipmentDefs = {{"Offer_Free_A", "Rifle_AK"}, {"Offer_Premium", "Vest"},
	                               {"Offer_Free_A", "Knife"},    {"Offer_Premium", "Pack_Small"},
	                               {"Offer_Broken", "Vest"},     {"Offer_Broken", "Loot_Watch"}};
	defs.MercPersonalityDefs = {{"Merc_Ivan", "", ""}, {"Merc_Olga", "", ""}, {"Merc_Petr", "", ""}};
	defs.OnAfterDeserialize();
	return defs;
}

} // namespace ModulesTest
