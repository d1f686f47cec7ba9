/*
 * Brings the client up: Awake sets the frame and physics rates and starts Run, which fills the
 * root container step by step. Each step resolves what earlier ones registered, so their order is
 * part of the contract. Data, storage and profile steps share one try block, and a failure there
 * ends the start-up. Run then waits for the profile before it builds the game core, the UI
 * services, the scene switcher and the network. Objects that must outlast the initial scene sit on
 * persistent objects or are owned through the container.
 */
#include "shell/startup/AppInitializer.h"

#include "backend/client/IPlayerIdProvider.h"
#include "backend/client/ITimeProvider.h"
#include "backend/client/RequestQueue.h"
#include "backend/client/RequestQueueEventProcessor.h"
#include "backend/client/ServerLog.h"
#include "backend/client/SharedTime.h"
#include "backend/storage/IStorage.h"
#include "libs/utils/AssetsContainer.h"
#include "libs/utils/ReadMeAsset.h"
#include "libs/utils/ReadMeComponent.h"
#include "libs/utils/ResourceLoader.h"
#include "libs/utils/particles/ParticlesDocumentTypes.h"
#include "libs/utils/scene/SceneDocumentTypes.h"
#include "match/ai/behaviour/AiTaskTypes.h"
#include "match/ai/camera/CameraComponentTypes.h"
#include "match/ai/noise/EnvironmentManager.h"
#include "match/combat/CombatServices.h"
#include "match/combat/weapons/WeaponComponentTypes.h"
#include "match/net/NetworkManager.h"
#include "platform/core/Application.h"
#include "platform/core/DocumentTypes.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Preferences.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/runtime/Clock.h"
#include "platform/services/Analytics.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/LoadingTelemetry.h"
#include "platform/services/RewardedAds.h"
#include "shared_logic/engine/RegisterDefsInContainer.h"
#include "shared_logic/engine/SharedLogicSettings.h"
#include "shared_logic/engine/core/SharedLogicCommand.h"
#include "shared_logic/engine/definitions/DefinitionsUpdater.h"
#include "shared_logic/engine/definitions/LocalizationData.h"
#include "shared_logic/engine/localize_text/LocalizeText.h"
#include "shared_logic/engine/processor/CommandProcessor.h"
#include "shared_logic/modules/game/GameLogicCore.h"
#include "shell/app_services/AdsManager.h"
#include "shell/app_services/AnalyticsHelper.h"
#include "shell/app_services/GPUBenchmark.h"
#include "shell/app_services/GPUBenchmarkResults.h"
#include "shell/app_services/GameStatistics.h"
#include "shell/app_services/LoadingTelemetryManager.h"
#include "shell/core/ClientConfiguration.h"
#include "shell/core/ContainerExtensions.h"
#include "shell/core/ContainerHolder.h"
#include "shell/core/EngineEventsProvider.h"
#include "shell/core/InitableComponent.h"
#include "shell/core/SceneController.h"
#include "shell/core/SignalBus.h"
#include "shell/core/UpdateProvider.h"
#include "shell/raid/RaidServices.h"
#include "shell/scenes/AppManager.h"
#include "shell/scenes/InitialSceneController.h"
#include "shell/startup/ArenaAllocatorResetter.h"
#include "shell/startup/DefinitionsContainer.h"
#include "shell/startup/SharedLogicServices.h"
#include "shell/startup/StartupFailure.h"
#include "ui/framework/GuiStartup.h"
#include "ui/framework/IGui.h"
#include "ui/match/markers/FloatingTextsDesignsContainer.h"
#include "ui/match/markers/HUDMarkersDesignContainer.h"
#include "ui/meta/AddedItemsList.h"
#include "ui/meta/BadgeCounters.h"
#include "ui/meta/FlowController.h"
#include "ui/meta/GenericLoadingWindow.h"
#include "ui/meta/GuiRequestDialogs.h"
#include "ui/meta/MapsDesignsContainer.h"
#include "ui/meta/Messages.h"
#include "ui/meta/ModulesTypesDesignContainer.h"
#include "ui/meta/NewButton.h"
#include "ui/meta/SceneLoadingWindow.h"
#include "ui/meta/TextColorsDesignsContainer.h"
#include "ui/meta/TutorialHighlightOverlay.h"
#include "ui/meta/bestiary/BestiaryTypes.h"
#include "ui/meta/daily/DailyDesigns.h"
#include "ui/meta/daily/DailyTypes.h"
#include "ui/meta/equipment/EquipmentScreen.h"
#include "ui/meta/header/HeaderTypes.h"
#include "ui/meta/mainmenu/MainMenuTypes.h"
#include "ui/meta/mercs/MercsTypes.h"
#include "ui/meta/profile/ProfileTypes.h"
#include "ui/meta/radiation/RadiationTypes.h"
#include "ui/meta/ranks/RanksDesigns.h"
#include "ui/meta/ranks/RanksTypes.h"
#include "ui/meta/rateus/RateUsTypes.h"
#include "ui/meta/settings/SettingsTypes.h"
#include "ui/meta/shops/ShopTypes.h"

#include <cstdio>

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
// InitSettings reads this key with -1 as the default, so -1 means that no quality was stored.
constexpr const char* GraphicsQualityKey = "GraphicsQuality";
/// The device's clocks, for the services that outlive the start-up object.
const platform::runtime::SystemClock DeviceClock;

/// A new object kept across scene loads with one T made from args.
template <class T, class... Args>
T& CreatePersistent(std::string_view name, Args&&... args)
{
	// The caller gets a reference and owns nothing: the component lives as long as its object.
	// Callers that put it into the container therefore wrap it in a Handle.
	return SceneObject::CreatePersistent(name).AddComponent<T>(std::forward<Args>(args)...);
}

/// The T on a persistent instance of source, or on a new persistent object named name when source is none or
/// carries no T (logged).
template <class T>
T& CreateInstance(const std::shared_ptr<const platform::core::ObjectTemplate>& source, std::string_view name)
{
	// Three outcomes: a template with a T gives that T, a template without one is logged and
	// replaced by a bare object, and no template goes straight to the bare object. The caller gets
	// a usable T in each case.
	if (source != nullptr)
	{
		SceneObject& instance = platform::core::Instantiate(*source, nullptr, false);
		// An instance made from a template belongs to the current scene until it is marked, and
		// would go with it at the first scene switch.
		platform::core::EngineObject::KeepAcrossSceneLoads(instance);
		if (T* found = instance.GetComponent<T>())
		{
			return *found;
		}
		Log::Error("The template " + source->Path() + " carries no " + std::string(name));
		// Without this the useless instance, already marked persistent, would stay beside the
		// replacement for the rest of the process.
		platform::core::EngineObject::Destroy(instance);
	}
	return CreatePersistent<T>(name);
}

/// Writes the name of a start-up step to the engine log as the step begins.
void LogStep(std::string_view step)
{
	Log::Info(std::string(AppInitializer::StepLogPrefix) + std::string(step));
}

/// `object`, a part of `owner`, as a pointer that keeps `owner` alive.
template <class T, class Owner>
std::shared_ptr<T> SharedPart(const std::shared_ptr<Owner>& owner, T* object)
{
	// The aliasing constructor shares the owner's reference count but points at the part. For
	// SharedPart(stack, stack->Queue()) the container hands out a queue pointer while the whole
	// stack stays alive. A null part gives a pointer that compares equal to null yet still holds
	// the owner.
	return std::shared_ptr<T>(owner, object);
}

/// The loading-time telemetry service with the manager that reports to it.
struct TelemetryService
{
	// Declared before Manager, which is built from it: members are constructed in this order and
	// destroyed in reverse, so the manager does not outlive the service it borrows.
	platform::services::LoadingTelemetry Telemetry{[] { return platform::core::Time::RealtimeSinceStartup(); }};
	LoadingTelemetryManager Manager{Telemetry};
};

/// The money events of the profile's modules, each with the analytics source or target it reports.
AnalyticsHelperEvents MoneyEventsOf(SharedLogicCore& core)
{
	// The lists hold addresses of events inside the modules, so the core has to outlive whoever
	// receives them. The lookups are dereferenced unchecked: the core must carry each module named
	// here.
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
	// The premium shop is in all three lists: it can grant money, take money and report a
	// purchase, each through its own event.
	events.InAppPurchased = {&core.GetModule<Modules::ZarnokPremiumShopModule>()->onInAppPurchased};
	return events;
}

} // namespace

AppInitializer::AppInitializer() = default;
AppInitializer::~AppInitializer() = default;

void AppInitializer::RegisterTypes()
{
	// The initialiser of a local static runs once, even with concurrent callers, so repeated calls
	// register nothing twice. Call this before loading a document that names one of these types.
	static const bool registered = []
	{
		// The strings are the names a document uses for the component and its two fields. Changing
		// one breaks the link to existing documents, while the C++ member can be renamed freely.
		platform::core::DocumentTypes::RegisterComponent<AppInitializer>("AppInitializer", "Zarnok.AppInitializer")
			.Field("targetFrameRate", &AppInitializer::targetFrameRate)
			.Field("appManagerTemplate", &AppInitializer::appManagerTemplate);
		platform::core::DocumentTypes::RegisterComponent<AppManager>("AppManager", "Zarnok.AppManager");
		TavrikLib::Utils::RegisterParticlesComponentTypes();
		TavrikLib::Utils::RegisterSceneComponentTypes();
		OlvernLib::Tools::ReadMeAsset::RegisterTypes();
		OlvernLib::Tools::ReadMeComponent::RegisterTypes();
		GPUBenchmark::RegisterTypes();
		GPUBenchmarkResults::RegisterTypes();
		TavrikLib::Localization::LocalizeText::RegisterTypes();
		SceneController::RegisterTypes();
		InitialSceneController::RegisterTypes();
		UI::GenericLoadingWindow::RegisterTypes();
		UI::SceneLoadingWindow::RegisterTypes();
		UI::TutorialHighlightOverlay::RegisterTypes();
		UI::CrumbTypes::Register();
		UI::RegisterAddedItemsTypes();
		UI::TextColorsDesignsContainer::RegisterTypes();
		UI::MapsDesignsContainer::RegisterTypes();
		UI::HUDMarkersDesignContainer::RegisterTypes();
		UI::FloatingTextsDesignsContainer::RegisterTypes();
		UI::ModulesTypesDesignContainer::RegisterTypes();
		UI::NewButton::RegisterTypes();
		// The unit template carries the weapon hosts: their types must exist before any raid loads it.
		Zarnok::RegisterWeaponComponentTypes();
		Zarnok::RegisterNoiseComponentTypes();
		CameraTools::RegisterCameraComponentTypes();
		UI::EquipmentScreen::RegisterTypes();
		UI::RegisterBestiaryTypes();
		UI::RegisterDailyTypes();
		UI::RegisterHeaderTypes();
		UI::RegisterMercsTypes();
		UI::RegisterRanksTypes();
		UI::RegisterProfileTypes();
		UI::RegisterRadiationTypes();
		UI::RegisterRateUsTypes();
		UI::RegisterSettingsTypes();
		UI::RegisterShopTypes();
		RaidServices::RegisterTypes();
		UI::RegisterMainMenuTypes();
		// Raid trees name the unit tasks.
		Zarnok::RegisterAiTaskTypes();
		return true;
	}();
	(void)registered;
}

void AppInitializer::ResetForTests()
{
	// Both marks have to go together: the first lets the next Awake start again, the second
	// withdraws the completion that Run reported at its end.
	isInitialized = false;
	DependencyInjection::GameInitState::Reset();
}

void AppInitializer::Awake()
{
	if (isInitialized)
	{
		Log::Warning(AlreadyInitializedMessage);
		// Destroys the whole object and not just this component, so a second start-up object
		// leaves nothing behind. The return keeps it from touching the settings or starting a
		// second Run.
		platform::core::EngineObject::Destroy(Object());
		return;
	}
	// Set before Run starts, since Run suspends at its waits: another Awake arriving in between
	// must already find the flag set.
	isInitialized = true;
	platform::core::Application::Current().SetSleepTimeout(platform::core::Application::SleepTimeoutNeverSleep);
	platform::core::Time::SetTargetFrameRate(targetFrameRate);
	// Physics advances in steps of about 0.0333 s, 30 per second, whatever targetFrameRate says.
	platform::core::Time::SetFixedDeltaTime(FixedDeltaTime);
	StartRoutine(Run());
}

platform::core::Routine AppInitializer::Run()
{
	Container& container = ContainerHolder::Container();
	// Error handling is set up before the first registration, so resolve errors in the steps below
	// are reported as warnings in the log.
	container.IgnoreResolveErrors = false;
	container.OnErrorLog.AddCallable([](const std::string& message) { Log::Warning(message); });
	// The GUI comes first because later steps resolve IGui: the save-problem box, the request
	// dialogs and the messages.
	Zarnok::UI::RegisterGui(container);
	InitAnalytics();
	InitSignalBus();
	InitResourceLoader();
	InitEngineEventProvider();
	InitSettings();
	bool failed = false;
	// These four steps build on each other: storage needs the configuration and definitions, the
	// services need the opened stack, and the profile request needs the storage. The first
	// exception skips the rest of them.
	try
	{
		InitData();
		InitLocalStorage();
		InitSharedLogicServices();
		InitUserProfile();
	}
	catch (const std::exception& error)
	{
		StartupFailure::Stop(error.what());
		failed = true;
	}
	if (failed)
	{
		// Leaves before the wait below, whose predicate reads sharedLogic: that pointer is still
		// unset when InitData was the step that threw.
		co_return;
	}
	// InitUserProfile only requests the profile. The routine gives control back here until the
	// stack reports it loaded, so frames go on meanwhile.
	co_await platform::core::WaitUntil([this] { return sharedLogic->Stack()->IsProfileLoaded(); });
	// The profile must be written back successfully before any module works on it. Otherwise the
	// start-up ends here, with no game core and no scene switcher.
	if (!sharedLogic->Stack()->SaveLoadedProfile())
	{
		StartupFailure::Stop(UnsaveableProfileText);
		co_return;
	}
	// The core comes first because the steps below use its modules and commands. InitUISingletons
	// must precede InitAppManager, which connects the messages and the flow controller made there.
	MakeSharedLogic();
	InitUISingletons();
	InitGameManagers();

	InitAds();
	// Has to run before InitNetworking, which looks up the AppManager to give it the tutorial
	// matchmaking.
	InitAppManager();
	InitNetworking();
	// The benchmark reports through analytics, so it waits for the flag that the availability
	// callback sets. When no benchmark is due, the start-up goes on without this wait.
	if (NeedsGPUBenchmark())
	{
		co_await platform::core::WaitUntil([this] { return analyticsInitialized->load(); });
		StartGPUBenchmark();
	}
	// Commands can be issued from here on, since MakeSharedLogic has registered the core and its
	// processor.
	Command::CommonModule::RememberAppLaunch();
	// With no reward in the Locked state there is nothing to unlock, and no command is issued.
	if (container.Resolve<Modules::DailyRewardsModule>()->AnyRewardsOfState(Modules::DailyRewardState::Locked))
	{
		Command::DailyRewardsModule::TryUnlockTodaysReward();
	}
	StartAnalyticsHelper();
	// Marked last, so code that acts on this state finds the services of all the steps above in
	// the container.
	DependencyInjection::GameInitState::MarkInitComplete();
}

void AppInitializer::InitAnalytics()
{
	LogStep("InitAnalytics");
	platform::core::Application& application = platform::core::Application::Current();
	analytics = std::make_shared<platform::services::Analytics>(application.PersistentDataPath() /
	                                                            platform::services::Analytics::RecordFileName);
	// The callback captures the flag's pointer and the crash file path, but not this object, so it
	// can run after the start-up object is gone.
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
			// The handlers are installed before the flag is raised: whoever sees true can rely on
			// them being in place. Any other status logs an error and returns with the flag still
			// false.
			platform::services::Analytics::InstallCrashHandlers(crashFile);
			ready->store(true);
		});
	Container& container = ContainerHolder::Container();
	container.RegisterInstance<platform::services::Analytics>(analytics);
	// The manager borrows the service: both live as long as the container serves the manager, past this
	// start-up object, which goes with the initial scene.
	auto telemetry = std::make_shared<TelemetryService>();
	// Started before it is registered, so nobody can resolve a manager that is not yet running.
	telemetry->Manager.Start();
	container.RegisterInstance<LoadingTelemetryManager>(SharedPart(telemetry, &telemetry->Manager));
}

void AppInitializer::InitSignalBus()
{
	LogStep("InitSignalBus");
	ContainerHolder::Container().RegisterInstance<Kuv::SignalBus::SignalBus>(
		std::make_shared<Kuv::SignalBus::SignalBus>());
}

void AppInitializer::InitResourceLoader()
{
	LogStep("InitResourceLoader");
	using Kuv::ResourceLoader::IResourceLoader;
	using Kuv::ResourceLoader::ResourceLoader;
	ContainerHolder::Container().RegisterInstance<IResourceLoader, ResourceLoader>(std::make_shared<ResourceLoader>());
}

void AppInitializer::InitEngineEventProvider()
{
	LogStep("InitEngineEventProvider");
	// The component belongs to its persistent object, so the container gets a Handle to it and not
	// ownership.
	auto& events = CreatePersistent<TavrikLib::Utils::EngineEventsProvider>("EventProvider");
	ContainerHolder::Container().RegisterInstance<TavrikLib::Utils::EngineEventsProvider>(
		platform::core::Handle(events));
}

void AppInitializer::InitSettings()
{
	LogStep("InitSettings");
	const int quality = platform::core::Preferences::Current().GetInt(GraphicsQualityKey, -1);
	// A stored 0 is a real level and is applied; only -1, the default for a missing key, leaves
	// the application's current level alone.
	if (quality != -1)
	{
		platform::core::Application::Current().SetQualityLevel(quality);
	}
	CombatServices::RegisterSettings(ContainerHolder::Container());
}

void AppInitializer::InitData()
{
	LogStep("InitData");
	Container& container = ContainerHolder::Container();
	container.RegisterInstance<AssetsContainer>(std::make_shared<AssetsContainer>());
	// The loaded container is shared: it is registered as a whole, and its Definitions are
	// registered again on their own below.
	auto definitionsContainer =
		std::make_shared<DefinitionsContainer>(DefinitionsContainer::Load(platform::core::Resources::Root()));
	container.RegisterInstance<DefinitionsContainer>(definitionsContainer);
	const std::shared_ptr<Zarnok::Definitions>& definitions = definitionsContainer->Definitions;
	container.RegisterInstance<Zarnok::Definitions>(definitions);
	// The same Definitions object under a second key: code that asks for the interface and code
	// that asks for the class see the same data.
	container.RegisterInstance<TavrikLib::SharedLogic::IGameDefinitions, Zarnok::Definitions>(definitions);

	ClientConfiguration::Register(container);
	// Called for its check alone, as the result is dropped. A configuration problem then shows in
	// this step, inside Run's try block, and not at the later callers that depend on it.
	ClientConfiguration::Require(container);

	InitLocalization(*definitionsContainer);
	// Stands between the localisation and RegisterDefsInContainer, so the definitions have had
	// their post-load processing by the time they are spread over the container.
	definitions->OnAfterDeserialize();
	TavrikLib::SharedLogicBase::RegisterDefsInContainer(definitions, container);
	CombatServices::RegisterStats(container);
}

void AppInitializer::InitLocalization(const DefinitionsContainer& definitionsContainer)
{
	namespace Localization = TavrikLib::Localization;
	using Rows = std::vector<TavrikLib::SharedLogic::Defs::LocalizationDef>;
	Container& container = ContainerHolder::Container();
	const auto& page = definitionsContainer.LocalizationDefContainer;
	container.RegisterInstance<TavrikLib::SharedLogic::Defs::LocalizationDefContainer>(page);
	// The rows are a member of the page, so the registered pointer shares the page's ownership. A
	// holder of the rows alone keeps the page from being freed under them.
	container.RegisterInstance<Rows>(SharedPart(page, &page->LocalizationDef));
	// Preferences and the application's language are both passed in, so they must be ready by now.
	std::shared_ptr<Localization::ZarnokLocalizationData> localization =
		Localization::LocalizationData::Create<Localization::ZarnokLocalizationData>(
			page->LocalizationDef, platform::core::Preferences::Current(),
			platform::core::Application::Current().Language());
	container.RegisterInstance<Localization::ZarnokLocalizationData>(localization);
	// The interface is not a second instance: the function resolves the class on demand. It
	// captures the container by reference, which holds because this is the root container.
	container.RegisterCustom<Localization::ILocalization, Localization::ZarnokLocalizationData>(
		[&container] { return container.Resolve<Localization::ZarnokLocalizationData>(); });
}

void AppInitializer::InitLocalStorage()
{
	LogStep("InitLocalStorage");
	platform::core::Application& application = platform::core::Application::Current();
	Container& container = ContainerHolder::Container();
	// Later steps reach the stack through this pointer, so it must be set before them. The
	// component sits on a persistent object because the game goes on using the stack after the
	// initial scene is gone.
	sharedLogic = &CreatePersistent<SharedLogicServices>("SharedLogicServices");
	SharedLogicStack::Setup setup;
	// A plain pointer into an object the container owns: the configuration has to stay registered
	// while the stack uses it.
	setup.Configuration = &ClientConfiguration::Require(container);
	setup.Definitions = container.Resolve<Zarnok::Definitions>();
	setup.DataDirectory = application.PersistentDataPath();
	setup.AllowDevelopmentCommands = application.IsDevelopmentBuild();
	setup.BuildVersion = application.Version();
	// A storage registered before the start-up is the one played on.
	const std::shared_ptr<SaveSystem::IStorage> registered =
		container.IsRegistred<SaveSystem::IStorage>() ? container.Resolve<SaveSystem::IStorage>() : nullptr;
	// Null when nobody registered a storage, and the stack then supplies its own.
	setup.Storage = registered;
	const std::shared_ptr<SharedLogicStack>& stack = sharedLogic->Stack();
	// The setup is moved away here, which is why the test below reads the separate variable and
	// not setup.Storage.
	stack->OpenStorage(std::move(setup));
	if (registered == nullptr)
	{
		// Only the stack's own storage needs registering; one that came from the container is
		// there already. The pointer keeps the stack alive together with its storage.
		container.RegisterInstance<SaveSystem::IStorage>(SharedPart(stack, stack->Storage()));
	}
}

void AppInitializer::InitSharedLogicServices()
{
	LogStep("InitSharedLogicServices");
	namespace Backend = TavrikLib::Backend;
	Container& container = ContainerHolder::Container();
	DependencyInjection::ContainerExtensions::RegisterComponentSingleton<TavrikLib::Utils::UpdateProvider>(
		container, {}, true);
	if (TavrikLib::Utils::UpdateProvider* updates = container.Resolve<TavrikLib::Utils::UpdateProvider>().get())
	{
		// Connected before StartServices, so the services have their source of updates from the
		// moment they start.
		sharedLogic->DriveWith(*updates);
	}
	const std::shared_ptr<SharedLogicStack>& stack = sharedLogic->Stack();
	// Must precede the registrations below: they read the queue, clock, updater and log from the
	// stack once, as plain pointers, and do not look again.
	stack->StartServices();
	container.RegisterInstance<Backend::RequestQueue>(SharedPart(stack, stack->Queue()));
	container.RegisterCustom<Backend::IPlayerIdProvider, Backend::RequestQueue>(
		[&container] { return container.Resolve<Backend::RequestQueue>(); });
	container.RegisterInstance<Backend::SharedTime>(SharedPart(stack, stack->Time()));
	container.RegisterCustom<Backend::ITimeProvider, Backend::SharedTime>(
		[&container] { return container.Resolve<Backend::SharedTime>(); });
	container.RegisterInstance<TavrikLib::SharedLogic::DefinitionsUpdater>(
		SharedPart(stack, stack->DefinitionsUpdater()));
	container.RegisterInstance<Backend::ServerLog>(SharedPart(stack, stack->ServerLog()));
	// Comes last because the processor is built from the stack's queue and clock and asks for the
	// localisation and definitions registered earlier.
	InitRequestQueueEventProcessor();
}

void AppInitializer::InitRequestQueueEventProcessor()
{
	namespace Backend = TavrikLib::Backend;
	Container& container = ContainerHolder::Container();
	const std::shared_ptr<SharedLogicStack>& stack = sharedLogic->Stack();
	Backend::EventProcessorSettings settings;
	settings.UseLocalState = ClientConfiguration::Require(container).UseLocalState;
	settings.OpenUrl = [](const std::string& url)
	{
		// One spawner serves all links. Being static, it outlives the LinkOpener, which is a
		// temporary that ends with the call.
		static platform::services::PosixProcessSpawner spawner;
		platform::services::LinkOpener(spawner).OpenUrl(url);
	};
	// A blocked session cannot go on: the player starts the client again.
	settings.Restart = [] { platform::core::FrameLoop::RequestQuit(0); };
	// The screen manager, the localisation, the definitions and the queue outlive the processor: it holds them.
	const std::shared_ptr<UI::IGui> gui = container.Resolve<UI::IGui>();
	// The dialogs borrow the GUI by reference, so gui itself has to be kept as well as dialogs.
	const auto dialogs = std::make_shared<UI::GuiRequestDialogs>(*gui);
	const auto localization = container.Resolve<TavrikLib::Localization::ILocalization>();
	const auto definitions = container.Resolve<Zarnok::Definitions>();
	// The processor receives bare references and pointers, and the deleter's captures are what
	// keeps their owners alive. On release the deleter first deletes the processor, and the
	// captured pointers are let go afterwards, so its destructor can still use them. Drop a
	// capture and the matching reference may dangle; make_shared would not do here, as it takes no
	// deleter.
	auto processor = std::shared_ptr<Backend::RequestQueueEventProcessor>(
		new Backend::RequestQueueEventProcessor(std::move(settings), *stack->Queue(), *localization, *dialogs,
	                                            stack->Time(), definitions.get()),
		[gui, dialogs, localization, definitions, stack](Backend::RequestQueueEventProcessor* owned) { delete owned; });
	container.RegisterInstance<Backend::RequestQueueEventProcessor>(processor);
}

void AppInitializer::InitUserProfile()
{
	LogStep("InitUserProfile");
	const std::shared_ptr<SharedLogicStack>& stack = sharedLogic->Stack();
	// Two kinds of trouble are treated differently: an exception from the request ends the
	// start-up, while a damaged or unreadable save is only reported and the start-up continues.
	try
	{
		stack->RequestProfile();
	}
	catch (const std::exception& error)
	{
		const std::string description =
			std::string(IncompatibleSaveDescription) + "\n\n" + " InvalidOperationException: " + error.what();
		Log::Error(std::string(IncompatibleSaveCaption) + ": " + description);
		// The box's OK button quits with exit code 1, which marks a failure, whereas the restart
		// of a blocked session quits with 0.
		ReportSaveProblem(IncompatibleSaveCaption, description, [] { platform::core::FrameLoop::RequestQuit(1); });
		// Passes the same exception on to Run, which stops the start-up. Without it Run would wait
		// for a profile whose request has failed.
		throw;
	}
	const SaveSystem::ProfileStatus status = stack->Storage()->UserProfileStatus();
	if (status == SaveSystem::ProfileStatus::Corrupted || status == SaveSystem::ProfileStatus::ReadError)
	{
		// The empty function gives OK no action of its own, so the player can read the text and
		// carry on.
		ReportSaveProblem(DamagedSaveCaption, DamagedSaveText, {});
	}
}

void AppInitializer::ReportSaveProblem(const char* caption, const std::string& text, std::function<void()> onOk)
{
	// Written first and without conditions, so the text reaches the console even when no GUI could
	// be resolved.
	std::fprintf(stderr, "zarnok: %s: %s\n", caption, text.c_str());
	if (const std::shared_ptr<UI::IGui> gui = ContainerHolder::Container().Resolve<UI::IGui>())
	{
		UI::GenericMessageBoxDef box;
		box.Caption = caption;
		box.Description = text;
		box.ButtonALabel = "OK";
		box.ButtonAAction = std::move(onOk);
		// Leaves the button as the way out, so an action such as quitting cannot be skipped by
		// closing the box.
		box.CantClose = true;
		gui->Show(box);
	}
}

void AppInitializer::MakeSharedLogic()
{
	LogStep("MakeSharedLogic");
	const std::shared_ptr<SharedLogicStack>& stack = sharedLogic->Stack();
	Container& container = ContainerHolder::Container();
	// The core is a part of the stack; this pointer keeps the stack alive for as long as the
	// container serves the core. It is then registered under the class and the interface.
	const std::shared_ptr<SharedLogicCore> core = SharedPart(stack, stack->Core());
	container.RegisterInstance<SharedLogicCore>(core);
	container.RegisterInstance<TavrikLib::SharedLogicBase::ISharedLogic, SharedLogicCore>(core);
	core->RegisterModulesInContainer(container, stack);
	// Made on the first resolve, and again after its component was destroyed.
	SharedLogicStack::RegisterProcessor(container, stack);
	// Set ahead of the wipe command below, the first command this start-up issues.
	TavrikLib::SharedLogicBase::SharedLogicSettings::IsDebug =
		platform::core::Application::Current().IsDevelopmentBuild();
	// A development command: a core that refuses development commands changes nothing.
	Command::MetaModule::DebugWipeDisassembleAttempts();
}

void AppInitializer::InitUISingletons()
{
	LogStep("InitUISingletons");
	Container& container = ContainerHolder::Container();
	// Built with the GUI and localisation only. InitAppManager completes it once the flow
	// controller has its own services.
	auto messages = std::make_shared<UI::Messages>(container.Resolve<UI::IGui>(),
	                                               container.Resolve<TavrikLib::Localization::ILocalization>());
	container.RegisterInstance<UI::Messages>(messages);
	// RegisterTypes names the document types of assets such as TextColorsDesignsContainer, so it
	// has to run before one of them is loaded.
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<UI::TextColorsDesignsContainer>(container);
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<UI::MapsDesignsContainer>(container);
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<UI::HUDMarkersDesignContainer>(container);
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<UI::FloatingTextsDesignsContainer>(container);
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<UI::ModulesTypesDesignContainer>(container);
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<UI::DailyQuestWidgetsDesignsContainer>(container);
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<UI::DailyRewardsWidgetsDesignContainer>(container);
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<UI::RanksRewardsWidgetsDesignsContainer>(container);
	// Its services are handed over once the scene switcher exists (InitAppManager).
	auto& flow = CreatePersistent<UI::FlowController>("FlowController");
	container.RegisterInstance<UI::FlowController>(platform::core::Handle(flow));
}

void AppInitializer::InitGameManagers()
{
	LogStep("InitGameManagers");
	// Definitions and localisation are dereferenced without a test, so InitData must have
	// succeeded before this step.
	Container& container = ContainerHolder::Container();
	// The container keeps both alive for as long as it serves the managers that borrow them.
	CombatServices::RegisterEquipment(container, *container.Resolve<Zarnok::Definitions>(),
	                                  *container.Resolve<TavrikLib::Localization::ILocalization>());
}

void AppInitializer::InitAds()
{
	LogStep("InitAds");
	// The manager takes over the ads service made here and starts from default settings.
	auto& ads = CreatePersistent<AdsManager>("AdsManager", platform::services::RewardedAds::CreateForDesktop(false),
	                                         AdsManagerSettings{});
	ContainerHolder::Container().RegisterInstance<AdsManager>(platform::core::Handle(ads));
}

void AppInitializer::InitAppManager()
{
	LogStep("InitAppManager");
	Container& container = ContainerHolder::Container();
	// The template is optional: with none set, a new object carrying a plain AppManager takes its
	// place.
	auto& appManager = CreateInstance<AppManager>(appManagerTemplate, "AppManager");
	// Both keys lead to the same component, so a switch started through UI::IAppManager shows in
	// IsLoading for holders of the class too.
	container.RegisterInstance<AppManager>(platform::core::Handle(appManager));
	container.RegisterInstance<UI::IAppManager, AppManager>(platform::core::Handle(appManager));
	// The flow controller needs the messages and the messages need the flow controller, so neither
	// can get the other in its constructor. Both are made first in InitUISingletons and joined
	// here, where the AppManager exists as well.
	container.Resolve<UI::FlowController>()->SetServices(container.Resolve<UI::IGui>(),
	                                                     container.Resolve<UI::IAppManager>(),
	                                                     container.Resolve<UI::Messages>());
	container.Resolve<UI::Messages>()->SetServices(container.Resolve<Zarnok::Definitions>(),
	                                               container.Resolve<UI::FlowController>().get());
}

void AppInitializer::InitNetworking()
{
	LogStep("InitNetworking");
	Container& container = ContainerHolder::Container();
	// Comes before the NetworkManager lookup below, and receives DeviceClock, which outlives this
	// object because it has namespace scope.
	RaidServices::Register(container, DeviceClock);
	const std::shared_ptr<AppManager> appManager = container.Resolve<AppManager>();
	if (appManager != nullptr)
	{
		// The AppManager lives for the whole process, so it holds the network manager weakly and
		// does not prolong its life. Once that is gone, lock gives null and the call does nothing.
		appManager->SetTutorialMatchmaking(
			[weak = std::weak_ptr<Networking::NetworkManager>(container.Resolve<Networking::NetworkManager>())]
			{
				if (const auto network = weak.lock())
				{
					network->RunTutorialMatchmaking();
				}
			});
	}
	// Nothing looks this component up, so it is not registered; it does its work from its own
	// persistent object.
	CreatePersistent<ArenaAllocatorResetter>("ArenaAllocatorResetter");
}

bool AppInitializer::NeedsGPUBenchmark()
{
	Container& container = ContainerHolder::Container();
	// Registration is a side effect of this question, so ask it once per start-up. The results are
	// compared with the name of the current graphics device.
	DependencyInjection::ContainerExtensions::RegisterConfigAsset<GPUBenchmarkResults>(container);
	const std::shared_ptr<GPUBenchmarkResults> results = container.Resolve<GPUBenchmarkResults>();
	return GPUBenchmark::ShouldRun(results.get(),
	                               platform::core::Application::Current().GraphicsDeviceName());
}

void AppInitializer::StartGPUBenchmark()
{
	const auto source = platform::core::Resources::Load<platform::core::ObjectTemplate>(GPUBenchmark::TemplatePath);
	// A missing template silently skips the benchmark, and one without the component is logged and
	// skipped. Neither stops the start-up.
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
	// The benchmark borrows both services: the container shares ownership of analytics, and the
	// clock has namespace scope.
	benchmark->SetServices({*analytics, DeviceClock});
}

void AppInitializer::StartAnalyticsHelper()
{
	// A plain pointer is enough for the function below, since the container's registration of the
	// core keeps the stack alive. The statistic module is looked up at each call and not stored.
	SharedLogicCore* core = sharedLogic->Stack()->Core();
	statistics = std::make_shared<GameStatistics>(*analytics,
	                                              [core] { return core->GetModule<Modules::GameStatisticModule>(); });
	// The helper below gets the statistics by reference, so the container's share keeps them alive
	// once this start-up object is gone.
	ContainerHolder::Container().RegisterInstance<GameStatistics>(statistics);
	// "In battle" while the gameplay scene's controller is the active one.
	const auto isInBattle = []
	{
		// Resolved on every call, and the lambda captures nothing, so it does not depend on this
		// object. Without an AppManager the answer is false.
		const std::shared_ptr<AppManager> appManager = ContainerHolder::Container().Resolve<AppManager>();
		return appManager != nullptr && appManager->IsInBattle();
	};
	// Needs MakeSharedLogic to have run: MoneyEventsOf takes the addresses of events inside the
	// core's modules.
	auto& helper = CreatePersistent<AnalyticsHelper>("AnalyticsHelper", *statistics, isInBattle, DeviceClock,
	                                                 MoneyEventsOf(*core));
	ContainerHolder::Container().RegisterInstance<AnalyticsHelper>(platform::core::Handle(helper));
}

} // namespace Zarnok
