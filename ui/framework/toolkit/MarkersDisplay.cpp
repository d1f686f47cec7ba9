/*
 * Gives each displayable marker entry a widget and places it every frame, on screen or on the
 * compass border. A pass copies the entry list, picks a mode per entry, takes or returns widgets,
 * positions them, then orders them as siblings by the collected sort data. The widget map carries
 * the pairing from frame to frame. Entries disabled between passes are handled by an event handler
 * that Start adds and OnDestroy removes.
 */
#include "ui/framework/toolkit/MarkersDisplay.h"

#include "libs/utils/MathUtils.h"
#include "libs/utils/scene/CameraExtensions.h"
#include "platform/core/DocumentTypes.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/toolkit/MarkerWidget.h"

#include <algorithm>

namespace OlvernLib::UI
{

using platform::math::Vector2;
using platform::math::Vector3;

// The sorting order outranks distance: (order 0, distance 50), (1, 5), (0, 10) sort as (0, 10),
// (0, 50), (1, 5).
int MarkerSortData::CompareTo(const MarkerSortData& other) const
{
	const int order = widget->SortingOrder();
	const int otherOrder = other.widget->SortingOrder();
	if (order != otherOrder)
	{
		return order < otherOrder ? -1 : 1;
	}
	if (distance != other.distance)
	{
		return distance < other.distance ? -1 : 1;
	}
	return 0;
}

// A custom pivot that no longer exists falls back to the camera. The pivot affects bearings and
// distances only; visibility is still tested from the camera.
platform::core::Transform* MarkersDisplay::GetCompassPivot() const
{
	if (platform::core::Transform* pivot = customCompassPivot.Get())
	{
		return pivot;
	}
	return camera ? &camera->GetTransform() : nullptr;
}

void MarkersDisplay::RegisterType()
{
	using platform::runtime::TypeRegistry;
	if (TypeRegistry::Of<MarkersDisplay>() != nullptr)
	{
		return;
	}
	// RectOffset is registered first because the compassPadding field below has that type.
	platform::core::DocumentTypes::RegisterRecord<platform::math::RectOffset>("RectOffset", "Platform.Math.RectOffset")
		.Field("left", &platform::math::RectOffset::left)
		.Field("right", &platform::math::RectOffset::right)
		.Field("top", &platform::math::RectOffset::top)
		.Field("bottom", &platform::math::RectOffset::bottom);
	platform::core::DocumentTypeBuilder<MarkersDisplay>(
		TypeRegistry::Register<MarkersDisplay>("MarkersDisplay", "OlvernLib.UI.MarkersDisplay"))
		.Field("offScreenMin", &MarkersDisplay::offScreenMin)
		.Field("offScreenMax", &MarkersDisplay::offScreenMax)
		.Field("compassPadding", &MarkersDisplay::compassPadding);
}

MarkerWidget* MarkersDisplay::WidgetOf(const MarkerEntry& entry) const
{
	const auto found = widgets.find(&entry);
	return found != widgets.end() ? found->second.Get() : nullptr;
}

void MarkersDisplay::UpdateWidgets()
{
	// A screen kept from an earlier scene outlives the camera it started with.
	if (!camera)
	{
		camera = ResolveCamera();
	}
	// Read after the camera is resolved, since the pivot may be the camera's own transform.
	// Returning here leaves existing widgets as they were.
	platform::core::Transform* pivot = GetCompassPivot();
	if (!camera || pivot == nullptr)
	{
		return;
	}
	platform::ui::RectTransform& display = DisplayTransform();
	const Vector2 displaySize = display.GetRect().Size();
	const Vector3 pivotPosition = pivot->Position();
	// Copied: handing widgets out or back may enable or disable entries.
	entries.assign(MarkerEntry::Instances().begin(), MarkerEntry::Instances().end());
	for (MarkerEntry* entry : entries)
	{
		if (!EntryIsValid(*entry))
		{
			continue;
		}
		const Vector3 entryPivot = entry->PivotPosition();
		// Filled by the viewport test, which must stay left of the && so that z is set before it
		// is read.
		Vector3 normalized;
		// A point behind the camera projects mirrored into the view: it is off screen.
		const bool onScreen = Extensions::CameraExtensions::PointIsInsideViewport(*camera, entryPivot, offScreenMin,
		                                                                          offScreenMax, normalized) &&
		                      normalized.z > 0.0f;
		const auto* obscurable = dynamic_cast<const IPhysicallyObscuredMarkerEntry*>(entry);
		// Line casts run for on-screen entries only, so walls never hide a compass marker.
		const bool obscured = onScreen && obscurable != nullptr && CheckPhysicalObscurance(*obscurable, entryPivot);
		const MarkerModes mode = onScreen ? MarkerModesWorld : MarkerModesCompass;
		// An entry whose Modes hold only World loses its widget when it leaves the screen; one
		// with both flags (1 | 2 = 3) keeps it and just switches mode.
		const bool displayable = entry->Show() && (entry->Modes() & mode) != 0 && !obscured;

		auto found = widgets.find(entry);
		MarkerWidget* widget = found != widgets.end() ? found->second.Get() : nullptr;
		if (!displayable)
		{
			if (found != widgets.end())
			{
				// Erased before Detach: if returning the widget disables the entry,
				// OnEntryUnregistred finds nothing and the widget is not returned twice.
				widgets.erase(found);
				if (widget != nullptr)
				{
					Detach(*entry, *widget);
				}
			}
			continue;
		}
		// Also true when the map still holds a handle to a widget that is gone; the assignment
		// below then replaces that handle.
		if (widget == nullptr)
		{
			widget = &GetWidgetInstance(*entry);
			platform::ui::RectTransform& rect = widget->Transform();
			rect.SetParent(&display, false);
			// Both anchors sit in the display's lower-left corner, which the positions set further
			// down count from.
			rect.SetAnchorMin({0.0f, 0.0f});
			rect.SetAnchorMax({0.0f, 0.0f});
			widget->Bind(*entry);
			widgets[entry] = widget;
		}
		// A widget that has never been switched reports Uninitialized, so it gets its first
		// SwitchMode here, after Bind.
		if (widget->LastMode() != mode)
		{
			widget->SwitchMode(mode);
		}
		const float bearing = Utilities::MathUtils::AbsoluteSignedAngleXZ(pivotPosition, entryPivot);
		if (auto* angle = dynamic_cast<IAngleDisplayerWidget*>(widget))
		{
			angle->DisplayAngle(bearing);
		}
		const float distance = Vector3::Distance(pivotPosition, entryPivot);
		if (auto* distanceWidget = dynamic_cast<IDistanceDisplayerWidget*>(widget))
		{
			distanceWidget->DisplayDistance(distance);
		}
		if (auto* facing = dynamic_cast<IFacingDisplayerWidget*>(widget))
		{
			facing->DisplayFacing(Utilities::MathUtils::AbsoluteSignedAngleXZ(entry->GetTransform()));
		}
		if (onScreen)
		{
			// Visibility was tested at the pivot position, but the widget is drawn at
			// WidgetPosition. A normalised point (0.5, 0.25) on a 1920 x 1080 display lands at
			// (960, 270).
			const Vector3 screen =
				Extensions::CameraExtensions::WorldToScreenPointNormalized(*camera, entry->WidgetPosition());
			widget->Transform().SetAnchoredPosition({screen.x * displaySize.x, screen.y * displaySize.y});
		}
		else
		{
			widget->Transform().SetAnchoredPosition(CompassPosition(displaySize, bearing));
		}
		sortDatas.push_back({widget, distance});
	}
	std::sort(sortDatas.begin(), sortDatas.end(),
	          [](const MarkerSortData& a, const MarkerSortData& b) { return a.CompareTo(b) < 0; });
	// Later siblings are drawn on top, so ascending indices put the last sorted widget in front.
	for (std::size_t index = 0; index < sortDatas.size(); ++index)
	{
		sortDatas[index].widget->Transform().SetSiblingIndex(static_cast<int>(index));
	}
	sortDatas.clear();
}

// Needs a live camera, which UpdateWidgets ensures before calling. One clear sample is enough to
// keep the marker visible; with MultipleSamples set and no sample points, the entry counts as
// obscured.
bool MarkersDisplay::CheckPhysicalObscurance(const IPhysicallyObscuredMarkerEntry& entry, Vector3 pivot) const
{
	const Vector3 from = camera->GetTransform().Position();
	const auto blocked = [&](Vector3 to)
	{
		return platform::physics::Physics::Linecast(from, to, entry.CollisionMask(),
		                                            platform::physics::QueryTriggerInteraction::UseGlobal)
		    .has_value();
	};
	if (!entry.MultipleSamples())
	{
		return blocked(pivot);
	}
	return std::all_of(entry.SamplePoints().begin(), entry.SamplePoints().end(),
	                   [&](Vector3 offset) { return blocked(pivot + offset); });
}

platform::render::Camera* MarkersDisplay::ResolveCamera()
{
	return platform::render::Camera::Main();
}

// Only removals are subscribed to, because new entries are picked up from the registry by the next
// pass.
void MarkersDisplay::Start()
{
	widgets.reserve(100);
	sortDatas.reserve(100);
	entries.reserve(100);
	camera = ResolveCamera();
	unregisteredHandler =
		MarkerEntry::OnInstanceUnregistred().AddCallable([this](MarkerEntry& entry) { OnEntryUnregistred(entry); });
}

// The event is static and outlives this display, while the handler captures this, so it has to be
// removed here.
void MarkersDisplay::OnDestroy()
{
	MarkerEntry::OnInstanceUnregistred().Remove(unregisteredHandler);
}

// The entry has already left the registry, so no later pass would visit it; its widget has to be
// returned here.
void MarkersDisplay::OnEntryUnregistred(MarkerEntry& entry)
{
	if (!EntryIsValid(entry))
	{
		return;
	}
	const auto found = widgets.find(&entry);
	if (found == widgets.end())
	{
		return;
	}
	MarkerWidget* widget = found->second.Get();
	widgets.erase(found);
	if (widget != nullptr)
	{
		Detach(entry, *widget);
	}
}

void MarkersDisplay::Detach(MarkerEntry& entry, MarkerWidget& widget)
{
	widget.Unbind(entry);
	RemoveWidgetInstance(widget);
}

Vector2 MarkersDisplay::CompassPosition(Vector2 displaySize, float bearing) const
{
	// With a display width of 1000, left 20 and right 30, the width is 950 and the centre's x is
	// 20 + 475 = 495, not 500: unequal padding shifts the centre.
	const float width = displaySize.x - static_cast<float>(compassPadding.left + compassPadding.right);
	const float height = displaySize.y - static_cast<float>(compassPadding.top + compassPadding.bottom);
	// Positions count from the display's lower-left corner, so the vertical centre sits above the bottom inset.
	const Vector2 centre{static_cast<float>(compassPadding.left) + width / 2.0f,
	                     static_cast<float>(compassPadding.bottom) + height / 2.0f};
	return Utilities::MathUtils::PositionOnRectangle(centre, {width, height}, bearing);
}

} // namespace OlvernLib::UI
