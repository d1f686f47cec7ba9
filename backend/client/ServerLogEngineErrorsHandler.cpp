/*
 * Gathers error texts from the engine log and posts them as one JSON pack per interval. The
 * constructor subscribes HandleLog, which fills the errors vector; Update, called from the frame
 * loop, turns the vector into a pack, empties it and sends it.
 */
#include "backend/client/ServerLogEngineErrorsHandler.h"

#include "platform/core/Clock.h"
#include "platform/http/IHttpTransport.h"

#include <nlohmann/json.hpp>

namespace TavrikLib::Backend
{

ServerLogEngineErrorsHandler::ServerLogEngineErrorsHandler(std::string logServer, std::string game,
                                                           platform::http::IHttpTransport& httpTransport,
                                                           const platform::core::IClock& realTimeClock)
	: url(std::move(logServer) + EndpointName)
	, gameName(std::move(game))
	, transport(httpTransport)
	, realTime(realTimeClock)
	, startNanoseconds(realTimeClock.Nanoseconds())
{
	// The lambda holds a raw this pointer, so the destructor has to remove the listener with the
	// id kept here.
	listener =
		platform::core::Log::AddMainThreadListener([this](const platform::core::LogMessage& line) { HandleLog(line); });
}

ServerLogEngineErrorsHandler::~ServerLogEngineErrorsHandler()
{
	platform::core::Log::RemoveListener(listener);
}

void ServerLogEngineErrorsHandler::HandleLog(const platform::core::LogMessage& line)
{
	if (line.Level == platform::core::LogLevel::Error || line.Level == platform::core::LogLevel::Exception)
	{
		errors.push_back(line.Message);
	}
}

void ServerLogEngineErrorsHandler::Update()
{
	const double now = Now();
	if (now < nextPostAt)
	{
		return;
	}
	// Set before the empty check and counted from now, so a quiet interval also uses up its turn
	// and a long frame is not followed by catch-up posts.
	nextPostAt = now + PostInterval;
	if (errors.empty())
	{
		return;
	}
	const std::string json = ToJson(gameName, errors);
	errors.clear();
	platform::http::HttpRequestInfo info;
	info.Url = url;
	info.ContentType = "application/json";
	info.Body.assign(json.begin(), json.end());
	transport.Send(std::move(info));
}

std::string ServerLogEngineErrorsHandler::ToJson(std::string_view game, const std::vector<std::string>& errors)
{
	// ordered_json keeps insertion order, so Game is written before Errors; plain json would sort
	// the keys and put Errors first.
	nlohmann::ordered_json pack;
	pack["Game"] = std::string(game);
	pack["Errors"] = errors;
	// Engine lines may carry cut UTF-8; replace rather than throw.
	return pack.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

double ServerLogEngineErrorsHandler::Now() const
{
	return platform::core::NanosecondsToSeconds(realTime.Nanoseconds() - startNanoseconds);
}

} // namespace TavrikLib::Backend
