#pragma once

#include <optional>
#include <string>

namespace TavrikLib::SharedLogic::Modules
{

/// The module that keeps the craft recipes the player has unlocked; rewards that grant a recipe go through it.
class IRecipeUnlocker
{
public:
	virtual ~IRecipeUnlocker() = default;
	/// Unlocks the recipe (already unlocked: nothing). Throws for an id without recipe, before any change.
	virtual void UnlockRecipeId(const std::optional<std::string>& recipeId) = 0;
};

} // namespace TavrikLib::SharedLogic::Modules
