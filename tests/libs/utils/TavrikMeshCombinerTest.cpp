/*
 * Runs the mesh combiner in small rendered scenes and checks the mesh it builds, the components it
 * changes and the frame that is drawn. Combining merges the child meshes into one skinned mesh on
 * the combiner's object, with each source transform as a bone, so the parts still follow their
 * transforms. The source renderers are switched off in exchange. It happens when the first frame
 * starts the component, or on a direct call to Combine, so settings must be made before that. The
 * counter of OnCombined raises separates a completed run from one that was refused or had nothing
 * to do.
 */
#include "libs/utils/scene/TavrikMeshCombiner.h"

#include "platform/core/LogCapture.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "tests/platform/render/RenderTestSupport.h"

namespace
{

using platform::core::SceneObject;
using platform::core::Transform;
using platform::math::Vector3;
using platform::render::BoneWeight;
using platform::render::Material;
using platform::render::Mesh;
using platform::render::MeshFilter;
using platform::render::MeshRenderer;
using platform::render::SkinnedMeshRenderer;

// Compares each axis with a small tolerance because matrix and quaternion products round. The
// label identifies the vertex when the check runs in a loop.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& label)
{
	EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label;
	EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label;
	EXPECT_NEAR(actual.z, expected.z, 1e-4f) << label;
}

/// A group at the origin seen by a camera at z = -10: boxes "Left" (x = -2) with a nested box "Arm" above it, and a
/// quad "Right" (x = 2), all with one unlit material.
class TavrikMeshCombinerTest : public platform::render::testing::RenderFixture
{
protected:
	TavrikMeshCombinerTest()
		: group(SceneObject::Create("Group"))
		, unlit(MakeMaterial("Zarnok/Unlit", "Unlit"))
		, left(Part("Left", &group, {-2, 0, 0}, platform::render::MeshPrimitives::Box(), unlit))
		, arm(Part("Arm", &left.Object(), {-2, 2, 0}, platform::render::MeshPrimitives::Box(), unlit))
		, right(Part("Right", &group, {2, 0, 0}, platform::render::MeshPrimitives::Quad(), unlit))
	{
		MakeCamera("Camera", {0, 0, -10});
	}

	// Parents the object first and then sets its world position, so Arm stands at (-2, 2, 0) in
	// the world although it hangs under Left. A null parent makes a root object, and a null mesh
	// leaves the filter empty.
	static MeshRenderer& Part(std::string_view name, SceneObject* parent, Vector3 position, std::shared_ptr<Mesh> mesh,
	                          std::shared_ptr<Material> material)
	{
		SceneObject& object = SceneObject::Create(name, parent);
		object.GetTransform().SetPosition(position);
		object.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
		MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
		renderer.SetSharedMaterial(std::move(material));
		return renderer;
	}

	/// Adds the combiner (counting its OnCombined raises) and runs a frame, which starts it.
	TavrikMeshCombiner& AddCombiner(bool sameMaterialOnly = false)
	{
		// The tests step the app themselves after this returns, which lets them make further
		// settings before the combiner starts.
		TavrikMeshCombiner& combiner = group.AddComponent<TavrikMeshCombiner>();
		combiner.SetUseOnlyMeshesWithSameMaterial(sameMaterialOnly);
		combiner.OnCombined.AddCallable([this] { ++raised; });
		return combiner;
	}

	// Gives an empty list when nothing was combined, so a comparison fails with a readable message
	// and no null pointer is followed.
	static std::vector<Transform*> Bones(const TavrikMeshCombiner& combiner)
	{
		return combiner.SkinnedMeshRenderer() != nullptr ? combiner.SkinnedMeshRenderer()->Bones()
		                                                 : std::vector<Transform*>{};
	}

	// Members are initialised in this order, and the constructor depends on it: the parts need the
	// group and the material, and Arm needs Left as its parent.
	SceneObject& group;
	std::shared_ptr<Material> unlit;
	MeshRenderer& left;
	MeshRenderer& arm;
	MeshRenderer& right;
	int raised = 0;
};

TEST_F(TavrikMeshCombinerTest, ChildMeshesBecomeOneSkinnedMeshWithOneRigidBoneEachDrawnOnce)
{
	TavrikMeshCombiner& combiner = AddCombiner();
	app.Step();

	EXPECT_EQ(raised, 1);
	SkinnedMeshRenderer* renderer = combiner.SkinnedMeshRenderer();
	ASSERT_NE(renderer, nullptr);
	EXPECT_EQ(renderer, group.GetComponent<SkinnedMeshRenderer>());
	EXPECT_EQ(Bones(combiner),
	          (std::vector<Transform*>{&left.GetTransform(), &arm.GetTransform(), &right.GetTransform()}))
		<< "hierarchy order";
	const std::shared_ptr<Mesh>& mesh = renderer->SharedMesh();
	ASSERT_NE(mesh, nullptr);
	// The group had no mesh filter of its own; the combiner provides one that shares the combined
	// mesh.
	EXPECT_EQ(group.GetComponent<MeshFilter>()->SharedMesh(), mesh);
	EXPECT_EQ(mesh->SubMeshCount(), 1);
	// A box has 24 vertices, four for each of its six faces, and a quad has 4. In bone order Left
	// owns vertices 0 to 23, Arm 24 to 47 and Right 48 to 51; later index ranges rely on this
	// layout.
	ASSERT_EQ(mesh->VertexCount(), 24 + 24 + 4);
	// Each vertex hangs on a single bone with full weight, and the bone index is the position of
	// its source in the bone list. A part therefore moves rigidly.
	std::vector<BoneWeight> expected(24, {0, 1.0f});
	expected.insert(expected.end(), 24, {1, 1.0f});
	expected.insert(expected.end(), 4, {2, 1.0f});
	EXPECT_EQ(std::vector<BoneWeight>(mesh->BoneWeights().begin(), mesh->BoneWeights().end()), expected);
	ASSERT_EQ(mesh->BindPoses().size(), 3u);
	// A bind pose undoes the placement the source had when it was combined, so Arm's world
	// position maps to its local origin.
	ExpectNear(mesh->BindPoses()[1].MultiplyPoint3x4({-2, 2, 0}), {0, 0, 0}, "bind pose: world to bone");
	// Vertex 48 is the first one of the quad, after two boxes of 24.
	ExpectNear(mesh->Vertices()[48], Vector3(2, 0, 0) + platform::render::MeshPrimitives::Quad()->Vertices()[0],
	           "vertices in world space");
	EXPECT_TRUE(mesh->IsReadable());
	// The outer corner of Arm: its centre (-2, 2) moved by half a unit to the left and up. The
	// next point is the lower right corner of the quad.
	EXPECT_TRUE(mesh->GetBounds().Contains({-2.5f, 2.5f, 0}));
	EXPECT_TRUE(mesh->GetBounds().Contains({2.5f, -0.5f, 0}));

	// If the sources stayed enabled, each part would be drawn twice.
	for (const MeshRenderer* source : {&left, &arm, &right})
	{
		EXPECT_FALSE(source->Enabled()) << source->Object().Name();
	}
	EXPECT_EQ(renderer->ShadowCasting(), platform::render::ShadowCastingMode::Off);
	EXPECT_FALSE(renderer->ReceiveShadows());
	EXPECT_FALSE(renderer->SkinnedMotionVectors());
	EXPECT_EQ(renderer->MotionVectors(), platform::render::MotionVectorGenerationMode::ForceNoMotion);
	EXPECT_FALSE(renderer->UseLightProbes());
	EXPECT_EQ(renderer->ReflectionProbes(), platform::render::ReflectionProbeUsage::BlendProbes);
	EXPECT_TRUE(renderer->UpdateWhenOffscreen());
	// One bone per vertex loses nothing here, as no vertex has a second weight.
	EXPECT_EQ(renderer->Quality(), platform::render::SkinQuality::Bone1);
	// The first part's own material instance, not the shared material.
	EXPECT_NE(renderer->SharedMaterial(), unlit);
	EXPECT_EQ(renderer->SharedMaterial(), left.SharedMaterial());
	EXPECT_EQ(renderer->SharedMaterial()->Name(), "Unlit");

	// Three sources that share a material end up as one draw call.
	EXPECT_EQ(Filter(LastFrame(), "DrawMesh"),
	          std::vector<std::string>{"DrawMesh Group (Combined) (Skinned) Unlit submesh 0 pass 0"});
	EXPECT_EQ(system->Stats().drawCalls, 1u);
}

TEST_F(TavrikMeshCombinerTest, MovingAChildAfterCombinationMovesItsPart)
{
	TavrikMeshCombiner& combiner = AddCombiner();
	app.Step();
	SkinnedMeshRenderer& renderer = *combiner.SkinnedMeshRenderer();
	// Copied into a vector, because the span only views the skinned mesh and the next frame skins
	// it again.
	const std::vector<Vector3> before(renderer.SkinnedMesh()->Vertices().begin(),
	                                  renderer.SkinnedMesh()->Vertices().end());

	right.GetTransform().SetPosition({2, 3, 0});
	left.GetTransform().SetRotation(platform::math::Quaternion::Euler(0, 0, 90)); // carries the arm along
	app.Step();
	const std::span<const Vector3> after = renderer.SkinnedMesh()->Vertices();
	ASSERT_EQ(after.size(), before.size());
	// The arm's part turns with the left box about the left box's centre.
	const Vector3 pivot(-2, 0, 0);
	const platform::math::Quaternion turn = platform::math::Quaternion::Euler(0, 0, 90);
	// A stride of 7 samples vertices 24, 31, 38 and 45 of Arm's 24.
	for (std::size_t v = 24; v < 48; v += 7)
	{
		// Takes the vertex relative to the pivot, turns it and moves it back. Arm's centre (-2, 2,
		// 0) becomes (0, 2, 0), then (-2, 0, 0), and ends at (-4, 0, 0).
		ExpectNear(after[v], turn * (before[v] - pivot) + pivot, "arm vertex " + std::to_string(v));
	}
	for (std::size_t v = 48; v < 52; ++v)
	{
		ExpectNear(after[v], before[v] + Vector3(0, 3, 0), "right part vertex " + std::to_string(v));
	}
	// The bounds have to follow the moved bones, or culling could drop a part that is in view.
	EXPECT_TRUE(renderer.Bounds().Contains(after[50]));
	EXPECT_EQ(Filter(LastFrame(), "DrawMesh").size(), 1u);
}

TEST_F(TavrikMeshCombinerTest, NothingTakesPartSoNothingHappens)
{
	// Only a mesh on the combiner's own object, one under an excluded transform, one inactive, one without mesh.
	left.Object().SetActive(false);
	MeshRenderer& own = Part("Own", nullptr, {0, 0, 0}, platform::render::MeshPrimitives::Box(), unlit);
	MeshRenderer& loose = Part("Loose", &group, {0, 1, 0}, nullptr, unlit);
	own.GetTransform().SetParent(&group.GetTransform());
	// The combiner sits on Own, so the candidates are moved beneath it before the first frame;
	// otherwise they would be left out merely for lying outside its hierarchy.
	TavrikMeshCombiner& combiner = own.Object().AddComponent<TavrikMeshCombiner>();
	combiner.OnCombined.AddCallable([this] { ++raised; });
	combiner.SetExcludedTransforms({&right.GetTransform()});
	right.GetTransform().SetParent(&own.GetTransform());
	loose.GetTransform().SetParent(&own.GetTransform());
	// Arm comes along as a child of Left and is inactive through it.
	left.GetTransform().SetParent(&own.GetTransform());
	app.Step();

	EXPECT_EQ(raised, 0);
	EXPECT_EQ(combiner.SkinnedMeshRenderer(), nullptr);
	// A run without parts must not leave an empty renderer behind or switch off the renderers it
	// passed over.
	EXPECT_EQ(own.Object().GetComponent<SkinnedMeshRenderer>(), nullptr);
	EXPECT_TRUE(own.Enabled());
	EXPECT_TRUE(right.Enabled());
}

TEST_F(TavrikMeshCombinerTest, TakePartRulesForMaterialExclusionAndTheOwnObject)
{
	// Uses the same shader but is a separate material, so the filter has to compare materials and
	// not shaders.
	auto other = MakeMaterial("Zarnok/Unlit", "Other");
	MeshRenderer& blue = Part("Blue", &group, {0, -2, 0}, platform::render::MeshPrimitives::Quad(), other);
	group.AddComponent<MeshFilter>().SetSharedMesh(platform::render::MeshPrimitives::Quad());
	TavrikMeshCombiner& combiner = AddCombiner(true);
	// Excluding the parentless group excludes nothing: a transform without a parent is not looked up.
	combiner.SetExcludedTransforms({&arm.GetTransform(), &group.GetTransform()});
	app.Step();

	EXPECT_EQ(raised, 1);
	// Arm is excluded by name and Blue by its material. Left still takes part, since excluding a
	// child does not affect its parent.
	EXPECT_EQ(Bones(combiner), (std::vector<Transform*>{&left.GetTransform(), &right.GetTransform()}));
	EXPECT_TRUE(blue.Enabled()) << "another material keeps its own renderer";
	EXPECT_TRUE(arm.Enabled()) << "excluded";
	EXPECT_FALSE(left.Enabled());
	EXPECT_EQ(combiner.SkinnedMeshRenderer()->SharedMesh()->VertexCount(), 24 + 4)
		<< "the own object's quad is left out";

	// Running again recombines what takes part now; sources switched off before stay off.
	combiner.SetUseOnlyMeshesWithSameMaterial(false);
	// Only Left is named, yet Arm is missing from the bones below too: an exclusion covers the
	// whole subtree.
	combiner.SetExcludedTransforms({&left.GetTransform()});
	combiner.IncludeThisTransformToCombine = true;
	// A direct call combines at once, without a frame.
	combiner.Combine();
	EXPECT_EQ(raised, 2);
	EXPECT_EQ(Bones(combiner),
	          (std::vector<Transform*>{&group.GetTransform(), &right.GetTransform(), &blue.GetTransform()}));
	EXPECT_FALSE(blue.Enabled());
	// Left is excluded now, but the first run disabled it and nothing enables it again. Arm took
	// part in neither run and keeps its renderer on.
	EXPECT_FALSE(left.Enabled());
	EXPECT_TRUE(arm.Enabled());
}

TEST_F(TavrikMeshCombinerTest, PartsBeyondTheVertexLimitAreRefusedAndKeepTheirRenderers)
{
	auto big = std::make_shared<Mesh>("Big");
	// Only the count matters: the vertices all lie at zero and there are no triangles. Left and
	// Right together bring 80000, which is over the combiner's limit.
	big->SetVertices(std::vector<Vector3>(40000));
	left.GetComponent<MeshFilter>()->SetSharedMesh(big);
	right.GetComponent<MeshFilter>()->SetSharedMesh(big);
	// Must exist before the step, since the error is logged while the combiner starts.
	platform::core::LogCapture log;
	TavrikMeshCombiner& combiner = AddCombiner();
	app.Step();
	EXPECT_EQ(raised, 0);
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "the meshes were not combined"));
	// A refusal changes nothing in the scene. Had the sources been disabled before the limit was
	// checked, they would vanish with no combined mesh in their place.
	EXPECT_TRUE(left.Enabled());
	EXPECT_TRUE(right.Enabled());
	EXPECT_EQ(combiner.SkinnedMeshRenderer(), nullptr);
}

} // namespace
