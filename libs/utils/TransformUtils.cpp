/*
 * Turns components into sort records in a shared buffer, gives each one a weight and sorts by it.
 * Prepare fills the raw distance and angle, then WeighAndSort finds the maxima, normalises and
 * orders. The maxima need every record, so weights can only be computed in a second pass.
 */
#include "libs/utils/TransformUtils.h"

#include <algorithm>
#include <cmath>

namespace OlvernLib::Utilities
{

void TransformUtils::SortMeta::UpdateWeight(float angleMax, float distanceMax, float distanceToAngle)
{
	// With distanceToAngle 0.5, angle -90 of 90 and squared distance 25 of 100, the weight is -0.5
	// + 0.125 = -0.375.
	weight = (1.0f - distanceToAngle) * angleDelta / angleMax + distanceDelta * distanceToAngle / distanceMax;
}

bool TransformUtils::SortMeta::Less(const SortMeta& a, const SortMeta& b)
{
	// std::sort needs a strict weak ordering, which plain < breaks once a NaN is present.
	if (std::isnan(a.weight))
	{
		return !std::isnan(b.weight);
	}
	return !std::isnan(b.weight) && a.weight < b.weight;
}

std::vector<TransformUtils::SortMeta>& TransformUtils::Buffer()
{
	static std::vector<SortMeta> buffer(DefaultSortMetaBufferLenght);
	return buffer;
}

void TransformUtils::ReallocateBuffer(int bufferSize)
{
	if (bufferSize < 0)
	{
		throw std::overflow_error("TransformUtils::ReallocateBuffer: negative size");
	}
	// The old records are discarded, not carried over, and iterators into the buffer become
	// invalid.
	Buffer() = std::vector<SortMeta>(static_cast<size_t>(bufferSize));
}

void TransformUtils::Prepare(SortMeta& record, Component* instance, Vector3 origin, float angleAxis, Mode mode)
{
	const Vector3 position = instance->GetTransform().Position();
	record.instance = instance;
	// The squared length keeps the nearest-first order and saves a square root, but in a blend it
	// makes far objects weigh more than linearly.
	record.distanceDelta = mode == Mode::Angle ? 0.0f : (position - origin).SqrMagnitude();
	record.angleDelta =
		mode == Mode::Distance
			? 0.0f
			: MathUtils::ShortestRotationAngle(angleAxis, MathUtils::AbsoluteSignedAngleXZ(origin, position));
	record.weight = 0.0f;
}

void TransformUtils::WeighAndSort(int count, Mode mode, float distanceToAngle)
{
	std::vector<SortMeta>& buffer = Buffer();
	// Checked before sorting and before the caller copies anything back, so its array is still
	// untouched when this throws.
	if (count > static_cast<int>(buffer.size()))
	{
		throw std::invalid_argument("TransformUtils: instancesCount exceeds the sort buffer; call ReallocateBuffer");
	}
	const auto end = buffer.begin() + count;
	float distanceMax = 0.0f;
	// Angles are normalised by the largest magnitude so that all-left or all-right sets keep finite weights.
	float angleMax = 0.0f;
	for (auto it = buffer.begin(); it != end; ++it)
	{
		distanceMax = std::max(distanceMax, it->distanceDelta);
		angleMax = std::max(angleMax, std::fabs(it->angleDelta));
	}
	// A maximum of 0 means every usable value is 0; dividing by 1 then gives 0 instead of the NaN
	// of 0 / 0.
	const auto orOne = [](float value) { return value > 0.0f ? value : 1.0f; };
	for (auto it = buffer.begin(); it != end; ++it)
	{
		switch (mode)
		{
			case Mode::Distance:
				it->UpdateWeight(1.0f, orOne(distanceMax), 1.0f);
				break;
			case Mode::Angle:
				it->UpdateWeight(orOne(angleMax), 1.0f, 0.0f);
				break;
			case Mode::Both:
				it->UpdateWeight(orOne(angleMax), orOne(distanceMax), distanceToAngle);
				break;
		}
	}
	// std::sort is not stable, so records of equal weight may come out in any order.
	std::sort(buffer.begin(), end, SortMeta::Less);
}

} // namespace OlvernLib::Utilities
