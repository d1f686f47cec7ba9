/*
 * Compares a component cast that remembers offsets with dynamic_cast, and checks the helpers that
 * visit or find components by type. One object carries a mix of classes that implement the
 * interfaces not at all, alone, together or through a base class. Because the interfaces lie at
 * different places in these classes, an offset learned from one class and applied to another would
 * give a wrong pointer.
 */
#include "platform/ui/ComponentCast.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::ui
{
namespace
{

// Interfaces that sit at different offsets inside the components that implement them.
struct IFirst
{
	virtual ~IFirst() = default;
	virtual int First() const = 0;
	// Gives the interface a size of its own, so that what follows it in a class is shifted.
	int firstPadding[3] = {};
};
struct ISecond
{
	virtual ~ISecond() = default;
	virtual int Second() const = 0;
	double secondPadding[2] = {};
};

class Plain : public core::Component
{
};
// Not final and used as a base below, so a match by exact type alone would miss the derived class.
class OnlySecond : public core::Component, public ISecond
{
public:
	int Second() const override { return 2; }
};
class Both final : public core::Component, public IFirst, public ISecond
{
public:
	int First() const override { return 10; }
	int Second() const override { return 20; }
};
// Gets ISecond through its base and has IFirst after it, the reverse of the order in Both.
class SecondThenFirst final : public OnlySecond, public IFirst
{
public:
	int First() const override { return 30; }
};

class ComponentCast : public testing::UiFixture
{
protected:
	ComponentCast()
	{
		core::SceneObject& object = CreateRect("Mixed", nullptr).Object();
		object.AddComponent<Plain>();
		object.AddComponent<Both>();
		object.AddComponent<OnlySecond>();
		object.AddComponent<SecondThenFirst>();
		// A second component of the same class makes the remembered answer serve another instance
		// and shows that visits do not stop at the first match.
		object.AddComponent<Both>();
		object.AddComponent<Text>();
		mixed = &object;
	}

	/// ComponentAs<T> on every component, asked twice (the second answer comes from the remembered offset), must
	/// be what dynamic_cast says.
	template <class T>
	void ExpectSameAsDynamicCast(const char* name) const
	{
		for (int round = 0; round < 2; ++round)
		{
			for (const auto& component : mixed->Components())
			{
				// Compares addresses, so a wrong offset fails just as a wrong null does.
				EXPECT_EQ(ComponentAs<T>(*component), dynamic_cast<T*>(component.get()))
					<< name << " of a " << typeid(*component).name() << ", round " << round;
			}
		}
	}

	core::SceneObject* mixed = nullptr;
};

TEST_F(ComponentCast, EveryInterfaceAndClassIsFoundWhereDynamicCastFindsIt)
{
	ExpectSameAsDynamicCast<IFirst>("IFirst");
	ExpectSameAsDynamicCast<const IFirst>("const IFirst");
	ExpectSameAsDynamicCast<ISecond>("ISecond");
	ExpectSameAsDynamicCast<OnlySecond>("OnlySecond");
	ExpectSameAsDynamicCast<Both>("Both (final)");
	ExpectSameAsDynamicCast<RectTransform>("RectTransform (final)");
	ExpectSameAsDynamicCast<Graphic>("Graphic");
	ExpectSameAsDynamicCast<Plain>("Plain");
}

TEST_F(ComponentCast, VisitsTheMatchingComponentsInListOrder)
{
	std::vector<int> seconds;
	ForEachComponentOf<const ISecond>(*mixed, [&seconds](const ISecond& found) { seconds.push_back(found.Second()); });
	// In list order these are Both, OnlySecond, SecondThenFirst, which inherits the 2, and Both
	// again.
	EXPECT_EQ(seconds, (std::vector<int>{20, 2, 2, 20}));
	std::vector<int> firsts;
	ForEachComponentOf<IFirst>(*mixed, [&firsts](IFirst& found) { firsts.push_back(found.First()); });
	EXPECT_EQ(firsts, (std::vector<int>{10, 30, 10}));

	// Index 2 is the first Both: the rect made by CreateRect comes first and Plain second.
	EXPECT_EQ(FirstComponentOf<IFirst>(*mixed), dynamic_cast<IFirst*>(mixed->Components()[2].get()));
	EXPECT_EQ(FirstComponentOf<SecondThenFirst>(*mixed)->First(), 30);
	EXPECT_EQ(FirstComponentOf<Image>(*mixed), nullptr);
}

} // namespace
} // namespace platform::ui
