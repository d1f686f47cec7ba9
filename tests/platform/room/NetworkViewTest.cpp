/*
 * Tests the objects that networked views are built from: a stream that replays values in write
 * order, a view that derives its owner from its id and dispatches calls by name, and the link
 * between views and a RoomClient. The client and its views refer to each other without ownership,
 * so either side may be destroyed first and must detach from the other.
 */
#include "platform/room/NetworkView.h"

#include "platform/room/RoomClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace platform::room
{
namespace
{

TEST(ViewStream, ReadsValuesInWriteOrderAndNothingPastTheEnd)
{
	ViewStream writing;
	EXPECT_TRUE(writing.IsWriting());
	writing.SendNext(std::vector<uint8_t>{1});
	writing.SendNext(std::vector<uint8_t>{2, 3});
	// Receiving from a stream in writing mode yields an empty value instead of the first item
	// sent.
	EXPECT_TRUE(writing.ReceiveNext().empty());

	ViewStream reading(writing.Values());
	EXPECT_FALSE(reading.IsWriting());
	EXPECT_EQ(reading.ReceiveNext().size(), 1u);
	const auto second = reading.ReceiveNext();
	ASSERT_EQ(second.size(), 2u);
	EXPECT_EQ(second[1], 3);
	EXPECT_TRUE(reading.ReceiveNext().empty());
}

TEST(NetworkView, OwnerComesFromTheIdAndRpcsResolveOnlyRegisteredNames)
{
	struct Case
	{
		int32_t viewId;
		int32_t owner;
	};
	// The owner is the id divided by 1000, rounded down: 999 gives 0 and 12001 gives 12. None of
	// these views is registered with a client, so IsMine() is false whatever the owner.
	for (const Case& testCase : std::vector<Case>{{5, 0}, {999, 0}, {1001, 1}, {2999, 2}, {12001, 12}})
	{
		NetworkView view;
		view.SetViewId(testCase.viewId);
		EXPECT_EQ(view.OwnerActor(), testCase.owner) << testCase.viewId;
		EXPECT_FALSE(view.IsMine());
	}

	NetworkView view;
	int calls = 0;
	view.RegisterRpc("Hit",
	                 [&calls](std::span<const RpcArgument> arguments, const MessageInfo& info)
	                 {
						 calls += std::get<int32_t>(arguments[0]);
						 EXPECT_EQ(info.SenderActor, 2);
					 });
	MessageInfo info;
	info.SenderActor = 2;
	const std::vector<RpcArgument> arguments = {int32_t{5}};
	EXPECT_TRUE(view.InvokeRpc("Hit", arguments, info));
	EXPECT_FALSE(view.InvokeRpc("hit", arguments, info));
	EXPECT_FALSE(view.InvokeRpc("", arguments, info));
	// The handler adds its argument, so 5 proves that it ran exactly once and that the two failed
	// lookups, one differing only in case, did not reach it.
	EXPECT_EQ(calls, 5);
}

TEST(NetworkView, ADestroyedViewLeavesItsClientAndADestroyedClientLeavesItsViews)
{
	auto client = std::make_unique<RoomClient>();
	{
		NetworkView first;
		first.SetViewId(7);
		ASSERT_TRUE(client->RegisterView(first));
	}
	// The id is free again once its view is gone.
	NetworkView second;
	second.SetViewId(7);
	EXPECT_TRUE(client->RegisterView(second));

	auto survivor = std::make_unique<NetworkView>();
	survivor->SetViewId(8);
	ASSERT_TRUE(client->RegisterView(*survivor));
	// The views no longer reach the destroyed client (a sanitizer build reports any access).
	client.reset();
	// With its client gone the view must answer from its own state. Destroying it afterwards must
	// not try to unregister.
	EXPECT_FALSE(survivor->IsMine());
	survivor.reset();
}

} // namespace
} // namespace platform::room
