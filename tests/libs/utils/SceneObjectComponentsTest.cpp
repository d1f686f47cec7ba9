/*
 * Runs small scene components in a headless render setup and checks what they leave in the scene,
 * the log and the file system. They size a plane to a camera's view, pass animated colours to
 * materials or UI graphics, keep objects across scene loads, and save models as PNG icons. Much of
 * this happens when a component wakes or on a frame step, so tests set values first, then activate
 * or step, then compare. The icon tests add a main camera and a scratch directory, and run as a
 * development build unless a test turns that off.
 */
#include "libs/utils/scene/CameraSizedPlane.h"
#include "libs/utils/SceneObjectTools.h"
#include "libs/utils/scene/ColorAnimationProxy.h"
#include "libs/utils/scene/SaveItemIconToPNG.h"
#include "libs/utils/ui/UIColorAnimationProxy.h"
#include "platform/core/ISceneSource.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Files.h"
#include "platform/ui/Image.h"
#include "tests/platform/core/ScratchDirectory.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using platform::core::Handle;
using platform::core::LogCapture;
using platform::core::LogLevel;
using platform::core::SceneObject;
using platform::math::Color;
using platform::math::Vector3;
using platform::render::Camera;
using platform::render::Material;
using platform::render::MeshRenderer;
using namespace TavrikLib::Utils;

class SceneObjectComponentsTest : public platform::render::testing::RenderFixture
{
protected:
	// The tolerance of 0.01 covers expected values that are rounded to two decimals, such as
	// 23.09.
	static void ExpectScale(const SceneObject& object, Vector3 expected)
	{
		const Vector3 scale = object.GetTransform().LocalScale();
		EXPECT_NEAR(scale.x, expected.x, 0.01f);
		EXPECT_NEAR(scale.y, expected.y, 0.01f);
		EXPECT_NEAR(scale.z, expected.z, 0.01f);
	}

	LogCapture logs;
};

TEST_F(SceneObjectComponentsTest, CameraSizedPlaneFillsTheViewOfItsOwnOrItsParentsCamera)
{
	// The plane gets its camera either from its parent or through SetCamera, and both ways must
	// give the same scale.
	for (const bool viaParent : {true, false})
	{
		SCOPED_TRACE(viaParent ? "camera of the parent" : "camera set");
		Camera& camera = MakeCamera("Camera", {0, 0, 0});
		camera.SetAspect(2.0f);
		SceneObject& plane = SceneObject::Create("Plane", viaParent ? &camera.Object() : nullptr);
		plane.GetTransform().SetPosition({0, 0, 10});
		CameraSizedPlane& sized = plane.AddComponent<CameraSizedPlane>();
		if (!viaParent)
		{
			sized.SetCamera(&camera);
		}
		app.Step();
		EXPECT_EQ(sized.GetCamera(), &camera);
		// At distance d the view is 2 * d * tan(fov / 2) high and aspect times as wide. A height
		// of 11.55 at distance 10 corresponds to a 60 degree field of view, and the aspect of 2
		// gives 23.09.
		ExpectScale(plane, {23.09f, 11.55f, 1.0f});

		// Both the distance and the field of view change here, and one frame must pick up both: 2
		// * 5 * tan(45) = 10 high and 20 wide.
		plane.GetTransform().SetPosition({0, 0, 5});
		camera.SetFieldOfView(90.0f);
		app.Step();
		ExpectScale(plane, {20.0f, 10.0f, 1.0f});
		// Destroying the camera takes a plane that is its child along. In the second round the
		// plane is a root object and has to be destroyed separately, or it would stay in the
		// scene.
		SceneObject::DestroyNow(camera.Object());
		if (!viaParent)
		{
			SceneObject::DestroyNow(plane);
		}
	}
	EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST_F(SceneObjectComponentsTest, CameraSizedPlaneWithoutCameraLogsAndSwitchesOff)
{
	SceneObject& parent = SceneObject::Create("NotACamera");
	// Covers both ways to end up without a camera: no parent, and a parent that carries none.
	for (SceneObject* parentObject : {static_cast<SceneObject*>(nullptr), &parent})
	{
		logs.Clear();
		SceneObject& plane = SceneObject::Create("Plane", parentObject);
		// An uneven scale, so that any resizing done without a camera would show in the final
		// comparison.
		plane.GetTransform().SetLocalScale({3, 4, 5});
		CameraSizedPlane& sized = plane.AddComponent<CameraSizedPlane>();
		app.Step();
		app.Step();
		EXPECT_TRUE(logs.Contains(LogLevel::Error, "CameraSizedPlane needs reference to Camera or be child of Camera"));
		EXPECT_FALSE(sized.Enabled());
		EXPECT_EQ(plane.GetTransform().LocalScale(), (Vector3{3, 4, 5}));
	}
}

TEST_F(SceneObjectComponentsTest, ColorAnimationProxyDrivesItsRenderersOwnMaterialInstance)
{
	const std::shared_ptr<Material> first = MakeMaterial("Zarnok/Unlit", "First");
	const std::shared_ptr<Material> second = MakeMaterial("Zarnok/Unlit", "Second");
	MeshRenderer& renderer = MakeBox("Box", {0, 0, 0}, first);
	renderer.SetSharedMaterials({first, second});
	// The object stays inactive while the proxy is set up. The component wakes on activation, and
	// by then the index, property name and colour must be in place; on an active object it would
	// wake inside AddComponent with its defaults.
	renderer.Object().SetActive(false);
	ColorAnimationProxy& proxy = renderer.Object().AddComponent<ColorAnimationProxy>();
	proxy.SetMaterialIdx(1);
	proxy.SetColorShaderId("_Tint");
	proxy.SetAnimatedColor(Color::Red());
	renderer.Object().SetActive(true);

	const std::shared_ptr<Material> held = proxy.HeldMaterial();
	ASSERT_NE(held, nullptr);
	// The proxy and the renderer's slot 1 share one instance, so a colour written by the proxy
	// shows on this renderer and not on other users of `second`.
	EXPECT_EQ(held, renderer.SharedMaterials()[1]) << "the renderer's own instance";
	EXPECT_NE(held, second);
	EXPECT_EQ(held->GetColor("_Tint"), Color::Red()) << "written when it wakes";
	EXPECT_EQ(second->GetColor("_Tint"), Color{}) << "the shared material stays untouched";

	proxy.SetAnimatedColor(Color::Green());
	app.Step();
	EXPECT_EQ(held->GetColor("_Tint"), Color::Green());
	EXPECT_EQ(held->GetColor(), Color::White()) << "only the named property";
	EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST_F(SceneObjectComponentsTest, ColorAnimationProxyWithABadMaterialIndexLogsAndStaysIdle)
{
	const std::shared_ptr<Material> only = MakeMaterial("Zarnok/Unlit", "Only");
	// With one material only index 0 is valid: -1 lies below the range, 1 is the first index past
	// it and 7 is far beyond.
	for (const int index : {-1, 1, 7})
	{
		SCOPED_TRACE(index);
		logs.Clear();
		MeshRenderer& renderer = MakeBox("Box", {0, 0, 0}, only);
		renderer.Object().SetActive(false);
		ColorAnimationProxy& proxy = renderer.Object().AddComponent<ColorAnimationProxy>();
		proxy.SetMaterialIdx(index);
		proxy.SetAnimatedColor(Color::Blue());
		renderer.Object().SetActive(true);
		app.Step();
		EXPECT_TRUE(logs.Contains(LogLevel::Error, "Material id is outside of range"));
		// A bad index leaves the proxy without a material, so the blue colour must not reach any
		// slot; the loop below checks that they are still white.
		EXPECT_EQ(proxy.HeldMaterial(), nullptr);
		for (const std::shared_ptr<Material>& material : renderer.SharedMaterials())
		{
			EXPECT_EQ(material->GetColor(), Color::White());
		}
	}
}

TEST_F(SceneObjectComponentsTest, ColorProxiesNeedTheirComponent)
{
	SceneObject& bare = SceneObject::Create("Bare");
	// The object is active, so the proxy wakes inside AddComponent and the assertion is logged
	// before any frame runs.
	bare.AddComponent<ColorAnimationProxy>();
	EXPECT_TRUE(logs.Contains(LogLevel::Assert, "ColorAnimationProxy needs a Renderer on its object"));
	bare.AddComponent<UIColorAnimationProxy>();
	EXPECT_TRUE(logs.Contains(LogLevel::Assert, "UIColorAnimationProxy needs a UI Graphic on its object"));
	// Runs a frame with both proxies lacking their target, which they have to get through without
	// one.
	app.Step();
}

TEST_F(SceneObjectComponentsTest, UIColorAnimationProxySetsTheGraphicColourAfterUpdates)
{
	SceneObject& object = SceneObject::Create("Label");
	platform::ui::Image& image = object.AddComponent<platform::ui::Image>();
	UIColorAnimationProxy& proxy = object.AddComponent<UIColorAnimationProxy>();
	// The setter does not touch the image; the colour is passed on during the frame step.
	proxy.SetAnimatedColor(Color::Yellow());
	EXPECT_EQ(image.GetColor(), Color::White()) << "not before the first frame";
	app.Step();
	EXPECT_EQ(image.GetColor(), Color::Yellow());
	// A colour set directly on the image does not last: the next frame writes the proxy's colour
	// over it.
	image.SetColor(Color::Black());
	proxy.SetAnimatedColor(Color::Cyan());
	app.Step();
	EXPECT_EQ(image.GetColor(), Color::Cyan());
}

TEST_F(SceneObjectComponentsTest, KeepAcrossScenesSurvivesASingleSceneLoad)
{
	platform::core::SceneManager::SetBuildScenes({"Initial", "Meta"});
	platform::core::SceneManager::SetSceneSource(std::make_unique<platform::core::FunctionSceneSource>(
		[](std::string_view name, platform::core::Scene& scene)
		{
			// The source fills the scene with one known object and returns true for Meta alone.
			// Build index 1 below is that scene, so MetaRoot shows that the load really happened.
			scene.CreateObject("MetaRoot");
			return name == "Meta";
		}));
	SceneObject& kept = SceneObject::Create("Kept");
	kept.AddComponent<KeepAcrossScenes>();
	SceneObject& plain = SceneObject::Create("Plain");
	SceneObject& child = SceneObject::Create("Child", &plain);
	// Child is not a root object, so it cannot be kept apart from Plain. The component warns with
	// the object's path, and the child is destroyed together with its parent.
	child.AddComponent<KeepAcrossScenes>();
	EXPECT_TRUE(logs.Contains(LogLevel::Warning, "Plain/Child"));
	// Handles can still be asked after the load whether their object lives, while a plain
	// reference to a destroyed object must not be used. `kept` is therefore used again only after
	// its handle was found alive.
	const Handle<SceneObject> keptHandle = kept;
	const Handle<SceneObject> plainHandle = plain;
	const Handle<SceneObject> childHandle = child;

	const auto load = platform::core::SceneManager::LoadSceneAsync(1, platform::core::LoadSceneMode::Single);
	ASSERT_TRUE(app.StepUntil([&] { return load->IsDone(); }, 5));
	ASSERT_TRUE(load->Succeeded());
	EXPECT_NE(SceneObject::Find("MetaRoot"), nullptr);
	ASSERT_TRUE(keptHandle.IsAlive());
	EXPECT_TRUE(kept.GetScene().IsPersistent());
	EXPECT_FALSE(plainHandle.IsAlive());
	EXPECT_FALSE(childHandle.IsAlive()) << "a child cannot be kept on its own";
}

// Prepares what an icon capture needs: a development build, a data path that is the scratch
// directory, and a tagged main camera that clears to red. The camera sits at z = -10 and the
// models at the origin.
class SaveItemIconToPNGTest : public SceneObjectComponentsTest
{
protected:
	// Runs after the base fixture and `scratch` are constructed, so the current application and
	// the directory path can already be used.
	SaveItemIconToPNGTest()
	{
		platform::core::Application::Current().SetDevelopmentBuild(true);
		platform::core::Application::Current().SetPersistentDataPath(scratch.Path());
		camera = &MakeCamera("Main Camera", {0, 0, -10});
		camera->Object().SetTag(Camera::MainCameraTag);
		camera->SetClearFlags(platform::render::CameraClearFlags::SolidColor);
		camera->SetBackgroundColor(Color::Red());
	}

	// The name given to a box matters later, because the capture names its PNG after the object.
	std::vector<SceneObject*> MakeModels(std::initializer_list<std::string_view> names)
	{
		std::vector<SceneObject*> made;
		for (const std::string_view name : names)
		{
			made.push_back(&MakeBox(name, {0, 0, 0}, MakeMaterial("Zarnok/Unlit", name)).Object());
		}
		return made;
	}

	static std::vector<bool> ActiveStates(const std::vector<SceneObject*>& objects)
	{
		std::vector<bool> states;
		for (const SceneObject* object : objects)
		{
			states.push_back(object->ActiveSelf());
		}
		return states;
	}

	// Gives null when the file cannot be read, so a test can assert on the result before it looks
	// at pixels.
	std::shared_ptr<platform::render::Texture2D> ReadIcon(const std::string& fileName) const
	{
		const auto bytes = platform::runtime::ReadAllBytes(scratch.Path() / fileName);
		return bytes ? platform::render::Texture2D::FromPng(*bytes) : nullptr;
	}

	platform::core::ScratchDirectory scratch;
	Camera* camera = nullptr;
};

TEST_F(SaveItemIconToPNGTest, CapturesEachModelAloneOnePerFrameFromTheFrameAfterItStarts)
{
	const std::vector<SceneObject*> models = MakeModels({"Rifle", "Helmet", "Medkit"});
	// These three bytes are not a PNG. The file name exists from the start, so the directory
	// listing cannot show that the icon was written; decoding it later does.
	ASSERT_TRUE(platform::runtime::WriteAllBytes(scratch.Path() / "Helmet.png", std::vector<std::uint8_t>{1, 2, 3}));
	SaveItemIconToPNG& capture = SceneObject::Create("IconTool").AddComponent<SaveItemIconToPNG>();
	capture.SetModels(models);
	capture.SetWidth(48);
	capture.SetHeight(32);

	// Each step saves the model shown since the step before and then shows the next one. The first
	// step only leaves Rifle active, the second saves Rifle and shows Helmet, the third overwrites
	// Helmet.png, so the listing does not grow, and the fourth saves Medkit, which stays active as
	// the last one.
	const std::vector<std::set<std::string>> filesAfter{{"Helmet.png"},
	                                                    {"Rifle.png", "Helmet.png"},
	                                                    {"Rifle.png", "Helmet.png"},
	                                                    {"Rifle.png", "Helmet.png", "Medkit.png"}};
	const std::vector<std::vector<bool>> activeAfter{
		{true, false, false}, {false, true, false}, {false, false, true}, {false, false, true}};
	for (std::size_t frame = 0; frame < filesAfter.size(); ++frame)
	{
		SCOPED_TRACE(frame);
		app.Step();
		EXPECT_EQ(scratch.Entries(), filesAfter[frame]);
		EXPECT_EQ(ActiveStates(models), activeAfter[frame]);
	}
	for (const std::string name : {"Rifle.png", "Helmet.png", "Medkit.png"})
	{
		const auto icon = ReadIcon(name);
		ASSERT_NE(icon, nullptr) << name << " is a readable PNG (the old bytes were replaced)";
		EXPECT_EQ(icon->Width(), 48);
		EXPECT_EQ(icon->Height(), 32);
		// The pixel lies near a corner of the 48 by 32 icon, where the red background and not the
		// model must be seen.
		EXPECT_EQ(icon->GetPixel(5, 5), (platform::math::Color32{255, 0, 0, 255})) << "the camera's clear colour";
	}
	// The capture has to put back both the camera's target and the active render texture, or later
	// rendering would still go into the icon's texture.
	EXPECT_EQ(camera->TargetTexture(), nullptr);
	EXPECT_EQ(platform::render::RenderTexture::Active(), nullptr);
	EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

TEST_F(SaveItemIconToPNGTest, RefusesNamesThatAreNotBareFileNamesAndBadSizes)
{
	// The data path is one level below the scratch directory, so a file written through
	// "../escaped" would turn up in the scratch listing at the end.
	const std::filesystem::path inner = scratch.Path() / "inner";
	std::filesystem::create_directory(inner);
	platform::core::Application::Current().SetPersistentDataPath(inner);
	struct Case
	{
		std::string_view name;
		int w;
		int h;
	};
	// Each case has a single fault: the bad names come with a valid 8x8 size and the bad sizes
	// with a valid name. The name with the embedded null needs its explicit length of 3, because a
	// string_view made from the bare literal would end at the null and hold just "a".
	for (const Case& test :
	     {Case{"", 8, 8}, Case{".", 8, 8}, Case{"..", 8, 8}, Case{"../escaped", 8, 8}, Case{"sub/icon", 8, 8},
	      Case{"sub\\icon", 8, 8}, Case{"/tmp/icon", 8, 8}, Case{std::string_view("a\0b", 3), 8, 8}, Case{"Icon", 0, 8},
	      Case{"Icon", 8, -1}, Case{"Icon", SaveItemIconToPNG::MaxSide + 1, 8}})
	{
		SCOPED_TRACE(std::string(test.name) + " " + std::to_string(test.w) + "x" + std::to_string(test.h));
		logs.Clear();
		EXPECT_FALSE(SaveItemIconToPNG::MakeSquarePngFromOurVirtualThingy(test.w, test.h, test.name));
		// The log is cleared for each case, so a refusal must report exactly one error.
		EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
	}
	logs.Clear();
	// The slash gets this name refused, and the newline is logged as a question mark, which keeps
	// the message on one line.
	EXPECT_FALSE(SaveItemIconToPNG::MakeSquarePngFromOurVirtualThingy(8, 8, "bad/\nname"));
	EXPECT_TRUE(logs.Contains(LogLevel::Error, "icon \"bad/?name\" not saved")) << "control characters masked";
	EXPECT_TRUE(std::filesystem::is_empty(inner));
	EXPECT_EQ(scratch.Entries(), std::set<std::string>{"inner"});

	// Two dots are refused as a whole name but allowed within one. The size is the smallest
	// accepted, since a side of 0 was refused above.
	EXPECT_TRUE(SaveItemIconToPNG::MakeSquarePngFromOurVirtualThingy(1, 1, "a..b"));
	EXPECT_TRUE(platform::runtime::FileExists(inner / "a..b.png")) << "dots inside a name are no way out";
}

TEST_F(SaveItemIconToPNGTest, WithoutAMainCameraNothingIsWritten)
{
	// The main camera is found by its tag, so changing the tag takes it away although the camera
	// object still exists.
	camera->Object().SetTag("Untagged");
	EXPECT_FALSE(SaveItemIconToPNG::MakeSquarePngFromOurVirtualThingy(8, 8, "Icon"));
	EXPECT_TRUE(logs.Contains(LogLevel::Error, "no main camera"));
	EXPECT_TRUE(scratch.Entries().empty());
}

TEST_F(SaveItemIconToPNGTest, DoesNothingOutsideDevelopmentBuilds)
{
	// Overrides what the fixture's constructor set, before the capture component is created.
	platform::core::Application::Current().SetDevelopmentBuild(false);
	const std::vector<SceneObject*> models = MakeModels({"Rifle", "Helmet"});
	SaveItemIconToPNG& capture = SceneObject::Create("IconTool").AddComponent<SaveItemIconToPNG>();
	capture.SetModels(models);
	// Four frames are more than two models would need, so a capture that had started would have
	// left files and inactive models.
	for (int frame = 0; frame < 4; ++frame)
	{
		app.Step();
	}
	EXPECT_EQ(ActiveStates(models), (std::vector<bool>{true, true})) << "the models are left alone";
	// The static call checks the build kind as well, so it refuses even when no component is
	// involved.
	EXPECT_FALSE(SaveItemIconToPNG::MakeSquarePngFromOurVirtualThingy(8, 8, "Rifle"));
	EXPECT_TRUE(scratch.Entries().empty());
	EXPECT_EQ(camera->TargetTexture(), nullptr);
}

} // namespace
