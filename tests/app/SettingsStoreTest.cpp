/*
 * Tests TRegistrySettingsStore's loading and saving of the export settings in a registry kept
 * under a temporary folder. They also cover the command line's alias listing and alias editing,
 * and its use of saved settings. SetUp gives each test fresh paths, so every store and TRegistry
 * opened within a test shares that test's registry files. Cases cover defaults on first start,
 * round trips, wrong value types, an oversized value, two processes saving at once, and folder
 * names outside ASCII.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AgencyDb.h"
#include "ChildProcesses.h"
#include "CliRunner.h"
#include "FakeEnv.h"
#include "TempPaths.h"
#include "aliases/AliasRegistry.h"
#include "app/CliAliases.h"
#include "app/RegistrySettingsStore.h"
#include "platform/Error.h"
#include "platform/Registry.h"
#include "TestEnvVars.h"

namespace iex {
namespace {

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { env_.paths = test::TempPaths(dir_); }
  // Opens the key the store writes, so a test can read or overwrite its raw values.
  TRegistry Key() {
    TRegistry reg(env_.paths);
    reg.OpenKey("\\SOFTWARE\\MOVRA\\QVINVOICEEXPORT", true);
    return reg;
  }
  test::TempDir dir_;
  test::FakeEnv env_;
};

// Loading alone creates the vendor key but not the settings key below it, and it fills the
// defaults, e.g. letter 1 "A" and letter 9 "M".
TEST_F(SettingsStoreTest, FirstStartGivesTheDefaultsAndCreatesTheProductKey) {
  TRegistrySettingsStore store(env_.paths);
  const TSavedSettings s = store.Load();
  EXPECT_EQ(s.alias, "");
  EXPECT_EQ(s.categoryLetters[1], "A");
  EXPECT_EQ(s.categoryLetters[9], "M");
  EXPECT_EQ(s.mapBy, "Travel Category");
  EXPECT_EQ(s.itinMap, 0);
  TRegistry reg(env_.paths);
  EXPECT_TRUE(reg.KeyExists("\\SOFTWARE\\MOVRA"));
  EXPECT_FALSE(reg.KeyExists("\\SOFTWARE\\MOVRA\\QVINVOICEEXPORT"));
}

TEST_F(SettingsStoreTest, SavedValuesComeBackAndEmptyOnesStayEmpty) {
  TRegistrySettingsStore store(env_.paths);
  TSavedSettings s = TSavedSettings::Defaults();
  s.alias = "MAIN";
  s.categoryLetters[1] = "a";
  s.categoryLetters[2] = "";
  s.mapBy = "Travel Type";
  // 3 + 47 semicolons make the 50 separators the command-line test also counts for a saved map.
  s.travelTypeMap = "H;;C;" + std::string(47, ';');
  s.itinMap = 1;
  store.Save(s);
  const TSavedSettings back = store.Load();
  EXPECT_EQ(back.alias, "MAIN");
  EXPECT_EQ(back.categoryLetters[1], "a");
  EXPECT_EQ(back.categoryLetters[2], "");
  EXPECT_EQ(back.mapBy, "Travel Type");
  EXPECT_EQ(back.travelTypeMap, s.travelTypeMap);
  EXPECT_EQ(back.itinMap, 1);
  TRegistry reg = Key();
  // itinMap is kept as a string. A non-numeric string loads as 0, but an integer stored where a
  // string belongs makes Load throw.
  EXPECT_EQ(reg.GetDataType("ITINPROVNAMEMAP"), TRegDataType::rdString);
  std::vector<std::string> names;
  reg.GetValueNames(names);
  // Fourteen values in all: the alias, ten category letters, map by, the type map and the
  // itinerary map.
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("ZAMALIAS", "AIRMAP", "CARMAP", "CRUISEMAP", "HOTELMAP", "INSMAP", "RAILMAP",
                                                     "TOURMAP", "TRANSMAP", "SERVMAP", "OTHERMAP", "MAPBY", "TRAVELTYPEMAP",
                                                     "ITINPROVNAMEMAP"));
  reg.WriteString("ITINPROVNAMEMAP", "x");
  EXPECT_EQ(store.Load().itinMap, 0);
  reg.WriteInteger("AIRMAP", 1);
  EXPECT_THROW(store.Load(), EMvError);
}

// With an error pointer, Load reports the problem instead of throwing. Values are read ZAMALIAS,
// AIRMAP, CARMAP, then HOTELMAP and the rest, so letter 1 keeps "q", while letter 3 (bad) and
// letter 2 (read later) fall back to "C" and "H".
TEST_F(SettingsStoreTest, ABadValueKeepsTheValuesReadBeforeIt) {
  TRegistrySettingsStore store(env_.paths);
  TSavedSettings s = TSavedSettings::Defaults();
  s.alias = "MAIN";
  for (int c = 1; c <= 10; ++c) s.categoryLetters[static_cast<std::size_t>(c)] = "q";
  store.Save(s);
  Key().WriteInteger("CARMAP", 7);  // read third, after ZAMALIAS and AIRMAP
  std::string error;
  const TSavedSettings back = store.Load(&error);
  EXPECT_EQ(error, "Invalid data type for 'CARMAP'");
  EXPECT_EQ(back.alias, "MAIN");
  EXPECT_EQ(back.categoryLetters[1], "q");
  EXPECT_EQ(back.categoryLetters[3], "C") << "the bad value and those after it keep their defaults";
  EXPECT_EQ(back.categoryLetters[2], "H");
}

// The value is refused with its name and size. The alias, read before it, survives, and the map
// comes back empty.
TEST_F(SettingsStoreTest, AValueLargerThanAnySettingIsRefusedByName) {
  TRegistrySettingsStore store(env_.paths);
  TSavedSettings s = TSavedSettings::Defaults();
  s.alias = "MAIN";
  s.travelTypeMap = std::string(70000, 'A');
  store.Save(s);
  std::string error;
  const TSavedSettings back = store.Load(&error);
  EXPECT_NE(error.find("The saved setting TRAVELTYPEMAP holds 70000 bytes"), std::string::npos) << error;
  EXPECT_EQ(back.alias, "MAIN");
  EXPECT_EQ(back.travelTypeMap, "");
}

// Two child processes each save their own whole set 30 times. Whichever finishes last, the loaded
// set must belong to one process: RUN0 with every letter 'a', or RUN1 with every 'b'. A mixed set
// fails.
TEST_F(SettingsStoreTest, TwoRunsSavingAtOnceEachStoreAWholeSet) {
  constexpr int kRounds = 30;
  const auto statuses = test::RunInChildren(2, [&](int p) {
    TRegistrySettingsStore store(env_.paths);
    TSavedSettings s = TSavedSettings::Defaults();
    s.alias = "RUN" + std::to_string(p);
    for (int c = 1; c <= 10; ++c) s.categoryLetters[static_cast<std::size_t>(c)] = std::string(1, static_cast<char>('a' + p));
    for (int i = 0; i < kRounds; ++i) store.Save(s);
    return 0;
  });
  EXPECT_EQ(statuses, (std::vector<int>{0, 0}));
  const TSavedSettings s = TRegistrySettingsStore(env_.paths).Load();
  const std::string letter(1, s.alias == "RUN0" ? 'a' : 'b');
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(s.categoryLetters[static_cast<std::size_t>(c)], letter) << s.alias;
}

// A listing line holds the name, the path and (Local) or (TCP/IP), depending on the engine in use.
// "demo" reaches DEMO through ResolveAliasPath. A run without --save-settings leaves the user hive
// byte for byte the same. With the flag, the alias is saved as typed, with the letters, the map by
// and the grid's default letters. An unknown alias exits 2 and lists the known ones.
TEST_F(SettingsStoreTest, CommandLineUsesAliasesAndSavesSettings) {
  IEX_SKIP_WITHOUT_DATABASE();
  tools::AgencyOptions o;
  o.invoices = 10;
  const std::string db = test::MakeAgencyDb(dir_, "agency.fdb", o);
  TAliasRegistry reg(TAliasDBType::adtIB, env_.paths);
  reg.AddAlias("DEMO", test::DbName(db));
  std::FILE* out = std::tmpfile();
  ASSERT_EQ(RunAliasesCommand({}, env_, out, stderr), 0);
  const std::string listing = test::Slurp(out);
  EXPECT_EQ(listing, "DEMO\t" + test::DbName(db) + (test::Embedded() ? "\t(Local)\n" : "\t(TCP/IP)\n"));

  const std::string folder = dir_.File("out");
  std::filesystem::create_directories(folder);
  test::SetEnv("IEX_ALIAS_PW", test::DbPassword());
  TRegistrySettingsStore store(env_.paths, false);  // as the command line opens it
  // Without --save-settings a scheduled run writes nothing to the settings.
  const std::string hiveBefore = test::ReadFile(env_.paths.userHive);
  const auto plain = test::RunCli({"--alias", "demo", "--password-env", "IEX_ALIAS_PW", "--output-dir", folder, "--all"},
                                  env_, &store, [&](const std::string& a) { return ResolveAliasPath(env_, a); });
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(test::ReadFile(env_.paths.userHive), hiveBefore) << "no settings were asked to be saved";
  const auto r = test::RunCli({"--alias", "demo", "--password-env", "IEX_ALIAS_PW", "--output-dir", folder, "--all",
                               "--category-letters", "aHCSTROIMO", "--map-by", "type", "--save-settings"},
                              env_, &store, [&](const std::string& a) { return ResolveAliasPath(env_, a); });
  ASSERT_EQ(r.status, 0) << r.err;
  const TSavedSettings saved = store.Load();
  EXPECT_EQ(saved.alias, "demo") << "the alias is saved with the rest";
  EXPECT_EQ(saved.categoryLetters[1], "a");
  EXPECT_EQ(saved.mapBy, "Travel Type");
  EXPECT_EQ(std::count(saved.travelTypeMap.begin(), saved.travelTypeMap.end(), ';'), 50);
  EXPECT_EQ(saved.travelTypeMap.substr(0, 6), "A;A;H;");  // the default letters of the grid, saved
  const auto unknown = test::RunCli({"--alias", "nope", "--password-env", "IEX_ALIAS_PW", "--output-dir", folder, "--all"},
                                    env_, &store, [&](const std::string& a) { return ResolveAliasPath(env_, a); });
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("No database alias is named \"nope\". The aliases known here: DEMO."), std::string::npos)
      << unknown.err;
}

// A folder named in UTF-8 is named back as it is, never converted twice.
TEST_F(SettingsStoreTest, SeedingNamesAFolderOutsideAsciiWhole) {
  // The literal is split after the escape because a hex escape takes every hex digit that follows
  // it, and 'e' is one.
  env_.paths.commonAppData = dir_.File("Donn\xc3\xa9" "es") + "/Movra";
  TAliasRegistry reg(TAliasDBType::adtIB, env_.paths);
  reg.GlobalAliases = true;
  reg.AddAlias("SHARED", "/srv/shared.fdb");
  std::FILE* out = std::tmpfile();
  ASSERT_EQ(RunAliasesCommand({"--seed-global"}, env_, out, stderr), 0);
  const std::string said = test::Slurp(out);
  EXPECT_NE(said.find("Donn\xc3\xa9" "es/Movra"), std::string::npos) << said;
  // Checks for a byte pair that a second conversion of the folder name would leave.
  EXPECT_EQ(said.find("\xc3\x83"), std::string::npos) << said;
}

// Aliases added and removed by command, in the scope named: each change is
// in the file and in the listing at once; the other scope is never touched;
// names the file cannot hold, a name taken and a name unknown are refused.
TEST_F(SettingsStoreTest, AliasesAreAddedAndRemovedByCommandInTheirScope) {
  // Captures stdout and stderr together in temporary files and returns the exit status; listing
  // runs with no words.
  auto run = [&](std::vector<std::string> words, std::string* said = nullptr) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunAliasesCommand(words, env_, out, err);
    const std::string text = test::Slurp(out) + test::Slurp(err);  // closes them
    if (said) *said = text;
    return status;
  };
  auto listing = [&] {
    std::string said;
    run({}, &said);
    return said;
  };
  // "--scope all" and "--scope=user" are both accepted, and the same name Shared may exist once in
  // each scope.
  EXPECT_EQ(run({"add", "Shared", "srv:/data/shared.fdb", "--scope", "all"}), 0);
  EXPECT_EQ(run({"add", "Mine", "/home/clerk/mine.fdb"}), 0);
  EXPECT_EQ(run({"add", "Shared", "/home/clerk/shared.fdb", "--scope=user"}), 0) << "the other scope's name is its own";
  std::string said = listing();
  EXPECT_NE(said.find("srv:/data/shared.fdb"), std::string::npos) << said;
  EXPECT_NE(said.find("/home/clerk/mine.fdb"), std::string::npos) << said;
  EXPECT_NE(said.find("/home/clerk/shared.fdb"), std::string::npos) << said;

  struct Refused {
    std::vector<std::string> words;
    int status;
    const char* says;
  };
  // Refusals of content exit 1 and malformed commands exit 2. The bracketed name checks only the
  // status, because an empty string is found in any output.
  for (const Refused& r : {Refused{{"add", "Mine", "/elsewhere.fdb"}, 1, "is in "},
                           Refused{{"add", "[bad]", "/x.fdb"}, 1, ""},
                           Refused{{"remove", "Nobody"}, 1, "No alias \"Nobody\""},
                           Refused{{"add", "OnlyName"}, 2, "takes a name and a path"},
                           Refused{{"remove", "Mine", "--scope", "everyone"}, 2, "--scope user|all"}}) {
    EXPECT_EQ(run(r.words, &said), r.status) << r.words[1];
    EXPECT_NE(said.find(r.says), std::string::npos) << said;
  }
  // With no scope given, only the user's Shared is removed.
  EXPECT_EQ(run({"remove", "Shared"}), 0);
  said = listing();
  EXPECT_EQ(said.find("/home/clerk/shared.fdb"), std::string::npos) << said;
  EXPECT_NE(said.find("srv:/data/shared.fdb"), std::string::npos) << "all users' alias stays: " << said;
  EXPECT_NE(said.find("/home/clerk/mine.fdb"), std::string::npos) << said;
}

}  // namespace
}  // namespace iex
