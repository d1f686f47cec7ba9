#include "shell/startup/AppInitializer.h"

#include "libs/utils/ParticlesDocumentTypes.h"
#include "libs/utils/ReadMeAsset.h"
#include "libs/utils/ReadMeComponent.h"
#include "libs/utils/ResourceLoader.h"
#include "libs/utils/SceneDocumentTypes.h"
#include "platform/core/Application.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/runtime/Clock.h"
#include "platform/services/Analytics.h"
#include "platform/services/LoadingTelemetry.h"
#include "platform/services/RewardedAds.h"
#include "shared_logic/engine/DefinitionsUtils.h"
#include "shared_logic/engine/SharedLogicCommand.h"
#include "shared_logic/modules/GameLogicCore.h"
#include "shell/ClientConfiguration.h"
#include "shell/ContainerExtensions.h"
#include "shell/ContainerHolder.h"
#include "shell/EngineEventsProvider.h"
#include "shell/InitableComponent.h"
#include "shell/SignalBus.h"
#include "shell/app_services/AdsManager.h"
#include "shell/app_services/AnalyticsHelper.h"
#include "shell/app_services/GPUBenchmark.h"
#include "shell/app_services/GPUBenchmarkResults.h"
#include "shell/app_services/GameStatistics.h"
#include "shell/app_services/LoadingTelemetryManager.h"
#include "shell/startup/DamagedSave.h"
#include "shell/startup/SharedLogicServices.h"
#include "shell/startup/StartupFailure.h"

namespace Zarnok
{

using DependencyInjectionCore::Container;
using DependencyInjectionCore::ContainerHolder;
using platform::core::Log;
using platform::core::SceneObject;
using TavrikLib::SharedLogic::SharedLogicCore;
namespace Modules = TavrikLib::SharedLogic::Modules;
namespace Command = ::SharedLogicCommand;

namespace
{

/// Physics step of the game: the single-precision 1/30 s.
constexpr float FixedDeltaTime = 1.0f / 30.0f;
constexpr const char* GraphicsQualityKey = "GraphicsQuality";
/// The device's clocks, for the services that outlive the start-up object.
const platform::runtime::SystemClock DeviceClock;

/// A new object kept across scene loads with one T made from args.
template <class T, class... Args>
T& CreatePersistent(std::string_view name, Args&&... args)
{
	return SceneObject::CreatePersistent(name).AddComponent<T>(std::forward<Args>(args)...);
}

/// The design data folder's definitions, checked at load.
Zarnok::Definitions LoadDefinitions()
{
	return TavrikLib::SharedLogic::DefinitionsUtils::LoadFolder(platform::core::Resources::Root() / "Definitions");
}

/// The money events of the profile's modules, each with the analytics source or target it reports.
AnalyticsHelperEvents MoneyEventsOf(SharedLogicCore& core)
{
	AnalyticsHelperEvents events;
	events.MoneyGained = {
		{&core.GetModule<Modules::MatchResultsModule>()->onMoneyGained, CurrencyGainSource::SoldLoot},
		{&core.GetModule<Modules::DailyQuestsModule>()->onMoneyGained, CurrencyGainSource::DailyQuest},
		{&core.GetModule<Modules::DailyRewardsModule>()->onMoneyGained, CurrencyGainSource::DailyReward},
		{&core.GetModule<Modules::EquipmentModule>()->onMoneyGained, CurrencyGainSource::SoldItem},
		{&core.GetModule<Modules::ZarnokPremiumShopModule>()->onMoneyGained, CurrencyGainSource::PremiumShop},
	};
	events.MoneySpent = {
		{&core.GetModule<Modules::CraftModule>()->onMoneySpent, CurrencySpendTarget::Craft},
		{&core.GetModule<Modules::DisassemblingModule>()->onMoneySpent, CurrencySpendTarget::DisassembleItem},
		{&core.GetModule<Modules::ZarnokPremiumShopModule>()->onMoneySpent, CurrencySpendTarget::PremiumShop},
		{&core.GetModule<Modules::SuppliesModule>()->onMoneySpent, CurrencySpendTarget::AidKit},
	};
	events.InAppPurchased = {&core.GetModule<Modules::ZarnokPremiumShopModule>()->onInAppPurchased};
	return events;
}

} // namespace

AppInitializer::AppInitializer() = default;
AppInitializer::~AppInitializer() = default;

void AppInitializer::RegisterTypes()
{
	static const bool registered = []
	{
		platform::core::DocumentTypes::RegisterComponent<AppInitializer>("AppInitializer", "Zarnok.AppInitializer")
			.Field("targetFrameRate", &AppInitializer::targetFrameRate);
		TavrikLib::Utils::RegisterParticlesComponentTypes();
		TavrikLib::Utils::RegisterSceneComponentTypes();
		OlvernLib::Tools::ReadMeAsset::RegisterTypes();
		OlvernLib::Tools::ReadMeComponent::RegisterTypes();
		GPUBenchmark::RegisterTypes();
		GPUBenchmarkResults::RegisterTypes();
		return true;
	}();
	(void)registered;
}

void AppInitializer::ResetForTests()
{
	isInitialized = false;
	DependencyInjection::GameInitState::Reset();
}

void AppInitializer::Awake()
{
	if (isInitialized)
	{
		Log::Warning(AlreadyInitializedMessage);
		platform::core::EngineObject::Destroy(Object());
		return;
	}
	isInitialized = true;
	platform::core::Time::SetTargetFrameRate(targetFrameRate);
	platform::core::Time::SetFixedDeltaTime(FixedDeltaTime);
	StartRoutine(Run());
}

platform::core::Routine AppInitializer::Run()
{
	Container& container = ContainerHolder::Container();
	container.IgnoreResolveErrors = false;
	container.OnErrorLog.AddCallable([](const std::string& message) { Log::Warning(message); });
	InitAnalytics();
	InitServices();
	bool failed = false;
	try
	{
		InitData();
		InitUserProfile();
	}
	catch (const std::exception& error)
	{
		StartupFailure::Stop(error.what());
		failed = true;
	}
	if (failed)
	{
		co_return;
	}
	co_await platform::core::WaitUntil([this] { return sharedLogic->IsProfileLoaded(); });
	OnSharedLogicMade();

	InitAds();
	if (NeedsGPUBenchmark())
	{
		co_await platform::core::WaitUntil([this] { return analyticsInitialized->load(); });
		StartGPUBenchmark();
	}
	Command::CommonModule::RememberAppLaunch();
	if (sharedLogic->Core()->GetModule<Modules::DailyRewardsModule>()->AnyRewardsOfState(
			Modules::DailyRewardState::Locked))
	{
		Command::DailyRewardsModule::TryUnlockTodaysReward();
	}
	StartAnalyticsHelper();
	DependencyInjection::GameInitState::MarkInitComplete();
}

void AppInitializer::InitAnalytics()
{
	platform::core::Application& application = platform::core::Application::Current();
	analytics = std::make_shared<platform::services::Analytics>(application.PersistentDataPath() /
	                                                            platform::services::Analytics::RecordFileName);
	analytics->CheckAvailability(
		[ready = analyticsInitialized,
	     crashFile = application.PersistentDataPath() /
	                 platform::services::Analytics::CrashFileName](platform::services::AnalyticsStatus status)
		{
			if (status != platform::services::AnalyticsStatus::Available)
			{
				Log::Error(std::string("Analytics dependency status: ") +
			               (status == platform::services::AnalyticsStatus::Unknown ? "Unknown" : "Unavailable"));
				return;
			}
			platform::services::Analytics::InstallCrashHandlers(crashFile);
			ready->store(true);
		});
	Container& container = ContainerHolder::Container();
	container.RegisterInstance<platform::services::Analytics>(analytics);
	telemetry = std::make_shared<platform::services::LoadingTelemetry>(
		[] { return platform::core::Time::RealtimeSinceStartup(); });
	auto telemetryManager = std::make_shared<LoadingTelemetryManager>(*telemetry);
	telemetryManager->Start();
	container.RegisterInstance<LoadingTelemetryManager>(telemetryManager);
}

void AppInitializer::InitServices()
{
	Container& container = ContainerHolder::Container();
	container.RegisterInstance<Kuv::SignalBus::SignalBus>(std::make_shared<Kuv::SignalBus::SignalBus>());
	container.RegisterInstance<Kuv::ResourceLoader::IResourceLoader, Kuv::ResourceLoader::ResourceLoader>(
		std::make_shared<Kuv::ResourceLoader::ResourceLoader>());
	auto& events = CreatePersistent<TavrikLib::Utils::EngineEventsProvider>("EventProvider");
	container.RegisterInstance<TavrikLib::Utils::EngineEventsProvider>(platform::core::Handle(events));
	const int quality = platform::core::Preferences::Current().GetInt(GraphicsQualityKey, -1);
	if (quality != -1)
	{
		platform::core::Application::Current().SetQualityLevel(quality);
	}
}

void AppInitializer::InitData()
{
	Container& container = ContainerHolder::Container();
	ClientConfiguration::Register(container);
	ClientConfiguration::Require(container);
}

void AppInitializer::InitUserProfile()
{
	ZarnokConfig& config = ClientConfiguration::Require(ContainerHolder::Container());
	sharedLogic = &CreatePersistent<SharedLogicServices>("SharedLogicServices");
	SharedLogicServices::Setup setup;
	setup.Configuration = &config;
	setup.Definitions = LoadDefinitions();
	setup.DataDirectory = platform::core::Application::Current().PersistentDataPath();
	setup.AllowDevelopmentCommands = platform::core::Application::Current().IsDevelopmentBuild();
	try
	{
		sharedLogic->Begin(std::move(setup));
	}
	catch (const DamagedSaveError&)
	{
		throw; // the save may be intact: never ask to delete it
	}
	catch (const std::exception& error)
	{
		Log::Error(std::string(IncompatibleSaveCaption) + ": " + IncompatibleSaveDescription +
		           "\n\n InvalidOperationException: " + error.what());
		throw;
	}
}

void AppInitializer::OnSharedLogicMade()
{
	SharedLogicCore& core = *sharedLogic->Core();
	Container& container = ContainerHolder::Container();
	std::shared_ptr<SharedLogicCore> borrowed(&core, [](SharedLogicCore*) {});
	container.RegisterInstance<SharedLogicCore>(borrowed);
	container.RegisterInstance<TavrikLib::SharedLogicBase::ISharedLogic, SharedLogicCore>(borrowed);
	// The wipe acts on a core that runs development commands only; elsewhere it would be a wasted command.
	if (core.IsDebug())
	{
		Command::MetaModule::DebugWipeDisassembleAttempts();
	}
}

void AppInitializer::InitAds()
{
	auto& ads = CreatePersistent<AdsManager>("AdsManager", platform::services::RewardedAds::CreateForDesktop(false),
	                                         AdsManagerSettings{});
	ContainerHolder::Container().RegisterInstance<AdsManager>(platform::core::Handle(ads));
}

bool AppInitializer::NeedsGPUBenchmark()
{
	Container& container = ContainerHolder::Container();
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<GPUBenchmarkResults>(container);
	const std::shared_ptr<GPUBenchmarkResults> results = container.Resolve<GPUBenchmarkResults>();
	return GPUBenchmark::ShouldRun(results.get(), platform::core::Preferences::Current(),
	                               platform::core::Application::Current().GraphicsDeviceName());
}

void AppInitializer::StartGPUBenchmark()
{
	const auto source = platform::core::Resources::Load<platform::core::ObjectTemplate>(GPUBenchmark::TemplatePath);
	if (source == nullptr)
	{
		return;
	}
	GPUBenchmark* benchmark = platform::core::InstantiateWith<GPUBenchmark>(*source, nullptr, false);
	if (benchmark == nullptr)
	{
		Log::Error(std::string(GPUBenchmark::TemplatePath) + " holds no GPUBenchmark");
		return;
	}
	benchmark->SetServices({*analytics, platform::core::Preferences::Current(), DeviceClock});
}

void AppInitializer::StartAnalyticsHelper()
{
	SharedLogicCore* core = sharedLogic->Core();
	statistics = std::make_shared<GameStatistics>(*analytics,
	                                              [core] { return core->GetModule<Modules::GameStatisticModule>(); });
	ContainerHolder::Container().RegisterInstance<GameStatistics>(statistics);
	auto& helper = CreatePersistent<AnalyticsHelper>(
		"AnalyticsHelper", *statistics, [] { return false; }, DeviceClock, MoneyEventsOf(*core));
	ContainerHolder::Container().RegisterInstance<AnalyticsHelper>(platform::core::Handle(helper));
}

} // namespace Zarnok
