/*
 * Holds the process's single login record behind a shared mutex. Logging in builds a complete
 * record and swaps it in under the write lock, while readers leave with their own copy, so no
 * reference to the shared record escapes the lock.
 */
#include "app/token/session.h"

#include <mutex>
#include <shared_mutex>

#include "app/token/login_token.h"

namespace cv::token {

namespace {

// Readers copy the record under the read lock, so none sees one half replaced.
std::shared_mutex sessionMu;
std::optional<UserTokenResponse> currentSession;

constexpr const char* kLoginError = "用户未登录";

}  // namespace

Result<std::string> SetLogin(const dto::system::UserTokenResponse& user) {
  auto token = NewLoginToken();
  // Returns before the lock is taken, so a failed token leaves the earlier login in place.
  if (!token) return token.status();
  UserTokenResponse record;
  // Assigns only the inherited part; the login time and token are filled in next.
  static_cast<dto::system::UserTokenResponse&>(record) = user;
  record.ExpireTime = datetime::Datetime::Now();
  record.Token = *token;
  std::unique_lock lock(sessionMu);
  currentSession = std::move(record);
  return token;
}

std::optional<UserTokenResponse> GetSession() {
  std::shared_lock lock(sessionMu);
  return currentSession;
}

void ClearSession() {
  std::unique_lock lock(sessionMu);
  currentSession.reset();
}

Result<UserTokenResponse> GetAuhtUser() {
  auto session = GetSession();
  if (!session) return Status::Error(kLoginError);
  return std::move(*session);
}

void DeleteToken() { ClearSession(); }

}  // namespace cv::token
