/*
 * Feeds small JSON templates through loading, validation and instantiation, then checks what the
 * registered overlay types make of them. One test follows references written as object names to
 * the child objects they must resolve to. The other expects an exception in the log for a widget
 * whose bars the template leaves out. Component types have to be registered before a template is
 * loaded, and the fixture's constructor does that for each test.
 */
#include "ui/match/overlays/OverlaysComponentTypes.h"

#include "platform/core/DocumentValidator.h"
#include "platform/core/Instantiate.h"
#include "platform/core/LogCapture.h"
#include "platform/core/ObjectDocumentLoader.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTypes.h"
#include "tests/ui/match/overlays/HudRaid.h"
#include "ui/match/overlays/ControlsOverlay.h"
#include "ui/match/overlays/ReloadingWidget.h"
#include "ui/match/overlays/SquatWidget.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace OverlaysTest
{
namespace
{

class OverlaysComponentTypesTest : public HudRaid
{
protected:
	OverlaysComponentTypesTest()
	{
		// The templates below name their components by type strings such as "Button" and
		// "SquatWidget", so both sets of types are registered before the first Load.
		platform::ui::RegisterUiComponentTypes();
		Zarnok::UI::RegisterOverlaysComponentTypes(); // a second call does nothing
	}

	/// The template's object; null (the first error reported) for a document that does not load.
	platform::core::SceneObject* Instantiate(const std::string& text)
	{
		// Loading and validation write to the same diagnostics, so the one check after them covers
		// errors from either step.
		platform::core::DocumentDiagnostics diagnostics;
		std::optional<platform::core::ObjectDocument> document = platform::core::ObjectDocumentLoader::Load(
			text, "Screens/ControlsOverlay.json", platform::core::DocumentKind::Template, {}, diagnostics);
		if (document.has_value())
		{
			platform::core::DocumentValidator::Validate(*document, diagnostics);
		}
		if (!document.has_value() || diagnostics.HasErrors())
		{
			// front() on an empty list is undefined, so a failure that reported no error adds an
			// empty message instead.
			ADD_FAILURE() << (diagnostics.errors.empty() ? "" : diagnostics.errors.front());
			return nullptr;
		}
		const platform::core::ObjectTemplate source("Screens/ControlsOverlay", *document);
		room.PeerAt(0).Activate();
		return &platform::core::Instantiate(source);
	}
};

TEST_F(OverlaysComponentTypesTest, ATemplateSetsTheOverlaysButtonAndTheSquatStates)
{
	platform::core::SceneObject* overlay = Instantiate(R"({"objects": [{"name": "ControlsOverlay", "rect": {},
	    "components": [{"type": "ControlsOverlay", "settingsButton": {"ref": "Settings", "component": "Button"}}],
	    "children": [
	        {"name": "Settings", "rect": {}, "components": [{"type": "Button"}]},
	        {"name": "Squat", "rect": {},
	         "components": [{"type": "SquatWidget", "squattingState": {"ref": "Down"},
	                         "standState": {"ref": "Up"}}],
	         "children": [{"name": "Down", "rect": {}}, {"name": "Up", "rect": {}}]}]}]})");
	ASSERT_NE(overlay, nullptr);
	const auto* controls = overlay->GetComponent<Zarnok::UI::ControlsOverlay>();
	ASSERT_NE(controls, nullptr);
	ASSERT_NE(controls->settingsButton.Get(), nullptr);
	EXPECT_EQ(controls->settingsButton->Object().Name(), "Settings");
	// Find is called on the overlay's transform because "Squat" is its direct child. The component
	// is then read from the object behind that transform.
	const auto* squat = overlay->GetTransform().Find("Squat")->Object().GetComponent<Zarnok::UI::SquatWidget>();
	ASSERT_NE(squat, nullptr);
	ASSERT_NE(squat->squattingState.Get(), nullptr);
	ASSERT_NE(squat->standState.Get(), nullptr);
	EXPECT_EQ(squat->squattingState->Name(), "Down");
	EXPECT_EQ(squat->standState->Name(), "Up");
}

TEST_F(OverlaysComponentTypesTest, AReloadingWidgetWithoutItsBarsIsRejectedNamingIt)
{
	// The capture has to exist before the template is instantiated, or the exception would be
	// logged unseen.
	const platform::core::LogCapture log;
	// The document itself is valid, so an object still comes back. The bars left out show up as a
	// log entry and not as a document error, which is why the result must be non-null here.
	ASSERT_NE(Instantiate(R"({"objects": [{"name": "Reloading", "rect": {},
	    "components": [{"type": "ControlsReloadingWidget", "backColorNoAmmo": "#FF000080"}]}]})"),
	          nullptr);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Exception, "ControlsReloadingWidget: the template leaves"));
}

} // namespace
} // namespace OverlaysTest
