#pragma once

namespace platform::core
{
class Component;
}

namespace Zarnok::UI
{

/// Copies of a card lose the fonts the screen manager gave the template's labels when the screen opened; each
/// label of card without a font gets that of the template's label at the same place. [Limit: card is a copy of
/// cardTemplate]
void GiveTemplateFonts(const platform::core::Component& cardTemplate, platform::core::Component& card);

} // namespace Zarnok::UI
