#pragma once

namespace Zarnok::UI
{

/// Registers the rank badges, the rank reward cards, the rank rewards screen and their design asset for scene
/// documents. Once per process.
void RegisterRanksTypes();

} // namespace Zarnok::UI
