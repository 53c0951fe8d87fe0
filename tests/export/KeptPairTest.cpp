// The pair a scheduled run replaces is kept, whole, before the new one goes in.
#include <gtest/gtest.h>

#include <filesystem>

#include "FaultFileSystem.h"
#include "TempPaths.h"
#include "export/KeptPair.h"
#include "platform/Error.h"
#include "platform/PathText.h"

namespace iex {
namespace {

namespace fs = std::filesystem;

// Lists the file names directly inside folder, sorted so they compare against a fixed list; a
// folder that does not exist gives an empty list, so the checks for "no folder made" pass instead
// of throwing.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KeptPair, ThePairAndItsSummaryGoToANewFolderNamedByTheTimeLinkedOrCopied) {
  // The same checks run with links allowed and with FaultFileSystem refusing them, so a copied
  // pair must end up exactly as a linked one.
  for (const bool refuseLinks : {false, true}) {
    test::TempDir dir;
    const std::string out = dir.File("out"), keep = dir.File("keep");
    fs::create_directories(out);
    fs::create_directories(keep);
    test::WriteFile(out + "/IMPACCT.DAT", "accounts\r\n");
    test::WriteFile(out + "/IMPINV.DAT", "invoices\r\n");
    test::WriteFile(dir.File("summary.json"), "{}\n");
    test::FaultFileSystem files;
    files.refuseLinks = refuseLinks;
    // The list names a file that was never written; the kept folder still holds only the three
    // that exist, so a missing member is skipped, not an error.
    const std::vector<std::string> pair{out + "/IMPACCT.DAT", out + "/IMPINV.DAT", dir.File("summary.json"),
                                        dir.File("never-written.json")};
    // The .5 of a day is noon and 1.0 / 86400 is one second, so five of them give 12:00:05,
    // written as 120005.
    const std::string stamp = KeptFolderStamp(45427.5 + 1.0 / 86400 * 5);
    EXPECT_EQ(stamp, "2024-05-15_120005");
    const std::string first = KeepPreviousFiles(files, pair, keep, stamp);
    EXPECT_EQ(first, JoinPath(keep, stamp));
    EXPECT_EQ(Names(first), (std::vector<std::string>{"IMPACCT.DAT", "IMPINV.DAT", "summary.json"}));
    EXPECT_EQ(test::ReadFile(first + "/IMPINV.DAT"), "invoices\r\n");
    EXPECT_EQ(test::ReadFile(out + "/IMPINV.DAT"), "invoices\r\n") << "kept, not taken away";
    // The same second again: a name of its own, nothing overwritten. (A
    // run replaces a file by a rename, never in place: a link keeps the old.)
    test::WriteFile(out + "/new", "later invoices\r\n");
    // The new contents arrive by rename, as a run does, so a hard link kept in the first folder
    // still points at the old invoices.
    fs::rename(out + "/new", out + "/IMPINV.DAT");
    // The stamp's folder already exists, so this call takes the name with "-2" appended rather
    // than writing into it.
    EXPECT_EQ(KeepPreviousFiles(files, pair, keep, stamp), JoinPath(keep, stamp + "-2"));
    EXPECT_EQ(test::ReadFile(first + "/IMPINV.DAT"), "invoices\r\n");
    EXPECT_EQ(test::ReadFile(keep + "/" + stamp + "-2/IMPINV.DAT"), "later invoices\r\n");
  }
}

TEST(KeptPair, NoPairNoFolderAndAFailureLeavesNoHalfKeptFolder) {
  test::TempDir dir;
  const std::string out = dir.File("out"), keep = dir.File("keep");
  fs::create_directories(out);
  fs::create_directories(keep);
  test::FaultFileSystem files;
  const std::vector<std::string> pair{out + "/IMPACCT.DAT", out + "/IMPINV.DAT"};
  // With neither file present nothing is kept: the result is empty and no folder is created under
  // keep.
  EXPECT_EQ(KeepPreviousFiles(files, pair, keep, "s"), "");
  EXPECT_TRUE(Names(keep).empty());

  test::WriteFile(out + "/IMPACCT.DAT", "accounts\r\n");
  test::WriteFile(out + "/IMPINV.DAT", "invoices\r\n");
  // Refusing links forces a copy, and the fault hits the third byte of the IMPINV copy, after
  // IMPACCT has already been kept.
  files.refuseLinks = true;
  files.target = "IMPINV";
  files.failAtByte = 3;
  try {
    KeepPreviousFiles(files, pair, keep, "s");
    ADD_FAILURE() << "a copy that cannot be written keeps nothing";
  } catch (const EMvError& e) {
    EXPECT_NE(std::string(e.what()).find("IMPINV.DAT"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("the previous import files are unchanged"), std::string::npos) << e.what();
  }
  // The failed copy leaves no folder behind, and the source file is untouched.
  EXPECT_TRUE(Names(keep).empty());
  EXPECT_EQ(test::ReadFile(out + "/IMPINV.DAT"), "invoices\r\n");
}

}  // namespace
}  // namespace iex
