/*
 * Turns the words after "invoice-export export" into a TExportOptions, checking their form only.
 * SplitOptionValues first rewrites "--option=value" into two words. SummaryFileOf and
 * ParseExportOptions both read that split list; SummaryFileOf reads it leniently, so a summary
 * path is known even when parsing later fails. ParseExportOptions fills the struct through two
 * name-to-field maps and refuses repeated options, unknown options and flags given a value. It
 * then checks which options must come together or apart, and the allowed values of --map-by,
 * --itinerary and --wait. Every error is raised as a TUsageError carrying the text to show.
 */
#include "app/CliOptions.h"

#include <algorithm>
#include <map>

namespace iex {

// Shown after the message of a usage error; the two platform blocks differ only in the console
// keys, stop signals and path forms they name.
const char* const kExportUsage =
    "usage: invoice-export export (--alias NAME | --database PATH) [--user NAME]\n"
    "                             (--password-env VAR | --password-file FILE)\n"
    "                             --output-dir DIR\n"
    "                             [--from-date TEXT] [--to-date TEXT] [--from-number N] [--to-number N]\n"
    "                             [--branch N] [--all] [--since-last]\n"
    "                             [--map-by category|type] [--itinerary category|vendor]\n"
    "                             [--category-letters TEN] [--travel-type-map TEXT] [--save-settings]\n"
    "                             [--summary-json FILE] [--keep-previous DIR] [--wait MINUTES]\n"
    "                             [--allow-legacy-login]\n"
#ifdef _WIN32
    "Without a password option the password is asked in the console window; a\n"
    "scheduled task has none to ask in. A local path (C:\\path) is opened by the\n"
    "embedded engine, which does not check the password (the file's permissions on\n"
    "its Security tab guard it); host:C:\\path goes to a server, which does.\n"
    "Both files are put in place together once the export is complete; a failed or\n"
    "stopped run (Ctrl+C, Ctrl+Break, the console window closed) leaves the previous\n"
    "files as they were.\n"
#else
    "Without a password option the password is asked on the terminal. A plain local\n"
    "path is opened by the embedded engine, which does not check the password (the\n"
    "file's permissions guard it); host:/path goes to a server, which does.\n"
    "Both files are put in place together once the export is complete; a failed or\n"
    "stopped run (Ctrl-C, SIGTERM) leaves the previous files as they were.\n"
#endif
    "Exit status: 0 done, 1 the export failed or was stopped, 2 usage or validation error.\n"
    "--summary-json FILE writes what the run did as JSON (files, line counts, invoices\n"
    "covered, elapsed time, exit status, error), also when it fails.\n"
    "--since-last exports, of the invoices the other options select, those that no\n"
    "earlier run with --since-last put into this folder from this database (the\n"
    "path it is reached by): a late invoice, a failed night and a quiet night all come\n"
    "right with the next run, and no invoice goes twice. A run that finds none leaves\n"
    "the files as they are; one that finds the pair the last such run wrote still\n"
    "there, unchanged (not taken by the accounting program), replaces it only with\n"
    "--keep-previous.\n"
    "--keep-previous DIR keeps the pair a run replaces (with the summary of\n"
    "--summary-json) in a new folder of DIR named by the time, 2026-12-11_031500:\n"
    "a pair the accounting program has not imported yet is never lost. DIR must exist.\n"
    "--wait MINUTES waits, at most that long, for another export into the folder to end,\n"
    "instead of failing at once.\n"
    "--allow-legacy-login lets a server that takes only the legacy login (Firebird 2.5)\n"
    "be reached; the password's hash then crosses the network in a form a false server\n"
    "can collect. With --alias and --save-settings it is kept for that alias.\n";

bool AsksForHelp(const std::vector<std::string>& args) {
  // Every word is scanned, values included, so "--user --help" also counts as asking for help.
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

std::vector<std::string> SplitOptionValues(const std::vector<std::string>& args) {
  std::vector<std::string> words;
  for (const std::string& a : args) {
    const auto eq = a.find('=');
    // Only a word starting with "--" is split, and only at its first '=': "--travel-type-map=A=B"
    // gives "--travel-type-map" and "A=B", "--user=" gives an empty value, and "-h=1" stays whole.
    if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
      words.push_back(a.substr(0, eq));
      words.push_back(a.substr(eq + 1));
    } else {
      words.push_back(a);
    }
  }
  return words;
}

std::optional<std::string> SummaryFileOf(const std::vector<std::string>& args) {
  const std::vector<std::string> words = SplitOptionValues(args);
  std::optional<std::string> file;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "--summary-json") continue;
    // Any doubt yields none rather than a guess at which path was meant.
    if (file || i + 1 >= words.size() || words[i + 1].empty()) return std::nullopt;  // twice, or no value: not known
    // The pre-increment skips the value, so a path spelled like the option is not read as a second
    // --summary-json.
    file = words[++i];
  }
  return file;
}

TExportOptions ParseExportOptions(const std::vector<std::string>& given) {
  const std::vector<std::string> args = SplitOptionValues(given);
  TExportOptions o;
  std::string wait;
  // Options whose value is plain text; an absent one stays empty, and --wait goes to a local first
  // so it can be range-checked below.
  std::map<std::string, std::string*> text = {
      {"--alias", &o.alias},           {"--database", &o.database},         {"--user", &o.user},
      {"--password-env", &o.passwordEnv}, {"--password-file", &o.passwordFile}, {"--output-dir", &o.outputDir},
      {"--from-date", &o.fromDate},    {"--to-date", &o.toDate},            {"--from-number", &o.fromNumber},
      {"--to-number", &o.toNumber},    {"--summary-json", &o.summaryJson}, {"--keep-previous", &o.keepPrevious},
      {"--wait", &wait}};
  // Options whose absence must stay distinct from an empty value, so saved settings are replaced
  // only where one is actually given.
  std::map<std::string, std::optional<std::string>*> optional = {{"--branch", &o.branch},
                                                                 {"--map-by", &o.mapBy},
                                                                 {"--itinerary", &o.itinerary},
                                                                 {"--category-letters", &o.categoryLetters},
                                                                 {"--travel-type-map", &o.travelTypeMap}};
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // "The last one wins" would let a stray word in a scheduled job change the export unseen.
    if (a.rfind("--", 0) == 0 && std::find(seen.begin(), seen.end(), a) != seen.end())
      throw TUsageError("Option " + a + " is given twice.");
    // Only option names reach this list, because each value is consumed by ++i below before the
    // next turn; two options with equal values therefore never clash.
    seen.push_back(a);
    if (a == "--all" || a == "--save-settings" || a == "--allow-legacy-login" || a == "--since-last") {
      (a == "--all"             ? o.all
       : a == "--save-settings" ? o.saveSettings
       : a == "--since-last"    ? o.sinceLast
                                : o.allowLegacyLogin) = true;
      // A flag missing from the unsplit words can only have come from splitting a word like
      // "--all=x": "--all=yes" is refused, while a plain "--all" passes.
      const bool valued = std::find(given.begin(), given.end(), a) == given.end();
      if (valued) throw TUsageError("Option " + a + " takes no value.");
      continue;
    }
    const bool known = text.count(a) || optional.count(a);
    if (!known) throw TUsageError("Unknown option " + a + ".");
    if (i + 1 >= args.size()) throw TUsageError("Option " + a + " needs a value.");
    // The next word is taken whatever it looks like: "--user --all" sets the user to "--all" and
    // leaves --all unset.
    const std::string& value = args[++i];
    if (text.count(a))
      *text[a] = value;
    else
      *optional[a] = value;
  }
  // Equal emptiness means both were given or neither was.
  if (o.alias.empty() == o.database.empty()) throw TUsageError("Name either --alias or --database.");
  if (!o.passwordEnv.empty() && !o.passwordFile.empty())
    throw TUsageError("Name at most one of --password-env and --password-file.");
  if (o.outputDir.empty()) throw TUsageError("Name the output folder with --output-dir.");
  // The user defaults to SYSDBA, so this fires only for an explicitly empty value such as
  // "--user=".
  if (o.user.empty()) throw TUsageError("The user name must not be empty.");
  if (o.mapBy && *o.mapBy != "category" && *o.mapBy != "type")
    throw TUsageError("--map-by takes category or type.");
  if (o.itinerary && *o.itinerary != "category" && *o.itinerary != "vendor")
    throw TUsageError("--itinerary takes category or vendor.");
  if (!wait.empty()) {
    // The four-digit cap keeps std::stoi from overflowing, and anything else maps to 0 and fails
    // the range check: "90" gives 90, while "1.5" and "0" are refused. An empty value skips this
    // block and leaves 0, as when --wait is absent.
    const bool digits = wait.size() <= 4 && wait.find_first_not_of("0123456789") == std::string::npos;
    o.waitMinutes = digits ? std::stoi(wait) : 0;
    if (o.waitMinutes < 1 || o.waitMinutes > 1440) throw TUsageError("--wait takes whole minutes, from 1 to 1440.");
  }
  return o;
}

}  // namespace iex
