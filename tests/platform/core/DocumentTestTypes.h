/*
 * Gives the tests a small family of types that spans plain values, enums, nested records, lists,
 * handles and shared assets, along with components whose callbacks leave a trace or throw.
 * RegisterDocumentTestTypes ties field names to member pointers, and reading a document or copying
 * an object goes through those registered fields. A test registers the types before it loads or
 * copies them. CallbackLog is shared by the whole process, so a test that checks it has to clear
 * it first.
 */
#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Gradient.h"
#include "platform/core/Handle.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextAsset.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Enum.h"
#include "platform/runtime/TypeRegistry.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Component, record and asset types the document, instantiation and asset tests read and copy.
namespace platform::core::resource_testing
{

/// Every wake, enable and start of a Recorder, as "<object path>:<callback>", in call order.
inline std::vector<std::string>& CallbackLog()
{
	// A static local of an inline function is one object across all translation units, so
	// components and tests see the same log.
	static std::vector<std::string> log;
	return log;
}

// Nested by value in Door and DoorConfig, both as a single record and as list elements.
struct Stats
{
	int strength = 0;
	// The default is not zero, so a document that leaves speed out can be told from one that sets
	// it to 0.
	float speed = 1.0f;
	std::vector<int> levels;
};

enum class DoorKind
{
	Wooden,
	Iron,
	Vault,
};
// The enumerators are named a second time here, so this list has to follow the enum when it
// changes.
ZARNOK_DESCRIBE_ENUM(DoorKind, Wooden, Iron, Vault)

/// Without a description: numbers only.
enum class Hinges : int8_t
{
	// The values are 0 and 2; 1 has no enumerator, and the storage is a single signed byte.
	None,
	Two = 2,
};

// Does not derive from Component, so a handle of this type reaches a component through an
// unrelated base.
class IToggle
{
public:
	virtual ~IToggle() = default;
	virtual bool IsOn() const = 0;
};

// Door and Lever hold handles to each other, so one of them has to be declared ahead of its
// definition.
class Lever;

struct DoorConfig : ConfigAsset
{
	int count = 3;
	std::string title = "default";
	Stats stats;
	std::vector<Stats> entries;
	// May refer to another asset of this same type; shared_ptr allows that while the type is still
	// incomplete.
	std::shared_ptr<const DoorConfig> fallback;
	std::shared_ptr<const TextAsset> notes;
};

struct OtherConfig : ConfigAsset
{
	float scale = 1.0f;
};

class Door : public Component
{
public:
	float openAngle = 90.0f;
	std::string label;
	bool locked = false;
	int64_t serial = 0;
	DoorKind kind = DoorKind::Wooden;
	Hinges hinges = Hinges::None;
	math::Vector2 size;
	math::Vector3 axis;
	math::Quaternion rest = math::Quaternion::Identity();
	math::Color tint;
	AnimationCurve swing;
	Gradient glow;
	Stats stats;
	std::vector<Stats> history;
	std::vector<std::string> tags;
	// Handles into the copied tree are pointed at the copy's own objects, while those to objects
	// outside it keep their target.
	Handle<SceneObject> hinge;
	Handle<Transform> pivot;
	Handle<Lever> lever;
	Handle<IToggle> toggle;
	std::vector<Handle<SceneObject>> panels;
	// Assets are held as pointers to const, so doors can share one without changing it through
	// this field.
	std::shared_ptr<const ObjectTemplate> debris;
	std::shared_ptr<const DoorConfig> config;
	/// Not registered: a copy keeps the default.
	int unregistered = 0;
};

// The second base gives IToggle its own subobject, so its address can differ from that of the
// Component base.
class Lever : public Component, public IToggle
{
public:
	bool pulled = false;
	Handle<Door> door;
	Handle<SceneObject> outside;
	bool IsOn() const override { return pulled; }
};

/// Records its callbacks in CallbackLog, with the value of its "mark" field at wake.
class Recorder : public Component
{
public:
	std::string mark;

protected:
	void Awake() override { CallbackLog().push_back(Object().FullPath() + ":wake:" + mark); }
	void OnEnable() override { CallbackLog().push_back(Object().FullPath() + ":enable"); }
	void Start() override { CallbackLog().push_back(Object().FullPath() + ":start"); }
};

/// Throws from its wake.
class Exploding : public Component
{
protected:
	void Awake() override { throw std::runtime_error("boom in wake"); }
};

/// Registers the types above once per process (the registries are closed and refuse a second registration).
inline void RegisterDocumentTestTypes()
{
	// The initialiser of a static local runs on the first call only, even with several threads, so
	// later calls skip the registration.
	static const bool registered = []
	{
		runtime::TypeRegistry::RegisterInterface<IToggle>("IToggle", "Tests.IToggle");
		// Stats comes ahead of the asset and component types whose fields contain it.
		DocumentTypes::RegisterRecord<Stats>("Stats", "Tests.Stats")
			.Field("strength", &Stats::strength)
			.Field("speed", &Stats::speed)
			.Field("levels", &Stats::levels);
		DocumentTypes::RegisterConfigAsset<DoorConfig>("DoorConfig", "Tests.DoorConfig")
			.Field("count", &DoorConfig::count)
			.Field("title", &DoorConfig::title)
			.Field("stats", &DoorConfig::stats)
			.Field("entries", &DoorConfig::entries)
			.Field("fallback", &DoorConfig::fallback)
			.Field("notes", &DoorConfig::notes);
		DocumentTypes::RegisterConfigAsset<OtherConfig>("OtherConfig", "Tests.OtherConfig")
			.Field("scale", &OtherConfig::scale);
		DocumentTypes::RegisterComponent<Door>("Door", "Tests.Door")
			.Field("openAngle", &Door::openAngle)
			.Field("label", &Door::label)
			.Field("locked", &Door::locked)
			.Field("serial", &Door::serial)
			.Field("kind", &Door::kind)
			.Field("hinges", &Door::hinges)
			.Field("size", &Door::size)
			.Field("axis", &Door::axis)
			.Field("rest", &Door::rest)
			.Field("tint", &Door::tint)
			.Field("swing", &Door::swing)
			.Field("glow", &Door::glow)
			.Field("stats", &Door::stats)
			.Field("history", &Door::history)
			.Field("tags", &Door::tags)
			.Field("hinge", &Door::hinge)
			.Field("pivot", &Door::pivot)
			.Field("lever", &Door::lever)
			.Field("toggle", &Door::toggle)
			.Field("panels", &Door::panels)
			.Field("debris", &Door::debris)
			.Field("config", &Door::config);
		// Naming the interface lets a field typed as a handle to IToggle refer to a Lever.
		DocumentTypes::RegisterComponent<Lever>("Lever", "Tests.Lever")
			.Interface<IToggle>()
			.Field("pulled", &Lever::pulled)
			.Field("door", &Lever::door)
			.Field("outside", &Lever::outside);
		DocumentTypes::RegisterComponent<Recorder>("Recorder", "Tests.Recorder").Field("mark", &Recorder::mark);
		DocumentTypes::RegisterComponent<Exploding>("Exploding", "Tests.Exploding");
		return true;
	}();
	(void)registered;
}

} // namespace platform::core::resource_testing
