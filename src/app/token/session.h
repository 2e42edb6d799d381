#pragma once
// The one logged-in user of the process. The system serves one user on one computer, so
// who is logged in is process-wide, not per client; the login token ties requests to it.
#include <optional>
#include <string>

#include "app/dto/system/user_token_response.h"
#include "framework/datetime/datetime.h"
#include "framework/result.h"

namespace cv::token {

// The logged-in user record: the user row with where the login came from, the login time
// and the login token (never written to JSON).
struct UserTokenResponse : dto::system::UserTokenResponse {
  datetime::Datetime ExpireTime;  // the login time; a login does not expire
  std::string Token;
};

// Makes `user` the logged-in user with a new token, replacing any earlier login (whose
// token is no longer accepted). Returns the token; an error only when no token can be made,
// and then nothing changes.
Result<std::string> SetLogin(const dto::system::UserTokenResponse& user);

// A copy of the logged-in user record; none when nobody is logged in.
std::optional<UserTokenResponse> GetSession();

// Nobody is logged in afterwards.
void ClearSession();

// GetSession, with nobody logged in as an error.
Result<UserTokenResponse> GetAuhtUser();

// Logs out: ClearSession.
void DeleteToken();

}  // namespace cv::token
