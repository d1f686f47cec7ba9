#pragma once

#include "platform/runtime/Enum.h"

#include <string>
#include <string_view>

/// The localisation keys the game's code asks the localisation service for, and the builders of keyed paths.
/// Builders that take an enumeration write the value's name, or its number when the value has none.
struct LocalizationKeys
{
	struct Common
	{
		static constexpr std::string_view Yes = "Common/Yes";
		static constexpr std::string_view No = "Common/No";
		static constexpr std::string_view Ok = "Common/Ok";
	};

	struct Shop
	{
		static constexpr std::string_view Sell = "Shop/Sell";
		static constexpr std::string_view Buy = "Shop/Buy";
		static constexpr std::string_view Equipped = "Shop/Weapon/Equipped";
		static constexpr std::string_view Equip = "Shop/Weapon/Equip";
		static constexpr std::string_view ConfirmSell = "Shop/SellConfirm";
		static constexpr std::string_view ConfirmBuyCaption = "Shop/BuyConfirmCaption";
		static constexpr std::string_view ConfirmBuy = "Shop/BuyConfirm";
		static constexpr std::string_view NotEnoughMoney = "Shop/NotEnoughMoney";
		static constexpr std::string_view OwnedCount = "Shop/Count";
		static constexpr std::string_view MaxAmount = "Shop/MaxAmount";
		static constexpr std::string_view MaxAidKitAmount = "Shop/Medicine/MaxAidKitAmount";

		/// "Products/" + productDefId.
		static std::string GetProductName(std::string_view productDefId);
		/// "<sprite name=soft> " + softCount in decimal (rich text: the soft-currency icon, a blank, the amount).
		static std::string GetSoftPrice(int softCount);
		/// "<sprite name=hard> " + hardCount in decimal.
		static std::string GetHardPrice(int hardCount);
	};

	struct GameEnd
	{
		static constexpr std::string_view Extracted = "EndGame/Extracted";
		static constexpr std::string_view Dead = "EndGame/Dead";
	};

	struct FloatingTexts
	{
		static constexpr std::string_view Ammo = "floatingTexts/ammo";
		static constexpr std::string_view AidKit = "floatingTexts/aidKit";
		static constexpr std::string_view ReloadingAbort = "floatingTexts/reloadingAborted";
		static constexpr std::string_view HealingAbort = "floatingTexts/healingAborted";
		static constexpr std::string_view NoAmmo = "floatingTexts/noAmmo";
	};

	struct Matchmaking
	{
		static constexpr std::string_view Deploy = "Deploy";
		static constexpr std::string_view ConnectingToServer = "matchmakingScreen/connectingToServer";
		static constexpr std::string_view SearchingRoom = "matchmakingScreen/searchingRoom";
		static constexpr std::string_view WaitingPlayers = "matchmakingScreen/waitingPlayers";
		static constexpr std::string_view StartingGame = "matchmakingScreen/startingGame";

		/// "Difficulty/" + the name of the DisplayedMapDifficulty value.
		template <platform::runtime::DescribedEnum DisplayedMapDifficulty>
		static std::string GetDifficulty(DisplayedMapDifficulty difficulty)
		{
			return "Difficulty/" + platform::runtime::EnumToString(difficulty);
		}
		/// "Bounty/" + the name of the DisplayedMapBounty value.
		template <platform::runtime::DescribedEnum DisplayedMapBounty>
		static std::string GetBounty(DisplayedMapBounty bounty)
		{
			return "Bounty/" + platform::runtime::EnumToString(bounty);
		}
	};

	struct Stats
	{
		/// "Stats/" + the name of the StatId value.
		template <platform::runtime::DescribedEnum StatId>
		static std::string GetStatPath(StatId statId)
		{
			return "Stats/" + platform::runtime::EnumToString(statId);
		}
	};

	struct Maps
	{
		/// "Map/" + sceneName + "_Name".
		static std::string GetMapNamePath(std::string_view sceneName);
		/// "Map/" + sceneName + "_Description".
		static std::string GetMapDescriptionPath(std::string_view sceneName);
	};

	struct Items
	{
		/// "ItemType/" + the name of the ItemType value + "/Plural".
		template <platform::runtime::DescribedEnum ItemType>
		static std::string GetItemTypePlural(ItemType itemType)
		{
			return "ItemType/" + platform::runtime::EnumToString(itemType) + "/Plural";
		}
	};
};
