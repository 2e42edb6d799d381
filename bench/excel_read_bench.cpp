// Reads an export-sized workbook (100,000 rows of 40 columns, written by libxlsxwriter)
// with the workbook reader, beside a plain unzip-and-parse of the same sheet that only
// counts cells. Each measurement runs in a child process of its own, so that the peak
// resident size reported is that measurement's alone.
//
//   excel_read_bench [rows] [runs]
#include <expat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "common/excel/workbook_reader.h"

namespace {

// A multiple of 5, because WriteWorkbook picks a cell's kind by column number modulo 5: 40 columns
// give eight of each kind.
constexpr int kColumns = 40;

// Travels from child to parent as raw bytes through a pipe in Measure, so it must stay trivially
// copyable. A std::string member here would arrive as a pointer into the memory of a process that
// has gone. ok starts false, so a measurement that returns early counts as failed.
struct Outcome {
  double seconds = 0;
  long long cells = 0;
  long long text_bytes = 0;
  bool ok = false;
};

// Columns cycle through what exports hold: codes, Chinese names, amounts, dates, counts.
void WriteWorkbook(const std::string& path, int rows) {
  lxw_workbook_options options = {};
  // In this mode libxlsxwriter keeps only the current row in memory, so cells have to be written
  // row by row from the top. It also puts strings into the sheet itself instead of a shared table,
  // which is why ReadPlain can meet the cell texts in sheet1.xml alone.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
  lxw_format* amount = workbook_add_format(workbook);
  format_set_num_format(amount, "#,##0.00");
  lxw_format* date = workbook_add_format(workbook);
  format_set_num_format(date, "yyyy-mm-dd");
  char text[64];
  for (int c = 0; c < kColumns; ++c) {
    std::snprintf(text, sizeof text, "列%02d", c + 1);
    worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), text, nullptr);
  }
  // Row 0 holds the titles, so the sheet has rows + 1 rows: 100,000 data rows make 100,001 × 40 =
  // 4,000,040 cells.
  for (int r = 1; r <= rows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      lxw_col_t col = static_cast<lxw_col_t>(c);
      switch (c % 5) {
        case 0:
          std::snprintf(text, sizeof text, "HT-20250304-%06d", r);
          worksheet_write_string(sheet, static_cast<lxw_row_t>(r), col, text, nullptr);
          break;
        case 1:
          // The remainder limits the column to 977 different names, so texts repeat down the sheet
          // as they do in real exports.
          std::snprintf(text, sizeof text, "甲方公司%d号", r % 977);
          worksheet_write_string(sheet, static_cast<lxw_row_t>(r), col, text, nullptr);
          break;
        case 2:
          // The cell stores the bare number and the format only affects how it is shown: row 1000
          // of column 2 stores 12347 and shows as 12,347.00. Turning one into the other is work
          // the reader does and ReadPlain does not.
          worksheet_write_number(sheet, static_cast<lxw_row_t>(r), col, r * 12.345 + c, amount);
          break;
        case 3:
          // A date is a serial day number that only its format marks as a date. The remainder
          // keeps the serials within 45000 to 45999, and 45000 shows as 2023-03-15.
          worksheet_write_number(sheet, static_cast<lxw_row_t>(r), col, 45000 + r % 1000, date);
          break;
        default:
          worksheet_write_number(sheet, static_cast<lxw_row_t>(r), col, r * 3 + c, nullptr);
      }
    }
  }
  // The package is put together when the workbook is closed, so a full disk or an unwritable path
  // shows up here. The call also frees the workbook, its sheet and its formats.
  if (workbook_close(workbook) != LXW_NO_ERROR) {
    std::fprintf(stderr, "writing %s failed\n", path.c_str());
    std::exit(1);
  }
}

// The inflated size of the sheet, to put the times in proportion.
double SheetMiB(const std::string& bytes) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer: the archive reads straight from bytes, which must
  // stay alive and unchanged until the archive is discarded.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!archive) return 0;
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The size comes from the archive's directory, so nothing is inflated to learn it. A missing
  // sheet gives 0, as does an archive that won't open; the figure is only printed.
  double size = zip_stat(archive, "xl/worksheets/sheet1.xml", 0, &stat) == 0
                    ? static_cast<double>(stat.size) / (1 << 20)
                    : 0;
  // Closes the archive without trying to write anything back, and releases the source with it.
  zip_discard(archive);
  return size;
}

// The measurements all work from this string in memory, which keeps disk speed out of their times.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The reader: open over the bytes where they lie, as an import does, then stream every row
// as displayed texts.
Outcome ReadWithReader(const std::string& bytes) {
  Outcome o;
  auto start = std::chrono::steady_clock::now();
  cv::Result<cv::excel::Workbook> workbook = cv::excel::Workbook::OpenBorrowed(bytes);
  if (!workbook) {
    std::fprintf(stderr, "open: %s\n", workbook.error().c_str());
    return o;
  }
  cv::Status status = workbook->ReadRowsAt(0, [&](std::size_t, std::vector<std::string>& cells) {
    for (const std::string& cell : cells) {
      o.cells += !cell.empty();
      o.text_bytes += static_cast<long long>(cell.size());
    }
    return true;
  });
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  o.ok = status.ok();
  if (!status) std::fprintf(stderr, "read: %s\n", status.message().c_str());
  return o;
}

// The reader holding the whole sheet, as Rows() gives it, under these limits.
Outcome ReadAllRows(const std::string& bytes, const cv::excel::ReadLimits& limits) {
  Outcome o;
  auto start = std::chrono::steady_clock::now();
  cv::Result<cv::excel::Workbook> workbook = cv::excel::Workbook::OpenBorrowed(bytes, limits);
  if (!workbook) return o;
  cv::Result<cv::excel::SheetRows> rows = workbook->RowsAt(0);
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!rows) {
    std::fprintf(stderr, "rows: %s\n", rows.error().c_str());
    return o;
  }
  for (const auto& row : *rows) {
    for (const std::string& cell : row) {
      o.cells += !cell.empty();
      o.text_bytes += static_cast<long long>(cell.size());
    }
  }
  o.ok = true;
  return o;
}

// The floor: inflate the sheet and let expat count its cells and text, nothing more.
struct CountContext {
  long long cells = 0;
  long long text_bytes = 0;
};

Outcome ReadPlain(const std::string& bytes) {
  Outcome o;
  auto start = std::chrono::steady_clock::now();
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  zip_error_fini(&error);
  if (!archive) return o;
  zip_file_t* file = zip_fopen(archive, "xl/worksheets/sheet1.xml", 0);
  XML_Parser parser = XML_ParserCreate("UTF-8");
  CountContext context;
  // Both handlers reach the counters through this pointer. They can't capture them, because expat
  // takes plain function pointers and only a lambda without captures converts to one.
  XML_SetUserData(parser, &context);
  XML_SetElementHandler(
      parser,
      [](void* data, const char* name, const char**) {
        // In sheet XML each cell is an element named c. The parser was created without namespace
        // handling, so names arrive just as written and a plain comparison is enough.
        if (std::strcmp(name, "c") == 0) ++static_cast<CountContext*>(data)->cells;
      },
      nullptr);
  // Expat may hand over one text in several pieces, which a running sum of lengths doesn't mind.
  // Numbers count in their stored form, so this total differs from the reader's, which measures
  // the texts as shown.
  XML_SetCharacterDataHandler(parser, [](void* data, const char*, int length) {
    static_cast<CountContext*>(data)->text_bytes += length;
  });
  char buffer[64 * 1024];
  bool ok = file != nullptr;
  // Zero means the end of the entry and a negative value a read error, and both leave the loop.
  // After an error the document is cut short, so the closing XML_Parse below rejects it and ok
  // becomes false.
  for (zip_int64_t n; ok && (n = zip_fread(file, buffer, sizeof buffer)) > 0;) {
    ok = XML_Parse(parser, buffer, static_cast<int>(n), XML_FALSE) == XML_STATUS_OK;
  }
  // The empty final piece tells expat that the document is over; only then can it report elements
  // left open.
  ok = ok && XML_Parse(parser, "", 0, XML_TRUE) == XML_STATUS_OK;
  XML_ParserFree(parser);
  if (file) zip_fclose(file);
  zip_discard(archive);
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  o.cells = context.cells;
  o.text_bytes = context.text_bytes;
  o.ok = ok;
  return o;
}

struct Measured {
  Outcome best;  // the fastest run
  long peak_kib = 0;  // the largest peak resident size of the runs
};

// Runs work once per child and keeps the fastest outcome and the highest peak. The child is forked
// without exec, so it shares the parent's bytes and needs no copy of the workbook handed to it.
Measured Measure(const std::function<Outcome()>& work, int runs) {
  Measured m;
  m.best.seconds = 1e300;
  for (int i = 0; i < runs; ++i) {
    int channel[2];
    if (pipe(channel) != 0) std::exit(1);
    pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      Outcome o = work();
      if (write(channel[1], &o, sizeof o) != static_cast<ssize_t>(sizeof o)) _exit(1);
      // Leaves without flushing stdio or running destructors. The child inherited whatever main
      // had printed but not yet flushed, and an ordinary exit would print it a second time.
      _exit(0);
    }
    // The parent must drop its own write end: otherwise, if the child died before writing, the
    // read below would wait for ever instead of seeing the end of the pipe.
    close(channel[1]);
    Outcome o;
    bool got = read(channel[0], &o, sizeof o) == static_cast<ssize_t>(sizeof o);
    close(channel[0]);
    int status = 0;
    rusage usage = {};
    // Reaps this child and returns its resource use alone. getrusage with RUSAGE_CHILDREN would
    // give the largest peak among all children so far.
    wait4(child, &status, 0, &usage);
    if (!got || !o.ok) {
      std::fprintf(stderr, "a measurement failed\n");
      std::exit(1);
    }
    if (o.seconds < m.best.seconds) m.best = o;
    m.peak_kib = std::max(m.peak_kib, usage.ru_maxrss);
  }
  return m;
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::string path = "/tmp/excel_read_bench_" + std::to_string(getpid()) + ".xlsx";

  auto start = std::chrono::steady_clock::now();
  WriteWorkbook(path, rows);
  double write_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string bytes = ReadFile(path);
  std::remove(path.c_str());
  rusage self = {};
  getrusage(RUSAGE_SELF, &self);

  std::printf("workbook: %d rows x %d columns, %.1f MiB on disk, sheet %.1f MiB inflated, "
              "written in %.2f s\n",
              rows, kColumns, static_cast<double>(bytes.size()) / (1 << 20), SheetMiB(bytes),
              write_seconds);
  std::printf("the parent holding the file before the children fork: peak RSS %ld MiB\n",
              self.ru_maxrss / 1024);

  Measured plain = Measure([&] { return ReadPlain(bytes); }, runs);
  Measured stream = Measure([&] { return ReadWithReader(bytes); }, runs);
  // Rows() of this sheet holds some 260 MiB of texts, past the default text cap.
  cv::excel::ReadLimits raised;
  raised.max_held_bytes = 512ull << 20;
  Measured whole = Measure([&] { return ReadAllRows(bytes, raised); }, runs);

  auto line = [&](const char* name, const Measured& m) {
    std::printf("%-34s %7.3f s  %5.2fx  peak RSS %4ld MiB  (%lld cells)\n", name, m.best.seconds,
                m.best.seconds / plain.best.seconds, m.peak_kib / 1024, m.best.cells);
  };
  std::printf("best of %d runs, each in a child process:\n", runs);
  line("plain unzip + expat, count cells", plain);
  line("reader, streamed rows as shown", stream);
  line("reader, Rows(), text cap 512 MiB", whole);
  cv::Result<cv::excel::Workbook> workbook = cv::excel::Workbook::OpenBorrowed(bytes);
  cv::Result<cv::excel::SheetRows> held = workbook->RowsAt(0);
  std::printf("reader, Rows() with the default caps: %s\n",
              held ? "read" : held.error().c_str());
  return 0;
}
