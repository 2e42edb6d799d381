#include "framework/dal/database.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "framework/dal/statement_cache.h"

namespace cv::dal {

namespace {

constexpr const char* kNotOpen = "数据库未打开";

// Errors only, one line each, as the standard logger would print them.
void LogError(std::string_view what, std::string_view sql) {
  // localtime_r writes into the local tm, so threads logging at once do not share a buffer. The
  // line carries the statement text but not its bound values.
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", &tm);
  std::cerr << stamp << " [SQL] " << what << " | " << sql << "\n";
}

// Makes a path fit for a "file:" URI, where "?", "#" and "%" would otherwise be read as syntax.
// Encoding goes byte by byte: "/a b" becomes "/a%20b", and a UTF-8 character becomes one escape
// for each of its bytes. Slashes stay, as they separate folders.
std::string PercentEncode(std::string_view path) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      out += char(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Binds by position and stops at the first failure. More values than the statement has
// placeholders is such a failure.
Status Bind(sqlite3_stmt* st, const std::vector<Value>& params) {
  for (size_t i = 0; i < params.size(); ++i) {
    // SQLite numbers parameters from 1, the vector from 0.
    int idx = int(i + 1);
    int rc = std::visit(
        [&](const auto& v) -> int {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            return sqlite3_bind_null(st, idx);
          } else if constexpr (std::is_same_v<T, int64_t>) {
            return sqlite3_bind_int64(st, idx, v);
          } else if constexpr (std::is_same_v<T, double>) {
            return sqlite3_bind_double(st, idx, v);
          } else if constexpr (std::is_same_v<T, bool>) {
            return sqlite3_bind_int(st, idx, v ? 1 : 0);
          } else if constexpr (std::is_same_v<T, std::string>) {
            // SQLITE_TRANSIENT makes SQLite copy the bytes; in the branches below the text is a
            // local that is gone before the statement runs. An empty string is bound as empty
            // text, not as NULL.
            return sqlite3_bind_text(st, idx, v.data(), int(v.size()), SQLITE_TRANSIENT);
          } else if constexpr (std::is_same_v<T, Decimal>) {
            // Bound as text so that no digit passes through a double.
            std::string s = v.ToString();
            return sqlite3_bind_text(st, idx, s.data(), int(s.size()), SQLITE_TRANSIENT);
          } else if constexpr (std::is_same_v<T, datetime::Date>) {
            // A zero date is stored as NULL, so an unset day has one form in the database.
            if (v.IsZero()) return sqlite3_bind_null(st, idx);
            std::string s = v.StoredText();
            return sqlite3_bind_text(st, idx, s.data(), int(s.size()), SQLITE_TRANSIENT);
          } else {
            if (v.IsZero()) return sqlite3_bind_null(st, idx);
            std::string s = v.Format();
            return sqlite3_bind_text(st, idx, s.data(), int(s.size()), SQLITE_TRANSIENT);
          }
        },
        params[i]);
    if (rc != SQLITE_OK) return Status::Error(sqlite3_errstr(rc));
  }
  return Status::Ok();
}

// Goes by the storage class of the value itself, not by the column's declared type or the kind
// once bound: a bool bound as 1 can come back as int64_t 1, and a date comes back as text.
Value Cell(sqlite3_stmt* st, int i) {
  switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER:
      return int64_t(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT:
      return sqlite3_column_double(st, i);
    case SQLITE_NULL:
      return std::monostate{};
    default: {
      // The text is fetched before its byte count, because fetching may convert the value and
      // change its size. The count keeps any zero bytes inside the text.
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
      return std::string(p ? p : "", size_t(sqlite3_column_bytes(st, i)));
    }
  }
}

Database appDB;
std::once_flag initOnce;

}  // namespace

const Value& Row::Get(std::string_view column) const {
  // One shared empty value, so that a reference can be returned for a missing column too.
  static const Value kNone;
  if (columns)
    for (size_t i = 0; i < columns->size() && i < values.size(); ++i)
      if ((*columns)[i] == column) return values[i];
  return kNone;
}

Result<PreparedStatement> Conn::Prepare(std::string_view sql, const std::vector<Value>& params) {
  // Every statement reaches this check, so work on a closed database ends in this error and never
  // touches a null handle.
  if (!db_) return Status::Error(kNotOpen);
  auto st = statements_.Acquire(db_, sql);
  if (!st) {
    LogError(st.error(), sql);
    return st;
  }
  // A statement whose values cannot be bound never runs and is not counted as a write.
  if (auto s = Bind(st->get(), params); !s) return s;
  // Counted before it runs: a write that fails half-way still moves the stamp.
  if (st->get() && !sqlite3_stmt_readonly(st->get())) ++writes_;
  return st;
}

Result<int64_t> Conn::Exec(std::string_view sql, const std::vector<Value>& params) {
  auto st = Prepare(sql, params);
  if (!st) return st.status();
  int rc;
  while ((rc = sqlite3_step(st->get())) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) {
    LogError(sqlite3_errmsg(db_), sql);
    return Status::Error(sqlite3_errmsg(db_));
  }
  // SQLite keeps this count from the latest INSERT, UPDATE or DELETE, so after other statements it
  // says nothing about them.
  return int64_t(sqlite3_changes(db_));
}

Status Conn::Each(std::string_view sql, const std::vector<Value>& params, const std::function<Status(Row&)>& onRow) {
  auto st = Prepare(sql, params);
  if (!st) return st.status();
  int n = sqlite3_column_count(st->get());
  // One list of names is shared by all rows of the result, and a row that is kept holds it alive
  // after the statement is gone.
  auto columns = std::make_shared<std::vector<std::string>>(size_t(n));
  for (int i = 0; i < n; ++i) (*columns)[size_t(i)] = sqlite3_column_name(st->get(), i);
  Row row;
  row.columns = columns;
  int rc;
  while ((rc = sqlite3_step(st->get())) == SQLITE_ROW) {
    // Refilled for each step, which is why the callback may move the values out.
    row.values.clear();
    row.values.reserve(size_t(n));
    for (int i = 0; i < n; ++i) row.values.push_back(Cell(st->get(), i));
    // The callback's own failure is passed on as it is and is not logged as an SQL error.
    if (auto s = onRow(row); !s) return s;
  }
  if (rc != SQLITE_DONE) {
    LogError(sqlite3_errmsg(db_), sql);
    return Status::Error(sqlite3_errmsg(db_));
  }
  return Status::Ok();
}

Result<std::vector<Row>> Conn::Query(std::string_view sql, const std::vector<Value>& params) {
  std::vector<Row> rows;
  auto s = Each(sql, params, [&](Row& r) {
    // Moves the cells and shares the names. If a later step fails, the rows gathered so far are
    // dropped and only the error is returned.
    rows.push_back({r.columns, std::move(r.values)});
    return Status::Ok();
  });
  if (!s) return s;
  return rows;
}

// A query without rows is no error: the result is then a default Value.
Result<Value> Conn::Scalar(std::string_view sql, const std::vector<Value>& params) {
  Value out;
  auto s = Each(sql, params, [&](const Row& r) {
    if (IsNull(out) && !r.values.empty()) out = r.values[0];
    return Status::Ok();
  });
  if (!s) return s;
  return out;
}

int64_t Conn::LastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

DataStamp Conn::Stamp() {
  if (snapshot_) return *snapshot_;
  // Inside a transaction the rows read may yet be rolled back, which no count would show.
  if (!db_ || !sqlite3_get_autocommit(db_)) return {};
  return owner_.Stamp();
}

namespace {

std::optional<int64_t> DataVersion(Conn& c) {
  auto version = c.Scalar("PRAGMA data_version");
  auto n = version ? std::get_if<int64_t>(&*version) : nullptr;
  return n ? std::optional(*n) : std::nullopt;
}

std::atomic<uint64_t> openings{0};

}  // namespace

DataStamp Database::StampOf(Conn& c) {
  // The writes are counted before the version is read: a write between the two reads then
  // moves a later stamp rather than hiding in this one.
  int64_t writes = writes_;
  auto version = DataVersion(c);
  if (openId_ == 0 || !version) return {};
  return {openId_, writes, *version};
}

thread_local Database::Reading* Database::reading_ = nullptr;

Database::Reading::~Reading() {
  if (!sqlite3_get_autocommit(conn.raw())) sqlite3_exec(conn.raw(), "ROLLBACK", nullptr, nullptr, nullptr);
  reading_ = outer;
}

DataStamp Database::Stamp() {
  // A pool reader never waits for the one connection: its read is only as new as its stamp.
  if (reading_ && reading_->db == this) return reading_->stamp;
  // Only the thread holding the one connection can be inside its transaction.
  if (HeldByThisThread() && db_ && !sqlite3_get_autocommit(db_)) return {};
  {
    std::lock_guard side(sideMu_);
    if (side_) return SideStamp();
  }
  // No side connection (a database in memory, one whose side connection did not open, or a
  // restore between its close and the reopen): the version of the one connection. Opening
  // and closing the side connection renew the opening id, so that no stamp read here equals
  // one read there.
  return Run([this](Conn& c) {
    std::lock_guard side(sideMu_);
    return side_ ? SideStamp() : StampOf(c);
  });
}

DataStamp Database::SideStamp() {
  Conn conn(*this, side_, *sideStatements_, sideWrites_);
  return StampOf(conn);
}

// Enough for every statement text the program runs often.
constexpr size_t kKeptStatements = 128;
// The side connection runs the stamp and the few reads of the login check and the user's
// own information.
constexpr size_t kKeptSideStatements = 16;
// The home page asks six long reads at once: three charts, the dashboard's two sums and the
// rest of it.
constexpr size_t kReaders = 6;

namespace {

// SQLite counts every allocation under one process-wide lock unless told not to before it
// starts, and the reads side by side would take turns at it for every row.
void CountNoAllocations() {
  static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)once;
}

}  // namespace

Database::Database()
    : statements_(std::make_unique<StatementCache>(kKeptStatements)),
      sideStatements_(std::make_unique<StatementCache>(kKeptSideStatements)),
      readers_(kReaders) {
  CountNoAllocations();
}

// Takes no lock: no thread may still be using the object.
Database::~Database() { CloseLocked(); }

void Database::CloseSide() {
  std::lock_guard side(sideMu_);
  sideStatements_->Clear();
  if (side_) sqlite3_close_v2(side_);
  side_ = nullptr;
  // Stamps read through the one connection from now on are not comparable with the side's.
  if (openId_ != 0) openId_ = ++openings;
}

void Database::OpenSide() {
  if (path_.empty()) return;  // a database in memory has no other connection
  sqlite3* db = nullptr;
  std::string uri = "file:" + PercentEncode(path_);
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA busy_timeout = 10000", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Without it every read and stamp goes through the one connection, as before.
    LogError(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), "side connection");
    sqlite3_close_v2(db);
    return;
  }
  std::lock_guard side(sideMu_);
  side_ = db;
  openId_ = ++openings;
}

int Database::CloseLocked() {
  readers_.Close();
  CloseSide();
  {
    std::lock_guard side(sideMu_);
    openId_ = 0;
  }
  // A kept statement would hold the old file open (close_v2 waits for the last one).
  statements_->Clear();
  int rc = db_ ? sqlite3_close_v2(db_) : SQLITE_OK;
  db_ = nullptr;
  return rc;
}

Status Database::OpenLocked(const std::string& absPath) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(absPath, ec)) return Status::Error("数据库文件不存在：" + absPath);
  sqlite3* db = nullptr;
  std::string uri = "file:" + PercentEncode(absPath);
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return Status::Error(msg);
  }
  StatementCache once(0);  // the settings run once: nothing to keep
  std::atomic<int64_t> writes = 0;
  Conn conn(*this, db, once, writes);
  Status s = Status::Ok();
  // WAL with synchronous NORMAL: a commit is written to the log before it returns, so a
  // crash of the process loses no committed row; only a power cut may lose the last ones.
  // Row-by-row imports commit thousands of times and need not wait for the disk each time.
  for (const char* pragma : {"PRAGMA busy_timeout = 10000", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL",
                             "SELECT count(*) FROM sqlite_master"}) {
    if (auto r = conn.Exec(pragma); !r) {
      s = r.status();
      break;
    }
  }
  if (!s) {
    sqlite3_close_v2(db);
    return s;
  }
  Adopt(db, absPath);
  return Status::Ok();
}

void Database::Adopt(sqlite3* db, const std::string& absPath) {
  CloseLocked();
  db_ = db;
  path_ = absPath;
  {
    std::lock_guard side(sideMu_);
    openId_ = ++openings;
  }
  OpenSide();
  OpenReaders();
}

void Database::OpenReaders() {
  if (!path_.empty()) readers_.Open("file:" + PercentEncode(path_));
}

Status Database::OpenInMemory() {
  Holding hold(*this);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return Status::Error(msg);
  }
  Adopt(db, "");
  return Status::Ok();
}

Status Database::AttachReadOnly(const std::string& path, const std::string& as) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return Status::Error("数据库文件不存在：" + path);
  auto abs = std::filesystem::absolute(path, ec);
  // immutable: SQLite neither locks the file nor looks for a log beside it.
  std::string uri = "file:" + PercentEncode(ec ? path : abs.lexically_normal().string()) + "?mode=ro&immutable=1";
  return Run([&](Conn& c) -> Status {
    // The URI is bound, but `as` becomes part of the statement and must be a plain SQL name. The
    // attachment belongs to this connection and is gone after a reopen.
    auto r = c.Exec("ATTACH DATABASE ? AS " + as, {uri});
    return r ? Status::Ok() : r.status();
  });
}

Status Database::Open(const std::string& path) {
  readers_.Close();  // before the lock: a reader still running never waits for it
  Holding hold(*this);
  std::error_code ec;
  auto abs = std::filesystem::absolute(path, ec);
  if (auto s = OpenLocked(ec ? path : abs.lexically_normal().string()); !s) {
    if (db_) OpenReaders();  // the file still open is read as before
    return s;
  }
  return Status::Ok();
}

Status Database::Close() {
  readers_.Close();
  Holding hold(*this);
  if (!db_) return Status::Ok();
  int rc = CloseLocked();
  if (rc != SQLITE_OK) return Status::Error(sqlite3_errstr(rc));
  return Status::Ok();
}

Status Database::Reopen() {
  readers_.Close();
  Holding hold(*this);
  if (path_.empty()) return Status::Error("数据库尚未初始化");
  if (auto s = OpenLocked(path_); !s) {
    if (db_) OpenReaders();  // the file still open is read as before
    return s;
  }
  return Status::Ok();
}

bool Database::IsOpen() const {
  std::lock_guard lock(mu_);
  return db_ != nullptr;
}

std::string Database::Path() const {
  std::lock_guard lock(mu_);
  return path_;
}

Status Database::Transaction(const std::function<Status(Conn&)>& fn) {
  Holding hold(*this);
  Conn conn(*this, db_, *statements_, writes_);
  if (auto r = conn.Exec("BEGIN IMMEDIATE"); !r) return r.status();
  Status s = fn(conn);
  if (s) {
    if (auto r = conn.Exec("COMMIT"); !r) {
      conn.Exec("ROLLBACK");
      return r.status();
    }
    return s;
  }
  conn.Exec("ROLLBACK");
  return s;
}

Status Database::Replace(const std::function<Status(Conn&)>& before,
                         const std::function<Status(const std::string& path)>& swap) {
  // The pool's reads end first and none begins until the reopen: none reads the old file
  // after the swap or holds a snapshot while the log is emptied.
  readers_.Close();
  // Held until the new file is open: nobody sees the closed handle or a half-swapped file.
  Holding hold(*this);
  if (path_.empty()) return Status::Error("数据库尚未初始化");
  Conn conn(*this, db_, *statements_, writes_);
  if (auto s = before(conn); !s) {
    OpenReaders();
    return s;
  }
  // The side connection goes first: it must hold no snapshot while the log is emptied, nor
  // read the old file after the swap. Until the reopen the stamps and reads go through the
  // one connection, and so wait for the swap.
  CloseSide();
  // Every committed page goes into the file itself before the file is closed and its log
  // removed; a checkpoint that could not finish leaves everything as it was.
  auto checkpoint = conn.Query("PRAGMA wal_checkpoint(TRUNCATE)");
  bool done = checkpoint && !checkpoint->empty() && !checkpoint->front().values.empty() &&
              checkpoint->front().values[0] == Value(int64_t(0));
  if (!done) {
    OpenSide();
    OpenReaders();
    return checkpoint ? Status::Error("database is locked") : checkpoint.status();
  }
  CloseLocked();
  std::error_code ignored;
  std::filesystem::remove(path_ + "-wal", ignored);
  std::filesystem::remove(path_ + "-shm", ignored);
  Status swapped = swap(path_);
  Status reopened = OpenLocked(path_);
  return swapped ? reopened : swapped;
}

Database& AppDB() { return appDB; }

Status InitDal(const std::string& path) {
  Status result;
  // The flag is spent even when Open fails, since the lambda returns normally. A further try has
  // to go through OpenDatabase, which can be called repeatedly.
  std::call_once(initOnce, [&] {
    if (auto s = appDB.Open(path); !s) result = Status::Error("初始化 SQLite 数据库失败: " + s.message());
  });
  return result;
}

Status OpenDatabase(const std::string& path) { return appDB.Open(path); }
Status CloseDatabase() { return appDB.Close(); }
Status ReopenDatabase() { return appDB.Reopen(); }
std::string DBPath() { return appDB.Path(); }

}  // namespace cv::dal
