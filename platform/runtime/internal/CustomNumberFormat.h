#pragma once

#include "platform/runtime/internal/DecimalDigits.h"

#include <string>
#include <string_view>

namespace platform::runtime::detail
{

/// Applies a custom numeric format ("#0.0", "0.##", "#,##0", "0%", "+#0;-#0;zero", quoted and escaped literals) to
/// `number`, which carries the precision of its type (15 digits for double, 7 for float, exact for integers). The
/// value is rounded to the format's decimals with halves away from zero; a result that rounds to zero has no sign.
/// Exponent notation ("0.0E+00") is not interpreted: its letters are copied as literals.
std::string FormatCustomNumber(DecimalDigits number, std::string_view format);

} // namespace platform::runtime::detail
