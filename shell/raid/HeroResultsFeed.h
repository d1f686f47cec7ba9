#pragma once

namespace Zarnok
{

class MatchResultsManager;
class Unit;

/// Feeds the raid's result with what the local hero does: its magazine as it spawned, each round its weapon host
/// fires and the start of a melee swing. Call when the local hero has spawned and been armed; the subscriptions
/// go with the hero, and do nothing once results is destroyed.
void FeedMatchResults(Unit& hero, MatchResultsManager& results);

} // namespace Zarnok
