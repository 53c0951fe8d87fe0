/*
 * Keeps one Firebird attachment and one open transaction per TDbWriter, reached through the
 * engine's object interfaces. Attach builds the connection parameters with Dpb, creates or opens
 * the file, and starts the transaction at once, so Execute, ExecuteScript and Insert always have
 * one to work in. Commit and Rollback end that transaction and start the next in the same step.
 * Insert prepares one parameterised statement; each Run packs a row of Value variants into the
 * input message its metadata lays out, then executes it in the writer's current transaction. The
 * destructor commits whatever is still open, then detaches.
 */
#include "DbWriter.h"

#include <ibase.h>

#include <cmath>
#include <cstring>

#include "db/DbError.h"
#include "db/FbApi.h"
#include "platform/Console.h"

namespace iex::tools {

namespace fb = iex::db::fb;
using Firebird::ThrowStatusWrapper;

namespace {

// Added to a Date's day count to give the engine's ISC_DATE day count: for 1 January 2023, 44927 +
// 15018 = 59945.
constexpr int kIscDateToDateValue = 15018;

// Fills the connection parameter block used for both create and open. Attach appends the
// create-only tags after this returns, so the buffer must be read only after those tags are in.
Firebird::IXpbBuilder* Dpb(fb::Status& st, const std::string& user, const std::string& password,
                           const std::string& connectionCharset) {
  auto* dpb = fb::Master()->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
  dpb->insertString(&st, isc_dpb_user_name, user.c_str());
  // An empty password is left out rather than sent as an empty string.
  if (!password.empty()) dpb->insertString(&st, isc_dpb_password, password.c_str());
  dpb->insertString(&st, isc_dpb_lc_ctype, connectionCharset.c_str());
  dpb->insertTag(&st, isc_dpb_utf8_filename);  // file names are UTF-8, as the program passes them
  // The client's own default list tries Windows' login on Windows, which a
  // server of this machine answers with a failed login.
  dpb->insertString(&st, isc_dpb_auth_plugin_list, "Srp256,Srp,Legacy_Auth");
  return dpb;
}

}  // namespace

// Creates or opens the database and starts the writing transaction.
std::unique_ptr<TDbWriter> TDbWriter::Attach(const std::string& path, const std::string& user, const std::string& password,
                                             bool create, const std::string& charset, const std::string& connectionCharset) {
  // Built with new because the constructor is private, which std::make_unique could not reach.
  std::unique_ptr<TDbWriter> w(new TDbWriter);
  UseUtf8FileNames();
  fb::Call([&] {
    fb::Status st;
    auto* dpb = Dpb(st, user, password, connectionCharset);
    fb::BuilderScope builderScope{dpb};
    fb::ProviderScope scope;
    if (create) {
      // Only a new database takes page size, SQL dialect 3 and forced writes off. Dialect 3
      // matches the dialect every execute and prepare here passes. An opened file keeps the
      // settings it already has.
      dpb->insertInt(&st, isc_dpb_page_size, 8192);
      dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
      dpb->insertInt(&st, isc_dpb_force_write, 0);
      // With no charset the tag is left out and the engine's default set applies; Create then
      // connects with NONE.
      if (!charset.empty()) dpb->insertString(&st, isc_dpb_set_db_charset, charset.c_str());
      w->attachment_.reset(scope.provider->createDatabase(&st, path.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    } else {
      w->attachment_.reset(scope.provider->attachDatabase(&st, path.c_str(), dpb->getBufferLength(&st), dpb->getBuffer(&st)));
    }
    // An empty parameter block starts a transaction with the engine's defaults; after a successful
    // Attach, transaction_ is always set.
    w->transaction_.reset(w->attachment_->startTransaction(&st, 0, nullptr));
  });
  return w;
}

// Always attaches as SYSDBA. For example, Create(path, "UTF8") connects as WIN1252, while
// Create(path) connects as NONE.
std::unique_ptr<TDbWriter> TDbWriter::Create(const std::string& path, const std::string& charset,
                                             const std::string& password) {
  // The generator's texts are Windows-1252: the engine puts them into the database's own set.
  return Attach(path, "SYSDBA", password, true, charset, charset.empty() ? "NONE" : "WIN1252");
}

std::unique_ptr<TDbWriter> TDbWriter::Open(const std::string& path, const std::string& user, const std::string& password,
                                           const std::string& connectionCharset) {
  // Passes no charset, because only a new database takes one.
  return Attach(path, user, password, false, "", connectionCharset);
}

// Commits before detaching, because the transaction belongs to the attachment and has to end
// first.
TDbWriter::~TDbWriter() {
  fb::Finish(transaction_, [](Firebird::ITransaction* t, ThrowStatusWrapper* st) { t->commit(st); });
  fb::Finish(attachment_, [](Firebird::IAttachment* a, ThrowStatusWrapper* st) { a->detach(st); });
}

void TDbWriter::Execute(const std::string& sql) {
  fb::Call([&] {
    fb::Status st;
    // Passes no input or output message, so only statements without parameters fit here.
    attachment_->execute(&st, transaction_.get(), 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
  });
}

void TDbWriter::Commit() { EndAndBegin(true); }

void TDbWriter::Rollback() { EndAndBegin(false); }

// If commit or rollback throws, the release and the new start are skipped, and transaction_ still
// holds the old transaction.
void TDbWriter::EndAndBegin(bool commit) {
  fb::Call([&] {
    fb::Status st;
    if (commit)
      transaction_->commit(&st);
    else
      transaction_->rollback(&st);
    (void)transaction_.release();  // ended: it has let go of itself
    transaction_.reset(attachment_->startTransaction(&st, 0, nullptr));
  });
}

// Reads the script one line at a time and builds up a statement until its trimmed text ends with
// the current terminator. Blank lines and lines starting with -- are dropped whole; a -- placed
// after code stays in the statement. Each statement runs without its terminator and is committed
// at once, so later DDL sees the tables made earlier.
void TDbWriter::ExecuteScript(const std::string& script) {
  std::string term = ";";
  std::string statement;
  std::size_t pos = 0;
  while (pos < script.size()) {
    std::size_t eol = script.find('\n', pos);
    if (eol == std::string::npos) eol = script.size();
    std::string line = script.substr(pos, eol - pos);
    pos = eol + 1;
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos || line.compare(first, 2, "--") == 0) continue;
    // SET TERM is matched in upper case only and is never sent to the engine.
    if (line.compare(first, 8, "SET TERM") == 0) {
      const auto rest = line.substr(first + 8);
      const auto b = rest.find_first_not_of(' ');
      // Takes the first word after SET TERM. For "SET TERM ^ ;", rest is " ^ ;", b = 1 and term
      // becomes "^"; a later "SET TERM ; ^" brings back ";".
      term = rest.substr(b, rest.find(' ', b) - b);
      continue;
    }
    statement += line + "\n";
    // The terminator must be the last non-blank text of a line. "CREATE TABLE T (A INT);\n" ends
    // in ';' and runs as "CREATE TABLE T (A INT)", while two statements on one line run together
    // as one.
    const auto end = statement.find_last_not_of(" \t\r\n");
    if (end != std::string::npos && end + 1 >= term.size() && statement.compare(end + 1 - term.size(), term.size(), term) == 0) {
      Execute(statement.substr(0, end + 1 - term.size()));
      Commit();
      statement.clear();
    }
  }
}

// Prepares once, against the transaction open at that moment. Run passes the writer's current
// transaction on every call, so commits between rows are fine. The buffer is sized to the input
// message and zeroed.
TDbWriter::Insert::Insert(TDbWriter& writer, const std::string& sql) : writer_(writer) {
  fb::Call([&] {
    fb::Status st;
    statement_.reset(writer_.attachment_->prepare(&st, writer_.transaction_.get(), 0, sql.c_str(), 3, 0));
    meta_.reset(statement_->getInputMetadata(&st));
    buffer_.assign(meta_->getMessageLength(&st), 0);
  });
}

TDbWriter::Insert::~Insert() {
  // The metadata is released before the statement it came from is freed.
  meta_.reset();
  fb::Finish(statement_, [](Firebird::IStatement* s, ThrowStatusWrapper* st) { s->free(st); });
}

// Fills the reused buffer column by column at the offsets the metadata gives, then executes. Every
// column's null indicator is rewritten on each call, and data is written only for non-null values,
// so bytes left from an earlier row are never read.
void TDbWriter::Insert::Run(const std::vector<Value>& values) {
  fb::Call([&] {
    fb::Status st;
    const unsigned count = meta_->getCount(&st);
    // A count mismatch throws before any byte of the buffer changes.
    if (values.size() != count) throw EMvError("Insert expects " + std::to_string(count) + " values.");
    for (unsigned i = 0; i < count; ++i) {
      unsigned char* data = buffer_.data() + meta_->getOffset(&st, i);
      int16_t isNull = std::holds_alternative<std::monostate>(values[i]) ? -1 : 0;
      std::memcpy(buffer_.data() + meta_->getNullOffset(&st, i), &isNull, sizeof isNull);
      if (isNull) continue;
      // Clearing the low bit drops the nullable flag from the SQL type code, so SQL_VARYING + 1
      // compares as SQL_VARYING.
      const unsigned type = meta_->getType(&st, i) & ~1u;
      const unsigned length = meta_->getLength(&st, i);
      const Value& v = values[i];
      if (const auto* n = std::get_if<int64_t>(&v)) {
        if (type == SQL_LONG) {
          const auto x = static_cast<int32_t>(*n);
          std::memcpy(data, &x, 4);
        } else if (type == SQL_SHORT) {
          const auto x = static_cast<int16_t>(*n);
          std::memcpy(data, &x, 2);
        } else if (type == SQL_INT64) {
          std::memcpy(data, n, 8);
        } else {
          throw EMvError("Parameter " + std::to_string(i) + " is not a whole number.");
        }
      } else if (const auto* s = std::get_if<std::string>(&v)) {
        // The length is in bytes, as the column declares it: a five-byte text for a column of
        // length 3 throws, and so does any text for a non-text column.
        if ((type != SQL_VARYING && type != SQL_TEXT) || s->size() > length)
          throw EMvError("Parameter " + std::to_string(i) + " text does not fit: " + *s);
        // CHAR is padded with spaces to its full length, so no text from an earlier row shows
        // through; VARCHAR takes a two-byte length first.
        if (type == SQL_TEXT) {
          std::memset(data, ' ', length);
          std::memcpy(data, s->data(), s->size());
        } else {
          const auto len = static_cast<uint16_t>(s->size());
          std::memcpy(data, &len, 2);
          std::memcpy(data + 2, s->data(), s->size());
        }
      } else if (const auto* d = std::get_if<Date>(&v)) {
        // floor drops any time of day, so 44927.75 becomes ISC_DATE 59945.
        const auto x = static_cast<ISC_DATE>(std::floor(d->value)) + kIscDateToDateValue;
        std::memcpy(data, &x, sizeof x);
      } else if (const auto* t = std::get_if<Timestamp>(&v)) {
        ISC_TIMESTAMP ts;
        const double day = std::floor(t->value);
        ts.timestamp_date = static_cast<ISC_DATE>(day) + kIscDateToDateValue;
        // The fraction of the day becomes ISC_TIME units. For 44927.25 the day is 59945, and 0.25
        // × 86400 = 21600 seconds, which is multiplied by ISC_TIME_SECONDS_PRECISION and rounded.
        ts.timestamp_time = static_cast<ISC_TIME>(std::llround((t->value - day) * 86400.0 * ISC_TIME_SECONDS_PRECISION));
        std::memcpy(data, &ts, sizeof ts);
      } else if (const auto* b = std::get_if<Bytes>(&v)) {
        ISC_QUAD id;
        // Each Bytes value becomes a new blob in the writer's transaction, written in one segment;
        // only the blob's id goes into the message.
        db::fb::Ref<Firebird::IBlob> blob(writer_.attachment_->createBlob(&st, writer_.transaction_.get(), &id, 0, nullptr));
        // Empty data still makes a blob with no segments, not a NULL.
        if (!b->data.empty()) blob->putSegment(&st, static_cast<unsigned>(b->data.size()), b->data.data());
        blob->close(&st);
        (void)blob.release();  // closed: it has let go of itself
        std::memcpy(data, &id, sizeof id);
      }
    }
    statement_->execute(&st, writer_.transaction_.get(), meta_.get(), buffer_.data(), nullptr, nullptr);
  });
}

}  // namespace iex::tools
