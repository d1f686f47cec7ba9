#pragma once

namespace Zarnok::UI
{

/// Registers the rate-the-app manager, window and star for templates and scenes. Once per process.
void RegisterRateUsTypes();

} // namespace Zarnok::UI
