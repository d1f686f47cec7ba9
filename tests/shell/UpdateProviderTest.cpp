/*
 * Checks that UpdateProvider raises its event once per frame while enabled, and how its list of
 * subscribers behaves when it changes. Handlers append to a log, and the tests compare the log
 * after stepping the frame loop by hand.
 */
#include "shell/core/UpdateProvider.h"

#include "platform/core/HeadlessApp.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using TavrikLib::Utils::IUpdateProvider;
using TavrikLib::Utils::UpdateProvider;

class UpdateProviderTest : public testing::Test
{
protected:
	std::vector<std::string> calls; // outlives the app
	platform::core::HeadlessApp app;
	// Members are initialised in declaration order, so the app exists before this creates a scene
	// object.
	UpdateProvider& provider = platform::core::SceneObject::Create("Updates").AddComponent<UpdateProvider>();
};

TEST_F(UpdateProviderTest, RaisesOncePerFrameWhileEnabled)
{
	IUpdateProvider& service = provider;
	service.SubscribeOnUpdate(IUpdateProvider::Handler::FromCallable([this] { calls.push_back("tick"); }));
	app.Step();
	app.Step();
	EXPECT_EQ(calls.size(), 2u);
	provider.SetEnabled(false);
	app.Step();
	EXPECT_EQ(calls.size(), 2u);
	provider.SetEnabled(true);
	app.Step();
	EXPECT_EQ(calls.size(), 3u);
}

TEST_F(UpdateProviderTest, ASubscriberThatLeavesDuringTheRaiseRunsThatFrameOnly)
{
	// Declared before the lambda and captured by reference, because the handler to remove is known
	// only once AddCallable returns.
	IUpdateProvider::Handler leaving;
	leaving = provider.OnUpdate.AddCallable(
		[this, &leaving]
		{
			calls.push_back("leaving");
			provider.UnsubscribeOnUpdate(leaving);
		});
	provider.OnUpdate.AddCallable([this] { calls.push_back("staying"); });
	app.Step();
	app.Step();
	EXPECT_EQ(calls, (std::vector<std::string>{"leaving", "staying", "staying"}));
}

TEST_F(UpdateProviderTest, UnsubscribingRemovesTheLastEqualEntry)
{
	const auto handler = IUpdateProvider::Handler::FromCallable([this] { calls.push_back("twice"); });
	provider.SubscribeOnUpdate(handler);
	provider.SubscribeOnUpdate(handler);
	app.Step();
	EXPECT_EQ(calls.size(), 2u);
	// One call removes one entry. The other still runs, so the count goes from 2 to 3, and
	// removing an unknown handler changes nothing.
	provider.UnsubscribeOnUpdate(handler);
	provider.UnsubscribeOnUpdate(IUpdateProvider::Handler::FromCallable([] {})); // never subscribed
	app.Step();
	EXPECT_EQ(calls.size(), 3u);
}

} // namespace
