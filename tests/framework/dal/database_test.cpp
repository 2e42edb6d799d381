/*
 * Exercises the database layer against real SQLite files: opening and closing, records and
 * queries, text caps, transactions, swapping the file, change stamps, and reads that run beside
 * the one connection. Most tests start from a fixture with an empty item table and go through Run,
 * Transaction, Read, ReadAside or Replace, which hand a Conn to a callback. Threads, promises and
 * futures fix the order of events where locking or snapshots matter. The last tests cover the
 * maintenance flag and the requests in flight. The field labeler and that flag are set by free
 * functions, not by the fixture, so tests that change them put them back.
 */
#include "framework/dal/database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "framework/dal/query.h"
#include "support/running_statement.h"
#include "support/temp_dir.h"

namespace cv::dal {
namespace {

// Maps onto the table made in SetUp. The kKey mark goes with the id, which stays 0 until Insert
// fills in the number the database gave.
struct Item {
  int64_t Id = 0;
  std::string Name;
  Decimal Amount;
  bool Done = false;
  static constexpr const char* kTable = "item";
  static const Fields<Item>& fields() {
    static const Fields<Item> f{{"id", "id", &Item::Id, kKey},
                                {"name", "name", &Item::Name},
                                {"amount", "amount", &Item::Amount},
                                {"done", "done", &Item::Done}};
    return f;
  }
};

// GoogleTest builds a new fixture for each test, so no rows carry over. Members are destroyed in
// reverse order: db goes before the dir that holds its file.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Open refuses a path with no file, so an empty one is written first; SQLite takes a file of
    // zero bytes as an empty database.
    path = dir.Write("items.db", "");
    ASSERT_TRUE(db.Open(path));
    ASSERT_TRUE(db.Run([](Conn& c) {
      return c.Exec(
          "CREATE TABLE item (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, amount decimal(18,2), done INTEGER)");
    }));
  }
  testing::TempDir dir;
  std::string path;
  Database db;
};

// A refused first Open leaves no path to go back to, which is why Reopen gives another message
// here than statements give on a database that was open and then closed.
TEST_F(DatabaseTest, MissingFileIsRefusedAndNotCreated) {
  Database other;
  std::string missing = dir / "nope.db";
  auto s = other.Open(missing);
  ASSERT_FALSE(s);
  EXPECT_NE(s.message().find("nope.db"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_FALSE(other.IsOpen());
  EXPECT_EQ(other.Reopen().message(), "数据库尚未初始化");
}

// In an SQLite URI "?" starts the parameters, "#" the fragment and "%" an escape. Left unescaped
// they would cut or change the name, and another file would be opened.
TEST_F(DatabaseTest, PathWithUriCharactersOpensTheRightFile) {
  std::string odd = dir.Write("a b#?%c.db", "");
  Database other;
  ASSERT_TRUE(other.Open(odd));
  EXPECT_EQ(other.Path(), odd);
  auto mode = other.Run([](Conn& c) { return c.Scalar("PRAGMA journal_mode"); });
  EXPECT_EQ(ToText(*mode), "wal");
}

TEST_F(DatabaseTest, RecordsInsertQueryUpdateAndDelete) {
  Item a{0, "甲", *Decimal::Parse("12.50"), true};
  Item b{0, "乙", *Decimal::Parse("0.1"), false};
  db.Run([&](Conn& c) {
    EXPECT_EQ(*Insert(c, a), 1);
    EXPECT_EQ(*Insert(c, b), 2);
    return 0;
  });
  EXPECT_EQ(a.Id, 1);

  auto found = db.Run([](Conn& c) { return Query<Item>().Where("name = ?", {std::string("乙")}).First(c); });
  ASSERT_TRUE(found);
  EXPECT_EQ(found->Id, 2);
  EXPECT_EQ(found->Amount.ToString(), "0.1");

  // Finding no row is not an error: First succeeds with a default Item, so callers tell the two
  // apart by Id being 0.
  auto none = db.Run([](Conn& c) { return Query<Item>().Where("id = ?", {int64_t(99)}).First(c); });
  ASSERT_TRUE(none);
  EXPECT_EQ(none->Id, 0);

  b.Name = "丙";
  b.Done = true;
  // Only the listed column is written. Done was set to true in memory as well, yet the row must
  // keep false.
  db.Run([&](Conn& c) { return UpdateColumns(c, b, {"name"}); });
  auto after = db.Run([](Conn& c) { return Query<Item>().WhereIn("id", {int64_t(2)}).Find(c); });
  ASSERT_EQ(after->size(), 1u);
  EXPECT_EQ((*after)[0].Name, "丙");
  EXPECT_FALSE((*after)[0].Done);

  // Page takes the page number, counted from 1, and then the size. In descending order the ids are
  // 2, 1, so the second page of one row holds id 1.
  auto page = db.Run([](Conn& c) { return Query<Item>().Order("id DESC").Page(2, 1).Find(c); });
  ASSERT_EQ(page->size(), 1u);
  EXPECT_EQ((*page)[0].Id, 1);
  // An empty list must match no row. Were the condition dropped instead, this would count 2, and a
  // delete built the same way would empty the table.
  EXPECT_EQ(*db.Run([](Conn& c) { return Query<Item>().WhereIn("id", {}).Count(c); }), 0);
  EXPECT_EQ(*db.Run([](Conn& c) { return Query<Item>().Where("id > ?", {int64_t(0)}).Delete(c); }), 2);
}

// A payment as an older file declares it: every text column plain TEXT.
struct Tag {
  // The JSON keys differ from the column names (sfbh is tagLabel, remarks is note), so a message
  // shows which of the two it was built from.
  int64_t Id = 0;
  std::string Label, Note;
  static constexpr const char* kTable = "payment_history";
  static const Fields<Tag>& fields() {
    static const Fields<Tag> f{
        {"id", "id", &Tag::Id, kKey}, {"sfbh", "tagLabel", &Tag::Label}, {"remarks", "note", &Tag::Note}};
    return f;
  }
};

// The caps go by table and column name, not by the declared type: this table says plain TEXT, yet
// sfbh stops at 50 characters and remarks at 32767. Insert, UpdateColumns and the query's Update
// are each tried, since each is a separate way to write a text.
TEST_F(DatabaseTest, TextsLongerThanTheirColumnsCapAreRefusedNamingTheFieldWhateverTheFileDeclares) {
  ASSERT_TRUE(db.Run([](Conn& c) {
    return c.Exec("CREATE TABLE payment_history (id INTEGER PRIMARY KEY, sfbh TEXT, remarks TEXT)");
  }));
  auto insert = [&](Tag tag) { return db.Run([&](Conn& c) { return Insert(c, tag); }); };
  auto count = [&] { return db.Run([](Conn& c) { return Query<Tag>().Count(c); }).value(); };
  SetFieldLabeler(nullptr);  // no labels: the JSON keys name the fields
  const std::string refusal = "tagLabel的长度不能超过 50 个字符";
  std::string fifty;
  for (int i = 0; i < 50; ++i) fifty += "汉";

  EXPECT_TRUE(insert({0, fifty, std::string(32767, 'n')}).ok());  // characters, not bytes
  EXPECT_EQ(insert({0, std::string(51, 'a'), ""}).error(), refusal);
  EXPECT_EQ(insert({0, "", std::string(32768, 'n')}).error(), "note的长度不能超过 32767 个字符");
  EXPECT_EQ(count(), 1);

  // Id 1 is the row the accepted insert made, so both updates below aim at an existing row and
  // fail for the length alone.
  Tag first{1, std::string(51, 'a'), ""};
  EXPECT_EQ(db.Run([&](Conn& c) { return UpdateColumns(c, first, {"sfbh"}); }).error(), refusal);
  EXPECT_EQ(db.Run([](Conn& c) {
                return Query<Tag>().Where("id = ?", {int64_t(1)}).Update(c, {{"sfbh", std::string(51, 'b')}});
              }).error(),
            refusal);
  // The refused updates must not have reached the row: it still holds the fifty characters first
  // stored.
  EXPECT_EQ(db.Run([](Conn& c) { return c.Scalar("SELECT sfbh FROM payment_history WHERE id = 1"); }).value(),
            Value(fifty));
}

TEST_F(DatabaseTest, ARefusalNamesTheFieldByItsLabelReadOnTheWritesConnection) {
  ASSERT_TRUE(db.Run([](Conn& c) {
    return c.Exec("CREATE TABLE payment_history (id INTEGER PRIMARY KEY, sfbh TEXT, remarks TEXT)");
  }));
  // The label is read on the connection the write holds, inside its transaction.
  SetFieldLabeler([](Conn* c, std::string_view table, std::string_view column) -> std::string {
    // An empty answer means no label, and the message falls back to the JSON key. A null
    // connection would take that path too, so the labelled message expected below also proves that
    // a connection was passed.
    if (column != "sfbh" || !c) return "";
    // Building the label with a statement shows that the connection can be queried in the middle
    // of a write; the table name in the result shows which table was asked for.
    auto label = c->Scalar("SELECT ? || '的' || ?", {std::string(table), std::string("收付编号")});
    return label ? ToText(*label) : "";
  });
  auto refused = db.Transaction([](Conn& c) -> Status {
    Tag tag{0, std::string(51, 'a'), ""};
    if (auto id = Insert(c, tag); !id) return id.status();
    return Status::Ok();
  });
  EXPECT_EQ(refused.message(), "payment_history的收付编号的长度不能超过 50 个字符");
  auto unlabelled = db.Run([](Conn& c) {
    Tag tag{0, "", std::string(32768, 'n')};
    return Insert(c, tag);
  });
  EXPECT_EQ(unlabelled.error(), "note的长度不能超过 32767 个字符");  // no label: the key
  // The labeler outlives the fixture, so leaving it set would change the messages in tests that
  // run later in this process.
  SetFieldLabeler(nullptr);
}

TEST_F(DatabaseTest, FailedTransactionLeavesNothingBehind) {
  auto s = db.Transaction([](Conn& c) {
    Item a{0, "甲", {}, false};
    if (auto r = Insert(c, a); !r) return r.status();
    return Status::Error("stop");
  });
  EXPECT_EQ(s.message(), "stop");
  EXPECT_EQ(*db.Run([](Conn& c) { return Query<Item>().Count(c); }), 0);
}

// The other thread tries to insert while the transaction is open. Had its row slipped in, the
// rollback would have removed it together with the first one, and no row would be left; one row
// named 乙 shows that it ran afterwards.
TEST_F(DatabaseTest, NoStatementOfAnotherThreadLandsInsideATransaction) {
  std::atomic<bool> inside{false};
  std::thread other;
  auto s = db.Transaction([&](Conn& c) {
    Item a{0, "甲", {}, false};
    Insert(c, a);
    other = std::thread([&] {
      inside = true;
      // Waits for the lock: it runs only after the rollback below.
      db.Run([](Conn& c2) {
        Item b{0, "乙", {}, false};
        return Insert(c2, b);
      });
    });
    while (!inside) std::this_thread::yield();
    // The flag is raised before the other thread calls Run, so it does not prove that the thread
    // has reached the lock. The pause gives it time to get there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return Status::Error("rolled back");
  });
  // Joined only after Transaction has returned. A join inside the callback would wait for a thread
  // that is itself waiting for the lock held here, and neither would go on.
  other.join();
  EXPECT_FALSE(s);
  auto rows = db.Run([](Conn& c) { return Query<Item>().Find(c); });
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0].Name, "乙");
}

TEST_F(DatabaseTest, ClosedDatabaseFailsStatementsAndReopens) {
  ASSERT_TRUE(db.Close());
  EXPECT_FALSE(db.IsOpen());
  // Closing keeps the path, and Reopen, which takes none, goes back to the same file.
  EXPECT_EQ(db.Path(), path);
  auto r = db.Run([](Conn& c) { return c.Exec("SELECT 1"); });
  EXPECT_EQ(r.error(), "数据库未打开");
  ASSERT_TRUE(db.Reopen());
  EXPECT_TRUE(db.Run([](Conn& c) { return c.Exec("SELECT 1"); }));
}

// A database file of its own holding one item named `name`.
std::string ItemFile(const testing::TempDir& dir, const std::string& file, const std::string& name) {
  std::string path = dir.Write(file, "");
  Database other;
  EXPECT_TRUE(other.Open(path));
  other.Run([&](Conn& c) {
    c.Exec("CREATE TABLE item (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, amount decimal(18,2), done INTEGER)");
    return c.Exec("INSERT INTO item (name) VALUES (?)", {name});
  });
  // Closed before the path is handed out, because callers rename this file alone: rows still in a
  // -wal beside it would not move along.
  other.Close();
  return path;
}

// Gives the names in id order, each followed by a semicolon, so rows a and b read "a;b;". A failed
// query gives its error text instead, which then shows up in the comparison that fails.
std::string Names(Database& db) {
  auto rows = db.Run([](Conn& c) { return Query<Item>().Order("id").Find(c); });
  if (!rows) return rows.error();
  std::string out;
  for (const auto& r : *rows) out += r.Name + ";";
  return out;
}

// Replace takes two callbacks. The first runs on the old file's connection while it still works;
// the second gets the path once the file is closed and puts the new file there. Afterwards the
// same Database object reads the new content.
TEST_F(DatabaseTest, ReplaceSwapsTheFileWithEveryCommittedRowInTheOldOne) {
  db.Run([](Conn& c) { return c.Exec("INSERT INTO item (name) VALUES ('old')"); });
  std::string replacement = ItemFile(dir, "new.db", "new");
  std::string snapshot = dir / "snapshot.db";
  bool before = false;
  auto s = db.Replace(
      [&](Conn& c) {
        before = c.Exec("SELECT 1").ok();
        return Status::Ok();
      },
      [&](const std::string& p) {
        // The log was folded into the file and removed before the swap.
        EXPECT_FALSE(std::filesystem::exists(p + "-wal"));
        EXPECT_FALSE(std::filesystem::exists(p + "-shm"));
        // Copies the main file alone. The snapshot can show the old row later only if the row had
        // already left the log for this file.
        std::filesystem::copy_file(p, snapshot);
        std::filesystem::rename(replacement, p);
        return Status::Ok();
      });
  ASSERT_TRUE(s) << s.message();
  EXPECT_TRUE(before);
  EXPECT_EQ(Names(db), "new;");
  Database old;
  ASSERT_TRUE(old.Open(snapshot));
  EXPECT_EQ(Names(old), "old;");
}

// Covers both places where a replace can stop. An error from the first callback means the second
// is not called; an error from the second, which here left the file untouched, must still end with
// the old file open again.
TEST_F(DatabaseTest, ReplaceRefusedBeforeTheSwapOrFailingInItKeepsTheFile) {
  db.Run([](Conn& c) { return c.Exec("INSERT INTO item (name) VALUES ('kept')"); });
  bool swapped = false;
  auto s = db.Replace([](Conn&) { return Status::Error("no safety copy"); },
                      [&](const std::string&) {
                        swapped = true;
                        return Status::Ok();
                      });
  EXPECT_EQ(s.message(), "no safety copy");
  EXPECT_FALSE(swapped);
  EXPECT_EQ(Names(db), "kept;");

  s = db.Replace([](Conn&) { return Status::Ok(); }, [](const std::string&) { return Status::Error("copy failed"); });
  EXPECT_EQ(s.message(), "copy failed");
  EXPECT_TRUE(db.IsOpen());
  EXPECT_EQ(Names(db), "kept;");
}

TEST_F(DatabaseTest, AFailedReopenLeavesNoHandleUntilAReopenSucceeds) {
  auto s = db.Replace([](Conn&) { return Status::Ok(); },
                      [](const std::string& p) {
                        // The swap itself reports success, but these bytes lack SQLite's file
                        // header, so the failure comes from opening the file afterwards. That
                        // error must reach the caller of Replace.
                        std::ofstream(p, std::ios::trunc) << "not a database, and long enough to be read as a header";
                        return Status::Ok();
                      });
  EXPECT_FALSE(s);
  EXPECT_FALSE(db.IsOpen());
  EXPECT_EQ(db.Run([](Conn& c) { return c.Exec("SELECT 1"); }).error(), "数据库未打开");
  EXPECT_EQ(db.Transaction([](Conn&) { return Status::Ok(); }).message(), "数据库未打开");

  // Puts a good file at the path the database still remembers; Reopen is enough to recover,
  // without a new Open.
  std::filesystem::rename(ItemFile(dir, "good.db", "back"), path);
  ASSERT_TRUE(db.Reopen());
  EXPECT_EQ(Names(db), "back;");
}

// Descriptors of this process open on `path` (the file itself, not its -wal or -shm).
int OpenHandlesOn(const std::string& path) {
  // On Linux each entry in this folder is a link to the open file. The comparison is exact, so
  // `path` must be absolute and free of symbolic links, or the count is 0. An entry that cannot be
  // read gives an empty path and is passed over.
  int count = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(fd.path(), ec) == path) ++count;
  }
  return count;
}

// Statements of the connection that are still stepping (a read transaction left open).
int BusyStatements(Database& db) {
  // Passing null gives the connection's first prepared statement, and each call after that the
  // next one. SQLite reports a statement as busy when it has been stepped but has neither run to
  // its end nor been reset; a prepared statement at rest adds 0.
  return db.Run([](Conn& c) {
    int busy = 0;
    for (sqlite3_stmt* st = sqlite3_next_stmt(c.raw(), nullptr); st; st = sqlite3_next_stmt(c.raw(), st))
      busy += sqlite3_stmt_busy(st);
    return busy;
  });
}

TEST_F(DatabaseTest, AStatementRunAgainStartsFreshBindingsAndTransactionAlike) {
  db.Run([](Conn& c) { return c.Exec("INSERT INTO item (name) VALUES ('a'), ('b')"); });
  EXPECT_EQ(ToText(*db.Run([](Conn& c) { return c.Scalar("SELECT ?", {std::string("bound")}); })), "bound");
  // The same text without arguments: the earlier binding is gone.
  EXPECT_TRUE(IsNull(*db.Run([](Conn& c) { return c.Scalar("SELECT ?"); })));

  // A read stopped after its first row leaves no statement stepping: the log can be folded.
  auto stopped = db.Run([](Conn& c) {
    // An error returned from the row callback stops the loop after the first row and becomes the
    // result of Each. The statement must be reset on this early way out as well, not only after
    // the last row.
    return c.Each("SELECT name FROM item ORDER BY id", {}, [](const Row&) { return Status::Error("enough"); });
  });
  EXPECT_EQ(stopped.message(), "enough");
  EXPECT_EQ(BusyStatements(db), 0);
  // The first column of the checkpoint's row is SQLite's busy flag: 0 means nothing kept it from
  // completing.
  auto checkpoint = db.Run([](Conn& c) { return c.Query("PRAGMA wal_checkpoint(TRUNCATE)"); });
  ASSERT_TRUE(checkpoint);
  EXPECT_EQ(checkpoint->front().values[0], Value(int64_t(0)));
  EXPECT_EQ(Names(db), "a;b;");
}

// Both loops use the same SQL text, so a statement kept per text must not be shared while it is
// stepping: the inner loop would rebind and restart the outer one. From id 1 the outer loop gives
// a, b, c, and from id 2 the inner gives b, c each time, hence "a(bc)b(bc)c(bc)".
TEST_F(DatabaseTest, ANestedReadOfTheSameTextGetsAStatementOfItsOwn) {
  db.Run([](Conn& c) { return c.Exec("INSERT INTO item (name) VALUES ('a'), ('b'), ('c')"); });
  const std::string sql = "SELECT name FROM item WHERE id >= ? ORDER BY id";
  std::string seen;
  auto s = db.Run([&](Conn& c) {
    return c.Each(sql, {int64_t(1)}, [&](const Row& outer) {
      seen += ToText(outer.values[0]) + "(";
      auto inner = c.Each(sql, {int64_t(2)}, [&](const Row& row) {
        seen += ToText(row.values[0]);
        return Status::Ok();
      });
      seen += ")";
      return inner;
    });
  });
  ASSERT_TRUE(s) << s.message();
  EXPECT_EQ(seen, "a(bc)b(bc)c(bc)");
  EXPECT_EQ(BusyStatements(db), 0);
  EXPECT_EQ(ToText(*db.Run([&](Conn& c) { return c.Scalar(sql, {int64_t(3)}); })), "c");
}

TEST_F(DatabaseTest, KeptStatementsNeverOutliveTheirFile) {
  db.Run([](Conn& c) { return c.Exec("INSERT INTO item (name) VALUES ('old')"); });
  // Runs the text once before the swap so that a statement for it can be kept; the same call after
  // Replace would show a stale one by answering "old;".
  EXPECT_EQ(Names(db), "old;");
  ASSERT_EQ(OpenHandlesOn(path), 8);  // the one connection, the read-only side one and the pool's six

  // Replace: the old file is closed for good before the swap, and the same text then reads
  // the new one.
  std::string replacement = ItemFile(dir, "new.db", "new");
  int openDuringSwap = -1;
  auto s = db.Replace([](Conn&) { return Status::Ok(); },
                      [&](const std::string& p) {
                        // Counted before the rename: once a file is replaced, Linux marks the link
                        // of a handle still open on it as deleted, and it would no longer match
                        // the path.
                        openDuringSwap = OpenHandlesOn(p);
                        std::filesystem::rename(replacement, p);
                        return Status::Ok();
                      });
  ASSERT_TRUE(s) << s.message();
  EXPECT_EQ(openDuringSwap, 0);
  EXPECT_EQ(Names(db), "new;");

  // Close with statements kept leaves no handle; the reopened file answers the same text.
  ASSERT_TRUE(db.Close());
  EXPECT_EQ(OpenHandlesOn(path), 0);
  ASSERT_TRUE(db.Reopen());
  EXPECT_EQ(Names(db), "new;");

  // Opening another file over the open one closes the first one completely.
  std::string other = ItemFile(dir, "other.db", "other");
  // Open is called here without a Close before it, so it has to let go of every handle on the
  // first file itself.
  ASSERT_TRUE(db.Open(other));
  EXPECT_EQ(OpenHandlesOn(path), 0);
  EXPECT_EQ(Names(db), "other;");
}

TEST_F(DatabaseTest, TheStampAndASideReadWaitForNoRunningStatement) {
  db.Run([](Conn& c) { return c.Exec("INSERT INTO item (name) VALUES ('a')"); });
  DataStamp before = db.Stamp();
  // An openId of 0 stands for no stamp, as given inside a transaction or after Close. Two of those
  // would compare equal and prove nothing below.
  ASSERT_NE(before.openId, 0u);
  // Declared outside the block on purpose. The future of std::async waits for its task when
  // destroyed; if a call did wait for the running statement, that statement ends first and the
  // test fails instead of hanging.
  std::future<DataStamp> stamp;
  std::future<Result<Value>> read;
  {
    testing::RunningStatement running(db, "SELECT name FROM item");
    stamp = std::async(std::launch::async, [&] { return db.Stamp(); });
    read = std::async(std::launch::async,
                      [&] { return db.Read([](Conn& c) { return c.Scalar("SELECT name FROM item"); }); });
    EXPECT_TRUE(testing::AnswersMeanwhile(stamp));
    EXPECT_TRUE(testing::AnswersMeanwhile(read));
  }
  EXPECT_EQ(stamp.get(), before);
  auto name = read.get();
  ASSERT_TRUE(name) << name.error();
  EXPECT_EQ(ToText(*name), "a");
}

TEST_F(DatabaseTest, TheStampMovesOnEveryWriteAndTheSideReadsWhatWasCommitted) {
  auto count = [&] { return ToText(*db.Read([](Conn& c) { return c.Scalar("SELECT count(*) FROM item"); })); };
  DataStamp stamp = db.Stamp();
  // Compares with the stamp of the step before and then takes the new one as the base, so each
  // step has to move the stamp by itself.
  auto moved = [&](const char* when) {
    DataStamp now = db.Stamp();
    EXPECT_NE(now.openId, 0u) << when;
    EXPECT_FALSE(now == stamp) << when;
    stamp = now;
  };
  EXPECT_EQ(db.Stamp(), stamp) << "nothing written";

  db.Run([](Conn& c) { return c.Exec("INSERT INTO item (name) VALUES ('own')"); });
  moved("a write of the one connection");
  EXPECT_EQ(count(), "1");

  // A plain SQLite handle that bypasses Database, standing in for a writer the object cannot know
  // of; its changes have to show in the stamp all the same.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "INSERT INTO item (name) VALUES ('other')", nullptr, nullptr, nullptr), SQLITE_OK);
  moved("a write of another connection");
  EXPECT_EQ(count(), "2");
  // a write on the handle itself, which the one connection does not count
  ASSERT_TRUE(db.Run([](Conn& c) {
    return sqlite3_exec(c.raw(), "DELETE FROM item WHERE name = 'other'", nullptr, nullptr, nullptr) == SQLITE_OK;
  }));
  moved("a write on the handle");
  ASSERT_EQ(sqlite3_exec(other, "CREATE INDEX item_name ON item (name)", nullptr, nullptr, nullptr), SQLITE_OK);
  moved("a change of the schema by another connection");
  sqlite3_close(other);

  // Inside a transaction: no stamp for its own thread, and the side shows the data committed
  // while its own thread reads its own write.
  auto undone = db.Transaction([&](Conn& c) {
    EXPECT_TRUE(c.Exec("INSERT INTO item (name) VALUES ('undone')"));
    EXPECT_EQ(db.Stamp().openId, 0u);
    EXPECT_EQ(c.Stamp().openId, 0u);
    // One row is committed by now: 'own' stayed and 'other' was deleted. Read on the transaction's
    // thread adds its uncommitted row and gives 2, while the same call from another thread gives
    // 1.
    EXPECT_EQ(count(), "2");
    EXPECT_EQ(std::async(std::launch::async, count).get(), "1");
    return Status::Error("undo");
  });
  EXPECT_FALSE(undone);
  // The rows are as they were before the transaction, yet the stamp differs. An equal stamp means
  // unchanged data, but a new stamp does not prove that the data changed.
  moved("a rolled-back write");
  EXPECT_EQ(count(), "1");

  std::string replacement = ItemFile(dir, "new.db", "new");
  ASSERT_TRUE(db.Replace([](Conn&) { return Status::Ok(); },
                         [&](const std::string& p) {
                           std::filesystem::rename(replacement, p);
                           return Status::Ok();
                         }));
  moved("a replaced file");
  EXPECT_EQ(ToText(*db.Read([](Conn& c) { return c.Scalar("SELECT name FROM item"); })), "new");
  ASSERT_TRUE(db.Close());
  EXPECT_EQ(db.Stamp().openId, 0u);
  EXPECT_FALSE(db.Read([](Conn& c) { return c.Scalar("SELECT 1"); }));
}

std::string CountAside(Database& db) {
  return ToText(*db.ReadAside([](Conn& c) { return c.Scalar("SELECT count(*) FROM item"); }));
}

TEST_F(DatabaseTest, ReadsAsideRunAtOnceAndSeeEveryWriteCommittedBeforeThem) {
  db.Run([](Conn& c) { return c.Exec("INSERT INTO item (name) VALUES ('a')"); });
  // `inside` tells the test that the first read has run its query and holds its snapshot;
  // `release` lets that read finish. Between the two, the second read is sure to overlap it.
  std::promise<void> inside, release;
  std::future<std::string> first, second, besideStatement;
  {
    testing::RunningStatement running(db, "SELECT name FROM item");
    // one read held inside its snapshot while another read runs, both beside the statement
    first = std::async(std::launch::async, [&] {
      return ToText(*db.ReadAside([&](Conn& c) {
        auto name = c.Scalar("SELECT name FROM item");
        inside.set_value();
        release.get_future().wait();
        return name;
      }));
    });
    inside.get_future().wait();
    second = std::async(std::launch::async, [&] { return CountAside(db); });
    EXPECT_TRUE(testing::AnswersMeanwhile(second));
    release.set_value();
    EXPECT_TRUE(testing::AnswersMeanwhile(first));
  }
  EXPECT_EQ(first.get(), "a");
  EXPECT_EQ(second.get(), "1");

  db.Run([](Conn& c) { return c.Exec("INSERT INTO item (name) VALUES ('b')"); });
  EXPECT_EQ(CountAside(db), "2") << "the next read sees the write";

  // Inside a transaction its own thread reads its own write; no other thread sees it.
  auto undone = db.Transaction([&](Conn& c) {
    EXPECT_TRUE(c.Exec("INSERT INTO item (name) VALUES ('undone')"));
    // Two rows are committed and one is pending, so this thread counts 3 and the other thread 2.
    EXPECT_EQ(CountAside(db), "3");
    EXPECT_EQ(std::async(std::launch::async, [&] { return CountAside(db); }).get(), "2");
    return Status::Error("undo");
  });
  EXPECT_FALSE(undone);
  EXPECT_EQ(CountAside(db), "2");

  // One snapshot for the whole read, after the stamp it gives; nothing can be written in it.
  DataStamp before = db.Stamp();
  // The callback counts 2, lets another thread commit a third row, and counts again. Both counts,
  // and the nested ReadAside on the same thread, must still give 2; the new row shows only once
  // the read is over, as the 3 at the end.
  auto read = db.ReadAside([&](Conn& c) -> Result<std::string> {
    EXPECT_EQ(c.Stamp(), before);
    EXPECT_EQ(db.Stamp(), before);
    auto start = c.Scalar("SELECT count(*) FROM item");
    // Calling get() here makes the write complete before the second count, so the test does not
    // depend on timing. It also shows that a write need not wait for a read aside.
    std::async(std::launch::async, [&] {
      return db.Run([](Conn& w) { return w.Exec("INSERT INTO item (name) VALUES ('meanwhile')"); });
    }).get();
    auto again = c.Scalar("SELECT count(*) FROM item");
    EXPECT_FALSE(c.Exec("INSERT INTO item (name) VALUES ('aside')"));
    return ToText(*start) + "," + ToText(*again) + "," + CountAside(db);
  });
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(*read, "2,2,2");
  EXPECT_FALSE(db.Stamp() == before);
  EXPECT_EQ(CountAside(db), "3");
}

// A read that throws gives its connection back with no snapshot open: the reads after it,
// which get that connection first, see what is written since.
TEST_F(DatabaseTest, AReadAsideThatThrowsLeavesNoSnapshotBehind) {
  // The query before the throw matters: it is what opens the snapshot. If that stayed open, the
  // count below would be 0, as the table was empty then, instead of 1.
  EXPECT_THROW(db.ReadAside([](Conn& c) -> Result<int64_t> {
    c.Scalar("SELECT count(*) FROM item");
    throw std::runtime_error("thrown inside the read");
  }),
               std::runtime_error);
  db.Run([](Conn& c) { return c.Exec("INSERT INTO item (name) VALUES ('after')"); });
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CountAside(db), "1");
}

TEST_F(DatabaseTest, AReplaceWaitsForTheReadsAsideAndTheyThenReadTheNewFile) {
  db.Run([](Conn& c) { return c.Exec("INSERT INTO item (name) VALUES ('old')"); });
  std::string replacement = ItemFile(dir, "new.db", "new");
  std::promise<void> inside, release;
  std::vector<std::string> events;
  std::mutex eventsMu;
  // Called from the reading and the replacing thread, hence the lock around the list.
  auto note = [&](std::string what) {
    std::lock_guard lock(eventsMu);
    events.push_back(std::move(what));
  };
  auto reading = std::async(std::launch::async, [&] {
    return db.ReadAside([&](Conn& c) {
      auto name = c.Scalar("SELECT name FROM item");
      inside.set_value();
      release.get_future().wait();
      // Noted only after the release, so a Replace that did not wait would put its swap first in
      // the list and fail the comparison of the events.
      note("read " + ToText(*name));
      return Status::Ok();
    });
  });
  inside.get_future().wait();
  auto replaced = std::async(std::launch::async, [&] {
    return db.Replace([](Conn&) { return Status::Ok(); },
                      [&](const std::string& p) {
                        note("swap with " + std::to_string(OpenHandlesOn(p)) + " open");
                        std::filesystem::rename(replacement, p);
                        return Status::Ok();
                      });
  });
  EXPECT_FALSE(testing::AnswersMeanwhile(replaced)) << "the swap waits for the read";
  release.set_value();
  ASSERT_TRUE(reading.get());
  ASSERT_TRUE(replaced.get());
  EXPECT_EQ(events, (std::vector<std::string>{"read old", "swap with 0 open"}));
  EXPECT_EQ(ToText(*db.ReadAside([](Conn& c) { return c.Scalar("SELECT name FROM item"); })), "new");
  // The same eight handles as on a first open: the connections for reading were opened again on
  // the new file, not just the main one.
  EXPECT_EQ(OpenHandlesOn(path), 8);

  ASSERT_TRUE(db.Close());
  EXPECT_EQ(OpenHandlesOn(path), 0);
  EXPECT_FALSE(db.ReadAside([](Conn& c) { return c.Scalar("SELECT 1"); }));
}

TEST(MaintenanceTest, FlagFollowsItsSetter) {
  EXPECT_FALSE(IsMaintenance());
  SetMaintenance(true);
  EXPECT_TRUE(IsMaintenance());
  EXPECT_FALSE(EnterRequest());
  SetMaintenance(false);
  EXPECT_FALSE(IsMaintenance());
  // The request is a temporary that ends with this statement, so none stays in flight for a later
  // wait.
  EXPECT_TRUE(EnterRequest());
}

// WaitForRequestsInFlight is called by a thread that is itself inside a request. Were its own
// request counted, the wait could not end, since that request lasts until the test returns.
TEST(MaintenanceTest, TheWaitOutlastsOtherRequestsButNotTheCallersOwn) {
  auto own = EnterRequest();
  std::atomic<bool> entered{false}, release{false}, left{false};
  std::thread other([&] {
    auto request = EnterRequest();
    entered = true;
    while (!release) std::this_thread::yield();
    // Set while the request is still held, as `request` is destroyed only when the lambda ends. If
    // the wait returns after the request has gone, `left` must already be true.
    left = true;
  });
  while (!entered) std::this_thread::yield();
  // Raised only once the other thread is in, because EnterRequest is refused while the flag is up.
  SetMaintenance(true);
  // The test's own thread is about to block in the wait, so a third thread has to let the other
  // request go, after a pause that gives the wait time to begin.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release = true;
  });
  WaitForRequestsInFlight();
  EXPECT_TRUE(left);
  EXPECT_FALSE(EnterRequest());  // nobody new while the flag is up
  // Lowered again because the flag belongs to the whole process; left up, it would refuse requests
  // in later tests.
  SetMaintenance(false);
  other.join();
  releaser.join();
}

}  // namespace
}  // namespace cv::dal
