#pragma once

namespace Zarnok::UI
{

/// Registers the end-of-raid screens and buttons for templates: SummaryOverlay, SpectatorOverlay, LeaveButton and
/// RespawnButton. Idempotent.
void RegisterSummaryComponentTypes();

} // namespace Zarnok::UI
