#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "ui/framework/toolkit/ChildComponentPool.h"

#include <memory>

namespace Zarnok::UI
{

class UI3DImageRenderer;

/// Lends preview rigs to the visible 3D previews: one manager per process, kept across scene loads, with a pool of
/// rigs under its container. Rig k (its slot, kept for its life) sits at local position (50 k, -100, 0), away
/// from the world and from the other rigs. Main thread only.
class UI3DImageManager final : public platform::core::Component
{
public:
	/// The manager, made (persistent) on first use and again after it was destroyed.
	static UI3DImageManager& Instance();

	/// A rig from the pool, active and placed at its slot; a rig without a slot gets the next one (1, 2, 3, ...).
	UI3DImageRenderer& AllocateRenderer();
	/// Returns the rig to the pool (deactivated; it keeps its slot and its model until the next borrower).
	void DeallocateRenderer(UI3DImageRenderer& renderer);

	float RenderersYOffset() const { return renderersYOffset; }
	float RenderersSpacing() const { return renderersSpacing; }

protected:
	void Awake() override;

private:
	std::unique_ptr<OlvernLib::UI::ChildComponentPool<UI3DImageRenderer>> renderersPool;
	platform::core::Handle<UI3DImageRenderer> rendererTemplate;
	float renderersYOffset = -100.0f;
	float renderersSpacing = 50.0f;
	int allocatedIndex = 0;
};

} // namespace Zarnok::UI
