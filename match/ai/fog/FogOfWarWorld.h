#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

#include <span>
#include <vector>

namespace FOW
{

void RegisterFogOfWarComponentTypes();

class FogOfWarRevealer;
class FogOfWarHideable;

/// The one fog-of-war world of a scene: the registry of revealers, computed every frame, and point queries. The
/// first world to wake is the instance; a second one stays inert. Destroying the instance clears every list it
/// serves (queued revealers, hideables, drawn masks), so nothing of a finished match reaches the next one.
/// Main thread only.
class FogOfWarWorld : public platform::core::Component
{
public:
	enum class FogOfWarType
	{
		No_Bleed = 0,
		No_Bleed_Soft = 1,
		Hard = 2,
		Soft = 3,
	};

	static constexpr int DefaultMaxRevealers = 256;

	/// The active world; nullptr when none.
	static FogOfWarWorld* Instance() { return instance; }
	/// True when a registered revealer's point test passes, tried in registry order. [Limit: a world exists]
	static bool IsRevealed(platform::math::Vector3 position);

	FogOfWarType FogType() const { return fogType; }
	/// Read when the world initialises.
	void SetFogType(FogOfWarType value) { fogType = value; }
	bool UsingBlur() const { return usingBlur; }
	float SoftenDistance() const { return softenDistance; }
	void SetSoftenDistance(float value) { softenDistance = value; }
	int MaxPossibleRevealers() const { return maxPossibleRevealers; }
	/// Read when the world initialises. [Limit: >= 1]
	void SetMaxPossibleRevealers(int value) { maxPossibleRevealers = value; }

	/// Registered revealers, densely; removal moves the last one into the freed slot.
	std::span<FogOfWarRevealer* const> Revealers() const { return revealers; }
	/// Adds revealer to the registry; refused with a log line when it is full. Called by revealers only.
	bool registerRevealer(FogOfWarRevealer& revealer);
	/// Called by revealers only.
	void deRegisterRevealer(FogOfWarRevealer& revealer);

	/// Revealers enabled while no world existed, registered in this order when a world initialises.
	static void QueueRevealer(FogOfWarRevealer& revealer);
	static void DequeueRevealer(FogOfWarRevealer& revealer);
	/// Every registered hideable, in registration order.
	static std::span<FogOfWarHideable* const> Hiders() { return hiders; }
	/// Appends hideable unless present; false when it was there already. Called by hideables only.
	static bool AddHider(FogOfWarHideable& hideable);
	/// False when it was not there. Called by hideables only.
	static bool RemoveHider(FogOfWarHideable& hideable);

protected:
	void Awake() override;
	void OnEnable() override;
	void Update() override;
	void OnDestroy() override;

private:
	friend void RegisterFogOfWarComponentTypes();

	void Initialise();

	static inline FogOfWarWorld* instance = nullptr;
	static inline std::vector<FogOfWarRevealer*> revealersToRegister;
	static inline std::vector<FogOfWarHideable*> hiders;

	FogOfWarType fogType = FogOfWarType::No_Bleed;
	bool usingBlur = false;
	float softenDistance = 3.0f;
	int maxPossibleRevealers = DefaultMaxRevealers;
	std::vector<FogOfWarRevealer*> revealers;
};

} // namespace FOW
