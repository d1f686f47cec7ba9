#pragma once

#include "match/ai/behaviour/UnitTask.h"
#include "platform/core/Handle.h"

namespace Zarnok
{

class MonsterController;

/// Sets the mob's attention mode (a MobAttentionMode value) through its monster controller, which tells every
/// client; succeeds each tick (a unit without a monster controller has no attention to set).
class SetAttentionMode final : public UnitAction
{
public:
	int AttentionMode = 0;

protected:
	void OnStart() override;
	platform::bt::TaskStatus OnUpdate() override;

private:
	platform::core::Handle<MonsterController> monster;
};

/// Screams (UnitAiBehaviour::Scream) and succeeds, each tick.
class MakeNoise final : public UnitAction
{
protected:
	platform::bt::TaskStatus OnUpdate() override;
};

} // namespace Zarnok
