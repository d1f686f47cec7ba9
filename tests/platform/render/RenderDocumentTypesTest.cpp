/*
 * Checks the path from JSON text to live render components: the types are registered, a template
 * is parsed, instantiated and stepped once, and the components are read back. Errors take two
 * routes. A bad value in the document itself refuses the whole template and fills the diagnostics,
 * while a bad asset file behind a valid reference only logs an error and leaves the field null.
 * Asset files are written under a temporary resource root and have to exist before the template
 * that names them is made.
 */
#include "platform/render/RenderDocumentTypes.h"

#include "RenderTestSupport.h"
#include "platform/core/Instantiate.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Resources.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/fixtures/core/DocumentText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform::render
{
namespace
{

using testing_fixtures::FirstError;
using testing_fixtures::TemplateFromText;

/// A null render system, the render types registered and a resource root of its own in a temporary directory.
class RenderDocumentTypesTest : public testing::RenderFixture
{
protected:
	RenderDocumentTypesTest()
	{
		RegisterRenderComponentTypes();
		RegisterRenderComponentTypes(); // a second call does nothing
		// The test's name is part of the path, so that tests of this class do not see each other's
		// files.
		root = std::filesystem::path(::testing::TempDir()) /
		       ("render-documents-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
		// Removes what an interrupted earlier run may have left, because a stale file could
		// satisfy a reference that should fail.
		std::filesystem::remove_all(root);
		core::Resources::SetRoot(root);
	}
	~RenderDocumentTypesTest() override { std::filesystem::remove_all(root); }

	// Takes the path as documents write it, without the extension, and creates missing folders.
	void WriteResource(const std::string& path, std::string_view text) const
	{
		const std::filesystem::path file = root / (path + ".json");
		std::filesystem::create_directories(file.parent_path());
		// The stream is a temporary, so the file is flushed and closed at the end of this
		// statement, before anything can load it.
		std::ofstream(file) << text;
	}

	/// The object a one-object template text makes, stepped once; fails the test when the text is refused.
	core::SceneObject* Make(std::string_view text)
	{
		core::DocumentDiagnostics diagnostics;
		const auto source = TemplateFromText(text, "Prefabs/Test", diagnostics);
		// ASSERT_NE cannot be used in a function that returns a value. The failure is recorded
		// here with the first error, and callers have to check for null themselves.
		EXPECT_NE(source, nullptr) << FirstError(diagnostics);
		if (source == nullptr)
		{
			return nullptr;
		}
		core::SceneObject& made = core::Instantiate(*source);
		app.Step();
		return &made;
	}

	// The child has to exist, because the result of Find is dereferenced without a check. Use it
	// only for names the document surely made.
	static core::SceneObject& Child(core::SceneObject& object, std::string_view name)
	{
		return object.GetTransform().Find(name)->Object();
	}

	core::HeadlessApp app;
	std::filesystem::path root;
};

TEST_F(RenderDocumentTypesTest, EveryComponentKeepsItsDocumentFields)
{
	// Enum fields are written as numbers, while colours are hex strings with alpha last. A
	// material is either a bare shader name or an object with overrides. A bone reference is a
	// path relative to the component's own object, so "../Body" goes from Skin up to Rig and down
	// to Body.
	core::SceneObject* object = Make(R"({"objects": [{"name": "Rig", "components": [
		{"type": "Camera", "enabled": false, "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 80,
		 "orthographic": true, "orthographicSize": 3, "depth": 2, "cullingMask": 5, "clearFlags": 1,
		 "backgroundColor": "#FF0000FF"},
		{"type": "Light", "lightType": 1, "color": "#00FF00FF", "intensity": 2.5}],
	  "children": [
		{"name": "Body", "components": [{"type": "MeshFilter", "mesh": "Capsule"},
			{"type": "MeshRenderer", "receiveShadows": false, "sortingOrder": 3, "shadowCastingMode": 0,
			 "materials": [{"shader": "Zarnok/SimpleLit", "color": "#0000FFFF", "renderQueue": 2100},
			               "Zarnok/Unlit"]}]},
		{"name": "Beam", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [1, 0, 0], [1, 2, 0]],
			"useWorldSpace": false, "loop": true, "startWidth": 0.5, "endWidth": 0.25, "widthMultiplier": 2,
			"colorGradient": {"mode": "Blend", "colorKeys": [{"color": "#FFFFFFFF", "time": 0}]},
			"materials": ["Zarnok/Transparent"]}]},
		{"name": "Skin", "components": [{"type": "SkinnedMeshRenderer", "sharedMesh": "Cube",
			"bones": [{"ref": "../Body"}, {"ref": "../Beam"}], "updateWhenOffscreen": true, "quality": 1}]},
		{"name": "Sparks", "components": [{"type": "ParticleSystemRenderer", "materials": ["Zarnok/Particles"]}]}]}]})");
	ASSERT_NE(object, nullptr);

	const Camera* camera = object->GetComponent<Camera>();
	ASSERT_NE(camera, nullptr);
	EXPECT_FALSE(camera->Enabled());
	EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
	EXPECT_FLOAT_EQ(camera->NearClipPlane(), 0.5f);
	EXPECT_FLOAT_EQ(camera->FarClipPlane(), 80.0f);
	EXPECT_TRUE(camera->Orthographic());
	EXPECT_FLOAT_EQ(camera->OrthographicSize(), 3.0f);
	EXPECT_FLOAT_EQ(camera->Depth(), 2.0f);
	// The mask 5 is bits 0 and 2, so it selects layers 0 and 2.
	EXPECT_EQ(camera->CullingMask(), 5u);
	EXPECT_EQ(camera->ClearFlags(), CameraClearFlags::SolidColor);
	EXPECT_EQ(camera->BackgroundColor(), math::Color::Red());
	const Light* light = object->GetComponent<Light>();
	ASSERT_NE(light, nullptr);
	EXPECT_EQ(light->Type(), LightType::Point);
	EXPECT_EQ(light->Color(), math::Color::Green());
	EXPECT_FLOAT_EQ(light->Intensity(), 2.5f);

	core::SceneObject& body = Child(*object, "Body");
	const std::shared_ptr<Mesh>& capsule = body.GetComponent<MeshFilter>()->SharedMesh();
	ASSERT_NE(capsule, nullptr);
	// The built-in name stands for a capsule of radius 0.5 and height 2 with 16 as its third
	// argument. Comparing with a freshly built one avoids a fixed vertex count here.
	EXPECT_EQ(capsule->VertexCount(), MeshPrimitives::Capsule(0.5f, 2.0f, 16)->VertexCount());
	MeshRenderer* renderer = body.GetComponent<MeshRenderer>();
	EXPECT_FALSE(renderer->ReceiveShadows());
	EXPECT_EQ(renderer->SortingOrder(), 3);
	EXPECT_EQ(renderer->ShadowCasting(), ShadowCastingMode::Off);
	ASSERT_EQ(renderer->SharedMaterials().size(), 2u);
	// Held by value, so that it still points to the document's material after GetMaterial has
	// given the renderer its own copy.
	const std::shared_ptr<Material> lit = renderer->SharedMaterial();
	EXPECT_EQ(lit->GetShader().Name(), "Zarnok/SimpleLit");
	EXPECT_EQ(lit->GetColor(), math::Color::Blue());
	EXPECT_EQ(lit->RenderQueue(), 2100);
	EXPECT_EQ(renderer->SharedMaterials()[1]->GetShader().Name(), "Zarnok/Unlit");
	// The second material was written as a bare shader name, so it has the default colour.
	EXPECT_EQ(renderer->SharedMaterials()[1]->GetColor(), math::Color::White());
	// The renderer's own instances are copies; the document's materials stay as they were.
	const std::shared_ptr<Material> own = renderer->GetMaterial();
	EXPECT_NE(own, lit);
	EXPECT_EQ(own->GetColor(), math::Color::Blue());
	EXPECT_EQ(renderer->GetMaterials().size(), 2u);

	const LineRenderer* beam = Child(*object, "Beam").GetComponent<LineRenderer>();
	ASSERT_EQ(beam->PositionCount(), 3);
	EXPECT_EQ(beam->Positions()[2], (math::Vector3{1, 2, 0}));
	EXPECT_FALSE(beam->UseWorldSpace());
	EXPECT_TRUE(beam->Loop());
	EXPECT_FLOAT_EQ(beam->StartWidth(), 0.5f);
	EXPECT_FLOAT_EQ(beam->EndWidth(), 0.25f);
	EXPECT_FLOAT_EQ(beam->WidthMultiplier(), 2.0f);
	EXPECT_EQ(beam->SharedMaterial()->GetShader().Name(), "Zarnok/Transparent");

	const SkinnedMeshRenderer* skin = Child(*object, "Skin").GetComponent<SkinnedMeshRenderer>();
	ASSERT_NE(skin->SharedMesh(), nullptr);
	// Six faces with four corners of their own make 24, since corners are not shared between
	// faces.
	EXPECT_EQ(skin->SharedMesh()->VertexCount(), 24);
	const std::vector<core::Transform*> bones = skin->Bones();
	ASSERT_EQ(bones.size(), 2u);
	// The addresses are compared, which shows that the references lead to objects of this very
	// instance and in the order of the document.
	EXPECT_EQ(bones[0], &body.GetTransform());
	EXPECT_EQ(bones[1], &Child(*object, "Beam").GetTransform());
	EXPECT_TRUE(skin->UpdateWhenOffscreen());
	EXPECT_EQ(skin->Quality(), SkinQuality::Bone1);
	EXPECT_EQ(Child(*object, "Sparks").GetComponent<ParticleSystemRenderer>()->SharedMaterial()->GetShader().Name(),
	          "Zarnok/Particles");
}

TEST_F(RenderDocumentTypesTest, AssetsAreSharedByTheirUsersAndBadAssetsLeaveTheFieldEmpty)
{
	// The four files are two good and two bad assets. Broken names a shader that does not exist,
	// and Torn has a single vertex while its triangle also uses indices 1 and 2.
	WriteResource("Materials/Lit", R"({"type": "MaterialAsset", "shader": "Zarnok/SimpleLit", "color": "#FF0000FF"})");
	WriteResource("Materials/Broken", R"({"type": "MaterialAsset", "shader": "Zarnok/Missing"})");
	WriteResource("Meshes/Tri", R"({"type": "MeshAsset", "vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
		"uv": [[0, 0], [0, 1], [1, 0]], "subMeshes": [[0, 1, 2]]})");
	WriteResource("Meshes/Torn", R"({"type": "MeshAsset", "vertices": [[0, 0, 0]], "subMeshes": [[0, 1, 2]]})");
	// Has to be alive before Make, because the asset errors are logged while the objects are being
	// made.
	const core::LogCapture log;
	core::SceneObject* object = Make(R"({"objects": [{"name": "Props", "children": [
		{"name": "A", "components": [{"type": "MeshFilter", "mesh": {"asset": "Meshes/Tri"}},
			{"type": "MeshRenderer", "materials": [{"asset": "Materials/Lit"}]}]},
		{"name": "B", "components": [{"type": "MeshFilter", "mesh": {"asset": "Meshes/Tri"}},
			{"type": "MeshRenderer", "materials": [{"asset": "Materials/Lit"}]}]},
		{"name": "C", "components": [{"type": "MeshFilter", "mesh": {"asset": "Meshes/Torn"}},
			{"type": "MeshRenderer", "materials": [{"asset": "Materials/Broken"}]}]}]}]})");
	// The object is made even though two of its assets are bad; only the fields that refer to them
	// stay empty.
	ASSERT_NE(object, nullptr);

	const MeshFilter* a = Child(*object, "A").GetComponent<MeshFilter>();
	const MeshFilter* b = Child(*object, "B").GetComponent<MeshFilter>();
	ASSERT_NE(a->SharedMesh(), nullptr);
	// Compares pointers: both users hold the same mesh and not equal copies of it.
	EXPECT_EQ(a->SharedMesh(), b->SharedMesh());
	EXPECT_EQ(a->SharedMesh()->VertexCount(), 3);
	EXPECT_EQ(a->SharedMesh()->Uv().size(), 3u);
	ASSERT_EQ(a->SharedMesh()->Normals().size(), 3u) << "normals are computed when the asset has none";
	// The triangle lies in the plane z = 0, so its normal is along z. The absolute value accepts
	// either side.
	EXPECT_NEAR(std::abs(a->SharedMesh()->Normals()[0].z), 1.0f, 1e-5f);
	const std::shared_ptr<Material> shared = Child(*object, "A").GetComponent<MeshRenderer>()->SharedMaterial();
	ASSERT_NE(shared, nullptr);
	EXPECT_EQ(shared, Child(*object, "B").GetComponent<MeshRenderer>()->SharedMaterial());
	EXPECT_EQ(shared->GetColor(), math::Color::Red());

	core::SceneObject& broken = Child(*object, "C");
	EXPECT_EQ(broken.GetComponent<MeshFilter>()->SharedMesh(), nullptr);
	EXPECT_EQ(broken.GetComponent<MeshRenderer>()->SharedMaterial(), nullptr);
	// The messages name an asset by the last part of its path, so 'Torn' stands for Meshes/Torn.
	EXPECT_TRUE(log.Contains(core::LogLevel::Error, "Mesh asset 'Torn': submesh 0 is not whole triangles"));
	EXPECT_TRUE(log.Contains(core::LogLevel::Error, "Material asset 'Broken': unknown shader 'Zarnok/Missing'"));
}

TEST_F(RenderDocumentTypesTest, BadValuesAreDocumentErrorsNamingTheField)
{
	// One component's JSON, the field its error has to name and a piece of the expected message.
	struct Case
	{
		const char* components;
		const char* field;
		const char* problem;
	};
	// The cases cover wrong types, unknown names, unknown members and references that lead
	// nowhere. The one for the colour "red" looks only for the prefix "material: ", which leaves
	// the rest of the message open.
	const Case cases[] = {
		{R"({"type": "MeshFilter", "mesh": "Sphere"})", "mesh", "unknown built-in mesh 'Sphere'"},
		{R"({"type": "MeshFilter", "mesh": 3})", "mesh", "expected a built-in mesh name"},
		{R"({"type": "MeshFilter", "mesh": {"asset": "../Outside"}})", "mesh", "has a '..' segment"},
		{R"({"type": "MeshRenderer", "materials": ["Zarnok/Nope"]})", "materials", "unknown shader 'Zarnok/Nope'"},
		{R"({"type": "MeshRenderer", "materials": [{"color": "#FFFFFFFF"}]})", "materials", "no \"shader\""},
		{R"({"type": "MeshRenderer", "materials": [{"shader": "Zarnok/Unlit", "colour": "#FFFFFFFF"}]})", "materials",
	     "unknown material member 'colour'"},
		{R"({"type": "MeshRenderer", "materials": [{"shader": "Zarnok/Unlit", "color": "red"}]})", "materials",
	     "material: "},
		{R"({"type": "MeshRenderer", "materials": "Zarnok/Unlit"})", "materials", "expected an array"},
		{R"({"type": "Camera", "fieldOfView": "wide"})", "fieldOfView", "expected a number"},
		{R"({"type": "Camera", "fov": 60})", "fov", "unknown field of Camera"},
		{R"({"type": "SkinnedMeshRenderer", "bones": [{"ref": "Missing"}]})", "bones", "names no object"},
	};
	for (const Case& testCase : cases)
	{
		// Wraps the component in an otherwise valid document, so that the error can only come from
		// the component.
		const std::string text =
			std::string(R"({"objects": [{"name": "Thing", "components": [)") + testCase.components + "]}]}";
		core::DocumentDiagnostics diagnostics;
		EXPECT_EQ(TemplateFromText(text, "Prefabs/Thing", diagnostics), nullptr) << testCase.components;
		// Guards the call of front() below, which is undefined on an empty vector.
		ASSERT_FALSE(diagnostics.errors.empty()) << testCase.components;
		const std::string& error = diagnostics.errors.front();
		// The template's path is reported with its extension, although it was passed in without
		// one.
		EXPECT_NE(error.find("Prefabs/Thing.json"), std::string::npos) << error;
		EXPECT_NE(error.find(std::string("field '") + testCase.field + "'"), std::string::npos) << error;
		EXPECT_NE(error.find(testCase.problem), std::string::npos) << error;
	}
}

} // namespace
} // namespace platform::render
