#include "app/Password.h"

#include "platform/AnsiText.h"

#include "app/CliOptions.h"
#include "platform/Console.h"
#include "platform/Error.h"
#include "platform/Secrets.h"

namespace iex {

std::string ReadPassword(const std::string& envVar, const std::string& file, std::string& warning) {
  if (!envVar.empty()) {
    std::optional<std::string> value = EnvironmentValue(envVar);
    if (!value) throw TUsageError("The environment variable " + envVar + " is not set.");
    // Only the embedded engine takes no password; a server would say only that the login failed.
    if (value->empty()) warning = "Warning: the environment variable " + envVar + " is empty: the password is empty.";
    return std::move(*value);
  }
  if (!file.empty()) {
    try {
      TPasswordFileText text = ReadPasswordFile(file);
      warning = text.warning;
      if (text.firstLine.empty())
        warning += std::string(warning.empty() ? "" : "\n") + "Warning: the password file " + ShownPath(file) +
                   " holds no password on its first line: the password is empty.";
      return std::move(text.firstLine);
    } catch (const EMvError& e) {
      throw TUsageError(e.what());
    }
  }
  auto asked = AskOnTerminal("Password: ");
#ifdef _WIN32
  // A scheduled task, or a console no one sees: no one to ask.
  if (!asked) throw TUsageError("No password, and no one to ask it of here: name --password-env or --password-file.");
#else
  if (!asked) throw TUsageError("No password: name --password-env or --password-file, or run on a terminal.");
#endif
  return std::move(*asked);
}

}  // namespace iex
