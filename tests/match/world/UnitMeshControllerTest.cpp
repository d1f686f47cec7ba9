/*
 * Checks how a unit's model is shown, faded and hidden, together with the shadow below it. The
 * fixture builds a unit with a two-part model in a headless app, and the tests drive the mesh
 * controller by calling SetIsRendered or SetAlpha and stepping the app by fixed times, since a
 * fade only advances with a step. Results are read from each renderer's shader, colour and layer:
 * opaque when fully visible or hidden, transparent in between.
 */
#include "match/world/UnitMeshController.h"

#include "libs/utils/LayerInfo.h"
#include "match/world/Unit.h"
#include "match/world/UnitShadow.h"
#include "match/world/VitalityComponent.h"
#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Disc.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using platform::core::SceneObject;
using platform::render::MeshRenderer;
using Zarnok::LayerInfo;
using Zarnok::UnitMeshController;

// Makes a new material on each call, so the parts share none and a colour that ends up on the
// wrong part can be noticed.
std::shared_ptr<platform::render::Material> LitMaterial(platform::math::Color color)
{
	auto material = std::make_shared<platform::render::Material>(*platform::render::Shader::Find("Zarnok/SimpleLit"));
	material->SetColor("_Color", color);
	return material;
}

/// A unit with vitality and a model of two coloured parts carrying the mesh controller.
class UnitMeshControllerTest : public testing::Test
{
protected:
	void SetUp() override
	{
		SceneObject& unitObject = SceneObject::Create("Unit");
		vitality = &unitObject.AddComponent<Zarnok::VitalityComponent>();
		unit = &unitObject.AddComponent<Zarnok::Unit>();
		SceneObject& model = SceneObject::Create("Model", &unitObject);
		// The parts must hang under the model before OnAttached runs, because the tests expect it
		// to have listed these two renderers.
		body = &AddPart(model, "Body", {0.2f, 0.4f, 0.8f, 1.0f});
		head = &AddPart(model, "Head", {0.9f, 0.9f, 0.9f, 1.0f});
		mesh = &model.AddComponent<UnitMeshController>();
		// The agent size of 0.7 becomes the shadow's scale on all three axes.
		mesh->OnAttached(*unit, 0.7f);
	}

	static MeshRenderer& AddPart(SceneObject& model, const char* name, platform::math::Color color)
	{
		MeshRenderer& renderer = SceneObject::Create(name, &model).AddComponent<MeshRenderer>();
		renderer.SetSharedMaterial(LitMaterial(color));
		return renderer;
	}

	/// Every listed renderer draws the opaque shader on layer, or the transparent one at alpha.
	void ExpectOpaqueOn(const LayerInfo& layer) const
	{
		// Walks the controller's current list, so a renderer registered during a test is checked
		// along with the body and the head.
		for (const platform::render::Renderer* renderer : mesh->Renderers())
		{
			EXPECT_EQ(renderer->SharedMaterial()->GetShader().Name(), "Zarnok/SimpleLit") << renderer->Object().Name();
			EXPECT_EQ(renderer->Object().Layer(), layer.index) << renderer->Object().Name();
		}
	}
	void ExpectTransparentAt(float alpha) const
	{
		for (const platform::render::Renderer* renderer : mesh->Renderers())
		{
			EXPECT_EQ(renderer->SharedMaterial()->GetShader().Name(), UnitMeshController::TransparentShaderName);
			EXPECT_NEAR(renderer->SharedMaterial()->GetColor().a, alpha, 1e-4f) << renderer->Object().Name();
		}
	}
	// Asks for the whole hierarchy, so the shadow counts as hidden both when its renderer's object
	// is off and when an object above it is.
	bool ShadowShown() const { return mesh->Shadow()->Renderer().Object().ActiveInHierarchy(); }

	platform::core::HeadlessApp app;
	// These pointers are borrowed from objects of the scene; the fixture never deletes them.
	Zarnok::VitalityComponent* vitality = nullptr;
	Zarnok::Unit* unit = nullptr;
	MeshRenderer* body = nullptr;
	MeshRenderer* head = nullptr;
	UnitMeshController* mesh = nullptr;
};

TEST_F(UnitMeshControllerTest, AModelStartsOpaqueWithItsShadowSizedToTheAgent)
{
	ASSERT_EQ(mesh->Renderers().size(), 2u) << "the shadow is not one of the model's renderers";
	EXPECT_EQ(mesh->Alpha(), 1.0f);
	EXPECT_FALSE(mesh->IsHiddenOrFading());
	ExpectOpaqueOn(LayerInfo::Default());
	EXPECT_TRUE(ShadowShown());
	EXPECT_EQ(mesh->Shadow()->GetTransform().LocalScale(), platform::math::Vector3(0.7f, 0.7f, 0.7f));
	EXPECT_EQ(body->SharedMaterial()->GetColor(), platform::math::Color(0.2f, 0.4f, 0.8f, 1.0f));
}

// With no earlier hide there is nothing to fade from, so the model is hidden before any step has
// run. It keeps the opaque shader and only changes its layer.
TEST_F(UnitMeshControllerTest, TheFirstHideSnapsToHidden)
{
	mesh->SetIsRendered(false);
	EXPECT_TRUE(mesh->IsHidden());
	ExpectOpaqueOn(LayerInfo::HiddenRenderer());
	EXPECT_FALSE(ShadowShown());
	app.Step(0.1);
	EXPECT_TRUE(mesh->IsHidden());
}

TEST_F(UnitMeshControllerTest, LaterHidesFadeAtOnePerSecondAndShowsAreInstant)
{
	// Uses up the first hide, which snaps, so that the next one fades.
	mesh->SetIsRendered(false);
	mesh->SetIsRendered(true);
	app.Step(0.1);
	EXPECT_EQ(mesh->Alpha(), 1.0f) << "a show needs no fade";
	ExpectOpaqueOn(LayerInfo::Default());

	mesh->SetIsRendered(false);
	EXPECT_EQ(mesh->Alpha(), 1.0f) << "only the first hide snaps";
	// Five steps of 0.1 s at one per second take the alpha from 1 to 0.5.
	for (int frame = 0; frame < 5; ++frame)
	{
		app.Step(0.1);
	}
	EXPECT_NEAR(mesh->Alpha(), 0.5f, 1e-4f);
	EXPECT_TRUE(mesh->IsFading());
	ExpectTransparentAt(0.5f);
	EXPECT_TRUE(ShadowShown());
	// The shadow fades along with the model, as a share of its own maximum alpha rather than at
	// the model's alpha.
	EXPECT_NEAR(mesh->Shadow()->Renderer().Color().a, Zarnok::UnitShadow::MaxColor.a * 0.5f, 1e-4f);

	app.Step(0.1);
	EXPECT_NEAR(mesh->Alpha(), 0.4f, 1e-4f);
	// From 0.4, a fade back in at the same rate would reach only 0.5 after the next step; the
	// expected 1 proves the jump.
	mesh->SetIsRendered(true);
	app.Step(0.1);
	EXPECT_EQ(mesh->Alpha(), 1.0f) << "a show while fading out is instant";
	ExpectOpaqueOn(LayerInfo::Default());
	EXPECT_EQ(mesh->Shadow()->Renderer().Color(), Zarnok::UnitShadow::MaxColor);

	mesh->SetIsRendered(false);
	// 0.1 has no exact binary form, so ten steps need not add up to exactly 1. The model must
	// still count as hidden after the tenth, not be left with a tiny alpha.
	for (int frame = 0; frame < 10; ++frame)
	{
		app.Step(0.1);
	}
	EXPECT_TRUE(mesh->IsHidden()) << "the fade ends exactly at 0";
	ExpectOpaqueOn(LayerInfo::HiddenRenderer());
	EXPECT_FALSE(ShadowShown());
	EXPECT_EQ(body->SharedMaterial()->GetColor().a, 1.0f) << "the opaque material keeps its colour";
}

TEST_F(UnitMeshControllerTest, ADisplayAlphaLeavesTheFadeAlone)
{
	mesh->SetAlpha(0.5f);
	ExpectTransparentAt(0.5f);
	EXPECT_EQ(mesh->Alpha(), 1.0f);
	// A step must not write the fade's own alpha of 1 over the displayed 0.5.
	app.Step(0.1);
	ExpectTransparentAt(0.5f);
	mesh->SetAlpha(1.0f);
	ExpectOpaqueOn(LayerInfo::Default());
}

TEST_F(UnitMeshControllerTest, RegisteredRenderersFollowTheFadeUntilUnregistered)
{
	SceneObject& weapon = SceneObject::Create("Weapon");
	MeshRenderer& gun = weapon.AddComponent<MeshRenderer>();
	gun.SetSharedMaterial(LitMaterial({0.1f, 0.1f, 0.1f, 1.0f}));
	const auto gunMaterial = gun.SharedMaterial();

	// Spends the snapping first hide again, so the hide below is a real fade.
	mesh->SetIsRendered(false);
	mesh->SetIsRendered(true);
	app.Step(0.1);
	mesh->SetIsRendered(false);
	app.Step(0.25);
	// Registered at 1 - 0.25 = 0.75 into the fade, the gun must take on that alpha at once, as no
	// step runs before the check.
	mesh->RegisterRenderer(gun);
	mesh->RegisterRenderer(gun);
	ASSERT_EQ(mesh->Renderers().size(), 3u) << "a renderer registered twice is listed once";
	ExpectTransparentAt(0.75f);

	// Disabled first so that the reset asked for by the true argument has a visible effect.
	gun.SetEnabled(false);
	mesh->UnregisterRenderer(gun, true);
	EXPECT_EQ(mesh->Renderers().size(), 2u);
	EXPECT_TRUE(gun.Enabled()) << "reset to enabled";
	app.Step(0.25);
	ExpectTransparentAt(0.5f);
	EXPECT_EQ(gun.SharedMaterial()->GetShader().Name(), UnitMeshController::TransparentShaderName)
		<< "an unregistered renderer is no longer touched";

	// The gun comes back while still wearing the transparent material, then leaves along with the
	// body, the first entry of the list. If the stored materials were not removed together with
	// their renderer, the head would get another part's colour when shown again.
	mesh->RegisterRenderer(gun);
	mesh->UnregisterRenderer(gun, false);
	mesh->UnregisterRenderer(*body, false);
	ASSERT_EQ(mesh->Renderers().size(), 1u);
	EXPECT_EQ(mesh->Renderers().front(), head) << "the materials stay paired with their renderer";
	mesh->SetIsRendered(true);
	app.Step(0.1);
	EXPECT_EQ(head->SharedMaterial()->GetColor(), platform::math::Color(0.9f, 0.9f, 0.9f, 1.0f));
}

TEST_F(UnitMeshControllerTest, DeathHidesTheShadowForGood)
{
	Zarnok::DamageInfoValidated kill;
	// Only the target is filled in; the assertion after the damage confirms that this is enough to
	// kill the unit.
	kill.Target = vitality;
	vitality->ApplyValidatedDamage(kill);
	ASSERT_TRUE(vitality->IsDead());
	// Death switches off the shadow's own object, not just its renderer, so the full alpha set
	// below cannot bring it back.
	EXPECT_FALSE(mesh->Shadow()->Object().ActiveSelf());
	EXPECT_FALSE(ShadowShown());
	mesh->SetAlpha(1.0f);
	EXPECT_FALSE(ShadowShown());
}

} // namespace
