#include "backend/client/RequestQueueEventProcessor.h"

#include "backend/client/ITimeProvider.h"
#include "backend/client/RequestQueue.h"
#include "backend/client/ResponseCodeName.h"
#include "backend/protocol/HashMismatchInfo.h"
#include "libs/utils/FormatTime.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/runtime/Format.h"
#include "shared_logic/engine/definitions/DefinitionsUtils.h"
#include "shared_logic/engine/definitions/ILocalization.h"
#include "shared_logic/modules/records/WireCodec.h"

namespace TavrikLib::Backend
{
namespace
{

using platform::core::Log;
using platform::runtime::BindMethod;

} // namespace

Event<const std::string&> RequestQueueEventProcessor::OnSharedLogicExceptionEvent;

RequestQueueEventProcessor::RequestQueueEventProcessor(EventProcessorSettings processorSettings,
                                                       RequestQueue& requestQueue,
                                                       const Localization::ILocalization& texts,
                                                       IRequestDialogs& requestDialogs, ITimeProvider* timeProvider,
                                                       const Zarnok::Definitions* definitions)
	: settings(std::move(processorSettings))
	, queue(requestQueue)
	, localization(texts)
	, dialogs(requestDialogs)
	, time(timeProvider)
	, clientDefinitions(definitions)
{
	if (settings.UseLocalState)
	{
		return;
	}
	subscribed = true;
	queue.OnFailed += BindMethod<&RequestQueueEventProcessor::OnFailedRequest>(this);
	queue.OnConnectionProblem += BindMethod<&RequestQueueEventProcessor::OnConnectionProblem>(this);
	queue.OnComplete += BindMethod<&RequestQueueEventProcessor::OnConnectionRestored>(this);
	queue.OnDefUpdate += BindMethod<&RequestQueueEventProcessor::OnDefsUpdated>(this);
	OnSharedLogicExceptionEvent += BindMethod<&RequestQueueEventProcessor::OnSharedLogicException>(this);
}

RequestQueueEventProcessor::~RequestQueueEventProcessor()
{
	if (!subscribed)
	{
		return;
	}
	queue.OnFailed -= BindMethod<&RequestQueueEventProcessor::OnFailedRequest>(this);
	queue.OnConnectionProblem -= BindMethod<&RequestQueueEventProcessor::OnConnectionProblem>(this);
	queue.OnComplete -= BindMethod<&RequestQueueEventProcessor::OnConnectionRestored>(this);
	queue.OnDefUpdate -= BindMethod<&RequestQueueEventProcessor::OnDefsUpdated>(this);
	OnSharedLogicExceptionEvent -= BindMethod<&RequestQueueEventProcessor::OnSharedLogicException>(this);
}

std::optional<platform::runtime::TimeSpan> RequestQueueEventProcessor::TimeToMaintenance()
{
	if (!maintenanceBeginTimestamp || time == nullptr)
	{
		return std::nullopt;
	}
	return platform::runtime::TimeSpan(maintenanceBeginTimestamp->Ticks() - time->Now().Ticks());
}

bool RequestQueueEventProcessor::BeginBlocking()
{
	if (criticalError)
	{
		return false;
	}
	criticalError = true;
	queue.Freeze();
	return true;
}

RequestDialog RequestQueueEventProcessor::BlockingBox(const char* captionKey, std::string description) const
{
	RequestDialog def;
	def.Caption = localization.Get(captionKey);
	def.Description = std::move(description);
	def.AutoHide = false;
	def.CantClose = true;
	def.ButtonAction = settings.Restart;
	if (!settings.PlayerIdTemplate.empty())
	{
		def.Template = settings.PlayerIdTemplate;
	}
	return def;
}

void RequestQueueEventProcessor::OnFailedRequest(const S::Response* response, const std::exception& error)
{
	// Only the safe summary: tokens, profiles and server states never reach the log.
	Log::Warning("TaskInitRequestQueue: " + (response != nullptr ? S::DescribeForLog(*response) : "no response") + " " +
	             error.what());
	if (!BeginBlocking())
	{
		return;
	}
	if (response == nullptr)
	{
		// Unreachable from the queue (a failed reply always carries its response); kept for other raisers.
		ShowNoResponse(error);
		return;
	}
	using enum S::ResponseCode;
	switch (response->ResponseCode)
	{
		case HASH_CHECK_FAILED:
		{
			const std::string debugInfo = response->DebugInfo.value_or("");
			if (const auto info = S::HashMismatchInfoFromJson(debugInfo))
			{
				Log::Warning("Hash mismatch: server state " + std::to_string(info->Server.value_or("").size()) +
				             " chars, client state " + std::to_string(info->Client.value_or("").size()) + " chars");
			}
			HashCheckMismatch(debugInfo);
			return;
		}
		case WRONG_CLIENT_VERSION:
			ShowOldVersionDialog();
			return;
		case LOST_COMMANDS:
		case WRONG_SESSION:
			ShowWrongSessionMessagebox(ResponseCodeName(response->ResponseCode));
			return;
		case SERVER_MAINTENANCE:
			ShowMaintenanceMessagebox();
			return;
		case BANNED:
			ShowBannedMessage(response->DebugInfo.value_or(""));
			return;
		default:
			ShowDefaultCriticalServerError(error.what());
			return;
	}
}

void RequestQueueEventProcessor::OnConnectionProblem(const S::Response*, const std::exception&)
{
	if (connectionProblemMessageBox == 0)
	{
		ShowConnectionProblem();
	}
}

void RequestQueueEventProcessor::OnConnectionRestored(const S::Response& response, const S::DataCollection&)
{
	if (response.MaintenanceTimestamp > 0)
	{
		maintenanceBeginTimestamp = platform::runtime::DateTime::FromTicks(response.MaintenanceTimestamp);
		const auto left = TimeToMaintenance();
		if (left && left->Ticks() > 0)
		{
			Log::Info("Maintenance begin in " + Utils::FormatTime::Format(*left));
		}
		else if (left)
		{
			TryShowMaintenanceMessagebox();
		}
	}
	else if (maintenanceBeginTimestamp && !maintenanceStarted)
	{
		// The server withdrew its announcement.
		maintenanceBeginTimestamp.reset();
		HideStatusMessage();
	}
	CloseConnectionProblemMessage();
}

void RequestQueueEventProcessor::Update()
{
	const auto left = TimeToMaintenance();
	if (!left || maintenanceStarted)
	{
		return;
	}
	TryShowStatusMessage();
	if (left->Ticks() < 0)
	{
		maintenanceStarted = true;
		TryShowMaintenanceMessagebox();
		HideStatusMessage();
		return;
	}
	UpdateStatusMessageText(
		platform::runtime::Format(localization.Get("SystemMaintenanceBeginsIn"), Utils::FormatTime::Format(*left)));
}

void RequestQueueEventProcessor::OnDefsUpdated(const S::DefsData&)
{
	if (BeginBlocking())
	{
		ShowDefenitionsUpdatedMessage();
	}
}

void RequestQueueEventProcessor::RequestServerDefs()
{
	if (!platform::core::Application::Current().IsDevelopmentBuild())
	{
		return;
	}
	if (clientDefinitions == nullptr)
	{
		Log::Error("Please register IGameDefinitions in ContainerHolder.Container. Use something like that: "
		           "container.RegisterCustom<IGameDefinitions>(() => container.Resolve<DefinitionsContainer>().Defs);");
		return;
	}
	S::Request header;
	header.DefsRequest.emplace();
	queue.SendRequest(
		"DefsRequest", std::move(header),
		[this](const S::Response& response, const S::DataCollection& envelope) { OnDefsReceived(response, envelope); },
		std::nullopt, std::nullopt, false);
}

void RequestQueueEventProcessor::OnDefsReceived(const S::Response&, const S::DataCollection& envelope)
{
	Zarnok::Definitions server;
	try
	{
		const std::vector<uint8_t> noBytes;
		SharedLogic::DefinitionsUtils::UpdateDefinitions(
			Wire::DecodeOrThrow<S::DefsData>(envelope.Data ? *envelope.Data : noBytes), server);
	}
	catch (const std::exception& error)
	{
		Log::Error(std::string("The server's definitions cannot be read: ") + error.what());
		return;
	}
	for (const std::string& field : SharedLogic::DefinitionsUtils::DifferentTables(*clientDefinitions, server))
	{
		Log::Error(platform::runtime::Format("Definitions '{0}' are different on client and server", field));
	}
}

void RequestQueueEventProcessor::TryShowMaintenanceMessagebox()
{
	if (BeginBlocking())
	{
		ShowMaintenanceMessagebox();
	}
}

void RequestQueueEventProcessor::ShowOldVersionDialog()
{
	if (settings.IsIos)
	{
		ShowOldVersionIos();
	}
	else
	{
		ShowOldVersionAndroid();
	}
}

void RequestQueueEventProcessor::OnSharedLogicException(const std::string& message)
{
	if (BeginBlocking())
	{
		dialogs.ShowDialog(BlockingBox("SystemErrorException", message));
	}
}

void RequestQueueEventProcessor::ShowWrongSessionMessagebox(const std::string& code)
{
	dialogs.ShowDialog(
		BlockingBox("SystemServerErrorProcessingRequest",
	                localization.Get("SystemServerErrorWrongSession") + platform::runtime::Format(" ({0})", code)));
}

void RequestQueueEventProcessor::ShowBannedMessage(const std::string& reason)
{
	const std::string text =
		localization.Get(reason.empty() ? "SystemUserBannedNoReasonDesc" : "SystemUserBannedDesc") +
		"\nID=" + queue.PlayerId().ToString() + ".";
	dialogs.ShowDialog(BlockingBox("SystemUserBannedCaption", platform::runtime::Format(text, reason)));
}

void RequestQueueEventProcessor::ShowDefaultCriticalServerError(const std::string& message)
{
	dialogs.ShowDialog(BlockingBox("SystemServerErrorProcessingRequest", message));
}

void RequestQueueEventProcessor::ShowMaintenanceMessagebox()
{
	dialogs.ShowDialog(
		BlockingBox("SystemServerMaintenanceCaption", localization.Get("SystemServerMaintenanceDescription")));
}

void RequestQueueEventProcessor::ShowNoResponse(const std::exception& error)
{
	dialogs.ShowDialog(BlockingBox("SystemErrorNoServerResponse", error.what()));
}

void RequestQueueEventProcessor::HashCheckMismatch(const std::string&)
{
	dialogs.ShowDialog(BlockingBox("SystemErrorHashMismatch", localization.Get("SystemErrorHashMismatchDescription")));
}

void RequestQueueEventProcessor::ShowOldVersion(const char* descriptionKey)
{
	RequestDialog def = BlockingBox("SystemErrorWrongVersionCaption", localization.Get(descriptionKey));
	def.ButtonLabel = localization.Get("SystemErrorWrongVersionUpdate");
	def.ButtonAction = [this]
	{
		if (settings.OpenUrl)
		{
			settings.OpenUrl(PlatformMarketUri());
		}
	};
	def.ShowIdentity = true;
	dialogs.ShowDialog(def);
}

void RequestQueueEventProcessor::ShowOldVersionAndroid()
{
	ShowOldVersion("SystemErrorWrongVersionAndroid");
}

void RequestQueueEventProcessor::ShowOldVersionIos()
{
	ShowOldVersion("SystemErrorWrongVersionIos");
}

void RequestQueueEventProcessor::ShowConnectionProblem()
{
	RequestDialog def;
	def.Caption = localization.Get("SystemConnectionProblemCaption");
	def.Description = localization.Get("SystemConnectionProblemDescription");
	def.ButtonLabel = localization.Get("SystemConnectionProblemRetry");
	def.AutoHide = false;
	if (!settings.PlayerIdTemplate.empty())
	{
		def.Template = settings.PlayerIdTemplate;
	}
	def.ButtonAction = [this]
	{
		queue.TryToConnectImmediately();
		CloseConnectionProblemMessage();
	};
	connectionProblemMessageBox = dialogs.ShowDialog(def);
}

void RequestQueueEventProcessor::ShowDefenitionsUpdatedMessage()
{
	RequestDialog def;
	def.Caption = localization.Get("SystemDefinitionsUpdateCaption");
	def.Description = localization.Get("SystemDefinitionsUpdateDescription");
	// Blocking like the others: the queue is frozen from here on.
	def.CantClose = true;
	def.ButtonAction = settings.Restart;
	dialogs.ShowDialog(def);
}

void RequestQueueEventProcessor::CloseConnectionProblemMessage()
{
	if (connectionProblemMessageBox != 0)
	{
		dialogs.CloseDialog(connectionProblemMessageBox);
		connectionProblemMessageBox = 0;
	}
}

void RequestQueueEventProcessor::TryShowStatusMessage()
{
	if (!statusShown)
	{
		statusShown = dialogs.ShowStatusLine();
	}
}

void RequestQueueEventProcessor::HideStatusMessage()
{
	if (statusShown)
	{
		dialogs.CloseStatusLine();
		statusShown = false;
	}
}

void RequestQueueEventProcessor::UpdateStatusMessageText(const std::string& text)
{
	if (statusShown)
	{
		dialogs.SetStatusText(text);
	}
}

const std::string& RequestQueueEventProcessor::PlatformMarketUri() const
{
	return settings.IsIos ? settings.IosMarketUrl : settings.AndroidMarketUrl;
}

} // namespace TavrikLib::Backend
