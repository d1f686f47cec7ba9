#pragma once

#include "platform/bt/Task.h"

namespace platform::bt
{

/// A node with one child whose result it changes. Without a child it fails.
class Decorator : public Task
{
public:
	std::size_t MaxChildren() const override { return 1; }

protected:
	TaskStatus OnUpdate() override;
	/// The decorated result of the child's status this tick.
	virtual TaskStatus Decorate(TaskStatus childStatus) = 0;
};

/// Success becomes failure and failure success.
class Inverter : public Decorator
{
protected:
	TaskStatus Decorate(TaskStatus childStatus) override;
};

/// Any finished result becomes success.
class ReturnSuccess : public Decorator
{
protected:
	TaskStatus Decorate(TaskStatus childStatus) override;
};

/// Any finished result becomes failure.
class ReturnFailure : public Decorator
{
protected:
	TaskStatus Decorate(TaskStatus childStatus) override;
};

/// Runs the child again (one run per tick) until it fails; then succeeds.
class UntilFailure : public Decorator
{
protected:
	TaskStatus Decorate(TaskStatus childStatus) override;
};

/// Runs the child count times (one run per tick), or for ever with repeatForever; with endOnFailure a failed run
/// ends it with failure. Succeeds after the last run. count <= 0 without repeatForever succeeds at once.
class Repeater : public Decorator
{
public:
	int count = 1;
	bool repeatForever = false;
	bool endOnFailure = false;

protected:
	void OnStart() override { done = 0; }
	TaskStatus OnUpdate() override;
	TaskStatus Decorate(TaskStatus childStatus) override;

private:
	int done = 0;
};

} // namespace platform::bt
