#pragma once

#include <string>

namespace Zarnok
{

class Definitions;
class NoiseManager;
class Unit;
class UnitAiBehaviour;
class UnitsManager;
namespace Networking
{
class MatchEventChannel;
}

/// What the trees of a raid's bots and mobs are given; each must outlive the trees.
struct UnitTreeServices
{
	const UnitsManager* Units = nullptr;
	const Definitions* Defs = nullptr;
	/// The raid's noises; nullptr: the unit hears nothing and its screams make no noise here.
	NoiseManager* Noise = nullptr;
	/// The match events screams are told to the other clients by; nullptr: they are not told.
	Networking::MatchEventChannel* Channel = nullptr;
};

/// The tree of the template at treePath (under data/) on a child object objectName of unit, set up for the unit
/// with the perception and memory of the document's "behaviour" settings, its hearing beside it and its voice.
/// nullptr, with a logged error and nothing left on the unit, when the template or its settings cannot be loaded or
/// name a priority table the definitions lack.
UnitAiBehaviour* MakeUnitTree(Unit& unit, const std::string& objectName, const std::string& treePath,
                              const UnitTreeServices& services);

} // namespace Zarnok
