/*
 * Maps an attachment to its table columns; JSON keys repeat the member names, so "ID" keeps both
 * capitals.
 */
#include "app/model/files/contract_attachment.h"

namespace cv::model::files {

const dal::Fields<ContractAttachment>& ContractAttachment::fields() {
  using R = ContractAttachment;
  static const dal::Fields<R> f{{"id", "ID", &R::ID, dal::kKey},
                                {"contract_id", "ContractId", &R::ContractId},
                                {"file_path", "FilePath", &R::FilePath}};
  return f;
}

}  // namespace cv::model::files
