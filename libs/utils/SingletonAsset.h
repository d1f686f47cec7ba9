#pragma once

#include "libs/utils/D.h"
#include "libs/utils/TypeNames.h"
#include "platform/core/ConfigAsset.h"
#include "platform/core/ConfigAssets.h"
#include "platform/runtime/TypeId.h"

#include <memory>
#include <string>
#include <type_traits>

/// The non-generic base of configuration assets that load themselves on first use.
class SingletonAssetBase : public platform::core::ConfigAsset
{
public:
	/// Called once on each instance SingletonAsset<T> loads; builds whatever the asset derives from its fields.
	virtual void Initialize() {}

protected:
	SingletonAssetBase() = default;
	SingletonAssetBase(const SingletonAssetBase&) = default;
	SingletonAssetBase& operator=(const SingletonAssetBase&) = default;
};

/// A configuration asset type T (deriving from SingletonAsset<T>) with one process-wide instance, loaded from the
/// resource "Configs/<short type name>" on first use. The instance is the process's own copy of the loaded asset,
/// so Initialize may change it without touching the shared one. T must be a registered configuration asset type.
/// Main thread only.
template <class T>
class SingletonAsset : public SingletonAssetBase
{
public:
	/// The held instance, loaded on first use. Asserts, naming the path, when the asset is missing or invalid
	/// (the loader logged why).
	static T& Instance()
	{
		if (Held() == nullptr)
		{
			Load();
		}
		return *Held();
	}
	/// "Configs/" followed by the short type name of T.
	static std::string Path()
	{
		return "Configs/" + TavrikLib::Utils::TypeNames::Short(platform::runtime::TypeId::Of<T>());
	}
	/// Loads the asset at Path() (again), holds it as the instance and calls its Initialize. Asserts like Instance.
	static void Load()
	{
		static_assert(std::is_base_of_v<SingletonAsset<T>, T>, "T derives from SingletonAsset<T>");
		const std::string path = Path();
		std::shared_ptr<const T> loaded = platform::core::ConfigAssets::Load<T>(path);
		D::Assert(loaded != nullptr, "Missing configuration asset '" + path + "'");
		Held() = std::make_shared<T>(*loaded);
		Held()->Initialize();
	}

protected:
	SingletonAsset() = default;
	SingletonAsset(const SingletonAsset&) = default;
	SingletonAsset& operator=(const SingletonAsset&) = default;

private:
	static std::shared_ptr<T>& Held()
	{
		static std::shared_ptr<T> instance;
		return instance;
	}
};

/// The name other subsystems use for the same base.
template <class T>
using SingletonScriptableObject = SingletonAsset<T>;
