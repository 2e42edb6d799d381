// Report pages: the first page (10 rows) of each report through the report engine, beside
// the very statements the engine ran (captured with their bound values) stepped alone by
// plain SQLite. Run it on a copy of a large database (100,000 contracts, 500,000 payments).
//
//   report_bench DATABASE [runs]     (best of 5 runs)
//   report_bench DATABASE export     every payment detail row into a workbook: time and peak RSS
//   report_bench DATABASE sql        each case's statements, one JSON line per case, for
//                                    register_bench.py to run alone beside the listener
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/service/chart/report.h"
#include "common/utils/excel_exporter.h"
#include "framework/dal/database.h"

namespace {

using cv::service::chart::ReportDef;
using cv::service::chart::ReportRequest;
using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

// The queries of every connection the engine reads on (the one, the side one and the pool's,
// some side by side), while a case is captured; transaction control and stamps left out.
std::mutex capturedMu;
std::vector<std::string>* captured = nullptr;

int CaptureStatement(unsigned, void*, void* stmt, void*) {
  std::lock_guard lock(capturedMu);
  if (!captured) return 0;
  char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
  if (sql && std::string_view(sql).starts_with("SELECT")) captured->push_back(sql);
  sqlite3_free(sql);
  return 0;
}

void Capture(std::vector<std::string>* into) {
  std::lock_guard lock(capturedMu);
  captured = into;
}

int TraceConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, CaptureStatement, nullptr);
  return SQLITE_OK;
}

// Steps every row of each statement, reading nothing.
double RunAlone(sqlite3* db, const std::vector<std::string>& statements) {
  auto start = Clock::now();
  for (const auto& sql : statements) {
    sqlite3_stmt* stmt = nullptr;
    // Preparing is inside the timed span, so the plain side pays for parsing and planning as well.
    // An error ends the program, as a partial time would distort the ratio.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
      std::exit(1);
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
  }
  return Ms(start);
}

// The payment detail export of every row, streamed from the database into the file.
int ExportAll(const std::string& path) {
  const auto& def = cv::service::chart::PaymentInfoReport();
  ReportRequest all;
  std::vector<cv::utils::ExportColumn> columns;
  // Columns without a title are left out of the workbook.
  for (const auto& column : def.columns)
    if (!column.title.empty()) columns.push_back({std::string(column.title), std::string(column.key)});
  auto exporter = cv::utils::NewExcelExporter();
  exporter.SetOptions(cv::utils::StandardExportOptions());
  exporter.SetColumns(columns);
  int64_t rows = 0;
  // The rows come from a producer: the exporter passes in onRow, and EachExportRow calls it row by
  // row. The lambda holds def, all and rows by reference, so they must outlive the export. The
  // count is set only when the whole pass succeeds.
  exporter.SetRows<cv::utils::ExportCells>(
      [&](const std::function<cv::Status(const cv::utils::ExportCells&)>& onRow) -> cv::Status {
        auto n = cv::service::chart::EachExportRow(cv::dal::AppDB(), def, all, false, onRow);
        if (!n) return n.status();
        rows = *n;
        return cv::Status::Ok();
      },
      cv::utils::ByPosition(exporter.Fields));
  auto start = Clock::now();
  if (auto s = exporter.ExportToFile(path); !s) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  double ms = Ms(start);
  rusage usage{};
  // This is the peak of the whole process so far, in KiB on Linux. It stands for the export
  // because main takes this path before running any report case.
  getrusage(RUSAGE_SELF, &usage);
  std::printf("paymentInfo export: %lld rows in %.0f ms, peak RSS %ld MiB\n", static_cast<long long>(rows), ms,
              usage.ru_maxrss / 1024);
  // Only the figures are wanted, so the workbook is deleted once they're printed.
  std::remove(path.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: report_bench DATABASE [runs | export | sql]\n");
    return 2;
  }
  int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(TraceConnection));
  auto& db = cv::dal::AppDB();
  if (auto s = db.Open(argv[1]); !s) {
    std::fprintf(stderr, "%s\n", s.message().c_str());
    return 1;
  }
  if (argc > 2 && std::string(argv[2]) == "export") return ExportAll(std::string(argv[1]) + ".xlsx");
  ReportRequest page;
  page.PageNum = 1;
  page.PageSize = 10;
  ReportRequest ending = page, expiring = page;
  ending.RemindType = "ending";
  ending.RemindDays = 30;
  expiring.RemindType = "expiring";
  expiring.RemindDays = 30;
  struct Case {
    const char* name;
    const ReportDef& def;
    ReportRequest request;
  } cases[] = {
      {"paymentInfo", cv::service::chart::PaymentInfoReport(), page},
      {"executionInfo", cv::service::chart::ExecutionInfoReport(), page},
      {"amendmentInfo", cv::service::chart::AmendmentInfoReport(), page},
      {"breachInfo", cv::service::chart::BreachInfoReport(), page},
      {"claimInfo", cv::service::chart::ClaimInfoReport(), page},
      {"paymentSum", cv::service::chart::PaymentSumReport(), page},
      {"partnerSum", cv::service::chart::PartnerSumReport(), page},
      {"salespersonSum", cv::service::chart::SalespersonSumReport(), page},
      {"contractRemind ending", cv::service::chart::ContractRemindReport(ending), ending},
      {"contractRemind expiring", cv::service::chart::ContractRemindReport(expiring), expiring},
  };
  bool printStatements = argc > 2 && std::string(argv[2]) == "sql";
  if (!printStatements) std::printf("%-24s %12s %12s %7s  %s\n", "report", "engine ms", "SQL ms", "ratio", "total");
  for (const auto& c : cases) {
    std::vector<std::string> statements;
    Capture(&statements);
    auto first = cv::service::chart::FindReport(db, c.def, c.request, true);
    Capture(nullptr);
    if (!first) {
      std::fprintf(stderr, "%s: %s\n", c.name, first.error().c_str());
      return 1;
    }
    if (printStatements) {
      std::printf("%s\n", nlohmann::json{{"name", c.name}, {"statements", statements}}.dump().c_str());
      continue;
    }
    double engine = 1e300, alone = 1e300;
    for (int r = 0; r < runs; ++r) {
      // a contract written, as a user would before the page: no page kept from before answers
      db.Run([](cv::dal::Conn& conn) { return conn.Exec("UPDATE contract SET htje = htje WHERE id = 1"); });
      auto start = Clock::now();
      auto again = cv::service::chart::FindReport(db, c.def, c.request, true);
      engine = std::min(engine, Ms(start));
      alone = std::min(alone, db.Run([&](cv::dal::Conn& conn) { return RunAlone(conn.raw(), statements); }));
    }
    std::printf("%-24s %12.1f %12.1f %7.2f  %lld\n", c.name, engine, alone, engine / alone,
                static_cast<long long>(first->Total));
  }
  return 0;
}
