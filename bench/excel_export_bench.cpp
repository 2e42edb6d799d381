// Workbook export: 100,000 rows × 40 columns (texts, integers, decimals, dates) through
// ExcelExporter with the standard options, beside the same cells written by plain
// libxlsxwriter in constant-memory mode with one format.
//
// Each variant runs in a child process of its own (this program started again), so the
// peak RSS reported for it is its own and not the other's.
//
//   excel_export_bench [rows] [runs]     (100,000 rows, best of 3 runs)
//   excel_export_bench --cells BOOK.xlsx  the cells of a workbook the program exported, read
//                                         first, then written by plain libxlsxwriter alone:
//                                         prints "seconds peak-RSS-KiB" (register_bench.py)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/excel/workbook_reader.h"
#include "common/utils/excel_exporter.h"
#include "framework/http/message.h"

namespace {

constexpr int kColumns = 40;

// The cell of row i, column j: a text, an integer, an amount or a date, by column.
cv::dal::Value Cell(int64_t i, int j) {
  switch (j % 4) {
    case 0:
      return "合同名称-" + std::to_string(i) + "-" + std::to_string(j);
    case 1:
      return i * kColumns + j;
    case 2: {
      auto d = cv::Decimal::Parse(std::to_string(i * 100 + j) + ".25");
      return *d;
    }
    default:
      return cv::datetime::Date::FromDaysSinceEpoch(18000 + (i + j) % 3650);
  }
}

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()) + ".xlsx"))
      .string();
}

// Returns the size of the workbook written, or -1 on failure.
int64_t RunExporter(int64_t rows) {
  cv::utils::ExcelExporter e = cv::utils::NewExcelExporter();
  e.SetFileName(cv::utils::ExportFileName("合同数据"));
  e.SetOptions(cv::utils::StandardExportOptions());
  std::vector<cv::utils::ExportColumn> columns;
  for (int j = 0; j < kColumns; ++j)
    columns.push_back({"列" + std::to_string(j + 1), "c" + std::to_string(j), j == 0 ? 20.0 : 15.0});
  e.SetColumns(columns);
  // A row is its number; a column's cells are made from it.
  cv::utils::ColumnOf<int64_t> byColumn = [](const std::string& field) -> cv::utils::PutColumn<int64_t> {
    return [j = std::atoi(field.c_str() + 1)](const int64_t& i, cv::dal::Value& cell) { cell = Cell(i, j); };
  };
  e.SetRows<int64_t>(
      [rows](const std::function<cv::Status(const int64_t&)>& onRow) {
        for (int64_t i = 0; i < rows; ++i)
          if (auto s = onRow(i); !s) return s;
        return cv::Status::Ok();
      },
      byColumn);
  cv::http::Response reply;
  if (auto s = e.ExportAndDownload(reply); !s) {
    std::fprintf(stderr, "export failed: %s\n", s.message().c_str());
    return -1;
  }
  int64_t size = int64_t(std::filesystem::file_size(reply.bodyFile));
  std::filesystem::remove(reply.bodyFile);
  return size;
}

// A constant-memory workbook of one sheet and one bordered format: the plain writer.
struct PlainBook {
  lxw_workbook* wb;
  lxw_worksheet* ws;
  lxw_format* f;
  explicit PlainBook(const std::string& path) {
    std::string tmpdir = std::filesystem::temp_directory_path().string();
    lxw_workbook_options opts{};
    opts.constant_memory = LXW_TRUE;
    opts.tmpdir = tmpdir.data();
    wb = workbook_new_opt(path.c_str(), &opts);
    ws = workbook_add_worksheet(wb, "Sheet1");
    f = workbook_add_format(wb);
    format_set_border(f, LXW_BORDER_THIN);
  }
};

int64_t RunRaw(int64_t rows) {
  std::string path = TempPath("raw-export");
  PlainBook book(path);
  lxw_workbook* wb = book.wb;
  lxw_worksheet* ws = book.ws;
  lxw_format* f = book.f;
  for (int j = 0; j < kColumns; ++j) {
    std::string title = "列" + std::to_string(j + 1);
    worksheet_write_string(ws, 0, j, title.c_str(), f);
  }
  for (int64_t i = 0; i < rows; ++i) {
    for (int j = 0; j < kColumns; ++j) {
      cv::dal::Value v = Cell(i, j);
      if (auto n = std::get_if<int64_t>(&v)) {
        worksheet_write_number(ws, lxw_row_t(i + 1), j, double(*n), f);
      } else {
        worksheet_write_string(ws, lxw_row_t(i + 1), j, cv::dal::ToText(v).c_str(), f);
      }
    }
  }
  if (workbook_close(wb) != LXW_NO_ERROR) return -1;
  int64_t size = int64_t(std::filesystem::file_size(path));
  std::filesystem::remove(path);
  return size;
}

// A shown cell that reads whole as a number ("1,234.50" too) was a number when exported.
bool AsNumber(const std::string& text, double& out) {
  std::string plain;
  for (char c : text)
    if (c != ',') plain += c;
  if (plain.empty()) return false;
  char* end = nullptr;
  out = std::strtod(plain.c_str(), &end);
  return end == plain.c_str() + plain.size();
}

// The floor of an export: its cells, already in memory, through libxlsxwriter alone.
int WriteCellsAlone(const char* exported) {
  std::ifstream in(exported, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  auto workbook = cv::excel::Workbook::Open(std::move(bytes).str());
  if (!workbook) return std::fprintf(stderr, "%s\n", workbook.error().c_str()), 1;
  auto rows = workbook->RowsAt(0);
  if (!rows) return std::fprintf(stderr, "%s\n", rows.error().c_str()), 1;
  auto start = std::chrono::steady_clock::now();
  std::string path = TempPath("cells-alone");
  PlainBook book(path);
  lxw_workbook* wb = book.wb;
  lxw_worksheet* ws = book.ws;
  lxw_format* f = book.f;
  for (size_t i = 0; i < rows->size(); ++i) {
    const auto& row = (*rows)[i];
    for (size_t j = 0; j < row.size(); ++j) {
      double n = 0;
      if (i > 0 && AsNumber(row[j], n)) {
        worksheet_write_number(ws, lxw_row_t(i), lxw_col_t(j), n, f);
      } else {
        worksheet_write_string(ws, lxw_row_t(i), lxw_col_t(j), row[j].c_str(), f);
      }
    }
  }
  if (workbook_close(wb) != LXW_NO_ERROR) return 1;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::remove(path);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.3f %ld\n", seconds, usage.ru_maxrss);
  return 0;
}

struct Run {
  double seconds = 0;     // wall clock
  double cpuSeconds = 0;  // user + system
  int64_t bytes = 0;
  long maxRssKb = 0;
};

// Starts this program again for one variant; its stdout carries "seconds bytes".
bool RunChild(const char* variant, int64_t rows, Run& out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::string n = std::to_string(rows);
    execl("/proc/self/exe", "excel_export_bench", "--child", variant, n.c_str(), (char*)nullptr);
    _exit(127);
  }
  close(fds[1]);
  char buf[128] = {};
  ssize_t got = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  long long bytes = 0;
  std::sscanf(buf, "%lf %lld", &out.seconds, &bytes);
  out.bytes = bytes;
  out.maxRssKb = usage.ru_maxrss;
  auto secs = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  out.cpuSeconds = secs(usage.ru_utime) + secs(usage.ru_stime);
  return true;
}

int Child(const std::string& variant, int64_t rows) {
  auto start = std::chrono::steady_clock::now();
  int64_t bytes = variant == "exporter" ? RunExporter(rows) : RunRaw(rows);
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (bytes < 0) return 1;
  std::printf("%.3f %lld\n", seconds, (long long)bytes);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--cells") == 0) return WriteCellsAlone(argv[2]);
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], std::atoll(argv[3]));
  int64_t rows = argc >= 2 ? std::atoll(argv[1]) : 100000;
  int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 3;

  // The machine is shared: the best times of the runs, the largest peak.
  Run exporter, raw;
  exporter.seconds = raw.seconds = exporter.cpuSeconds = raw.cpuSeconds = 1e30;
  for (int n = 0; n < runs; ++n) {
    for (auto [variant, best] : {std::pair{"exporter", &exporter}, std::pair{"raw", &raw}}) {
      Run r;
      if (!RunChild(variant, rows, r)) {
        std::fprintf(stderr, "the %s run failed\n", variant);
        return 1;
      }
      best->seconds = std::min(best->seconds, r.seconds);
      best->cpuSeconds = std::min(best->cpuSeconds, r.cpuSeconds);
      best->maxRssKb = std::max(best->maxRssKb, r.maxRssKb);
      best->bytes = r.bytes;
    }
  }
  auto line = [](const char* what, const Run& r) {
    std::printf("%-46s %6.2f s (cpu %6.2f s)  peak RSS %6.1f MB  file %5.1f MB\n", what, r.seconds, r.cpuSeconds,
                r.maxRssKb / 1024.0, double(r.bytes) / (1024.0 * 1024.0));
  };
  std::printf("%lld rows x %d columns, best of %d runs\n", (long long)rows, kColumns, runs);
  line("ExcelExporter (standard options, row source)", exporter);
  line("libxlsxwriter (constant_memory, one format)", raw);
  std::printf("ratio exporter / libxlsxwriter: %.2f (cpu %.2f)\n", exporter.seconds / raw.seconds,
              exporter.cpuSeconds / raw.cpuSeconds);
  return 0;
}
