#pragma once

namespace platform::core
{
class SceneObject;
}

namespace Zarnok::UI
{

/// Gives every label of copy that has no font the font of the label at the same place in source. Copies of live
/// objects do not carry fonts, and the screen manager sets them only on the screen's objects when it opens it, so
/// pooled entries made later call this with the entry they were copied from.
void CopyFonts(const platform::core::SceneObject& source, platform::core::SceneObject& copy);

} // namespace Zarnok::UI
