#pragma once

#include "shell/core/Container.h"

#include <memory>
#include <utility>
#include <vector>

namespace DependencyInjectionCore
{

/// Something that pre-registers objects into a container built elsewhere.
class IFeature
{
public:
	virtual ~IFeature() = default;
	/// Registers into container.
	virtual void Visit(Container& container) = 0;
};

/// Registers one object as an instance of T (no name).
template <class T>
class Feature final : public IFeature
{
public:
	explicit Feature(std::shared_ptr<T> object) : feature(std::move(object)) {}
	void Visit(Container& container) override { container.RegisterInstance<T>(feature); }

private:
	std::shared_ptr<T> feature;
};

/// Several features, visited in the order they were added.
class FeaturesCollection final : public IFeature
{
public:
	/// Appends feature.
	void AddFeature(std::shared_ptr<IFeature> feature) { features.push_back(std::move(feature)); }
	void Visit(Container& container) override
	{
		for (const std::shared_ptr<IFeature>& feature : features)
		{
			feature->Visit(container);
		}
	}

private:
	std::vector<std::shared_ptr<IFeature>> features;
};

} // namespace DependencyInjectionCore
