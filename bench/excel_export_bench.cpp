// Workbook export: 100,000 rows × 40 columns (texts, integers, decimals, dates) through
// ExcelExporter with the standard options, beside the same cells written by plain
// libxlsxwriter in constant-memory mode with one format.
//
// Each variant runs in a child process of its own (this program started again), so the
// peak RSS reported for it is its own and not the other's.
//
//   excel_export_bench [rows] [runs]     (100,000 rows, best of 3 runs)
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
#include <string>
#include <utility>
#include <vector>

#include "common/utils/excel_exporter.h"
#include "framework/http/message.h"

namespace {

constexpr int kColumns = 40;

// The cell of row i, column j: a text, an integer, an amount or a date, by column.
cv::dal::Value Cell(int64_t i, int j) {
  switch (j % 4) {
    case 0: return "合同名称-" + std::to_string(i) + "-" + std::to_string(j);
    case 1: return i * kColumns + j;
    case 2: {
      auto d = cv::Decimal::Parse(std::to_string(i * 100 + j) + ".25");
      return *d;
    }
    default: return cv::datetime::Date::FromDaysSinceEpoch(18000 + (i + j) % 3650);
  }
}

std::vector<std::string> FieldNames() {
  std::vector<std::string> names;
  for (int j = 0; j < kColumns; ++j) names.push_back("c" + std::to_string(j));
  return names;
}

std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()) + ".xlsx")).string();
}

// Returns the size of the workbook written, or -1 on failure.
int64_t RunExporter(int64_t rows) {
  cv::utils::ExcelExporter e = cv::utils::NewExcelExporter();
  e.SetFileName(cv::utils::ExportFileName("合同数据"));
  cv::utils::ExportOptions o = cv::utils::StandardExportOptions();
  o.ColumnWidths = {20};
  e.SetOptions(o);
  std::vector<std::string> headers;
  for (int j = 0; j < kColumns; ++j) headers.push_back("列" + std::to_string(j + 1));
  e.SetHeadersAndFields(headers, FieldNames());
  e.SetRowSource([rows](const cv::utils::RowSink& sink) {
    for (int64_t i = 0; i < rows; ++i) {
      auto s = sink([i](std::string_view field) { return Cell(i, std::atoi(field.data() + 1)); });
      if (!s) return s;
    }
    return cv::Status::Ok();
  });
  cv::http::Response reply;
  if (auto s = e.ExportAndDownload(reply); !s) {
    std::fprintf(stderr, "export failed: %s\n", s.message().c_str());
    return -1;
  }
  int64_t size = int64_t(std::filesystem::file_size(reply.bodyFile));
  std::filesystem::remove(reply.bodyFile);
  return size;
}

int64_t RunRaw(int64_t rows) {
  std::string path = TempPath("raw-export");
  std::string tmpdir = std::filesystem::temp_directory_path().string();
  lxw_workbook_options opts{};
  opts.constant_memory = LXW_TRUE;
  opts.tmpdir = tmpdir.data();
  lxw_workbook* wb = workbook_new_opt(path.c_str(), &opts);
  lxw_worksheet* ws = workbook_add_worksheet(wb, "Sheet1");
  lxw_format* f = workbook_add_format(wb);
  format_set_border(f, LXW_BORDER_THIN);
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
    std::printf("%-46s %6.2f s (cpu %6.2f s)  peak RSS %6.1f MB  file %5.1f MB\n", what, r.seconds,
                r.cpuSeconds, r.maxRssKb / 1024.0, double(r.bytes) / (1024.0 * 1024.0));
  };
  std::printf("%lld rows x %d columns, best of %d runs\n", (long long)rows, kColumns, runs);
  line("ExcelExporter (standard options, row source)", exporter);
  line("libxlsxwriter (constant_memory, one format)", raw);
  std::printf("ratio exporter / libxlsxwriter: %.2f (cpu %.2f)\n", exporter.seconds / raw.seconds,
              exporter.cpuSeconds / raw.cpuSeconds);
  return 0;
}
