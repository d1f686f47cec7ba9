/*
 * Turns blend parameters into one weight per child. The public entry zeroes the output and handles
 * an empty tree, so the two helpers can assume at least one child and write only non-zero results.
 */
#include "platform/anim/BlendTree.h"

#include <algorithm>

namespace platform::anim
{
namespace
{

void Weights1D(std::span<const BlendTreeChild> children, float x, std::vector<float>& weights)
{
	if (x <= children.front().Threshold)
	{
		weights.front() = 1.0f;
		return;
	}
	for (std::size_t i = 0; i + 1 < children.size(); ++i)
	{
		const float low = children[i].Threshold;
		const float high = children[i + 1].Threshold;
		if (x >= low && x <= high)
		{
			// Thresholds 2 and 4 with x = 2.5 give t = 0.25, so weights 0.75 and 0.25. Equal
			// thresholds skip the division by zero.
			const float t = high > low ? (x - low) / (high - low) : 1.0f;
			weights[i] = 1.0f - t;
			weights[i + 1] = t;
			return;
		}
	}
	weights.back() = 1.0f;
}

void WeightsCartesian(std::span<const BlendTreeChild> children, math::Vector2 point, std::vector<float>& weights)
{
	float total = 0.0f;
	for (std::size_t i = 0; i < children.size(); ++i)
	{
		const math::Vector2 own = children[i].Position;
		float influence = 1.0f;
		for (std::size_t j = 0; j < children.size(); ++j)
		{
			const math::Vector2 toOther = children[j].Position - own;
			const float span = toOther.SqrMagnitude();
			if (j == i || span <= 0.0f)
			{
				continue; // a child at the same position as another does not cut its band
			}
			// Projects the point onto the line to the other child: 1 at this child, 0 at the
			// other. The smallest value over the others wins.
			const float along = 1.0f - math::Vector2::Dot(point - own, toOther) / span;
			influence = std::min(influence, std::clamp(along, 0.0f, 1.0f));
		}
		weights[i] = influence;
		total += influence;
	}
	if (total <= 0.0f)
	{
		weights.front() = 1.0f;
		return;
	}
	for (float& weight : weights)
	{
		// Influences need not sum to 1: two children sharing the point's position each get 1, then
		// 0.5 here.
		weight /= total;
	}
}

} // namespace

void BlendTree::Weights(float x, float y, std::vector<float>& weights) const
{
	weights.assign(Children.size(), 0.0f);
	if (Children.empty())
	{
		return;
	}
	if (Type == BlendTreeType::Simple1D)
	{
		Weights1D(Children, x, weights);
	}
	else
	{
		WeightsCartesian(Children, {x, y}, weights);
	}
}

} // namespace platform::anim
