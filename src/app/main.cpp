// invoice-export: the Invoice Export Utility. "export" runs an export without
// a window, for scheduled runs.
#include <cstdio>
#include <string>
#include <vector>

#include "app/Version.h"
#include "app/CliAliases.h"
#include "app/CliExport.h"
#include "app/CliRecover.h"
#include "app/RegistrySettingsStore.h"
#include "app/CliOptions.h"
#include "app/GuiMain.h"
#include "db/ClientLibrary.h"
#include "platform/Console.h"
#include "platform/Env.h"
#ifdef IEX_WINDOW_PROGRAM
#include "app/win/ConsoleTwin.h"
#endif
#ifdef IEX_GUI_PROGRAM
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace {

// The window line is shown only in builds that have a window or a separate window program. Help
// prints this text to stdout; errors print it to stderr.
const char* const kUsage =
#if defined(IEX_HAS_WINDOW) || defined(IEX_GUI_PROGRAM)
    "usage: invoice-export               open the window\n"
    "       invoice-export export ...    run an export without a window (see invoice-export export --help)\n"
#else
    "usage: invoice-export export ...    run an export (see invoice-export export --help)\n"
#endif
    "       invoice-export aliases       list the database aliases with their paths (see invoice-export aliases --help)\n"
    "       invoice-export recover --output-dir DIR   settle an export a crash interrupted, without exporting\n";

}  // namespace

int main(int argc, char** argv) {
  iex::PrepareConsole();
  std::vector<std::string> args = iex::CommandLineWords(argc, argv);
#ifdef IEX_WINDOW_PROGRAM
  // In this build any command-line word returns whatever SendToTheConsoleTwin returns, before any
  // command is read.
  if (!args.empty()) return iex::win::SendToTheConsoleTwin();
#endif
  // Help and version are recognised only as the first word, and both exit with 0.
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    std::fputs("       invoice-export --version     print the version\n", stdout);
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::printf("invoice-export %s\n", IEX_VERSION);
    return 0;
  }
  iex::Env& env = iex::DefaultEnv();
  // Each subcommand drops its own name, so its runner sees only its options.
  if (!args.empty() && args[0] == "export") {
    args.erase(args.begin());
    if (iex::AsksForHelp(args)) {
      std::fputs(iex::kExportUsage, stdout);
      return 0;
    }
    iex::TRegistrySettingsStore store(env.Paths(), false);
    const int status = iex::RunExportCommand(
        args, env, &store, [&](const std::string& alias) { return iex::ResolveAliasPath(env, alias); }, stdout, stderr);
    // The database client library is shut down after an export and after the window, but not after
    // the aliases or recover commands.
    iex::db::ShutdownClientLibrary();
    return status;
  }
  if (!args.empty() && args[0] == "aliases") {
    args.erase(args.begin());
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
      std::fputs(iex::kAliasesUsage, stdout);
      return 0;
    }
    return iex::RunAliasesCommand(args, env, stdout, stderr);
  }
  if (!args.empty() && args[0] == "recover") {
    args.erase(args.begin());
    if (iex::AsksForHelp(args)) {
      std::fputs(iex::kRecoverUsage, stdout);
      return 0;
    }
    return iex::RunRecoverCommand(args, env, stdout, stderr);
  }
#ifdef IEX_HAS_WINDOW
  if (args.empty()) {
    // Without a display the program exits with status 2 instead of trying to open the window.
    if (!iex::DisplayAvailable()) {
      std::fputs("invoice-export: no display for the window; run it on a desktop, or use the command line:\n", stderr);
      std::fputs(kUsage, stderr);
      return 2;
    }
    const int status = iex::RunWindow(argc, argv);
    iex::db::ShutdownClientLibrary();
    return status;
  }
#endif
#ifdef IEX_GUI_PROGRAM
  // The window is the program beside this one, installed on its own (a
  // server that runs only the scheduled exports needs no Qt).
  if (args.empty()) {
    const std::string window = env.ProgramFolder() + IEX_GUI_PROGRAM;
    // execv replaces this process with the window program, given the same arguments; it returns
    // only on failure, with errno set.
    execv(window.c_str(), argv);
    // Only a missing program (ENOENT) gets the install hint; any other failure is reported with
    // its system message.
    if (errno != ENOENT) {
      std::fprintf(stderr, "invoice-export: cannot start the window %s: %s\n", window.c_str(), std::strerror(errno));
      return 2;
    }
    std::fputs("invoice-export: the window is not installed: it comes with the package " IEX_GUI_PROGRAM
               " (apt install " IEX_GUI_PROGRAM "). The command line:\n",
               stderr);
    std::fputs(kUsage, stderr);
    return 2;
  }
#endif
  // An unknown first word, or no words in a build without a window, prints the usage to stderr and
  // exits with 2.
  if (!args.empty()) std::fprintf(stderr, "invoice-export: unknown command \"%s\"\n", args[0].c_str());
  std::fputs(kUsage, stderr);
  return 2;
}
