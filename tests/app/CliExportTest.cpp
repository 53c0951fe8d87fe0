#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AgencyDb.h"
#include "CliDbFixture.h"
#include "CliRunner.h"
#include "DbWriter.h"
#include "FakeEnv.h"
#include "FaultFileSystem.h"
#include "TempPaths.h"
#include "TestEnvVars.h"

namespace iex {
namespace {

namespace fs = std::filesystem;

class CliExportTest : public test::CliDbFixture {
 protected:
  test::CliResult Run(std::vector<std::string> extra, bool withBase = true) {
    std::vector<std::string> args;
    if (withBase) args = {"--database", test::DbName(path_), "--password-env", "IEX_TEST_PW", "--output-dir", out_};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::RunCli(args, env_);
  }
  bool Written() const { return fs::exists(out_ + "/IMPACCT.DAT") || fs::exists(out_ + "/IMPINV.DAT"); }
};

TEST_F(CliExportTest, ExportsWithAllAndSummarises) {
  const auto r = Run({"--all"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Export Done."), std::string::npos);
  EXPECT_NE(r.out.find("account lines"), std::string::npos);
  EXPECT_NE(r.out.find("booking lines (01)"), std::string::npos);
  EXPECT_TRUE(fs::file_size(out_ + "/IMPINV.DAT") > 0);
}

// A run whose files went in place says so at once, while its stop handlers
// are still there (from then on the stop signals are ignored, so a late one
// cannot end the finished run as if killed); a run that fails never does.
TEST_F(CliExportTest, ARunSaysItsFilesAreInPlaceAsSoonAsTheyAre) {
  ASSERT_EQ(Run({"--all"}).status, 0);
  EXPECT_EQ(env_.filesInPlace, 1);
  env_.filesInPlace = 0;
  SetUp();
  EXPECT_EQ(test::RunCli({"--database", test::DbName(path_), "--password-env", "IEX_TEST_PW", "--output-dir", out_ + "/nope", "--all"}, env_)
                .status,
            2);
  EXPECT_EQ(env_.filesInPlace, 0);
}

// A scheduled run keeps the pair it replaces, with the summary that described
// it; the first run has none to keep; a folder to keep in that is missing is
// said before anything is read or replaced.
TEST_F(CliExportTest, KeepPreviousKeepsTheReplacedPairWithItsSummary) {
  const std::string keep = out_ + "-kept", summary = out_ + "-summary.json";
  fs::create_directories(keep);
  auto r = Run({"--all", "--keep-previous", keep, "--summary-json", summary});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_empty(keep));
  EXPECT_NE(test::ReadFile(summary).find("\"keptPrevious\": null"), std::string::npos);
  const std::string firstInvoices = test::ReadFile(out_ + "/IMPINV.DAT"), firstSummary = test::ReadFile(summary);

  r = Run({"--from-number", "1005", "--to-number", "1010", "--keep-previous", keep, "--summary-json", summary});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<fs::path> kept(fs::directory_iterator(keep), fs::directory_iterator{});
  ASSERT_EQ(kept.size(), 1u);
  const std::string folder = kept[0].string();
  EXPECT_EQ(test::ReadFile(folder + "/IMPINV.DAT"), firstInvoices);
  EXPECT_EQ(test::ReadFile(folder + "/" + fs::path(summary).filename().string()), firstSummary);
  EXPECT_NE(test::ReadFile(out_ + "/IMPINV.DAT"), firstInvoices) << "replaced";
  EXPECT_NE(r.out.find("The replaced files were kept in "), std::string::npos) << r.out;
  EXPECT_NE(test::ReadFile(summary).find(kept[0].filename().string()), std::string::npos);

  // A summary of a night that failed tells nothing of the pair: it stays behind.
  EXPECT_EQ(Run({"--all", "--from-number", "9", "--to-number", "1", "--summary-json", summary}).status, 2);
  r = Run({"--all", "--keep-previous", keep, "--summary-json", summary});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const auto& entry : fs::directory_iterator(keep))
    if (entry.path() != kept[0]) {
      EXPECT_FALSE(fs::exists(entry.path() / fs::path(summary).filename())) << entry.path();
    }

  const std::string before = test::ReadFile(out_ + "/IMPINV.DAT");
  r = Run({"--all", "--keep-previous", keep + "/missing"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("The folder of --keep-previous"), std::string::npos) << r.err;
  EXPECT_EQ(test::ReadFile(out_ + "/IMPINV.DAT"), before);
  // So is a summary with nowhere to go: a file where its folder should be.
  r = Run({"--all", "--summary-json", summary + "/night.json"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("The folder of --summary-json"), std::string::npos) << r.err;
  EXPECT_EQ(test::ReadFile(out_ + "/IMPINV.DAT"), before);
}

// A summary that cannot be written fails a run whose files went in place:
// a scheduler must not read success from a summary that is not there.
TEST_F(CliExportTest, ASummaryThatCannotBeWrittenFailsTheRun) {
  test::FaultFileSystem files;
  files.target = "night.json";
  files.failAtByte = 0;
  env_.files = &files;
  const auto r = Run({"--all", "--summary-json", out_ + "-night.json"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("The summary cannot be written to "), std::string::npos) << r.err;
  EXPECT_TRUE(fs::file_size(out_ + "/IMPINV.DAT") > 0);
  EXPECT_FALSE(fs::exists(out_ + "-night.json"));
}

// --since-last sends each invoice once: all at first, none on a quiet night
// (the files stay as they are), and later one whose first booking came late
// though its key is the lowest. A pair not taken yet by the accounting
// program is replaced only with --keep-previous; a run that fails sends
// nothing, and the next one sends it.
TEST_F(CliExportTest, SinceLastSendsEachInvoiceOnceAndNeverLosesAPair) {
  test::TempDir dir;
  tools::AgencyOptions ao;
  ao.invoices = 12;
  const std::string db = test::MakeAgencyDb(dir, "since.fdb", ao);
  const std::string keep = out_ + "-kept", summary = out_ + "-summary.json";
  fs::create_directories(keep);
  // The invoice of the lowest key, without its bookings until `late` is false.
  auto hold = [&](bool late) {
    auto writer = tools::TDbWriter::Open(test::DbName(db), "SYSDBA", test::DbPassword());
    writer->Execute(late ? "UPDATE BOOKING SET INVOICE_LINKNO = INVOICE_LINKNO + 100000000 "
                           "WHERE INVOICE_LINKNO = (SELECT MIN(INVOICENO) FROM INVOICE)"
                         : "UPDATE BOOKING SET INVOICE_LINKNO = INVOICE_LINKNO - 100000000 "
                           "WHERE INVOICE_LINKNO = (SELECT MIN(INVOICENO) FROM INVOICE) + 100000000");
  };
  auto run = [&](std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--database", test::DbName(db), "--password-env", "IEX_TEST_PW", "--output-dir",
                                  out_,         "--since-last",   "--summary-json", summary};
    args.insert(args.end(), extra.begin(), extra.end());
    return test::RunCli(args, env_);
  };
  auto sent = [&] { return test::ReadFile(summary).find("\"invoices\": {\"count\": " ); };
  auto count = [&] {
    const std::string json = test::ReadFile(summary);
    return std::atoi(json.c_str() + sent() + 22);
  };
  hold(true);
  auto r = run();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count(), 11);
  const std::string firstInvoices = test::ReadFile(out_ + "/IMPINV.DAT");

  r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("No invoices to send since the last run"), std::string::npos) << r.out;
  EXPECT_NE(test::ReadFile(summary).find("\"nothingNew\": true"), std::string::npos);
  EXPECT_EQ(test::ReadFile(out_ + "/IMPINV.DAT"), firstInvoices);
  // Any other run into the folder would lose that pair's invoices for good, as the record says they were sent.
  r = test::RunCli({"--database", test::DbName(db), "--password-env", "IEX_TEST_PW", "--output-dir", out_, "--all"}, env_);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("are still those a run with --since-last wrote"), std::string::npos) << r.err;
  EXPECT_EQ(test::ReadFile(out_ + "/IMPINV.DAT"), firstInvoices);

  hold(false);
  r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the accounting program has not taken them yet"), std::string::npos) << r.err;
  EXPECT_EQ(test::ReadFile(out_ + "/IMPINV.DAT"), firstInvoices);

  test::FaultFileSystem files;
  files.target = "IMPINV";
  files.failAtByte = 10;
  env_.files = &files;
  r = run({"--keep-previous", keep});
  env_.files = nullptr;
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(fs::is_empty(keep));
  EXPECT_EQ(test::ReadFile(out_ + "/IMPINV.DAT"), firstInvoices);

  r = run({"--keep-previous", keep});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(count(), 1) << "the late invoice alone";
  std::vector<fs::path> kept(fs::directory_iterator(keep), fs::directory_iterator{});
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(test::ReadFile(kept[0].string() + "/IMPINV.DAT"), firstInvoices);

  // Taken: the accounting program moved the pair away. All is sent: nothing more goes.
  fs::remove(out_ + "/IMPACCT.DAT");
  fs::remove(out_ + "/IMPINV.DAT");
  r = run();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("No invoices to send since the last run"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(out_ + "/IMPINV.DAT"));
}

TEST_F(CliExportTest, FiltersNarrowTheExport) {
  const auto all = Run({"--all"});
  const auto allSize = fs::file_size(out_ + "/IMPINV.DAT");
  SetUp();
  const auto some = Run({"--from-number", "1005", "--to-number", "1010", "--from-date", "1/1/23"});
  EXPECT_EQ(some.status, 0) << some.err;
  EXPECT_LT(fs::file_size(out_ + "/IMPINV.DAT"), allSize);
  EXPECT_GT(fs::file_size(out_ + "/IMPINV.DAT"), 0u);
  SetUp();
  EXPECT_EQ(Run({"--branch", "12345"}).status, 0);
  (void)all;
}

TEST_F(CliExportTest, ValidationErrorsExitTwoAndWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "No filter criteria selected."},
      {{"--from-date", "2/30/24"}, "Invalid Date. Please enter again."},
      {{"--from-date", "1/31/14", "--to-date", "1/1/14"}, "Invalid Invoice Date Range."},
      {{"--from-number", "500", "--to-number", "100"}, "Invalid Invoice Number Range."},
      {{"--from-number", "abc"}, "Invalid Number. Please enter again."},
      {{"--to-number", "1e5"}, "Invalid Number. Please enter again."},
      {{"--to-number", "-5"}, "Invalid Number. Please enter again."},
      {{"--from-number", "1234567890123456"}, "Invalid Number.  Number must be in range 0 .. 999999999999999"},
      {{"--branch", "99"}, "Could not set value to Branch number 99. Access denied."},
      {{"--all", "--category-letters", "AHC"}, "exactly ten characters"},
      {{"--all", "--category-letters", "AHCSTR\xf0\x9f\x98\x80OIM"}, "code page cannot hold"},
      {{"--all", "--category-letters", "AHCSTR\xffOIM"}, "code page cannot hold"},
      {{"--all", "--category-letters", "A CSTROIMO"}, "the letter for Hotel (character 2) is blank"},
      {{"--all", "--map-by", "vendor"}, "--map-by takes category or type."},
      {{"--all", "--bogus"}, "Unknown option --bogus."},
  };
  for (const auto& c : cases) {
    const auto r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(Written()) << c.message;
  }
}

TEST_F(CliExportTest, MissingOutputFolderIsAClearError) {
  const auto r = test::RunCli({"--database", test::DbName(path_), "--password-env", "IEX_TEST_PW", "--output-dir", out_ + "/nope", "--all"}, env_);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("does not exist"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out_ + "/nope"));
}

TEST_F(CliExportTest, PasswordFromAFileAndMissingSources) {
  std::ofstream(dir_->File("pw.txt")) << test::DbPassword() << "\n";
  EXPECT_EQ(test::RunCli({"--database", test::DbName(path_), "--password-file", dir_->File("pw.txt"), "--output-dir", out_, "--all"}, env_).status, 0);
  const auto unset = test::RunCli({"--database", test::DbName(path_), "--password-env", "IEX_NOT_SET_ANYWHERE", "--output-dir", out_, "--all"}, env_);
  EXPECT_EQ(unset.status, 2);
  EXPECT_NE(unset.err.find("IEX_NOT_SET_ANYWHERE"), std::string::npos);
  // An empty one is said: a server would only say the login failed.
  std::ofstream(dir_->File("empty.txt")) << "\n";
  const auto empty = test::RunCli({"--database", test::DbName(path_), "--password-file", dir_->File("empty.txt"), "--output-dir", out_, "--all"}, env_);
  EXPECT_NE(empty.err.find("holds no password on its first line"), std::string::npos) << empty.err;
}

TEST_F(CliExportTest, ConnectionFailuresExitOne) {
  const auto missing = test::RunCli({"--database", dir_->File("missing.fdb"), "--password-env", "IEX_TEST_PW", "--output-dir", out_, "--all"}, env_);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("Unable to connect to database."), std::string::npos);
  if (test::ServerHost().empty()) return;
  test::SetEnv("IEX_TEST_WRONG", "definitely-wrong");
  const auto wrong = test::RunCli({"--database", test::RemotePath(path_), "--password-env", "IEX_TEST_WRONG", "--output-dir", out_, "--all"}, env_);
  EXPECT_EQ(wrong.status, 1);
  EXPECT_FALSE(Written());
}

TEST_F(CliExportTest, AliasesNeedAResolver) {
  const auto r = test::RunCli({"--alias", "MAIN", "--password-env", "IEX_TEST_PW", "--output-dir", out_, "--all"}, env_);
  EXPECT_EQ(r.status, 2);
  const auto resolved = test::RunCli({"--alias", "MAIN", "--password-env", "IEX_TEST_PW", "--output-dir", out_, "--all"}, env_,
                                     nullptr, [&](const std::string& name) { return name == "MAIN" ? test::DbName(path_) : ""; });
  EXPECT_EQ(resolved.status, 0) << resolved.err;
}

}  // namespace
}  // namespace iex
