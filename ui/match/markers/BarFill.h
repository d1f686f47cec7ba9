#pragma once

namespace OlvernLib::UI
{
class Bar;
}

namespace Zarnok::UI
{

/// Seconds of an animated bar fill of the markers.
inline constexpr float MarkerBarFillDuration = 0.3f;

/// Fills bar to fraction, animated over MarkerBarFillDuration when it moves by more than threshold from last, else
/// at once; last becomes fraction.
void FillMarkerBar(float fraction, OlvernLib::UI::Bar& bar, float& last, float threshold);

} // namespace Zarnok::UI
