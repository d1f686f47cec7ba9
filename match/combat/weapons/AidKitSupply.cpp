/*
 * Runs one timed heal at a time for the owning unit. TryUse checks CanUse, marks the use as
 * running and starts UseRoutine, which slows the owner and sends heal ticks frame by frame. A
 * completed run ends through FinishEffect, while validated damage or a caller ends it through
 * Abort. Both paths meet in OnEffectFinished, which undoes the slow-down, the damage handler and
 * the sound. Initialize must run first, since the other methods rely on the owner, services and
 * rows it stores.
 */
#include "match/combat/weapons/AidKitSupply.h"

#include "libs/utils/D.h"
#include "match/combat/BuffsExtensions.h"
#include "match/combat/StatsController.h"
#include "match/combat/weapons/ISupplyInventory.h"
#include "match/world/Unit.h"
#include "match/world/VitalityComponent.h"
#include "match/world/VitalityManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/runtime/Delegate.h"
#include "shared_logic/engine/definitions/Definitions.h"

namespace Zarnok
{

using platform::runtime::BindMethod;

void AidKitSupply::Initialize(const Services& given)
{
	owner = GetComponent<Unit>();
	D::Assert(owner != nullptr && given.Defs != nullptr && given.Vitality != nullptr && given.Inventory != nullptr,
	          "AidKitSupply: needs a Unit, definitions, the vitality manager and the inventory");
	services = given;
	const SupplyDef* const* supply = services.Defs->SupplyDefDict.Find(AidKitDefId);
	const AidKitDef* const* kit = services.Defs->AidKitDefDict.Find(AidKitDefId);
	D::Assert(supply != nullptr && kit != nullptr, std::string("AidKitSupply: no rows for ") + AidKitDefId);
	// The rows are copied, and a filled supplyDef also marks the kit as initialized for CanUse and
	// ChargesCount.
	supplyDef = **supply;
	aidKitDef = **kit;
}

int32_t AidKitSupply::ChargesCount() const
{
	return services.Inventory != nullptr && supplyDef ? services.Inventory->ChargesCount(supplyDef->Id) : 0;
}

bool AidKitSupply::CanUse() const
{
	// Before Initialize both owner and supplyDef are empty. Testing supplyDef first in the
	// condition below keeps owner from being dereferenced then.
	const VitalityComponent* vitality = owner != nullptr ? owner->Vitality() : nullptr;
	// The inventory is the local player's: no other unit, not even one this peer controls, may spend it.
	return supplyDef && owner->IsMine() && owner->IsLocalControlled() && !effectInProgress && vitality != nullptr &&
	       !vitality->IsDead() && ChargesCount() > 0 && vitality->CurrentHealth() < vitality->MaxHealth();
}

void AidKitSupply::TryUse()
{
	if (!CanUse())
	{
		return;
	}
	// A kit used immediately is paid for here, so a later abort does not give it back. Otherwise
	// FinishEffect pays, which Abort never reaches.
	if (supplyDef->UsedImmediately)
	{
		services.Inventory->Spend(supplyDef->Id);
	}
	effectInProgress = true;
	OnEffectStart.Raise();
	platform::audio::AudioSystem* audio = platform::audio::AudioSystem::Current();
	if (audio != nullptr)
	{
		healSound = audio->Play2D(HealSound, 1.0f);
	}
	useRoutine = StartRoutine(UseRoutine());
}

platform::core::Routine AidKitSupply::UseRoutine()
{
	AidKitHealTicks ticks(aidKitDef->HealAmount, aidKitDef->TicksCount, aidKitDef->HealTime);
	float timer = 0.0f;
	PassiveBuffDef slowDown;
	slowDown.StatId = StatId::Unit_Speed;
	slowDown.BuffValueType = BuffValueType::NumericPercentage;
	slowDown.Value = -aidKitDef->MovementSpeedDebuff;
	// The value is negated, so a debuff of 30 becomes a buff of -30. The instance is kept because
	// OnEffectFinished must remove this same buff.
	speedBuff = BuffsExtensions::GetBuff(slowDown);
	if (Kuv::Stats::StatsController* stats = owner->Stats())
	{
		stats->AddBuffToStat(static_cast<uint8_t>(StatId::Unit_Speed), speedBuff);
	}
	if (aidKitDef->InterruptedWithDamage)
	{
		owner->Vitality()->OnDamaged_Validated.Add(BindMethod<&AidKitSupply::OnOwnerDamaged>(this));
		damageHandlerSet = true;
	}
	// The first pass asks for heals at time 0, before a frame is waited. OnEffectUpdate is raised
	// before the timer advances, so its listeners read the progress set at the top of the same
	// pass.
	while (!ticks.Finished())
	{
		normalizedEffectTime = ticks.NormalizedTime(timer);
		const int32_t amount = ticks.TakeHealDue(timer);
		if (amount > 0)
		{
			services.Vitality->TryCastHeal({owner->Vitality(), amount});
		}
		co_await platform::core::WaitFrame{};
		OnEffectUpdate.Raise();
		timer += platform::core::Time::DeltaTime();
	}
	normalizedEffectTime = 1.0f;
	// The handle is dropped while the routine runs its last steps, so an Abort from here on does
	// not try to stop it.
	useRoutine = {};
	FinishEffect();
}

void AidKitSupply::FinishEffect()
{
	if (!supplyDef->UsedImmediately)
	{
		services.Inventory->Spend(supplyDef->Id);
	}
	OnEffectFinished();
}

void AidKitSupply::OnEffectFinished()
{
	if (damageHandlerSet)
	{
		owner->Vitality()->OnDamaged_Validated.Remove(BindMethod<&AidKitSupply::OnOwnerDamaged>(this));
		damageHandlerSet = false;
	}
	if (speedBuff != nullptr)
	{
		if (Kuv::Stats::StatsController* stats = owner->Stats())
		{
			stats->RemoveBuffFromStat(static_cast<uint8_t>(StatId::Unit_Speed), speedBuff);
		}
		speedBuff = nullptr;
	}
	if (healSound.IsPlaying())
	{
		healSound.FadeOut(HealSoundFade);
	}
	healSound = {};
	// Cleared before the event, so listeners of OnEffectFinish already see the use as ended.
	effectInProgress = false;
	OnEffectFinish.Raise();
}

void AidKitSupply::Abort()
{
	if (!effectInProgress)
	{
		return;
	}
	if (useRoutine.IsValid())
	{
		StopRoutine(useRoutine);
		useRoutine = {};
	}
	OnEffectFinished();
	OnEffectAbort.Raise(*this);
}

void AidKitSupply::OnOwnerDamaged(const DamageInfoValidated& /*info*/)
{
	Abort();
}

void AidKitSupply::OnDestroy()
{
	if (healSound.IsPlaying())
	{
		healSound.FadeOut(HealSoundFade);
	}
	// The handler is bound to this component and must not stay registered on the owner's vitality
	// after it is gone.
	if (damageHandlerSet && owner != nullptr && owner->Vitality() != nullptr)
	{
		owner->Vitality()->OnDamaged_Validated.Remove(BindMethod<&AidKitSupply::OnOwnerDamaged>(this));
	}
}

} // namespace Zarnok
