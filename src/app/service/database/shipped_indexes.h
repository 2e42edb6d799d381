#pragma once
// A file laid by an earlier build lacks the indexes added to the schema since: it gets them
// when it is opened, so that it answers as fast as a new one.
namespace cv::dal {
class Database;
}

namespace cv::service::database {

// Creates on `db` each index of the shipped schema whose name the file does not have; an
// index the file has under that name stays as it is, whatever its definition. One that
// cannot be built (a table or column the file lacks, rows that break a UNIQUE index) is
// logged and left out: the program runs as before without it.
void AddMissingShippedIndexes(dal::Database& db);

}  // namespace cv::service::database
