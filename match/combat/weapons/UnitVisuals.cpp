/*
 * Connects a unit model to the unit it represents and keeps the visible weapon in step with the
 * equipped one. Attach wires the animation layers, sizes the unit's colliders and subscribes to
 * weapon changes; each change then rebuilds the weapon model and moves the shot subscription to
 * the new weapon. SetWeaponView loads the model, fits it into the hands and registers its
 * renderers with the mesh controller, and DestroyWeaponView undoes that registration. Detach must
 * run to release the event handlers.
 */
#include "match/combat/weapons/UnitVisuals.h"

#include "libs/utils/ResourcePath.h"
#include "match/combat/Weapon.h"
#include "match/combat/weapons/ShootingAnimationLayer.h"
#include "match/combat/weapons/UnitAnimationController.h"
#include "match/combat/weapons/UnitRigController.h"
#include "match/combat/weapons/WeaponView.h"
#include "match/combat/weapons/UnitWeaponController.h"
#include "match/world/Unit.h"
#include "match/world/UnitMeshController.h"
#include "platform/anim/RigConstraints.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Delegate.h"

#include <algorithm>
#include <cctype>

namespace Zarnok
{

namespace
{

// Weapon model names come from definitions the backend may push: letters, digits, '_' and '-' only.
bool IsPlainModelName(const std::string& name)
{
	return !name.empty() && std::ranges::all_of(name, [](char c) {
		// The cast matters: std::isalnum has undefined behaviour for negative values, which a
		// plain char can hold for non-ASCII bytes.
		return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
	});
}

} // namespace

UnitVisuals::UnitVisuals() = default;
UnitVisuals::~UnitVisuals() = default;

UnitRigController* UnitVisuals::Rig() const
{
	return GetComponent<UnitRigController>();
}

UnitAnimationController* UnitVisuals::Animation() const
{
	return GetComponent<UnitAnimationController>();
}

UnitMeshController* UnitVisuals::Mesh() const
{
	return GetComponent<UnitMeshController>();
}

void UnitVisuals::Attach(Unit& attached)
{
	unit = &attached;
	if (UnitAnimationController* animation = Animation())
	{
		animation->OnAttached(attached);
	}
	GetTransform().SetLocalPosition({});
	GetTransform().SetLocalRotation(platform::math::Quaternion::Identity());
	// Only a capsule takes the model's radius; a hit box of another shape keeps its own size.
	if (auto* capsule = dynamic_cast<platform::physics::CapsuleCollider*>(attached.HitBox()))
	{
		capsule->SetRadius(hitboxRadius);
	}
	if (auto* agent = attached.GetComponent<platform::nav::NavMeshAgent>())
	{
		agent->SetRadius(navmeshAgentRadius);
	}
	UnitWeaponController* host = attached.GetComponent<UnitWeaponController>();
	weaponHost = host;
	if (host == nullptr)
	{
		return;
	}
	// Both handlers are bound before the call for the current weapon below, which already
	// subscribes shotHandler.
	weaponChangedHandler = platform::runtime::BindMethod<&UnitVisuals::OnWeaponChanged>(this);
	shotHandler = platform::runtime::BindMethod<&UnitVisuals::OnWeaponShot>(this);
	host->OnWeaponChanged += weaponChangedHandler;
	// A weapon equipped before the model came is shown at once.
	if (Weapon* current = host->CurrentWeapon())
	{
		OnWeaponChanged(nullptr, current);
	}
}

void UnitVisuals::Detach(Unit& detached)
{
	if (UnitAnimationController* animation = Animation())
	{
		animation->OnDetached(detached);
	}
	if (UnitWeaponController* host = weaponHost.Get())
	{
		host->OnWeaponChanged -= weaponChangedHandler;
	}
	// The shot handler sits on the weapon, not on the host, so it has to be removed separately.
	if (Weapon* weapon = shotWeapon.Get())
	{
		weapon->OnShot -= shotHandler;
	}
	shotWeapon = nullptr;
	weaponHost = nullptr;
	unit = nullptr;
}

void UnitVisuals::OnWeaponChanged(Weapon* previous, Weapon* next)
{
	if (previous != nullptr)
	{
		// Without this, the old weapon would go on triggering fire effects on the new weapon's
		// model.
		previous->OnShot -= shotHandler;
		shotWeapon = nullptr;
	}
	if (next == nullptr)
	{
		// Unequipped: nothing is held any more.
		DestroyWeaponView();
		return;
	}
	if (next->Def() != nullptr)
	{
		SetWeaponView(*next->Def());
	}
	next->OnShot += shotHandler;
	shotWeapon = next;
}

void UnitVisuals::OnWeaponShot(Weapon& /*weapon*/)
{
	WeaponView* view = weaponView.Get();
	// A weapon model put away, for instance by SupplyAnimationLayer during healing, shows no fire
	// effect even if a shot is raised.
	if (view != nullptr && view->Object().ActiveInHierarchy() && view->Enabled())
	{
		view->PlayFireEffect();
	}
}

WeaponView* UnitVisuals::SetWeaponView(const RangeWeaponDef& def)
{
	// The old model goes first, so every failure below leaves the hands empty rather than showing
	// the wrong weapon. Callers get nullptr in those cases.
	DestroyWeaponView();
	if (!IsPlainModelName(def.VisualsName))
	{
		platform::core::Log::Error("UnitVisuals: weapon model name '" + def.VisualsName + "' is not a plain name");
		return nullptr;
	}
	const std::string path = Project::ResourcePath::Shooting::WeaponModel(def.VisualsName);
	const auto source = platform::core::Resources::Load<platform::core::ObjectTemplate>(path);
	if (source == nullptr)
	{
		platform::core::Log::Error("UnitVisuals: no weapon model " + path);
		return nullptr;
	}
	UnitRigController* rig = Rig();
	// Without a rig the weapon hangs from the model's own transform.
	platform::core::Transform& palm = rig != nullptr ? rig->RightPalmPoint() : GetTransform();
	platform::core::SceneObject& model = platform::core::Instantiate(*source, &palm, false);
	WeaponView* view = model.GetComponent<WeaponView>();
	if (view == nullptr)
	{
		platform::core::Log::Error("UnitVisuals: weapon model " + path + " has no WeaponView");
		// Nothing would keep track of this instance, so it is removed before returning.
		platform::core::EngineObject::DestroyNow(model);
		return nullptr;
	}
	// The right-hand grip goes onto the palm.
	platform::core::Transform& root = model.GetTransform();
	// The rotation has to be reset before the offset below is applied, because that offset is
	// measured along the weapon's axes but set along the palm's.
	root.SetLocalRotation(platform::math::Quaternion::Identity());
	root.SetLocalPosition({});
	if (const platform::core::Transform* grip = view->rightHandHoldingPoint.Get())
	{
		// Moves the model back by the grip's local offset. With unit scale, a grip at (0, 0.1,
		// 0.2) puts the root at (0, -0.1, -0.2), so the grip lands on the palm's origin. A model
		// without a grip point keeps its root there.
		root.SetLocalPosition(-root.InverseTransformPoint(grip->Position()));
	}
	if (platform::anim::TwoBoneIKConstraint* leftHand = rig != nullptr ? rig->LeftHandConstraint() : nullptr)
	{
		if (platform::core::Transform* leftGrip = view->leftHandHoldingPoint.Get())
		{
			// The target belongs to the weapon model, so the left hand follows the weapon as it
			// moves and needs a new target with each model.
			leftHand->target = leftGrip;
		}
		else
		{
			platform::core::Log::Error("There is no LeftHandHoldingPoint on weapon " + def.VisualsName +
			                           ". Please setup it.");
		}
	}
	if (UnitAnimationController* animation = Animation())
	{
		if (ShootingAnimationLayer* shooting = animation->Layer<ShootingAnimationLayer>())
		{
			// Direct callers of SetWeaponView get the matching animator controller this way too;
			// after a weapon change event the layer may already have it and then does nothing.
			shooting->SetRuntimeAnimatorController(def.WeaponHoldType);
		}
	}
	// Whatever the mesh controller does to the body (fading, hiding) covers the weapon too.
	if (UnitMeshController* mesh = Mesh())
	{
		for (platform::render::Renderer* renderer : view->Renderers())
		{
			mesh->RegisterRenderer(*renderer);
		}
	}
	// Stored only once the model is complete, so the early returns above leave the handle empty.
	weaponView = view;
	return view;
}

void UnitVisuals::DestroyWeaponView()
{
	if (WeaponView* view = weaponView.Get())
	{
		if (UnitMeshController* mesh = Mesh())
		{
			// Unregistered while the renderers still exist, so the mesh controller is not left
			// working on those of a destroyed model.
			for (platform::render::Renderer* renderer : view->Renderers())
			{
				mesh->UnregisterRenderer(*renderer, false);
			}
		}
		platform::core::EngineObject::DestroyNow(view->Object());
	}
	// Clearing makes a second call harmless: it finds no view and skips the teardown.
	weaponView = nullptr;
}

} // namespace Zarnok
