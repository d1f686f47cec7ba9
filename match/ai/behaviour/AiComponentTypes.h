#pragma once

namespace Zarnok
{

/// Registers the AI's scene components and configuration assets for scene documents (the NPC population, the trees
/// of the mob kinds). Once per process; later calls do nothing.
void RegisterAiComponentTypes();

} // namespace Zarnok
