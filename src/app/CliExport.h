#pragma once
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/SavedSettings.h"
#include "platform/Env.h"

namespace iex {

// Resolves an alias name to its database path; empty when there is none.
using TAliasResolver = std::function<std::string(const std::string& alias)>;

// How long the command waits on what it does not control.
struct TCliLimits {
  // A call the server leaves unanswered this long makes the command ask
  // whether the server still works on it; none: the connection's own.
  std::optional<int> silenceLimitSeconds;
};

// "invoice-export export ...": 0 after both files are written and committed,
// 1 when the export fails, 2 for usage and validation errors.
int RunExportCommand(const std::vector<std::string>& args, const Env& env, TSettingsStore* store,
                     const TAliasResolver& resolveAlias, std::FILE* out, std::FILE* err, const TCliLimits& limits = {});

}  // namespace iex
