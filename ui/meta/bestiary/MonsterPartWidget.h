#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <memory>
#include <string>

namespace platform::ui
{
class Image;
class Text;
} // namespace platform::ui

namespace TavrikLib::SharedLogic::Modules
{
class ItemsRoutingModule;
}

namespace Zarnok
{
class Definitions;
struct MonsterPartDef;
} // namespace Zarnok

namespace Zarnok::UI
{

class NewButton;
class SpritesDatabase;

/// One part of the selected monster: the part's icon and "owned / required", the owned count in red while it is
/// below the requirement. In development builds a tap adds one of the part (a development command). Main thread.
class MonsterPartWidget final : public platform::core::Component
{
public:
	platform::core::Handle<platform::ui::Image> iconImage;
	platform::core::Handle<platform::ui::Text> countText;
	platform::core::Handle<NewButton> button;

	void Setup(const Zarnok::MonsterPartDef& partDef);
	void OnClick();

	/// "owned / required", the owned count red-tagged while below required.
	static std::string CountLabel(int owned, int required);
	const Zarnok::MonsterPartDef* Def() const { return def; }

protected:
	void Awake() override;
	void OnEnable() override;
	void OnDisable() override;

private:
	/// Resolves the services once: the screen sets counters up before they wake.
	void Inject();

	std::shared_ptr<TavrikLib::SharedLogic::Modules::ItemsRoutingModule> items;
	std::shared_ptr<const Zarnok::Definitions> definitions;
	const SpritesDatabase* sprites = nullptr;
	const Zarnok::MonsterPartDef* def = nullptr;
	bool dependenciesResolved = false;
};

} // namespace Zarnok::UI
