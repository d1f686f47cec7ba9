/*
 * Matches each marker entry to a pooled widget and keeps the compass pivot on the observed unit. A
 * static table pairs entry types, widget types and pool members. Both PoolOf lookups scan it, one
 * by entry to allocate and one by widget to give back, so the two directions agree only while a
 * row's types belong together. Start subscribes to changes of the observed unit, and OnDestroy
 * undoes that through the same stored handler.
 */
#include "ui/match/markers/HUDMarkersDisplay.h"

#include "match/world/PlayersManager.h"
#include "match/world/Unit.h"
#include "platform/runtime/Delegate.h"
#include "platform/ui/RectTransform.h"
#include "shell/core/Container.h"
#include "shell/core/ContainerHolder.h"
#include "ui/match/markers/AttentionHUDMarkerEntry.h"
#include "ui/match/markers/AttentionMarkerWidget.h"
#include "ui/match/markers/ExtractionMarkerEntry.h"
#include "ui/match/markers/ExtractionMarkerWidget.h"
#include "ui/match/markers/FloatingTextHUDMarkerEntry.h"
#include "ui/match/markers/FloatingTextHUDMarkerWidget.h"
#include "ui/match/markers/HUDMarkerWidgetPool.h"
#include "ui/match/markers/HeroHUDMarkerEntry.h"
#include "ui/match/markers/HeroHUDMarkerWidget.h"
#include "ui/match/markers/LocalHeroHUDMarkerWidget.h"
#include "ui/match/markers/MobHUDMarkerEntry.h"
#include "ui/match/markers/MobHUDMarkerWidget.h"
#include "ui/match/markers/NoiseHUDMarkerEntry.h"
#include "ui/match/markers/NoiseHUDMarkerWidget.h"
#include "ui/match/markers/ObjectiveMarkerEntry.h"
#include "ui/match/markers/ObjectiveMarkerWidget.h"

#include <array>
#include <stdexcept>

namespace Zarnok::UI
{

namespace
{

using OlvernLib::UI::MarkerEntry;
using OlvernLib::UI::MarkerWidget;
using Pool = platform::core::Handle<HUDMarkerWidgetPool> HUDMarkersDisplay::*;

/// One marker kind: whether an entry or a widget is of it, and its pool.
struct Kind
{
	bool (*isEntry)(const MarkerEntry&);
	bool (*isWidget)(const MarkerWidget&);
	// A pointer to member rather than a pool, because the table is shared by all displays while
	// the pools belong to one display.
	Pool pool;
};

// The lambdas capture nothing, which lets them become the plain function pointers that Kind
// stores. The casts accept subclasses of TEntry and TWidget too.
template <class TEntry, class TWidget>
constexpr Kind KindOf(Pool pool)
{
	return {[](const MarkerEntry& entry) { return dynamic_cast<const TEntry*>(&entry) != nullptr; },
	        [](const MarkerWidget& widget) { return dynamic_cast<const TWidget*>(&widget) != nullptr; }, pool};
}

/// In the order kinds are tested.
const std::array<Kind, 8>& Kinds()
{
	// The first matching row wins, so a type derived from another row's type has to stand before
	// it. A new marker kind needs a row here as well as a pool member.
	static const std::array<Kind, 8> kinds{
		KindOf<FloatingTextHUDMarkerEntry, FloatingTextHUDMarkerWidget>(&HUDMarkersDisplay::floatingTextsWidgetsPool),
		KindOf<LocalHeroHUDMarkerEntry, LocalHeroHUDMarkerWidget>(&HUDMarkersDisplay::localHeroesWidgetsPool),
		KindOf<OtherHeroHUDMarkerEntry, OtherHeroHUDMarkerWidget>(&HUDMarkersDisplay::otherHeroesWidgetsPool),
		KindOf<MobHUDMarkerEntry, MobHUDMarkerWidget>(&HUDMarkersDisplay::mobsWidgetsPool),
		KindOf<NoiseHUDMarkerEntry, NoiseHUDMarkerWidget>(&HUDMarkersDisplay::noiseWidgetsPool),
		KindOf<ExtractionMarkerEntry, ExtractionMarkerWidget>(&HUDMarkersDisplay::extractionWidgetsPool),
		KindOf<AttentionHUDMarkerEntry, AttentionMarkerWidget>(&HUDMarkersDisplay::attentionWidgetsPool),
		KindOf<ObjectiveMarkerEntry, ObjectiveMarkerWidget>(&HUDMarkersDisplay::objectivesWidgetsPool)};
	return kinds;
}

} // namespace

platform::ui::RectTransform& HUDMarkersDisplay::DisplayTransform()
{
	return *displayTransform;
}

bool HUDMarkersDisplay::EntryIsValid(const MarkerEntry& entry) const
{
	// This test is wider than the table: a HUDMarkerEntry of a type with no row passes here and
	// then throws in GetWidgetInstance.
	return dynamic_cast<const HUDMarkerEntry*>(&entry) != nullptr;
}

HUDMarkerWidgetPool* HUDMarkersDisplay::PoolOf(const MarkerEntry& entry) const
{
	for (const Kind& kind : Kinds())
	{
		if (kind.isEntry(entry))
		{
			// Also null when the kind matches but its pool handle is empty; the callers treat both
			// cases alike and throw.
			return (this->*kind.pool).Get();
		}
	}
	return nullptr;
}

HUDMarkerWidgetPool* HUDMarkersDisplay::PoolOf(const MarkerWidget& widget) const
{
	for (const Kind& kind : Kinds())
	{
		if (kind.isWidget(widget))
		{
			return (this->*kind.pool).Get();
		}
	}
	return nullptr;
}

MarkerWidget& HUDMarkersDisplay::GetWidgetInstance(MarkerEntry& entry)
{
	HUDMarkerWidgetPool* pool = PoolOf(entry);
	if (pool == nullptr)
	{
		throw std::logic_error("HUDMarkersDisplay: no widget pool for the marker on '" + entry.Object().Name() + "'");
	}
	return pool->Allocate(displayTransform.Get(), false);
}

void HUDMarkersDisplay::RemoveWidgetInstance(MarkerWidget& widget)
{
	auto* hudWidget = dynamic_cast<HUDMarkerWidget*>(&widget);
	HUDMarkerWidgetPool* pool = PoolOf(widget);
	if (pool == nullptr || hudWidget == nullptr)
	{
		throw std::logic_error("HUDMarkersDisplay: no widget pool for the widget '" + widget.Object().Name() + "'");
	}
	pool->Deallocate(*hudWidget);
}

void HUDMarkersDisplay::Start()
{
	MarkersDisplay::Start();
	DependencyInjectionCore::Container& container = DependencyInjectionCore::ContainerHolder::Container();
	// Asking first lets the display run without a players manager; the pivot then stays as the
	// base left it and nothing is subscribed.
	players = container.IsRegistred<PlayersManager>() ? container.Resolve<PlayersManager>().get() : nullptr;
	PlayersManager* manager = players.Get();
	if (manager == nullptr)
	{
		return;
	}
	Unit* observed = manager->LocalObservedUnit();
	// A unit observed before the subscription below would otherwise be missed until the next
	// change.
	SetCompassPivot(observed != nullptr ? &observed->GetTransform() : nullptr);
	observedHandler = platform::runtime::BindMethod<&HUDMarkersDisplay::OnLocalObservedUnitChanged>(this);
	manager->OnLocalObservedUnitChanged.Add(observedHandler);
}

void HUDMarkersDisplay::OnDestroy()
{
	MarkersDisplay::OnDestroy();
	// The handle is empty when Start found no manager, and then there is nothing to remove.
	if (PlayersManager* manager = players.Get())
	{
		manager->OnLocalObservedUnitChanged.Remove(observedHandler);
	}
}

void HUDMarkersDisplay::OnLocalObservedUnitChanged(Unit& unit)
{
	SetCompassPivot(&unit.GetTransform());
}

} // namespace Zarnok::UI
