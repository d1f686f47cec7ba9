#pragma once

#include "platform/math/Vector2.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform::anim
{

struct AnimationClip;

/// How a blend tree turns its parameters into child weights.
enum class BlendTreeType
{
	/// One parameter; children at ascending thresholds, the two around the value blend linearly.
	Simple1D,
	/// Two parameters; children at free 2D positions, weighted by gradient bands (each child's influence falls
	/// to 0 at every other child's position).
	FreeformCartesian2D,
};

/// One clip of a blend tree with where it sits: Threshold for Simple1D, Position for FreeformCartesian2D.
struct BlendTreeChild
{
	std::shared_ptr<const AnimationClip> Clip;
	float Threshold = 0.0f;
	math::Vector2 Position;
};

/// Clips blended by the values of float parameters; the children play in step (one normalised time).
struct BlendTree
{
	BlendTreeType Type = BlendTreeType::Simple1D;
	/// Float parameter of the first (or only) axis.
	std::string BlendParameter;
	/// Float parameter of the second axis (FreeformCartesian2D only).
	std::string BlendParameterY;
	std::vector<BlendTreeChild> Children;

	/// Writes one weight per child for the parameter values x and y (y unused by Simple1D); the weights are >= 0
	/// and sum to 1. Simple1D holds the first or last child outside the threshold range. Empty for no children.
	void Weights(float x, float y, std::vector<float>& weights) const;
};

} // namespace platform::anim
