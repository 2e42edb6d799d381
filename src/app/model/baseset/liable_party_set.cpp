/*
 * Maps a liable party to its columns; liable_party becomes liableParty in JSON, the other names
 * stay.
 */
#include "app/model/baseset/liable_party_set.h"

namespace cv::model::baseset {

const dal::Fields<LiablePartySet>& LiablePartySet::fields() {
  using R = LiablePartySet;
  static const dal::Fields<R> f{
      {"id", "id", &R::Id, dal::kKey}, {"liable_party", "liableParty", &R::LiableParty}, {"pyjm", "pyjm", &R::Pyjm}};
  return f;
}

}  // namespace cv::model::baseset
