// Payment creates under the paid-amount ceiling: the service's write (number check,
// contract read, exact decimal sum of the contract's payments, insert, in one transaction)
// beside the plain SQLite work it cannot beat (the same number check and contract read, SUM in
// the database, then the insert, in one transaction), on a copy of the shipped database whose contract already holds N payments.
//
//   payment_ceiling_bench [payments on the contract] [creates per run] [runs]
//   (1,000 payments, 200 creates, best of 5 runs)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/model/files/payment_history.h"
#include "app/service/files/contract_record_service.h"
#include "framework/dal/database.h"

namespace {

namespace fs = std::filesystem;
using cv::dal::Conn;
using cv::model::files::PaymentHistory;

// Best wall time of `runs` runs of `work(run)`, in seconds.
double Best(int runs, const std::function<void(int)>& work) {
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    work(run);
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int payments = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int creates = argc > 2 ? std::atoi(argv[2]) : 200;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

  const fs::path seed = CV_SEED_DB;
  fs::path db = fs::temp_directory_path() / ("payment-ceiling-" + std::to_string(getpid()) + ".db");
  fs::copy_file(seed, db, fs::copy_options::overwrite_existing);
  auto& appDb = cv::dal::AppDB();
  if (auto s = appDb.Open(db.string()); !s) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  appDb.Transaction([&](Conn& c) {
    c.Exec("INSERT INTO contract (htbh, htje) VALUES ('HT-B', 1e15)");
    for (int i = 0; i < payments; ++i)
      c.Exec("INSERT INTO payment_history (htbh, sfbh, sjje) VALUES ('HT-B', ?, ?)",
             {"OLD-" + std::to_string(i), std::to_string(i % 1000) + ".25"});
    return cv::Status::Ok();
  });

  auto service = cv::service::files::NewContractRecordService<PaymentHistory>();
  double ours = Best(runs, [&](int run) {
    for (int i = 0; i < creates; ++i) {
      PaymentHistory p;
      p.Htbh = "HT-B";
      p.Sfbh = "S-" + std::to_string(run) + "-" + std::to_string(i);
      p.Sjje = *cv::Decimal::Parse("12.34");
      if (auto id = service.Create(p); !id) std::fprintf(stderr, "%s\n", id.error().c_str());
    }
  });
  double plain = Best(runs, [&](int run) {
    for (int i = 0; i < creates; ++i) {
      std::string number = "P-" + std::to_string(run) + "-" + std::to_string(i);
      appDb.Transaction([&](Conn& c) {
        c.Scalar("SELECT count(*) FROM payment_history WHERE sfbh = ?", {number});
        c.Scalar("SELECT htje FROM contract WHERE htbh = 'HT-B' ORDER BY id LIMIT 1");
        c.Scalar("SELECT SUM(sjje) FROM payment_history WHERE htbh = 'HT-B'");
        auto done = c.Exec("INSERT INTO payment_history (htbh, sfbh, sjje) VALUES ('HT-B', ?, 12.34)", {number});
        return done ? cv::Status::Ok() : done.status();
      });
    }
  });
  appDb.Close();
  fs::remove(db);

  std::printf("%d payments on the contract, %d creates, best of %d runs\n", payments, creates, runs);
  std::printf("service create, exact sum  %8.2f ms per create\n", ours * 1000 / creates);
  std::printf("plain SQLite, floating SUM  %8.2f ms per create  (%.2fx)\n", plain * 1000 / creates, ours / plain);
  return 0;
}
