/*
 * Checks the helper functions for layer masks, vectors, sequences and remote calls, together with
 * the registry that dispatches incoming calls by name. Outgoing calls end in a recording view that
 * turns each one into a short string, and failures are read from the captured log.
 */
#include "match/net/Extensions.h"

#include "platform/core/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using Zarnok::Tools::Extensions;
using namespace Zarnok::Networking;

namespace
{

// Stands in for a network view and keeps the order of calls, so one comparison covers method,
// target and parameter count.
struct RecordingView final : INetworkView
{
	void RPC(RpcMethod method, RpcTarget target, std::span<const RpcParameter> parameters) override
	{
		Calls.push_back(std::string(method.Name) + (target == RpcTarget::All ? "/all/" : "/others/") +
		                std::to_string(parameters.size()));
	}
	// Writes the actor number where the other overload writes all or others, so the text shows
	// which overload was chosen.
	void RPC(RpcMethod method, int32_t targetActor, std::span<const RpcParameter> parameters) override
	{
		Calls.push_back(std::string(method.Name) + "/" + std::to_string(targetActor) + "/" +
		                std::to_string(parameters.size()));
	}
	std::vector<std::string> Calls;
};

TEST(Extensions, LayerMasks)
{
	const uint32_t bits0And8 = (1u << 0) | (1u << 8);
	struct Case
	{
		uint32_t Mask;
		int32_t Layer;
		bool Expected;
	};
	// The layer number wraps at 32: 40 & 31 is 8, so it tests bit 8, and -1 & 31 is 31, so it
	// tests the top bit.
	for (const Case& c :
	     {Case{bits0And8, 8, true}, Case{bits0And8, 40, true}, Case{bits0And8, 1, false}, Case{0x80000000u, 31, true},
	      Case{0x80000000u, -1, true}, Case{bits0And8, -1, false}, Case{0, 0, false}})
	{
		EXPECT_EQ(Extensions::Contains(c.Mask, c.Layer), c.Expected) << c.Mask << " layer " << c.Layer;
	}
	EXPECT_TRUE(Extensions::Contains(1u << 4, "Units"));
	EXPECT_FALSE(Extensions::Contains(1u << 4, "Bush"));
	EXPECT_TRUE(Extensions::Contains(0x80000000u, "NoSuchLayer")) << "an unknown name tests bit 31";
	EXPECT_FALSE(Extensions::Contains(1u << 4, "NoSuchLayer"));
}

TEST(Extensions, VectorsAndSequences)
{
	const platform::math::Vector3 v{1.0f, 2.0f, 3.0f};
	EXPECT_EQ(Extensions::ToVector2XY(v), (platform::math::Vector2{1.0f, 2.0f}));
	EXPECT_EQ(Extensions::ToVector2XZ(v), (platform::math::Vector2{1.0f, 3.0f}));
	EXPECT_EQ(Extensions::ToVector3XZ({4.0f, 5.0f}), (platform::math::Vector3{4.0f, 0.0f, 5.0f}));

	using Keyed = std::pair<char, int>;
	const std::vector<Keyed> maxCase = {{'a', 3}, {'b', 5}, {'c', 5}};
	const std::vector<Keyed> minCase = {{'a', 2}, {'b', 2}};
	const auto key = [](const Keyed& entry) { return entry.second; };
	// The maximum is replaced only by a strictly greater key: b with 5 beats a with 3, and c with
	// 5 does not displace b.
	EXPECT_EQ(Extensions::MaxObject(&maxCase, key).first, 'b') << "ties keep the earliest";
	EXPECT_EQ(Extensions::MinObject(&minCase, key).first, 'a');
	const std::vector<Keyed> empty;
	const std::vector<Keyed>* missing = nullptr;
	EXPECT_THROW(Extensions::MaxObject(missing, key), std::invalid_argument);
	try
	{
		Extensions::MinObject(&empty, key);
		FAIL();
	}
	catch (const std::logic_error& error)
	{
		// The message is compared because the null case's std::invalid_argument is itself a
		// std::logic_error and would land in this handler too.
		EXPECT_EQ(std::string(error.what()), "Sequence is empty.");
	}

	EXPECT_TRUE(Extensions::IsNullOrEmpty(&empty));
	EXPECT_TRUE(Extensions::IsNullOrEmpty(missing));
	EXPECT_FALSE(Extensions::IsNullOrEmpty(&minCase));

	std::vector<int> values = {1, 2, 3};
	int sum = 0;
	// Comparing addresses shows that the container itself is returned, not a copy, so calls can be
	// chained.
	EXPECT_EQ(&Extensions::ForEach(values, [&](int value) { sum += value; }), &values);
	EXPECT_EQ(sum, 6);
	EXPECT_THROW(Extensions::ForEach(values,
	                                 [](int value)
	                                 {
										 if (value == 2)
											 throw std::runtime_error("stop");
									 }),
	             std::runtime_error);
}

TEST(Extensions, RemoteCalls)
{
	// The errors below are provoked on purpose, so they are kept off the console and read through
	// the capture. The last line turns the console back on for later tests.
	platform::core::Log::SetConsoleEnabled(false);
	platform::core::LogCapture log;
	RecordingView view;
	const RpcParameter on[] = {true};
	Extensions::RPC(&view, RpcMethods::SingleShotRPC, RpcTarget::All, {});
	Extensions::RPC(&view, RpcMethods::SetFireIsOn, RpcTarget::Others, on);
	Extensions::RPC(&view, RpcMethods::AttackRPC, 3, {});
	EXPECT_EQ(view.Calls, (std::vector<std::string>{"SingleShotRPC/all/0", "SetFireIsOn/others/1", "AttackRPC/3/0"}));

	// A null view is tolerated: the call is dropped and logged with the method's name.
	Extensions::RPC(nullptr, RpcMethods::ReloadRPC, RpcTarget::All, {});
	EXPECT_TRUE(log.Contains(platform::core::LogLevel::Error, "Cant send RPC <b>ReloadRPC</b>"));

	RpcRegistry registry;
	std::vector<bool> fireStates;
	// The handler reads the first parameter as a bool without checking the count, so a dispatch to
	// it has to bring one.
	registry.Register(RpcMethods::SetFireIsOn,
	                  RpcRegistry::Handler::FromCallable([&](std::span<const RpcParameter> parameters)
	                                                     { fireStates.push_back(std::get<bool>(parameters[0])); }));
	EXPECT_TRUE(registry.Dispatch("SetFireIsOn", on));
	EXPECT_EQ(fireStates, (std::vector<bool>{true}));
	// Four ways to miss: a known method without a handler, an unknown name, an empty one, and the
	// registered name in the wrong case.
	for (const char* name : {"ReloadRPC", "Destroy", "", "setfireison"})
	{
		// Without clearing, the warning from the previous name would satisfy the check for this
		// one.
		log.Clear();
		EXPECT_FALSE(registry.Dispatch(name, on)) << name;
		EXPECT_TRUE(log.Contains(platform::core::LogLevel::Warning, "dropped remote call")) << name;
	}
	EXPECT_EQ(fireStates.size(), 1u);
	platform::core::Log::SetConsoleEnabled(true);
}

} // namespace
