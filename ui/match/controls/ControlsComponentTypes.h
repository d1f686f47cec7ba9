#pragma once

namespace Zarnok::UI
{

/// Makes the raid HUD's touch controls usable in scene and template documents: JoystickWidget, TagTeamJoystick,
/// VoidGraphic, OnScreenStick, OnScreenStickDisplay, RotatedFillImage and DragHoldPassResolver (full names
/// "Zarnok.UI.<name>", fields under camelCase names), with the platform's UI types, its DynamicJoystick and its
/// touch button "OnScreenButton" they build on. Once per process: later calls do nothing. Main thread, at start-up.
void RegisterControlsComponentTypes();

} // namespace Zarnok::UI
