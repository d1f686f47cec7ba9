/*
 * Builds in code the fixed widget tree that several UI benchmarks share, so that they measure
 * layout, drawing and raycasts on the same content. The constructor sets the screen size, loads a
 * font and fills one canvas with a list and a grid. Callers then use app to run frames, canvasRect
 * to start a layout and events to cast rays; the two raw pointers refer to objects the struct does
 * not delete.
 */
#pragma once

#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

#include <memory>
#include <string>

namespace bench_ui
{

using namespace platform;

/// A screen of 500 widgets: a vertical list of 50 rows, each a horizontal group of an icon, a label and a button
/// (with its own image), plus a grid of 300 cells.
struct Screen
{
	Screen()
	{
		core::Application::Current().SetScreenSize(1920, 1080);
		font = ui::Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
		ui::RectTransform& root = *ui::RectOf(ui::CreateCanvas("Canvas", 0).Object());
		ui::RectTransform& list = ui::CreateRect("List", &root);
		list.SetSizeDelta({900, 1000});
		list.Object().AddComponent<ui::VerticalLayoutGroup>().SetSpacing(2);
		// Each row adds four objects (line, icon, label, button), so 50 rows give 200; with the
		// 300 grid cells that makes the 500.
		for (int row = 0; row < 50; ++row)
		{
			ui::RectTransform& line = ui::CreateRect("Row", &list);
			auto& group = line.Object().AddComponent<ui::HorizontalLayoutGroup>();
			group.SetSpacing(8);
			group.SetChildForceExpandWidth(false);
			ui::RectTransform& icon = ui::CreateRect("Icon", &line);
			icon.Object().AddComponent<ui::Image>();
			icon.Object().AddComponent<ui::LayoutElement>().SetPreferredWidth(40);
			ui::RectTransform& label = ui::CreateRect("Label", &line);
			ui::Text& text = label.Object().AddComponent<ui::Text>();
			text.SetFont(font);
			text.SetFontSize(24);
			// Colour, bold and an inline sprite make the label go through rich-text handling, not
			// just plain glyphs.
			text.SetText("<color=#FFCC00FF>Item " + std::to_string(row) + "</color> <b>x3</b> <sprite name=soft>");
			ui::RectTransform& button = ui::CreateRect("Button", &line);
			button.Object().AddComponent<ui::Image>();
			button.Object().AddComponent<ui::Button>();
			button.Object().AddComponent<ui::LayoutElement>().SetPreferredWidth(120);
		}
		ui::RectTransform& grid = ui::CreateRect("Grid", &root);
		grid.SetSizeDelta({900, 1000});
		grid.SetAnchoredPosition({480, 0});
		grid.Object().AddComponent<ui::GridLayoutGroup>().SetCellSize({40, 40});
		for (int cell = 0; cell < 300; ++cell)
		{
			ui::CreateRect("Cell", &grid).Object().AddComponent<ui::Image>();
		}
		canvasRect = &root;
		// Created without a parent, so it stays outside the tree that a layout from canvasRect
		// covers.
		events = &ui::CreateRect("EventSystem", nullptr).Object().AddComponent<ui::EventSystem>();
	}

	// Declared first so that it is constructed before system and the constructor body, and
	// destroyed after system.
	core::HeadlessApp app;
	ui::UISystem system;
	std::shared_ptr<ui::Font> font;
	ui::RectTransform* canvasRect = nullptr;
	ui::EventSystem* events = nullptr;
};

} // namespace bench_ui
