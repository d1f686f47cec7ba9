#pragma once

namespace platform::ui
{

/// Where content sits in a rect: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor
{
	UpperLeft,
	UpperCenter,
	UpperRight,
	MiddleLeft,
	MiddleCenter,
	MiddleRight,
	LowerLeft,
	LowerCenter,
	LowerRight,
};

/// A component that reports sizes to layout groups and fitters. Values below 0 mean "not set". The input
/// callbacks run bottom-up before the sizes are read (horizontal first, then vertical, so heights may follow
/// widths).
class ILayoutElement
{
public:
	virtual ~ILayoutElement() = default;
	virtual void CalculateLayoutInputHorizontal() {}
	virtual void CalculateLayoutInputVertical() {}
	virtual float MinWidth() const = 0;
	virtual float PreferredWidth() const = 0;
	virtual float FlexibleWidth() const = 0;
	virtual float MinHeight() const = 0;
	virtual float PreferredHeight() const = 0;
	virtual float FlexibleHeight() const = 0;
	/// Among several elements on one object, the highest priority with a set value wins.
	virtual int LayoutPriority() const = 0;
};

/// A component that sets rect sizes and positions, top-down, horizontal pass before vertical pass.
class ILayoutController
{
public:
	virtual ~ILayoutController() = default;
	virtual void SetLayoutHorizontal() = 0;
	virtual void SetLayoutVertical() = 0;
};

/// A controller of its own rect (fitters): runs before the other controllers of its object.
class ILayoutSelfController : public ILayoutController
{
};

/// A component that can take its object out of its parent's layout.
class ILayoutIgnorer
{
public:
	virtual ~ILayoutIgnorer() = default;
	virtual bool IgnoreLayout() const = 0;
};

} // namespace platform::ui
