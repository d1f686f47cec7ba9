/*
 * Tests shader lookup and property ids, then materials as typed property stores, and finally how
 * renderers share or instance them. The shader and material tests need no render system and run
 * without a fixture; the renderer test needs scene objects and uses RenderFixture. A material
 * always refers to a shader found by name, and its copies own separate properties.
 */
#include "RenderTestSupport.h"
#include "platform/core/LogCapture.h"
#include "platform/render/Texture2D.h"

namespace platform::render::testing
{
namespace
{

TEST(Shader, FindKnowsOnlyRegisteredNames)
{
	core::LogCapture log;
	const Shader* blur = Shader::Find("Hidden/FastBlur");
	ASSERT_NE(blur, nullptr);
	EXPECT_EQ(blur->PassCount(), 5);
	EXPECT_EQ(blur->Pass(1).program, ShaderProgram::BlitBlurVertical);
	EXPECT_NE(Shader::Find("Shader Graphs/CharacterShaderTransparent"), nullptr);
	EXPECT_EQ(Shader::Find("hidden/fastblur"), nullptr) << "names match exactly";
	EXPECT_EQ(Shader::Find("../Hidden/FastBlur"), nullptr);
	// Each of the two failed lookups above logs one error, and the successful ones log none.
	EXPECT_EQ(log.Count(core::LogLevel::Error), 2u);
	// Five passes are numbered 0 to 4, so 5 is the first index out of range, and it throws rather
	// than returning null.
	EXPECT_THROW(blur->Pass(5), core::AssertionException);
}

TEST(Shader, PropertyIdsAreStableAndNamed)
{
	const int first = Shader::PropertyToID("_SomeTestProperty");
	EXPECT_GT(first, 0);
	EXPECT_EQ(Shader::PropertyToID("_SomeTestProperty"), first);
	EXPECT_NE(Shader::PropertyToID("_SomeOtherTestProperty"), first);
	EXPECT_EQ(Shader::PropertyName(first), "_SomeTestProperty");
	// Valid ids start above 0. Zero, negative and never issued ids give an empty name instead of
	// an error.
	EXPECT_EQ(Shader::PropertyName(0), "");
	EXPECT_EQ(Shader::PropertyName(-5), "");
	EXPECT_EQ(Shader::PropertyName(1 << 30), "");
}

TEST(Material, PropertiesReadBackByNameAndKindWithZeroDefaults)
{
	Material material(*Shader::Find("Zarnok/Unlit"));
	EXPECT_EQ(material.GetColor(), math::Color::White()) << "new materials start white";
	EXPECT_EQ(material.GetColor("_Tint"), math::Color::Clear());
	// Reading a missing property returns the zero value without creating it, so the material still
	// reports that it has no "_Tint".
	EXPECT_FALSE(material.HasProperty("_Tint"));
	material.SetFloat("_Spread", 2.5f);
	material.SetInt("_GridSize", 7);
	material.SetVector("_Parameter", {1, 2, 3, 4});
	EXPECT_EQ(material.GetFloat("_Spread"), 2.5f);
	EXPECT_EQ(material.GetInt("_GridSize"), 7);
	EXPECT_EQ(material.GetFloat("_GridSize"), 7.0f) << "an int reads as a float";
	EXPECT_EQ(material.GetVector("_Parameter").z, 3.0f);
	EXPECT_EQ(material.GetFloat("_Parameter"), 0.0f) << "a vector is not a float";
	// A name holds one value of one kind, so writing a float discards the vector stored under it.
	material.SetFloat("_Parameter", 9.0f);
	EXPECT_EQ(material.GetVector("_Parameter"), math::Vector4::Zero()) << "setting another kind replaces it";
	auto texture = std::make_shared<Texture2D>(2, 2);
	material.SetTexture("_MainTex", texture);
	EXPECT_EQ(material.GetTexture("_MainTex"), texture);
	material.EnableKeyword("INVERSION_ON");
	// Enabling a keyword twice stores it once, so a single disable is enough to turn it off.
	material.EnableKeyword("INVERSION_ON");
	EXPECT_EQ(material.Keywords().Keywords().size(), 1u);
	material.DisableKeyword("INVERSION_ON");
	EXPECT_FALSE(material.IsKeywordEnabled("INVERSION_ON"));
}

TEST(Material, CopiesAreIndependentAndMayChangeShader)
{
	Material opaque(*Shader::Find("Shader Graphs/CharacterShader"));
	opaque.SetColor("_Color", math::Color::Red());
	// The copy takes the properties of the source but the shader it is given, and its render queue
	// matches the transparent shader.
	Material transparent(opaque, Shader::Find("Shader Graphs/CharacterShaderTransparent"));
	EXPECT_NE(transparent.Id(), opaque.Id());
	EXPECT_EQ(transparent.GetShader().Name(), "Shader Graphs/CharacterShaderTransparent");
	EXPECT_EQ(transparent.RenderQueue(), RenderQueueTransparent);
	EXPECT_EQ(transparent.GetColor(), math::Color::Red());
	transparent.SetColor("_Color", math::Color::Blue());
	EXPECT_EQ(opaque.GetColor(), math::Color::Red());
	// A null shader means keeping the shader of the source material.
	Material same(opaque, nullptr);
	EXPECT_EQ(&same.GetShader(), &opaque.GetShader());
}

class RendererMaterialTest : public RenderFixture
{
};

TEST_F(RendererMaterialTest, GetMaterialMakesAnInstanceOnceAndLeavesTheSharedOneAlone)
{
	auto shared = MakeMaterial("Zarnok/Unlit", "Shared");
	MeshRenderer& a = MakeBox("A", {0, 0, 0}, shared);
	MeshRenderer& b = MakeBox("B", {0, 0, 0}, shared);
	// The first call copies the shared material and puts the copy in its place on this renderer,
	// so SharedMaterial on A returns the instance from then on, while B still uses the original.
	std::shared_ptr<Material> instance = a.GetMaterial();
	ASSERT_NE(instance, nullptr);
	EXPECT_NE(instance, shared);
	EXPECT_EQ(a.GetMaterial(), instance) << "the instance is made once";
	instance->SetColor("_Color", math::Color::Green());
	EXPECT_EQ(shared->GetColor(), math::Color::White());
	EXPECT_EQ(b.SharedMaterial(), shared);
	EXPECT_EQ(a.SharedMaterial(), instance);
	// Assigning a shared material drops the renderer's instance. The local pointer keeps the old
	// one alive, so its address can't be reused and the comparison below is reliable.
	a.SetSharedMaterial(shared);
	EXPECT_NE(a.GetMaterial(), instance) << "a new shared material gets a new instance";
}

} // namespace
} // namespace platform::render::testing
