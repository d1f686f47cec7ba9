#pragma once

#include "libs/utils/MathUtils.h"
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector3.h"

#include <span>
#include <stdexcept>
#include <vector>

namespace OlvernLib::Utilities
{

/// Sorts a caller's array of components by distance and/or ground-plane angle from an origin, through one shared
/// buffer so that sorting allocates nothing. Main thread only, not re-entrant.
class TransformUtils
{
public:
	using Vector3 = platform::math::Vector3;
	using Component = platform::core::Component;

	static constexpr int DefaultSortMetaBufferLenght = 32;

	struct SortMeta
	{
		Component* instance = nullptr;
		float distanceDelta = 0.0f; ///< squared distance from the origin (0 when unused)
		float angleDelta = 0.0f;    ///< signed turn from the axis heading, -180..180 (0 when unused)
		float weight = 0.0f;

		/// weight = (1 - distanceToAngle) angleDelta / angleMax + distanceDelta distanceToAngle / distanceMax.
		void UpdateWeight(float angleMax, float distanceMax, float distanceToAngle);
		/// Orders by weight; a NaN weight is below every number and equal to another NaN.
		static bool Less(const SortMeta& a, const SortMeta& b);
	};

	/// Reorders the first instancesCount entries by squared distance from origin, nearest first.
	/// Throws std::invalid_argument (array unchanged) when instancesCount is negative or exceeds the buffer,
	/// std::out_of_range when the array is shorter than instancesCount.
	template <typename T>
	static void SortByDistance(Vector3 origin, std::span<T*> instancesBuffer, int instancesCount)
	{
		Sort(origin, 0.0f, instancesBuffer, instancesCount, Mode::Distance, 1.0f);
	}
	/// Reorders them by signed turn from heading angleAxis to each heading seen from origin, leftmost first.
	template <typename T>
	static void SortByAngle(Vector3 origin, float angleAxis, std::span<T*> instancesBuffer, int instancesCount)
	{
		Sort(origin, angleAxis, instancesBuffer, instancesCount, Mode::Angle, 0.0f);
	}
	/// Reorders them by a blend of normalised angle and normalised squared distance.
	template <typename T>
	static void SortByDistanceAndAngle(Vector3 origin, float angleAxis, std::span<T*> instances, int instancesCount,
	                                   float distanceToAngle = 0.5f)
	{
		Sort(origin, angleAxis, instances, instancesCount, Mode::Both, distanceToAngle);
	}
	/// Replaces the shared buffer with bufferSize empty records. Throws std::overflow_error (buffer kept) when
	/// negative.
	static void ReallocateBuffer(int bufferSize);
	/// Current capacity of the shared buffer.
	static int BufferLength() { return static_cast<int>(Buffer().size()); }

private:
	enum class Mode
	{
		Distance,
		Angle,
		Both
	};

	static std::vector<SortMeta>& Buffer();
	/// Prepares record i for instance at position; returns nothing, updates maxima.
	static void Prepare(SortMeta& record, Component* instance, Vector3 origin, float angleAxis, Mode mode);
	/// Weighs and sorts records 0..count-1; throws std::invalid_argument when count exceeds the buffer.
	static void WeighAndSort(int count, Mode mode, float distanceToAngle);

	template <typename T>
	static void Sort(Vector3 origin, float angleAxis, std::span<T*> instances, int count, Mode mode,
	                 float distanceToAngle)
	{
		if (count < 0)
		{
			throw std::invalid_argument("TransformUtils: negative instancesCount");
		}
		std::vector<SortMeta>& buffer = Buffer();
		for (int i = 0; i < count && i < static_cast<int>(buffer.size()); ++i)
		{
			if (static_cast<size_t>(i) >= instances.size())
			{
				throw std::out_of_range("TransformUtils: instancesBuffer is shorter than instancesCount");
			}
			Prepare(buffer[static_cast<size_t>(i)], instances[static_cast<size_t>(i)], origin, angleAxis, mode);
		}
		WeighAndSort(count, mode, distanceToAngle);
		for (int i = 0; i < count; ++i)
		{
			instances[static_cast<size_t>(i)] = static_cast<T*>(buffer[static_cast<size_t>(i)].instance);
		}
	}
};

} // namespace OlvernLib::Utilities
