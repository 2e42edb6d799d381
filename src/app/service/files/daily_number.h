#pragma once
// The numbers the system proposes for contracts and their records: "<kind>-yyyymmdd-NNNN",
// continuing from the record of the kind inserted last today. A proposal is not reserved;
// create and update refuse a number another record of the kind holds.
#include <string>
#include <string_view>

namespace cv::dal {
class Database;
}

namespace cv::service::files {

// "1", "t", "T", "TRUE", "true", "True" are true; every other text, "" included, is false.
bool IsTrueWord(std::string_view text);

// The value of the settings row's switch `column` (a boolean column of baseset); off
// when there is no row or the read fails.
bool SettingSwitch(dal::Database& db, std::string_view column);

// The proposal for `table`.`column` with prefix `kind` ("HT", "SF", "BG", "WY", "SP"), or
// "" unless the switch `switchColumn` of the settings row or `isadd` is true. The row of
// highest id whose number is LIKE today's prefix gives the sequence: none, prefix + "0001";
// its last four characters not all ASCII digits, or the read failing, "". After 9999
// comes 0000. `table`, `column` and `switchColumn` are written in code, never request text.
std::string ProposeDailyNumber(dal::Database& db, std::string_view table, std::string_view column,
                               std::string_view kind, std::string_view switchColumn, std::string_view isadd);

}  // namespace cv::service::files
