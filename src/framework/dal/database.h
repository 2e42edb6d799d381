#pragma once
// The one SQLite connection of the process and the lock that serialises it, and beside it a
// read-only side connection for the short reads that must not wait for a long statement.
//
// Invariant: every statement of the one connection runs with `mu_` held, and a transaction
// holds it from BEGIN to COMMIT/ROLLBACK, so no other thread's statement can land inside a
// transaction. The lock is recursive: code running inside a transaction (or a statement
// sequence) that calls further services simply keeps using the same connection. Every write
// goes through that connection: the side one is opened read-only and sees only committed
// data (WAL readers never wait for the writer). Statements are prepared once per text and
// kept for their connection (statement_cache.h); every kept one is finalized before its
// connection is closed, reopened or replaced, so none outlives its file. The long reads of
// pages asked at once go to a few more read-only connections (read_pool.h), each read in one
// snapshot taken after its stamp.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/dal/maintenance.h"
#include "framework/dal/read_pool.h"
#include "framework/dal/value.h"
#include "framework/result.h"

struct sqlite3;

namespace cv::dal {

class Database;
class PreparedStatement;
class StatementCache;

// One result row; cells by position or by column name.
struct Row {
  std::shared_ptr<const std::vector<std::string>> columns;
  std::vector<Value> values;

  // The cell of that column, or none when the row has no such column.
  const Value& Get(std::string_view column) const;
};

// What the data is at one moment: equal stamps of one database mean no row was written and
// no table changed in between, by this connection or another, and the file was not reopened.
struct DataStamp {
  uint64_t openId = 0;      // unique to each opening of a connection in the process
  int64_t writes = 0;       // statements run through this connection that may write (rows, tables)
  int64_t dataVersion = 0;  // moves when another connection commits to the file

  bool operator==(const DataStamp&) const = default;
};

// The connection while its lock is held. Made only by Database; valid for one Run/Transaction.
class Conn {
 public:
  // Runs one statement; returns the number of rows it changed.
  Result<int64_t> Exec(std::string_view sql, const std::vector<Value>& params = {});
  // Runs one query and returns all rows.
  Result<std::vector<Row>> Query(std::string_view sql, const std::vector<Value>& params = {});
  // Runs one query and hands the rows over one at a time; a failing callback stops it. The
  // callback may move the row's values away (not its columns): each row is read afresh.
  Status Each(std::string_view sql, const std::vector<Value>& params, const std::function<Status(Row&)>& onRow);
  // The first column of the first row, or none.
  Result<Value> Scalar(std::string_view sql, const std::vector<Value>& params = {});
  int64_t LastInsertId() const;
  // The stamp of the data now (Database::Stamp); a zero stamp inside a transaction, whose
  // writes may yet be undone. On a reading connection of the pool: the stamp read before its
  // snapshot began.
  DataStamp Stamp();
  // Statements run on the handle directly do not move the stamp.
  sqlite3* raw() const { return db_; }

 private:
  friend class Database;
  Conn(Database& owner, sqlite3* db, StatementCache& statements, std::atomic<int64_t>& writes,
       const DataStamp* snapshot = nullptr)
      : owner_(owner), db_(db), statements_(statements), writes_(writes), snapshot_(snapshot) {}
  // The statement of `sql` with `params` bound; "数据库未打开" without a connection.
  Result<PreparedStatement> Prepare(std::string_view sql, const std::vector<Value>& params);
  Database& owner_;
  sqlite3* db_;
  StatementCache& statements_;
  std::atomic<int64_t>& writes_;
  const DataStamp* snapshot_;  // a pool reader's stamp, read before its snapshot
};

class Database {
 public:
  Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database();

  // Opens an existing database file read-write (a missing file is an error: it is never
  // created), with busy_timeout 10000, the WAL journal and synchronous NORMAL (commits
  // survive a crash of the process without waiting for the disk), and pings it. On failure the
  // previous connection and path stay as they were.
  Status Open(const std::string& path);
  // Opens an empty database in memory, for work that must write no file; it has no path
  // (Reopen and Replace refuse it).
  Status OpenInMemory();
  // Attaches the existing file at `path` under the schema name `as`, read-only and as it
  // lies on disk: no lock is taken and no log read or written, so nothing of the file is
  // run or changed. The file must not change while it is attached.
  Status AttachReadOnly(const std::string& path, const std::string& as);
  // Closes the connection; none open is fine. The path is kept for Reopen.
  Status Close();
  // Opens the last opened path again; "数据库尚未初始化" when there was none.
  Status Reopen();
  bool IsOpen() const;
  // The absolute path of the file last opened; empty before the first open.
  std::string Path() const;

  // Runs fn(Conn&) under the lock. Without an open connection the statements fail with
  // "数据库未打开".
  template <class F>
  auto Run(F&& fn) {
    Holding hold(*this);
    Conn conn(*this, db_, *statements_, writes_);
    return fn(conn);
  }

  // Runs fn(Conn&) on the read-only side connection, without waiting for a statement of
  // the one connection: fn sees the data last committed. A thread that holds the one
  // connection (inside Run or a transaction) reads through it instead, so that it sees its
  // own writes; so does a database without a side connection (one in memory); inside
  // ReadAside, fn runs on that read's connection and snapshot. fn uses only
  // the Conn it is given and writes nothing; it must not call Run (the locks would be taken
  // in the wrong order).
  template <class F>
  auto Read(F&& fn) {
    if (HeldByThisThread()) return Run(std::forward<F>(fn));
    if (reading_ && reading_->db == this) return fn(reading_->conn);
    std::unique_lock side(sideMu_);
    if (!side_) {
      side.unlock();
      return Run(std::forward<F>(fn));
    }
    Conn conn(*this, side_, *sideStatements_, sideWrites_);
    return fn(conn);
  }

  // Runs fn(Conn&) on a read-only connection of the pool, beside other such reads and the
  // statements of the one connection, all in one snapshot begun after the stamp that
  // Conn::Stamp gives is read: fn sees every commit made before it began and none made after.
  // As with Read, a thread inside Run or a transaction reads through the one connection, and
  // so does a database without a pool; a read within a read runs on the same connection. fn
  // writes nothing and must not call Run, which would wait for the one connection and read
  // outside the snapshot.
  template <class F>
  auto ReadAside(F&& fn) -> decltype(fn(std::declval<Conn&>())) {
    if (HeldByThisThread()) return Run(std::forward<F>(fn));
    if (reading_ && reading_->db == this) return fn(reading_->conn);
    DataStamp stamp = Stamp();  // before the snapshot: what fn reads is at least this new
    auto lease = readers_.Take();
    if (!lease) return Run(std::forward<F>(fn));
    Reading reading(*this, *lease, stamp);  // its end ends the snapshot, also when fn throws
    if (auto begun = reading.conn.Exec("BEGIN"); !begun) return begun.status();
    return fn(reading.conn);
  }

  // Whether this thread is inside Run, a transaction or a read aside: a read that another
  // thread begins then would not see what this one sees, or would wait for it.
  bool ThisThreadReads() const { return HeldByThisThread() || (reading_ && reading_->db == this); }

  // The stamp of the data now, read without waiting for the one connection's lock. A zero
  // stamp when no connection is open, when the stamp cannot be read, or when this thread is
  // inside a transaction (its writes may yet be undone).
  DataStamp Stamp();

  // BEGIN IMMEDIATE, fn, then COMMIT when fn succeeds, else ROLLBACK; all under the lock.
  Status Transaction(const std::function<Status(Conn&)>& fn);

  // Holds the lock exclusively for the whole exchange, so no statement of another thread
  // runs on either file: runs `before` on the open connection, checkpoints the log into
  // the file, closes it, removes its -wal and -shm files (a log left beside another file
  // would be replayed into it), runs `swap(path)` and opens the path again. A failure of
  // `before` or of the checkpoint leaves the database open and untouched. When the reopen
  // fails the handle stays closed: every statement fails with "数据库未打开" until a
  // Reopen succeeds. Returns the first failure: before's, the checkpoint's, swap's, the
  // reopen's.
  Status Replace(const std::function<Status(Conn&)>& before,
                 const std::function<Status(const std::string& path)>& swap);

 private:
  Status OpenLocked(const std::string& absPath);
  // Finalizes the kept statements, then closes the side connection and the one connection.
  int CloseLocked();
  // Takes `db` as the open connection (closing the one before) with `absPath` as its path,
  // and opens the side connection on it (none for an empty path).
  void Adopt(sqlite3* db, const std::string& absPath);
  // Opening and closing the side connection each give the stamp a new opening id.
  void OpenSide();
  void CloseSide();
  // Opens the pool's connections on the open path (none for a database in memory).
  void OpenReaders();
  // The stamp read through `c`, the side connection or the one connection.
  DataStamp StampOf(Conn& c);
  // The stamp read through the side connection; sideMu_ held, side_ open.
  DataStamp SideStamp();
  bool HeldByThisThread() const { return owner_.load() == std::this_thread::get_id(); }

  // This thread's read on a connection of the pool, while it lasts.
  struct Reading {
    Reading(Database& of, const ReadPool::Lease& lease, const DataStamp& stamp)
        : db(&of),
          stamp(stamp),
          conn(of, lease.db(), lease.statements(), of.readers_.noWrites, &this->stamp),
          outer(reading_) {
      reading_ = this;
    }
    // Ends the read's snapshot, so that the connection goes back to the pool with none open.
    ~Reading();
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    Database* db;
    DataStamp stamp;
    Conn conn;
    Reading* outer;
  };
  static thread_local Reading* reading_;

  // The lock of the one connection, with the thread that holds it.
  struct Holding {
    explicit Holding(Database& db) : db_(db), lock_(db.mu_) {
      if (db_.depth_++ == 0) db_.owner_.store(std::this_thread::get_id());
    }
    ~Holding() {
      if (--db_.depth_ == 0) db_.owner_.store(std::thread::id());
    }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

   private:
    Database& db_;
    std::lock_guard<std::recursive_mutex> lock_;
  };

  mutable std::recursive_mutex mu_;
  std::atomic<std::thread::id> owner_;  // the thread holding mu_ through Holding, if any
  int depth_ = 0;                       // of Holding, under mu_
  std::unique_ptr<StatementCache> statements_;
  sqlite3* db_ = nullptr;
  std::atomic<int64_t> writes_ = 0;  // of the open connection: DataStamp::writes
  std::string path_;

  // The side connection and what the stamp reads without mu_. The stamp's data version is
  // the side connection's, which moves at every commit of any other connection, the one
  // connection's included. Lock order: mu_ before sideMu_, never the other way.
  std::mutex sideMu_;
  std::unique_ptr<StatementCache> sideStatements_;
  sqlite3* side_ = nullptr;
  uint64_t openId_ = 0;                  // DataStamp::openId, 0 while closed; written with both locks held
  std::atomic<int64_t> sideWrites_ = 0;  // stays 0: the side connection cannot write

  // Closed before the one connection's lock is taken to close or replace the file, opened
  // after it is open again; its readers never take that lock.
  ReadPool readers_;
};

// The process-wide database.
Database& AppDB();

// Opens AppDB once per process. A failure comes back as "初始化 SQLite 数据库失败: " and
// the reason; the caller ends the program with it. Later calls do nothing and return ok.
Status InitDal(const std::string& path);
Status OpenDatabase(const std::string& path);
Status CloseDatabase();
Status ReopenDatabase();
std::string DBPath();

}  // namespace cv::dal
