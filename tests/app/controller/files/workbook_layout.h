#pragma once
// What openpyxl sees of a download's first sheet beyond the cells: the column widths and
// the header cells written in red.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/controller/system/workbook_files.h"

namespace cv::testing {

// {"widths": [A, B, ...] (whole units, without the writer's padding), "red": [titles in red], "rows": the cells as
// openpyxl reads them}
inline nlohmann::json WorkbookLayout(const std::string& bytes, const std::string& scratch) {
  {
    std::ofstream out(scratch, std::ios::binary);
    out << bytes;
  }
  std::string command =
      "/usr/bin/python3 -c \"import json,sys,openpyxl\n"
      "from openpyxl.utils import get_column_letter\n"
      "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
      "w=[int(ws.column_dimensions[get_column_letter(i)].width) for i in range(1,ws.max_column+1)]\n"
      "red=[c.value for c in ws[1] if c.font is not None and c.font.color is not None and "
      "str(c.font.color.rgb).upper().endswith('FF0000')]\n"
      "rows=[[c for c in r] for r in ws.iter_rows(values_only=True)]\n"
      "print(json.dumps({'widths':w,'red':red,'rows':rows},default=str,ensure_ascii=False))\" '" +
      scratch + "'";
  std::string output;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    pclose(p);
  }
  return nlohmann::json::parse(output, nullptr, false);
}

}  // namespace cv::testing
