#pragma once

#include "backend/server_shared/GlobalConflictState.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace TavrikLib::ServerShared::GlobalConflict
{

enum class MessageLevel : int32_t
{
	Error = 0,
	Warning = 1,
};

struct ValidatorMesage
{
	MessageLevel Level = MessageLevel::Error;
	std::string Message;

	friend bool operator==(const ValidatorMesage&, const ValidatorMesage&) = default;
};

/// The messages of a validation run, in the order they were added.
class ValidatorMessageCollection
{
public:
	/// Appends one message.
	void Add(MessageLevel level, std::string message);
	/// The number of messages of `level`.
	int32_t CountByLevel(MessageLevel level) const;
	int32_t Errors() const { return CountByLevel(MessageLevel::Error); }
	int32_t Warnings() const { return CountByLevel(MessageLevel::Warning); }
	/// Every message, oldest first.
	const std::vector<ValidatorMesage>& Messages() const { return messages; }

private:
	std::vector<ValidatorMesage> messages;
};

/// One check of a conflict configuration. IsValid adds its findings to `messages` and returns true when the
/// collection then holds no error (so earlier errors make it false too). It may throw on a configuration it
/// cannot read (an absent map or stage list, a duplicate team id); the runner reports that.
class IGlobalConflictValidator
{
public:
	virtual ~IGlobalConflictValidator() = default;
	virtual bool IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages) = 0;
	/// The validator's class name, used when reporting its failure.
	virtual std::string_view Name() const = 0;
};

/// Ids, prize and point-of-interest limits, the map id, node positions and node win points.
class ValidateBasics final : public IGlobalConflictValidator
{
public:
	bool IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages) override;
	std::string_view Name() const override { return "ValidateBasics"; }
};

/// Every base node names its team and every team has a base node.
class ValidateBaseNodeForTeam final : public IGlobalConflictValidator
{
public:
	bool IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages) override;
	std::string_view Name() const override { return "ValidateBaseNodeForTeam"; }
};

/// At least one team, and base nodes name only listed teams.
class ValidateTeams final : public IGlobalConflictValidator
{
public:
	bool IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages) override;
	std::string_view Name() const override { return "ValidateTeams"; }
};

/// Donation levels and bonuses match each other and the presence of a donation stage.
class ValidateDonationBonusLevels final : public IGlobalConflictValidator
{
public:
	bool IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages) override;
	std::string_view Name() const override { return "ValidateDonationBonusLevels"; }
};

/// Battle and final stages exist and every stage used has a positive period.
class ValidateStages final : public IGlobalConflictValidator
{
public:
	bool IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages) override;
	std::string_view Name() const override { return "ValidateStages"; }
};

/// Points of interest have bonuses and positive times, and every general level has a point.
class ValidatePointOfInterest final : public IGlobalConflictValidator
{
public:
	bool IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages) override;
	std::string_view Name() const override { return "ValidatePointOfInterest"; }
};

/// Quests are named and typed, have positive times, and their levels run from 0 without gaps.
class ValidateQuests final : public IGlobalConflictValidator
{
public:
	bool IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages) override;
	std::string_view Name() const override { return "ValidateQuests"; }
};

/// Runs every validator above, in order, on one state and one collection.
class GlobalConflictValidatorDummy final : public IGlobalConflictValidator
{
public:
	GlobalConflictValidatorDummy();

	/// True when every validator answered true. A validator that throws adds the error "<Name> validator failed
	/// with error <description>\n", makes the result false, and the run goes on.
	bool IsValid(const GlobalConflictState& state, ValidatorMessageCollection& messages) override;
	std::string_view Name() const override { return "GlobalConflictValidatorDummy"; }

private:
	std::vector<std::unique_ptr<IGlobalConflictValidator>> validators;
};

} // namespace TavrikLib::ServerShared::GlobalConflict
