// One measured pass over an agency database, in one of three modes:
//   export  the real export into a folder (both files, one transaction)
//   stated  the same export through the statements as the system states them
//   floor   one plain SELECT per table the export reads, only the columns it
//           reads, no joins, no procedure, every row fetched and dropped: the
//           least any program must read to write these files
//   joined  the floor, but each table of the invoice file reached through
//           the links from its bookings or invoices, as the engine joins
//           them, in no order: what the engine's joins cost
//   merged  the floor, its invoice-file rows tagged with their invoice and
//           put in invoice order in the process (sorted runs in temporary
//           files, merged): the least a reader that joins by itself costs
// An export may be limited to a selection: --day YYYY-MM-DD (issued that
// day) or --numbers FIRST LAST (invoice numbers).
// Prints the mode, the seconds and the peak memory of the process.
// IEX_BENCH_WINDOW sets the invoices an export reads together;
// IEX_BENCH_STATEMENTS prints each floor statement's seconds.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "MergedFloor.h"
#include "StatedQueries.h"
#include "db/DataModule.h"
#include "db/DbExportSource.h"
#include "db/ExportRowSources.h"
#include "export/ExportRun.h"
#include "export/RevenueTypes.h"
#include "platform/Error.h"
#include "util/DateValue.h"

namespace {

class QuietView : public iex::TExportView {
 public:
  void ShowProgress(const iex::TExportProgress&) override {}
  void EnableExport(bool) override {}
  bool ChooseFolder(const std::string&, std::string&) override { return false; }
};

std::size_t ReadAll(iex::db::TQuery& q) {
  std::size_t bytes = 0;
  for (int i = 0; i < q.FieldCount(); ++i) bytes += q.Field(i).AsBytes().size();
  return bytes;
}

const char* const kFloorStatements[] = {
    "SELECT INVOICENO, BRANCH_LINKNO, INVOICENUMBER, ISSUEDATE, INVOICETYPE_LINKCODE, CLIENT_LINKNO, "
    "FIRSTINSIDEAGENTBKG_LINKNO, FIRSTOUTSIDEAGENTBKG_LINKNO, RECORDLOCATOR, INVOICEGROUP, PAYSTATUS_LINKCODE FROM INVOICE",
    "SELECT BOOKINGNO, INVOICE_LINKNO, VENDOR_LINKNO, RESERVATION_LINKNO, TRAVELTYPE_LINKNO, SUBMITTO_LINKCODE, "
    "PASSENGERNAME, CALCBASEFARE, COMMRATE, COMMAMT, STARTINGTICKETNO, CONFIRMNO, DEPARTDATE, RETURNDATE, ETICKETIND, "
    "ENDINGTICKETNO, INTER_LINKCODE, HIGHFARE, LOWFARE, TAX1AMT, TAX2AMT, TAX3AMT, TAX4AMT FROM BOOKING",
    "SELECT SEGMENTNO, BOOKING_LINKNO, INDEXNO, AIRLINE, FLIGHTNO, CONNECTION, DEPARTCITY, ARRIVECITY, DEPARTDATETIME, "
    "ARRIVEDATETIME, FAREBASIS, FARE, CLASSOFSVC FROM SEGMENTS",
    "SELECT BOOKING_LINKNO, UDIDNO, UDID FROM UDIDS",
    "SELECT BOOKING_LINKNO, PAYMENT_LINKNO FROM PAYDTL",
    "SELECT PAYMENTNO, PAYMETHOD_LINKNO, CKCCNO, CKCCNOENCRYPT FROM PAYMENT",
    "SELECT RESERVATIONNO, RESCARD_LINKNO, SOURCEOFBOOKING, RESDATE FROM RESCARDRESERVATION",
    "SELECT RESCARDNO, DESTINATIONBYREGION FROM RESCARD",
    "SELECT RESCARDDESTINATIONNO, RESCARD_LINKNO, DESTINATION FROM RESCARDDESTINATION",
    "SELECT AGENTBKGNO, AGENT_LINKNO FROM AGENTBKG",
    "SELECT PROFILENO, PROFILETYPE_LINKCODE, NAME, INTERFACEID, RATE1, AIRLINENO FROM PROFILE",
    "SELECT PROFILE_LINKNO, TRAVELCATEGORY_LINKNO FROM PROFILETRVLCAT",
    "SELECT PROFILE_LINKNO, ADDRESS_LINKNO FROM ADDRINSTANCE WHERE ADDRTYPE_LINKNO = 1",
    "SELECT ADDRESSNO, ADDRESS1, ADDRESS2, CITY, STATE, ZIP, COUNTRY FROM ADDRESS",
    "SELECT PROFILE_LINKNO, COMMTYPE_LINKNO, COMMVALUE, DESCRIPTION FROM PROFILECOMM",
    "SELECT TRAVELTYPENO, TRAVELTYPE, TRAVELCATEGORY_LINKNO FROM TRAVELTYPE",
    "SELECT L.CCNO, T.CODE FROM CCNO_LOOKUP L LEFT JOIN CCTYPES T ON T.TYPENO = L.CCTYPE_LINKNO",
    "SELECT FIELDNO, FIELDSTRVALUE FROM MOVRA_SETTINGS",
    "SELECT ZAMTABLEVERSIONNO, ACTIVEVERSION FROM TABLEVERSION",
};

// The rows the invoice file needs, each linked table reached from the
// invoices or bookings that name it, the engine following the links as it
// chooses, unsorted; the profile side as the floor reads it. What the
// engine costs to join what the files join, before any order is asked.
const char* const kJoinedStatements[] = {
    kFloorStatements[0],
    kFloorStatements[1],
    "SELECT B.INVOICE_LINKNO, S.SEGMENTNO, S.BOOKING_LINKNO, S.INDEXNO, S.AIRLINE, S.FLIGHTNO, S.CONNECTION, S.DEPARTCITY, "
    "S.ARRIVECITY, S.DEPARTDATETIME, S.ARRIVEDATETIME, S.FAREBASIS, S.FARE, S.CLASSOFSVC "
    "FROM BOOKING B JOIN SEGMENTS S ON S.BOOKING_LINKNO = B.BOOKINGNO",
    "SELECT B.INVOICE_LINKNO, U.BOOKING_LINKNO, U.UDIDNO, U.UDID FROM BOOKING B JOIN UDIDS U ON U.BOOKING_LINKNO = B.BOOKINGNO",
    "SELECT B.INVOICE_LINKNO, PD.BOOKING_LINKNO, PD.PAYMENT_LINKNO, PY.PAYMENTNO, PY.PAYMETHOD_LINKNO, PY.CKCCNO, "
    "PY.CKCCNOENCRYPT FROM BOOKING B JOIN PAYDTL PD ON PD.BOOKING_LINKNO = B.BOOKINGNO "
    "LEFT JOIN PAYMENT PY ON PY.PAYMENTNO = PD.PAYMENT_LINKNO",
    "SELECT B.INVOICE_LINKNO, R.RESERVATIONNO, R.RESCARD_LINKNO, R.SOURCEOFBOOKING, R.RESDATE, RC.RESCARDNO, "
    "RC.DESTINATIONBYREGION FROM BOOKING B JOIN RESCARDRESERVATION R ON R.RESERVATIONNO = B.RESERVATION_LINKNO "
    "LEFT JOIN RESCARD RC ON RC.RESCARDNO = R.RESCARD_LINKNO",
    "SELECT B.INVOICE_LINKNO, D.RESCARDDESTINATIONNO, D.RESCARD_LINKNO, D.DESTINATION FROM BOOKING B "
    "JOIN RESCARDRESERVATION R ON R.RESERVATIONNO = B.RESERVATION_LINKNO "
    "JOIN RESCARDDESTINATION D ON D.RESCARD_LINKNO = R.RESCARD_LINKNO",
    "SELECT I.INVOICENO, A.AGENTBKGNO, A.AGENT_LINKNO, P.PROFILENO, P.INTERFACEID FROM INVOICE I "
    "JOIN AGENTBKG A ON A.AGENTBKGNO = I.FIRSTINSIDEAGENTBKG_LINKNO OR A.AGENTBKGNO = I.FIRSTOUTSIDEAGENTBKG_LINKNO "
    "LEFT JOIN PROFILE P ON P.PROFILENO = A.AGENT_LINKNO",
    "SELECT I.INVOICENO, P.PROFILENO, P.PROFILETYPE_LINKCODE, P.INTERFACEID FROM INVOICE I "
    "JOIN PROFILE P ON P.PROFILENO = I.CLIENT_LINKNO",
    "SELECT B.INVOICE_LINKNO, P.PROFILENO, P.AIRLINENO, P.NAME, P.INTERFACEID FROM BOOKING B "
    "JOIN PROFILE P ON P.PROFILENO = B.VENDOR_LINKNO",
    kFloorStatements[10], kFloorStatements[11], kFloorStatements[12], kFloorStatements[13], kFloorStatements[14],
    kFloorStatements[15], kFloorStatements[16], kFloorStatements[17], kFloorStatements[18],
};

template <std::size_t N>
std::size_t ReadEvery(iex::db::TdmMain& dm, const char* const (&statements)[N]) {
  std::size_t bytes = 0;
  dm.trExport.StartTransaction();
  iex::db::TQuery q(dm.trExport);
  // IEX_BENCH_STATEMENTS: each statement's seconds on standard error.
  const bool each = std::getenv("IEX_BENCH_STATEMENTS") != nullptr;
  for (const char* sql : statements) {
    const auto start = std::chrono::steady_clock::now();
    q.SetSQL({sql});
    q.ExecQuery();
    for (; !q.Eof(); q.Next()) bytes += ReadAll(q);
    q.Close();
    if (each)
      std::fprintf(stderr, "%7.3f s  %.110s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), sql);
  }
  dm.trExport.Commit();
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: export_bench export|stated|floor|joined|merged DATABASE PASSWORD OUTPUT_DIR [--day YYYY-MM-DD | --numbers FIRST LAST]\n");
    return 2;
  }
  const std::string mode = argv[1];
  iex::ExportSettings s;
  for (int c = 1; c <= 10; ++c) s.CategoryLetters[static_cast<std::size_t>(c)] = iex::GetDefaultRevenueType(c);
  const std::string selection = argc > 5 ? argv[5] : "";
  if (selection == "--day" && argc > 6) {
    int y = 0, m = 0, d = 0;
    std::sscanf(argv[6], "%d-%d-%d", &y, &m, &d);
    s.StartInvDate = s.EndInvDate = iex::EncodeDate(y, m, d);
  } else if (selection == "--numbers" && argc > 7) {
    s.StartInvNo = std::atof(argv[6]);
    s.EndInvNo = std::atof(argv[7]);
  } else if (!selection.empty()) {
    std::fprintf(stderr, "export_bench: unknown selection %s\n", selection.c_str());
    return 2;
  }
  try {
    iex::db::TdmMain dm;
    if (!dm.ConnectToDB(argv[2], "SYSDBA", argv[3])) {
      std::fprintf(stderr, "cannot connect to %s\n", argv[2]);
      return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    if (mode == "export" || mode == "stated") {
      QuietView view;
      // IEX_BENCH_WINDOW: invoices read together, to weigh the window's size.
      const char* window = std::getenv("IEX_BENCH_WINDOW");
      const std::size_t limit = window ? std::strtoul(window, nullptr, 10) : iex::db::TWindow::kDefaultLimit;
      iex::db::TDbExportSource source(
          dm, mode == "stated" ? iex::db::TRowSourceFactory(iex::db::MakeStatedQueryRows)
                               : iex::db::TRowSourceFactory([limit](iex::db::TTransaction& tr) {
                                   return iex::db::MakeWindowedRows(tr, limit);
                                 }));
      iex::TExportRun run(source, view, iex::DefaultEnv());
      iex::TRunOptions options;
      options.fixedOutputDir = argv[4];
      run.RunExport(s, options, [] {});
    } else if (mode == "merged") {
      ReadMerged(dm, kFloorStatements, std::size(kFloorStatements));
    } else if (mode == "joined") {
      ReadEvery(dm, kJoinedStatements);
    } else {
      ReadEvery(dm, kFloorStatements);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%s %.3f s, peak memory %ld KiB\n", mode.c_str(), seconds, usage.ru_maxrss);
  } catch (const iex::EMvError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
