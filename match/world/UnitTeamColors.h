#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"

#include <vector>

namespace platform::core
{
class SceneObject;
}
namespace platform::render
{
class Renderer;
}

namespace Zarnok
{

/// How a hero model looks for one kind of owner: its body colour and an object (a shape on the model) shown only
/// for that kind; no object: none.
struct UnitTeamLook
{
	platform::math::Color color = platform::math::Color::White();
	platform::core::Handle<platform::core::SceneObject> marker;
};

/// Tells the heroes on one model apart: the local player's own hero, another player's hero and a bot each get
/// their look from the model's data when the unit starts (its owner is known by then). A model that is not under
/// a hero unit (a mob, a menu preview) keeps its template's colours. Main thread only.
class UnitTeamColors final : public platform::core::Component
{
public:
	/// The renderers that take the body colour.
	std::vector<platform::core::Handle<platform::render::Renderer>> bodyRenderers;
	UnitTeamLook localHero;
	UnitTeamLook otherHero;
	UnitTeamLook bot;

protected:
	void Start() override;

private:
	void Apply(const UnitTeamLook& look);
};

} // namespace Zarnok
