#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/math/RectOffset.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "ui/framework/toolkit/MarkerEntry.h"

#include <unordered_map>
#include <vector>

namespace platform::render
{
class Camera;
}

namespace platform::ui
{
class RectTransform;
}

namespace OlvernLib::UI
{

class MarkerWidget;

/// A widget and its entry's distance, sorted by the widget's sorting order, then by distance.
struct MarkerSortData
{
	MarkerWidget* widget = nullptr;
	float distance = 0.0f;

	/// Negative, zero or positive as this sorts before, with or after other.
	int CompareTo(const MarkerSortData& other) const;
	bool operator==(const MarkerSortData& other) const { return widget == other.widget; }
};

/// Draws a widget per marker entry once per frame, after all updates: on the entry's screen point while it is
/// inside the padded viewport (World mode), else on the border of the compass rectangle towards its bearing
/// (Compass mode). Points behind the camera count as off screen. Entries that walls hide, or whose modes do not
/// allow the mode they need, have no widget. Widgets come from the subclass (normally pools) and are drawn
/// nearer first within a sorting order, so farther ones cover nearer ones. Main thread only.
class MarkersDisplay : public platform::core::Component
{
public:
	/// The custom pivot when set, else the camera's transform; bearings and distances are measured from it.
	platform::core::Transform* GetCompassPivot() const;
	void SetCompassPivot(platform::core::Transform* pivot) { customCompassPivot = pivot; }
	void ResetCompassPivot() { customCompassPivot = nullptr; }

	/// Registers the base for the subclasses' templates ("offScreenMin", "offScreenMax", "compassPadding"); once.
	static void RegisterType();

	/// The margins of the viewport test in normalised screen units. Set in the template.
	platform::math::Vector2 offScreenMin{-0.05f, -0.05f};
	platform::math::Vector2 offScreenMax{1.05f, 1.05f};
	/// Inset of the compass rectangle from the display's rect (canvas units). Set in the template.
	platform::math::RectOffset compassPadding;

	/// The camera resolved at start; nullptr before.
	platform::render::Camera* Camera() const { return camera.Get(); }
	/// The widget of entry; nullptr when it has none.
	MarkerWidget* WidgetOf(const MarkerEntry& entry) const;

	/// The per-frame pass (runs after all updates); a camera lost since the start is resolved again.
	void UpdateWidgets();
	/// True when line casts from the camera to the pivot (or to every sample point) are all blocked.
	bool CheckPhysicalObscurance(const IPhysicallyObscuredMarkerEntry& entry, platform::math::Vector3 pivot) const;

protected:
	/// The main camera in the base.
	virtual platform::render::Camera* ResolveCamera();
	/// The rect that holds the widgets.
	virtual platform::ui::RectTransform& DisplayTransform() = 0;
	/// True in the base; subclasses filter the entries they show.
	virtual bool EntryIsValid(const MarkerEntry& /*entry*/) const { return true; }
	/// A widget for entry (from a pool).
	virtual MarkerWidget& GetWidgetInstance(MarkerEntry& entry) = 0;
	/// Takes a widget back.
	virtual void RemoveWidgetInstance(MarkerWidget& widget) = 0;

	void Start() override;
	void OnDestroy() override;
	void LateUpdate() override { UpdateWidgets(); }

private:
	void OnEntryUnregistred(MarkerEntry& entry);
	void Detach(MarkerEntry& entry, MarkerWidget& widget);
	platform::math::Vector2 CompassPosition(platform::math::Vector2 displaySize, float bearing) const;

	platform::core::Handle<platform::render::Camera> camera;
	platform::core::Handle<platform::core::Transform> customCompassPivot;
	std::unordered_map<const MarkerEntry*, platform::core::Handle<MarkerWidget>> widgets;
	std::vector<MarkerSortData> sortDatas;
	/// The registry as it was when the pass began; reused every frame.
	std::vector<MarkerEntry*> entries;
	Event<MarkerEntry&>::Handler unregisteredHandler;
};

} // namespace OlvernLib::UI
