#pragma once

namespace platform::runtime
{

/// Rounds `value` to `digits` decimals with halves to even, as the managed runtime's Math.Round does: the value is
/// scaled by 10^digits, rounded to an integer with ties to even, and scaled back, so the tie is decided on the
/// scaled binary value. Magnitudes of 1e16 and above are returned unchanged. Throws ArgumentOutOfRangeError unless
/// 0 <= digits <= 15.
double RoundHalfToEven(double value, int digits);

/// The float form: computed in double and converted back.
float RoundHalfToEven(float value, int digits);

} // namespace platform::runtime
