/*
 * Serves the "aliases" command. It can list the known aliases with each one's path and connection
 * type, write the all-users alias file from the registry, or add or remove one alias in the user's
 * or all users' file. It also resolves an alias name to a database path for other commands. Names
 * and paths arrive in UTF-8 and are converted to ANSI for the alias stores, then converted back
 * for output, while file paths are printed as they are. Exit codes are 0 for done, 1 for a failure
 * and 2 for wrong usage.
 */
#include "app/CliAliases.h"

#include <string>
#include <vector>

#include "aliases/AliasList.h"
#include "db/PathRules.h"
#include "platform/AnsiText.h"
#include "platform/Error.h"

namespace iex {

const char* const kAliasesUsage =
    "usage: invoice-export aliases                 list the database aliases with their paths\n"
    "       invoice-export aliases --seed-global   write the all-users alias file from the registry (administrators)\n"
    "       invoice-export aliases add NAME PATH [--scope user|all]\n"
    "       invoice-export aliases remove NAME [--scope user|all]\n"
    "                                              change your aliases (user, the default) or those of all users\n";

static const char* ConnectionTypeText(db::TConnectionType type) {
  switch (type) {
    case db::TConnectionType::ctTCPIP: return "TCP/IP";
    case db::TConnectionType::ctNetBEUI: return "NetBEUI";
    // Any connection type other than the two named prints as Local.
    default: return "Local";
  }
}

namespace {

// "add NAME PATH" or "remove NAME", with "--scope user|all" anywhere after
// the verb. Only the named scope's file changes: an alias of the same name
// in the other scope is another user's business.
int ChangeAlias(const std::vector<std::string>& args, const Env& env, std::FILE* out, std::FILE* err) {
  const bool add = args[0] == "add";
  std::vector<std::string> words;
  std::string scope = "user";
  for (std::size_t i = 1; i < args.size(); ++i) {
    // A trailing "--scope" with no value is taken as a word, so the word count check refuses it.
    // "add --scope all X P" gives the words X and P with scope all.
    if (args[i] == "--scope" && i + 1 < args.size()) {
      scope = args[++i];
    } else if (args[i].rfind("--scope=", 0) == 0) {
      scope = args[i].substr(8);
    } else {
      words.push_back(args[i]);
    }
  }
  const std::size_t wanted = add ? 2 : 1;
  if (words.size() != wanted || (scope != "user" && scope != "all")) {
    std::fprintf(err, "invoice-export: aliases %s takes %s and at most --scope user|all.\n%s", args[0].c_str(),
                 add ? "a name and a path" : "a name", kAliasesUsage);
    return 2;
  }
  const bool global = scope == "all";
  // Converted once, then used for checks and the store. The messages print the UTF-8 original
  // words[0].
  const std::string name = Utf8ToAnsi(words[0]);
  try {
    TAliasFile file(global, TAliasDBType::adtIB, env.Paths());
    const std::string shown = file.FileName();  // a path: UTF-8 already
    if (add) {
      const std::string path = Utf8ToAnsi(words[1]);
      // Checked here as well, so a bad name is reported before the existence test reads the file.
      CheckAliasName(name);
      if (path.empty() || path.find_first_of("\r\n") != std::string::npos)
        throw EMvError("The path of an alias must be one line, not empty.");
      // An existing name is refused, not overwritten, and its current path is shown.
      if (file.AliasExists(name))
        throw EMvError("The alias \"" + name + "\" is in " + shown + " already, for " + file.GetAliasPath(name) +
                       ". Remove it first to give it another path.");
      // New aliases get the default port with the flag off.
      file.AddAlias(name, path, kDefaultAliasPort, false);
      std::fprintf(out, "Alias \"%s\" added to %s.\n", words[0].c_str(), shown.c_str());
    } else {
      if (!file.AliasExists(name)) throw EMvError("No alias \"" + name + "\" is in " + shown + ".");
      file.DeleteByName(name);
      std::fprintf(out, "Alias \"%s\" removed from %s.\n", words[0].c_str(), shown.c_str());
    }
    return 0;
  } catch (const std::exception& e) {
    // Store errors are in ANSI and are converted for the terminal.
    std::fprintf(err, "invoice-export: %s\n", AnsiToUtf8(e.what()).c_str());
    return 1;
  }
}

}  // namespace

int RunAliasesCommand(const std::vector<std::string>& args, const Env& env, std::FILE* out, std::FILE* err) {
  if (!args.empty() && (args[0] == "add" || args[0] == "remove")) return ChangeAlias(args, env, out, err);
  // "--seed-global" counts only as the sole argument. Anything else after the command is a usage
  // error.
  const bool seedGlobal = args.size() == 1 && args[0] == "--seed-global";
  if (!args.empty() && !seedGlobal) {
    std::fprintf(err, "invoice-export: aliases takes add, remove or --seed-global, not \"%s\".\n%s", args[0].c_str(),
                 kAliasesUsage);
    return 2;
  }
  try {
    TAliasList list(true, TAliasDBType::adtIB, env.Paths(), [](const std::string&) { return false; });
    if (seedGlobal) {
      const std::string file = GetGlobalAliasFilePath(env.Paths(), TAliasDBType::adtIB);
      const bool written = list.SeedFile(true);
      // Warnings are taken after the seeding so that any raised while reading the registry are
      // shown.
      for (const std::string& w : list.TakeWarnings()) std::fprintf(err, "%s\n", AnsiToUtf8(w).c_str());
      std::fprintf(out, "%s %s\n", file.c_str(),  // a path: UTF-8 already
                   written ? "now holds the aliases of all users from the registry."
                           : "was left as it is: it exists already, or the registry holds no aliases of all users.");
      return 0;
    }
    std::vector<std::string> lines;
    list.GetAliasDisplayNames(lines);
    for (const std::string& w : list.TakeWarnings()) std::fprintf(err, "Warning: %s\n", AnsiToUtf8(w).c_str());
    if (lines.empty()) std::fprintf(out, "No aliases. Add them to %s or the registry.\n",
                                    GetLocalAliasFilePath(env.Paths(), TAliasDBType::adtIB).c_str());
    // Display lines stand in the list's order, one per alias.
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      const std::string& line = lines[static_cast<std::size_t>(i)];
      // The index i is shared with the display lines, which stand in the list's order.
      const std::string path = list.AliasPath(i);
      std::fprintf(out, "%s\t%s\t(%s)\n", AnsiToUtf8(line).c_str(), AnsiToUtf8(path).c_str(),
                   ConnectionTypeText(db::GetPathConnectionType(path)));
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(err, "%s\n", AnsiToUtf8(e.what()).c_str());
    return 1;
  }
}

std::string ResolveAliasPath(const Env& env, const std::string& aliasName) {
  TAliasList list(true, TAliasDBType::adtIB, env.Paths(), [](const std::string&) { return false; });
  // The list is refreshed before resolving so that the name is looked up among the current
  // aliases.
  list.RefreshList();
  std::string error;
  const int i = list.ResolveAliasName(aliasName, error);
  // Several names alike are the user's to settle.
  if (i < 0 && error.find("fits several") != std::string::npos) throw EMvError(error);
  if (i < 0) {
    // On a command line no list is in view: name the ones there are.
    std::vector<std::string> names;
    list.GetAliasDisplayNames(names);
    std::string known;
    for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
    throw EMvError("No database alias is named \"" + aliasName + "\". " +
                   (known.empty() ? std::string("No aliases are known here; name the database with --database.")
                                  : "The aliases known here: " + known + "."));
  }
  // Reached only with i at 0 or above, a position in the list.
  return list.AliasPath(i);
}

}  // namespace iex
