/*
 * Binds the login body's four keys to text members through one table built on first use.
 */
#include "app/dto/login_request.h"

namespace cv::dto {

const dal::Fields<LoginRequest>& LoginRequest::fields() {
  using R = LoginRequest;
  static const dal::Fields<R> f{
      {"", "username", &R::Username}, {"", "password", &R::Password}, {"", "code", &R::Code}, {"", "uuid", &R::Uuid}};
  return f;
}

}  // namespace cv::dto
