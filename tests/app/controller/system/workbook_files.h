#pragma once
// Workbooks in the system tests: downloads read back with our reader and opened with
// openpyxl, as a spreadsheet program would, and uploads written with libxlsxwriter.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/excel/workbook_reader.h"
#include "framework/http/message.h"

namespace cv::testing {

// The bytes of a download reply: its body, or its file (removed after reading).
inline std::string DownloadBytes(const http::Response& reply) {
  if (reply.bodyFile.empty()) return reply.body;
  std::ifstream in(reply.bodyFile, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(reply.bodyFile);
  return bytes;
}

// The rows of the download's first sheet; also checks that openpyxl opens the file.
inline excel::SheetRows DownloadRows(const http::Response& reply, const std::string& scratch) {
  std::string bytes = DownloadBytes(reply);
  {
    std::ofstream out(scratch, std::ios::binary);
    out << bytes;
  }
  std::string command =
      "/usr/bin/python3 -c \"import openpyxl,sys; openpyxl.load_workbook(sys.argv[1])\" '" + scratch + "' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << "openpyxl cannot open the download";
  auto workbook = excel::Workbook::Open(bytes);
  if (!workbook) {
    ADD_FAILURE() << workbook.error();
    return {};
  }
  auto rows = workbook->RowsAt(0);
  return rows ? *rows : excel::SheetRows{};
}

// Writes a one-sheet workbook of text cells at `path`; returns its bytes.
inline std::string WriteWorkbook(const std::string& path, const std::vector<std::vector<std::string>>& rows) {
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      if (!rows[r][c].empty()) worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), rows[r][c].c_str(), nullptr);
  EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace cv::testing
