#include "support/running_statement.h"

namespace cv::testing {

RunningStatement::RunningStatement(dal::Database& db, std::string sql) {
  auto started = started_.get_future();
  running_ = std::thread([&db, sql = std::move(sql), release = release_.get_future(), this]() mutable {
    db.Run([&](dal::Conn& c) {
      return c.Each(sql, {}, [&](const dal::Row&) {
        started_.set_value();
        release.wait();
        return Status::Error("stopped");
      });
    });
  });
  started.wait();
}

RunningStatement::~RunningStatement() {
  release_.set_value();
  running_.join();
}

}  // namespace cv::testing
