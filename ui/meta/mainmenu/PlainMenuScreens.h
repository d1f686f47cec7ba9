#pragma once

#include "ui/meta/AScreen.h"

namespace Zarnok::UI
{

/// The bar of material counters (ItemIconCountWidgets of its template) on the Overlay layer.
class MaterialsOverlay final : public AScreen
{
};

/// The quests screen reached from the main menu; its content comes from its template.
class QuestScreen final : public AScreen
{
};

/// Registers both for screen templates ("MaterialsOverlay", "QuestScreen"). Once per process.
void RegisterPlainMenuScreens();

} // namespace Zarnok::UI
