#pragma once

#include "backend/client/IRequestDialogs.h"
#include "libs/utils/Event.h"
#include "platform/runtime/Ticks.h"

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace S
{
struct Response;
struct DataCollection;
struct DefsData;
} // namespace S
namespace Zarnok
{
class Definitions;
}
namespace TavrikLib::Localization
{
class ILocalization;
}

namespace TavrikLib::Backend
{

class ITimeProvider;
class RequestQueue;

/// Settings of the result handling.
struct EventProcessorSettings
{
	/// Local profile only: nothing is subscribed.
	bool UseLocalState = false;
	bool IsIos = false;
	std::string IosMarketUrl = "https://apps.apple.com/app/zarnok";
	std::string AndroidMarketUrl = "https://play.google.com/store/apps/details?id=com.zarnok";
	/// Template of every dialog but the definitions one (a box able to show the identity); empty: the default.
	std::string PlayerIdTemplate;
	/// Opens a store page in the system browser.
	std::function<void(const std::string&)> OpenUrl;
	/// Button A of the blocking dialogs: restarts (or quits) the application. None leaves the button inert.
	std::function<void()> Restart;
};

/// Turns what the request queue reports into dialogs. The first blocking event (a failed reply, a shared-logic
/// exception, definitions pushed during play, a maintenance start) freezes the queue and shows one dialog that
/// cannot be closed: with the queue frozen nothing more can reach the backend, so play must not go on. A lost
/// connection shows a retry box; an announced maintenance counts down in a status line. Main thread only.
class RequestQueueEventProcessor
{
public:
	/// Raised by the command processor with the message of a critical shared-logic exception.
	static Event<const std::string&> OnSharedLogicExceptionEvent;

	/// Subscribes to `queue` and the static event (unless local state). Everything is borrowed; `time` and
	/// `clientDefinitions` (the catalogue RequestServerDefs compares with) may be null.
	RequestQueueEventProcessor(EventProcessorSettings settings, RequestQueue& queue,
	                           const Localization::ILocalization& localization, IRequestDialogs& dialogs,
	                           ITimeProvider* time, const Zarnok::Definitions* clientDefinitions = nullptr);
	virtual ~RequestQueueEventProcessor();
	RequestQueueEventProcessor(const RequestQueueEventProcessor&) = delete;
	RequestQueueEventProcessor& operator=(const RequestQueueEventProcessor&) = delete;

	/// True from the first blocking event to the end of the process.
	bool CriticalError() const { return criticalError; }
	/// Time left until the announced maintenance; none when none is announced or no time provider is set.
	std::optional<platform::runtime::TimeSpan> TimeToMaintenance();
	/// Frame update: the maintenance countdown.
	void Update();

	void OnFailedRequest(const S::Response* response, const std::exception& error);
	void OnConnectionProblem(const S::Response* response, const std::exception& error);
	void OnConnectionRestored(const S::Response& response, const S::DataCollection& envelope);
	void OnDefsUpdated(const S::DefsData& defs);
	void TryShowMaintenanceMessagebox();
	void ShowOldVersionDialog();
	/// Development builds only (nothing otherwise): asks the backend for its definitions on the serial list;
	/// OnDefsReceived compares them with the client's. Without client definitions logs an error and sends nothing.
	void RequestServerDefs();
	/// Logs the error "Definitions '<field>' are different on client and server" for every table of the reply's
	/// definitions that differs from the client's; a reply that does not read logs that instead.
	void OnDefsReceived(const S::Response& response, const S::DataCollection& envelope);

	virtual void OnSharedLogicException(const std::string& message);
	virtual void ShowWrongSessionMessagebox(const std::string& code);
	virtual void ShowBannedMessage(const std::string& reason);
	virtual void ShowDefaultCriticalServerError(const std::string& message);
	virtual void ShowMaintenanceMessagebox();
	virtual void ShowNoResponse(const std::exception& error);
	virtual void HashCheckMismatch(const std::string& debugInfo);
	virtual void ShowOldVersionAndroid();
	virtual void ShowOldVersionIos();
	virtual void ShowConnectionProblem();
	virtual void ShowDefenitionsUpdatedMessage();
	virtual void CloseConnectionProblemMessage();
	virtual void TryShowStatusMessage();
	virtual void HideStatusMessage();
	virtual void UpdateStatusMessageText(const std::string& text);
	/// IosMarketUrl on iOS, AndroidMarketUrl elsewhere.
	virtual const std::string& PlatformMarketUri() const;

private:
	/// Sets the critical flag and freezes the queue; false when a blocking event came earlier.
	bool BeginBlocking();
	RequestDialog BlockingBox(const char* captionKey, std::string description) const;
	void ShowOldVersion(const char* descriptionKey);

	EventProcessorSettings settings;
	RequestQueue& queue;
	const Localization::ILocalization& localization;
	IRequestDialogs& dialogs;
	ITimeProvider* time;
	const Zarnok::Definitions* clientDefinitions;
	bool subscribed = false;
	bool criticalError = false;
	std::optional<platform::runtime::DateTime> maintenanceBeginTimestamp;
	/// Id of the open connection-problem box; 0 when none.
	int connectionProblemMessageBox = 0;
	bool statusShown = false;
	bool maintenanceStarted = false;
};

} // namespace TavrikLib::Backend
