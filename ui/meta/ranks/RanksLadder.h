#pragma once

#include <vector>

namespace Zarnok
{
class Definitions;
struct RankDef;
} // namespace Zarnok

namespace Zarnok::UI
{

/// Every rank ordered by required points, ascending (a stable sort: of two equal ranks the first defined comes
/// first, as the progression module orders them).
std::vector<const Zarnok::RankDef*> RanksLadder(const Zarnok::Definitions& definitions);

} // namespace Zarnok::UI
