/*
 * Checks that a mesh combiner described in a JSON document is read, instantiated and run with the
 * settings given there. The component types have to be registered before the text is parsed, since
 * the document names them. The first template goes through parsing, instantiation and one frame,
 * after which the combined mesh and the state of the source renderers are compared. A second
 * template with an unresolvable reference must be refused as a whole.
 */
#include "libs/utils/scene/SceneDocumentTypes.h"

#include "libs/utils/scene/TavrikMeshCombiner.h"
#include "platform/core/Application.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/Instantiate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/fixtures/core/DocumentText.h"

#include <gtest/gtest.h>

namespace
{

using platform::render::MeshRenderer;
using testing_fixtures::FirstError;
using testing_fixtures::TemplateFromText;

/// A combiner over three cubes: one on its own object (left out), one under an excluded transform, one combined.
constexpr const char* Crates = R"({"objects": [{"name": "Crates", "components": [
	{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "materials": ["Zarnok/Unlit"]},
	{"type": "TavrikMeshCombiner", "IncludeThisTransformToCombine": false, "useOnlyMeshesWithSameMaterial": true,
	 "excludedTransforms": [{"ref": "Loose"}], "reflectionProbeUsage": 0}],
	"children": [
		{"name": "Stacked", "components": [{"type": "MeshFilter", "mesh": "Cube"},
			{"type": "MeshRenderer", "materials": ["Zarnok/Unlit"]}]},
		{"name": "Loose", "children": [{"name": "Crate", "components": [{"type": "MeshFilter", "mesh": "Cube"},
			{"type": "MeshRenderer", "materials": ["Zarnok/Unlit"]}]}]}]}]})";

TEST(SceneDocumentTypes, ACombinerFromADocumentLeavesOutItsObjectAndTheExcludedTransforms)
{
	platform::core::Application::SetCurrent(nullptr);
	TavrikLib::Utils::RegisterSceneComponentTypes();
	TavrikLib::Utils::RegisterSceneComponentTypes(); // a second call does nothing
	platform::core::HeadlessApp app;
	platform::core::DocumentDiagnostics diagnostics;
	const auto source = TemplateFromText(Crates, "Prefabs/Crates", diagnostics);
	ASSERT_NE(source, nullptr) << FirstError(diagnostics);
	platform::core::SceneObject& crates = platform::core::Instantiate(*source);
	// The combiner's results are read after a frame has run on the new copy.
	app.Step();

	const TavrikMeshCombiner* combiner = crates.GetComponent<TavrikMeshCombiner>();
	ASSERT_NE(combiner->SkinnedMeshRenderer(), nullptr);
	EXPECT_EQ(combiner->SkinnedMeshRenderer()->ReflectionProbes(), platform::render::ReflectionProbeUsage::Off);
	ASSERT_EQ(combiner->ExcludedTransform().size(), 1u);
	// The reference has to point to the copy's own child, which is why it is compared with the
	// transform found under `crates`.
	EXPECT_EQ(combiner->ExcludedTransform()[0].Get(), crates.GetTransform().Find("Loose"));
	// Stacked went into the combined mesh, so its own renderer is off; otherwise its cube would be
	// drawn twice. Crate keeps its renderer because excluding Loose also excludes what lies below
	// it, and the root keeps its own because the document leaves it out.
	EXPECT_FALSE(crates.GetTransform().Find("Stacked")->Object().GetComponent<MeshRenderer>()->Enabled());
	EXPECT_TRUE(crates.GetTransform().Find("Loose/Crate")->Object().GetComponent<MeshRenderer>()->Enabled());
	EXPECT_TRUE(crates.GetComponent<MeshRenderer>()->Enabled());
	// A cube with four vertices on each of its six faces has 24. Combining the three cubes would
	// give 72.
	EXPECT_EQ(combiner->SkinnedMeshRenderer()->SharedMesh()->VertexCount(), 24) << "one cube combined";

	// No object in this document is called Nowhere, so the reference cannot be resolved, and the
	// error has to name the field that holds it.
	const char* bad = R"({"objects": [{"name": "Bad", "components": [
		{"type": "TavrikMeshCombiner", "excludedTransforms": [{"ref": "Nowhere"}]}]}]})";
	platform::core::DocumentDiagnostics refused;
	EXPECT_EQ(TemplateFromText(bad, "Prefabs/Bad", refused), nullptr);
	EXPECT_NE(FirstError(refused).find("field 'excludedTransforms'"), std::string::npos) << FirstError(refused);
	platform::core::Application::SetCurrent(nullptr);
}

} // namespace
