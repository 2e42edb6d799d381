#pragma once
// A file laid by an earlier build lacks the indexes added to the schema since: it gets them
// when it is opened, so that it answers as fast as a new one.
namespace cv::dal {
class Database;
}

namespace cv::service::database {

// Creates on `db` each index of the shipped schema that the file lacks, and rebuilds one that
// the file holds under a shipped name with another definition; indexes the schema does not
// name stay. One that cannot be built (a table or column the file lacks, rows that break a
// UNIQUE index) is logged and left as the file had it: the program runs as before.
void AddMissingShippedIndexes(dal::Database& db);

}  // namespace cv::service::database
