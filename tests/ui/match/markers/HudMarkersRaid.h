#pragma once

#include "platform/core/SceneObject.h"
#include "platform/math/Vector3.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UISystem.h"
#include "tests/ui/match/overlays/HudRaid.h"
#include "ui/match/markers/HUDMarkersDisplay.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform::render
{
class Camera;
}

namespace MarkersTest
{

/// The repository's data folder (ZARNOK_SOURCE_DIR/data, else ./data).
std::filesystem::path DataFolder();

/// The hero's peer with the shipped markers overlay in front of a camera at the origin looking along +Z, resources
/// read from the data folder, a UI system and a tween system the frames advance.
class HudMarkersRaid : public OverlaysTest::HudRaid
{
protected:
	HudMarkersRaid();
	~HudMarkersRaid() override;
	void SetUp() override;

	/// A component T on a new object at a world point.
	template <class T>
	T& Entry(const std::string& name, platform::math::Vector3 at)
	{
		platform::core::SceneObject& object = MakeObject(name);
		object.GetTransform().SetPosition(at);
		return object.AddComponent<T>();
	}

	/// The display's widget of entry as a T; nullptr when none or another kind.
	template <class T>
	T* WidgetOf(const OlvernLib::UI::MarkerEntry& entry) const
	{
		return dynamic_cast<T*>(display->WidgetOf(entry));
	}

	std::filesystem::path previousRoot;
	std::optional<platform::ui::UISystem> ui;
	std::optional<platform::tween::TweenSystem> tweens;
	platform::render::Camera* camera = nullptr;
	Zarnok::UI::HUDMarkersDisplay* display = nullptr;
};

} // namespace MarkersTest
