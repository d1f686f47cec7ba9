/*
 * Combines the canvas groups above an object into one alpha or flag. The three queries share one
 * upward walk and start from a neutral 1 or true, so an object without groups is unaffected.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"

namespace platform::ui
{
namespace
{

/// Calls visit for each enabled group from object up, until one ignores its parents.
template <typename Visit>
void ForEachGroup(const core::SceneObject& object, Visit visit)
{
	for (const core::SceneObject* current = &object; current != nullptr; current = current->Parent())
	{
		for (CanvasGroup* group : current->GetComponents<CanvasGroup>())
		{
			if (!group->Enabled())
			{
				continue;
			}
			// Visited before its ignore flag is tested, so the group itself still counts.
			// Returning then also skips later groups on the same object.
			visit(*group);
			if (group->IgnoreParentGroups())
			{
				return;
			}
		}
	}
}

} // namespace

void CanvasGroup::SetAlpha(float value)
{
	alpha = math::Mathf::Clamp01(value);
}

float CanvasGroup::EffectiveAlpha(const core::SceneObject& object)
{
	float product = 1.0f;
	// An alpha of 0.5 under another 0.5 gives 0.25.
	ForEachGroup(object, [&](const CanvasGroup& group) { product *= group.alpha; });
	return product;
}

bool CanvasGroup::EffectiveInteractable(const core::SceneObject& object)
{
	bool result = true;
	ForEachGroup(object, [&](const CanvasGroup& group) { result = result && group.interactable; });
	return result;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const core::SceneObject& object)
{
	bool result = true;
	ForEachGroup(object, [&](const CanvasGroup& group) { result = result && group.blocksRaycasts; });
	return result;
}

} // namespace platform::ui
