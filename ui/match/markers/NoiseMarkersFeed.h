#pragma once

#include "libs/utils/Event.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <cstdint>
#include <vector>

namespace Zarnok
{
class NoiseManager;
}

namespace Zarnok::UI
{

class NoiseHUDMarkerEntry;

/// Keeps one noise marker entry per live marker record of the noise manager, on pooled objects under its own: a
/// record's entry follows its position, restarts its lifetime when a noise merges into it, and goes back to the
/// pool when the record goes or the entry's lifetime expires. Main thread only.
class NoiseMarkersFeed final : public platform::core::Component
{
public:
	/// manager must outlive the feed or be destroyed first.
	void SetNoiseManager(NoiseManager* manager) { noise = manager; }
	/// The entries of the live records, in record order.
	std::vector<NoiseHUDMarkerEntry*> ActiveEntries() const;

protected:
	void Update() override;
	void OnDestroy() override;

private:
	struct Slot
	{
		std::uint32_t recordId = 0;
		platform::core::Handle<NoiseHUDMarkerEntry> entry;
		Event<NoiseHUDMarkerEntry&>::Handler expiredHandler;
	};

	Slot& Take(std::uint32_t recordId);
	void Release(Slot& slot);

	platform::core::Handle<NoiseManager> noise;
	std::vector<Slot> active;
	std::vector<Slot> idle;
};

} // namespace Zarnok::UI
