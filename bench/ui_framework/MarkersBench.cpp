/*
 * Times MarkersDisplay::UpdateWidgets with 100 entries standing in a circle around the main
 * camera. The setup creates the canvas, the camera, a pool of 100 widgets and the entries, then
 * steps the app once before the clock starts. The display takes widgets from BenchDisplay's pool
 * and gives them back through its overrides, so the pool creates none during the timed passes.
 */
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "ui/framework/toolkit/MarkerWidget.h"
#include "ui/framework/toolkit/MarkersDisplay.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{

using namespace platform;

// The pivot is the object's own position, while the widget floats 2 units above it.
class BenchEntry final : public OlvernLib::UI::MarkerEntry
{
public:
	OlvernLib::UI::MarkerModes Modes() const override
	{
		return OlvernLib::UI::MarkerModesWorld | OlvernLib::UI::MarkerModesCompass;
	}
	math::Vector3 PivotPosition() const override { return GetTransform().Position(); }
	math::Vector3 WidgetPosition() const override { return GetTransform().Position() + math::Vector3{0, 2, 0}; }
};

/// Widgets from a fixed pool made up front, as the HUD's pools do.
class BenchDisplay final : public OlvernLib::UI::MarkersDisplay
{
public:
	// Must be set before the first pass, because DisplayTransform dereferences it.
	ui::RectTransform* rect = nullptr;
	// Idle widgets, used as a stack: the one returned last is handed out first. The pointers are
	// not owned.
	std::vector<OlvernLib::UI::MarkerWidget*> free;

protected:
	ui::RectTransform& DisplayTransform() override { return *rect; }
	OlvernLib::UI::MarkerWidget& GetWidgetInstance(OlvernLib::UI::MarkerEntry& /*entry*/) override
	{
		// The pool must not be empty here, as back() needs an element; 100 widgets are enough
		// while each of the 100 entries holds at most one.
		OlvernLib::UI::MarkerWidget* widget = free.back();
		free.pop_back();
		widget->Object().SetActive(true);
		return *widget;
	}
	void RemoveWidgetInstance(OlvernLib::UI::MarkerWidget& widget) override
	{
		widget.Object().SetActive(false);
		free.push_back(&widget);
	}
};

/// The per-frame markers pass over 100 entries around the camera, half of them on screen.
void MarkersPassOver100Entries(benchmark::State& state)
{
	core::Application::Current().SetScreenSize(1920, 1080);
	core::HeadlessApp app;
	ui::UISystem system;
	ui::RectTransform& root = *ui::RectOf(ui::CreateCanvas("Canvas", 0).Object());
	core::SceneObject& cameraObject = core::SceneObject::Create("Camera");
	cameraObject.SetTag("MainCamera");
	cameraObject.AddComponent<render::Camera>();
	ui::RectTransform& rect = ui::CreateRect("Markers", &root);
	rect.SetSizeDelta({1920, 1080});
	BenchDisplay& display = rect.Object().AddComponent<BenchDisplay>();
	display.rect = &rect;
	for (int index = 0; index < 100; ++index)
	{
		ui::RectTransform& widget = ui::CreateRect("Widget", &rect);
		display.free.push_back(&widget.Object().AddComponent<OlvernLib::UI::MarkerWidget>());
		widget.Object().SetActive(false);
		// 0.0628 is about 2π / 100, so the indices go once around the circle: index 25 gives 1.57
		// rad, which puts the entry near (30, 0, 0).
		const float angle = static_cast<float>(index) * 0.0628f;
		core::SceneObject& entry = core::SceneObject::Create("Entry");
		entry.GetTransform().SetPosition({30.0f * std::sin(angle), 0.0f, 30.0f * std::cos(angle)});
		entry.AddComponent<BenchEntry>();
	}
	app.Step();
	for (auto _ : state)
	{
		display.UpdateWidgets();
		benchmark::ClobberMemory();
	}
}
BENCHMARK(MarkersPassOver100Entries)->Unit(benchmark::kMicrosecond);

} // namespace
