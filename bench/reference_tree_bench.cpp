// The tree engine on a large tree: the search with paths and the delete of a subtree,
// each beside the plain SQLite work it cannot do without. Run by hand (README.md).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/service/baseset/reference_names.h"
#include "framework/dal/database.h"

using namespace cv;
using Clock = std::chrono::steady_clock;

static double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Ends the run at the first failed step, so no timings are printed for a tree that wasn't filled,
// searched or deleted properly.
static void Check(const Status& s, const char* what) {
  if (!s) {
    std::fprintf(stderr, "%s: %s\n", what, s.message().c_str());
    std::exit(1);
  }
}

int main(int argc, char** argv) {
  int64_t nodes = argc >= 2 ? std::atoll(argv[1]) : 100000;
  // The process id keeps runs apart. copy_file throws if its target already exists, so the
  // directory must be new.
  auto dir = std::filesystem::temp_directory_path() / ("tree_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto file = dir / "cvcontract.db";
  std::filesystem::copy_file(CV_SEED_DB, file);
  auto& db = dal::AppDB();
  Check(db.Open(file.string()), "open");

  // A ten-way tree: node i hangs under node (i - 1) / 10, the first ten under the root.
  Check(db.Transaction([&](dal::Conn& c) -> Status {
          for (int64_t i = 1; i <= nodes; ++i) {
            // The last value marks nodes with children: node i has some exactly when 10i + 1 is at
            // most nodes. With 100,000 nodes, 9999 is a parent (99991 to 100000) and 10000 is a
            // leaf.
            auto r = c.Exec("INSERT INTO contract_category_set (id, category_name, pyjm, pid, haschild) VALUES (?, ?, ?, ?, ?)",
                            {i, "分类" + std::to_string(i), "FL" + std::to_string(i), (i - 1) / 10, int64_t(i * 10 < nodes)});
            if (!r) return r.status();
          }
          return Status::Ok();
        }),
        "fill");
  service::baseset::ContractCategoryService trees(db, service::baseset::kContractCategories);

  auto start = Clock::now();
  // The second query's rows are thrown away on purpose: building paths needs the ancestors too, so
  // reading the whole table belongs to the fair minimum. SQLite's LIKE ignores ASCII case, so FL7
  // here matches the same codes as fl7 below. With 100,000 nodes, 11,111 of the filled rows match.
  auto plainHits = db.Run([](dal::Conn& c) -> Result<int64_t> {
    auto hits = c.Query("SELECT * FROM contract_category_set WHERE id > 0 AND (pyjm LIKE ? OR category_name LIKE ?) ORDER BY id",
                        {"%FL7%", "%FL7%"});
    if (!hits) return hits.status();
    auto all = c.Query("SELECT * FROM contract_category_set ORDER BY id");
    if (!all) return all.status();
    return int64_t(hits->size());
  });
  double plainSearch = Seconds(start);
  start = Clock::now();
  auto hits = trees.SearchByKeyword("fl7");
  double search = Seconds(start);
  Check(hits.status(), "search");

  // The subtree of node 1 (about a tenth of the tree): a recursive delete rolled back, then ours.
  int64_t doomed = 0;
  start = Clock::now();
  // Run is used because the list issues its own BEGIN, and the rollback puts the rows back for
  // DeleteNode to remove.
  Check(db.Run([&](dal::Conn& c) -> Status {
          for (auto sql : {"BEGIN", "WITH RECURSIVE sub(id) AS (SELECT 1 UNION ALL SELECT t.id FROM contract_category_set t "
                                    "JOIN sub ON t.pid = sub.id) DELETE FROM contract_category_set WHERE id IN sub"}) {
            auto r = c.Exec(sql);
            if (!r) return r.status();
            // Each statement overwrites the count, so the DELETE, being last, leaves its own. In a
            // tree of 100,000, node 1 heads 1 + 10 + 100 + 1,000 + 10,000 = 11,111 filled rows.
            doomed = *r;
          }
          return c.Exec("ROLLBACK").status();
        }),
        "plain delete");
  double plainDelete = Seconds(start);
  start = Clock::now();
  Check(trees.DeleteNode(1).status(), "delete");
  double remove = Seconds(start);

  std::printf("tree of %lld nodes\n", static_cast<long long>(nodes));
  // Both hit counts are printed so that a difference between the two searches shows. A failed
  // plain search appears as -1.
  std::printf("search with paths (%zu hits): %.3f s, plain two queries %.3f s (%lld hits), %.2fx\n", hits->size(), search,
              plainSearch, static_cast<long long>(plainHits ? *plainHits : -1), search / plainSearch);
  std::printf("delete of a subtree (%lld rows): %.3f s, recursive SQL %.3f s, %.2fx\n", static_cast<long long>(doomed),
              remove, plainDelete, remove / plainDelete);
  // The database is closed before its directory is removed.
  db.Close();
  std::filesystem::remove_all(dir);
  return 0;
}
