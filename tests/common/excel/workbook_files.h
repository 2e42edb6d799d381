/*
 * Makes workbook bytes for tests without a spreadsheet program. SheetXml wraps row markup,
 * WorkbookParts surrounds it with the parts a workbook needs, and ZipOf packs the list, so a test
 * can alter or remove parts between the last two steps. Saved fixtures come in through FixturePath
 * and ReadFile, and ParseCsv turns the matching CSV into rows of the shape the reader returns.
 */
#pragma once
// Workbooks for the reader tests: the committed fixtures, and small zips put together
// from part texts where a fault needs a hand-made part.
#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cv::excel::testing {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline std::string FixturePath(const std::string& name) {
  return std::string(CV_SOURCE_DIR) + "/tests/common/excel/fixtures/" + name;
}

// The process id keeps test programs that run side by side apart; within one process the same name
// means the same file, so uses of it must not overlap.
inline std::string TempPath(const std::string& name) {
  return "/tmp/cv_excel_" + std::to_string(getpid()) + "_" + name;
}

using Parts = std::vector<std::pair<std::string, std::string>>;

// A zip holding parts, deflated.
inline std::string ZipOf(const Parts& parts) {
  const std::string path = TempPath("parts.zip");
  std::remove(path.c_str());
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip_open failed");
  for (const auto& [name, text] : parts) {
    // The last 0 tells libzip not to free the buffer. It keeps the pointer and reads the text at
    // zip_close, so parts has to stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
      throw std::runtime_error("zip_file_add failed");
    }
  }
  // Compression and writing happen here, so the file is complete only once this has succeeded.
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
  std::string bytes = ReadFile(path);
  std::remove(path.c_str());
  return bytes;
}

// sheet_data goes in unescaped, which lets a test pass broken markup on purpose.
inline std::string SheetXml(const std::string& sheet_data) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
         "<sheetData>" +
         sheet_data + "</sheetData></worksheet>";
}

// The parts of a one-sheet workbook ("Sheet1"), to be changed or added to by a test.
inline Parts WorkbookParts(const std::string& sheet_data, const std::string& shared_strings = "",
                           const std::string& styles = "", bool date1904 = false) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // Tests change these by position: 1 is the workbook, 2 its relationships and 3 the sheet. A new
  // part belongs after them, where the optional ones go.
  Parts parts = {
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel +
           "/officeDocument\" Target=\"xl/workbook.xml\"/>"
           "</Relationships>"},
      {"xl/workbook.xml", "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel + "\">" +
                              (date1904 ? "<workbookPr date1904=\"1\"/>" : "") +
                              "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"" +
           rel +
           "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
           "<Relationship Id=\"rId3\" Type=\"" +
           rel +
           "/styles\" Target=\"styles.xml\"/>"
           "</Relationships>"},
      {"xl/worksheets/sheet1.xml", SheetXml(sheet_data)},
  };
  // Without shared strings the part is left out although its relationship stays, so the reader has
  // to accept a relationship whose part is absent.
  if (!shared_strings.empty()) {
    parts.push_back({"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\">" + shared_strings + "</sst>"});
  }
  if (!styles.empty()) {
    parts.push_back({"xl/styles.xml", "<styleSheet xmlns=\"" + main + "\">" + styles + "</styleSheet>"});
  }
  return parts;
}

// The rows of a CSV text (quotes as LibreOffice writes them), trailing empty fields and
// trailing empty rows dropped (LibreOffice writes one empty line for an empty sheet).
inline std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  auto end_row = [&] {
    // A field is pushed even when empty, so a blank line first becomes one empty field and the
    // loop then leaves an empty row.
    row.push_back(field);
    field.clear();
    while (!row.empty() && row.back().empty()) row.pop_back();
    rows.push_back(std::move(row));
    row.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quoted) {
      // Within quotes a doubled quote stands for one quote character, so "a""b" gives a"b. A comma
      // or line break there is plain text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') field += '"', ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\n') {
      end_row();
    } else if (c != '\r') {
      field += c;
    }
  }
  // Ends a last line that has no line break; after a final line break both are empty and no extra
  // row is added.
  if (!field.empty() || !row.empty()) end_row();
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  return rows;
}

}  // namespace cv::excel::testing
