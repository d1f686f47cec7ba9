#pragma once

namespace platform::anim
{
class Animator;
}
namespace platform::core
{
class Transform;
}

namespace Zarnok
{

/// Sets "Dead", stops transform updates while the model is not visible and silences every animator layer above
/// the first.
void PlayDeath(platform::anim::Animator& animator);
/// The fallback of a model without an animator: the root lies on its back.
void LayDown(platform::core::Transform& root);

} // namespace Zarnok
