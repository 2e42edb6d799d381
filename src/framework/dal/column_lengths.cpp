#include "framework/dal/column_lengths.h"

#include <atomic>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace cv::dal {

namespace {

// Lengths by what a column keeps.
constexpr size_t kFlag = 10;     // a code such as a status "0"/"1" or a time "09:30"
constexpr size_t kNumber = 50;   // numbers and people's names, as the records declare them
// A path joined from four full entries of this length takes 4 * 100 + 3 = 403 characters and fits
// kPath; five take 504 and do not.
constexpr size_t kPicked = 100;  // an entry of a reference list, and the texts picked from one
constexpr size_t kName = 200;    // names of contracts and partners, addresses, parties
constexpr size_t kPath = 500;    // tree paths joined by "/", file paths
constexpr size_t kCell = 32767;  // free text: as much as one workbook cell holds

using Caps = std::map<std::pair<std::string_view, std::string_view>, size_t, std::less<>>;

const Caps& AllCaps() {
  static const Caps caps = [] {
    Caps m;
    auto table = [&](std::string_view name, std::initializer_list<std::pair<std::string_view, size_t>> columns) {
      for (auto [column, cap] : columns) m.emplace(std::pair(name, column), cap);
    };
    table("sys_user", {{"user_name", 30},
                       {"nick_name", 30},
                       {"email", 50},
                       {"phonenumber", 20},
                       {"sex", kFlag},
                       {"avatar", kPath},
                       {"password", kPicked},
                       {"status", kFlag},
                       {"create_by", kNumber},
                       {"update_by", kNumber},
                       {"remark", 500}});
    table("sys_role",
          {{"role_name", 30}, {"status", kFlag}, {"create_by", kNumber}, {"update_by", kNumber}, {"remark", 500}});
    table("sys_menu", {{"menu_name", kNumber},
                       {"path", kName},
                       {"component", kName},
                       {"query", kName},
                       {"route_name", kNumber},
                       {"menu_type", kFlag},
                       {"visible", kFlag},
                       {"perms", kPicked},
                       {"icon", kPicked},
                       {"status", kFlag},
                       {"create_by", kNumber},
                       {"update_by", kNumber},
                       {"remark", kPath}});
    table("baseset", {{"time_of_every_day_backup", kFlag},
                      {"time_of_every_week_backup", kFlag},
                      {"week_of_every_week_backup", kFlag},
                      {"background_picurl", kPath}});
    // The number is carried into the records' htbh, declared varchar(50), when it changes.
    table("contract",
          {{"htbh", kNumber}, {"htmc", kName},       {"htfl", kPath},   {"sfklx", kFlag},   {"money_type", kPicked},
           {"jsfs", kPicked}, {"htzt", kPicked},     {"ssxm", kPath},   {"htxs", kPicked},  {"htzxfs", kPicked},
           {"zrbm", kPath},   {"zrr", kNumber},      {"htbd", kPath},   {"htjf", kName},    {"htjf_fzr", kNumber},
           {"htyf", kName},   {"htyf_fzr", kNumber}, {"htzynr", kCell}, {"htycqk", kCell},  {"swhtwz", kName},
           {"ywy", kNumber},  {"lrr", kNumber},      {"xgr", kNumber},  {"remarks", kCell}, {"zdy1", kPath},
           {"zdy2", kPath},   {"zdy3", kPath},       {"zdy4", kPath},   {"zdy5", kPath},    {"zdy6", kPath}});
    table("contract_execution",
          {{"htbh", 50}, {"htzxqksm", kCell}, {"zxjd", 50}, {"zrr", 50}, {"lrr", 50}, {"xgr", 50}});
    table("payment_history", {{"htbh", 50}, {"sfbh", 50}, {"jsfs", 50}, {"remarks", kCell}, {"lrr", 50}, {"xgr", 50}});
    // The values before and after hold any amendable item, the long contents included.
    table("contract_amendment", {{"htbh", 50},
                                 {"bgbh", 50},
                                 {"sqr", 50},
                                 {"bgxm", 50},
                                 {"bgq", kCell},
                                 {"bgh", kCell},
                                 {"bgsm", kCell},
                                 {"pzr", 50},
                                 {"remarks", kCell},
                                 {"lrr", 50},
                                 {"xgr", 50}});
    table("contract_breach", {{"htbh", 50},
                              {"wybh", 50},
                              {"dfdsr", 100},
                              {"htjd", 50},
                              {"wyyy", 200},
                              {"clcx", 200},
                              {"cljg", kCell},
                              {"remarks", kCell},
                              {"lrr", 50},
                              {"xgr", 50}});
    table("contract_claim", {{"htbh", 50},
                             {"spbh", 50},
                             {"spyj", 200},
                             {"spfs", 100},
                             {"spyy", kCell},
                             {"remarks", kCell},
                             {"lrr", 50},
                             {"xgr", 50}});
    table("contract_attachments", {{"file_path", 500}});
    table("fieldshow", {{"t_name", kNumber}, {"field_name", kNumber}, {"f_name", kNumber}, {"align", kFlag}});
    table("partner_management", {{"dwbh", kNumber},
                                 {"dwmc", kName},
                                 {"pyjm", kName},
                                 {"flmc", kPath},
                                 {"lxr", kNumber},
                                 {"lxdh", kNumber},
                                 {"mobile", kNumber},
                                 {"lxcz", kNumber},
                                 {"lxdz", kName},
                                 {"email", kPicked},
                                 {"yhzh", kPicked},
                                 {"gsfr", kNumber},
                                 {"shuihao", kNumber},
                                 {"remarks", kCell}});
    table("contract_category_set", {{"category_name", kPicked}, {"pyjm", kPicked}});
    table("liable_department_set", {{"depart_name", kPicked}, {"pyjm", kPicked}});
    table("project_type_set", {{"type_name", kPicked}, {"pyjm", kPicked}});
    table("partner_category_set", {{"partner_name", kPicked}, {"pyjm", kPicked}});
    table("status_set", {{"status", kPicked}});
    table("form_set", {{"form", kPicked}});
    table("performance_set", {{"performance", kPicked}});
    table("currencytype_set", {{"currencytype", kPicked}});
    table("payment_set", {{"payment", kPicked}});
    table("liable_party_set", {{"liable_party", kPicked}, {"pyjm", kPicked}});
    table("salesperson_set", {{"salesperson", kPicked}, {"pyjm", kPicked}});
    // A label names a workbook column and a list header, as fieldshow's f_name does.
    table("custom_field_set", {{"field_name", kNumber}, {"old_name", kNumber}, {"new_name", kNumber}});
    // The logs are written by the system itself, their texts cut to these caps, never
    // refused: a login attempt stores the user name as typed, however long.
    table("sys_logininfor", {{"user_name", kNumber}, {"status", kFlag}, {"msg", kPath}});
    table("sys_oper_log", {{"title", kCell}, {"oper_name", kNumber}, {"status", kFlag}});
    return m;
  }();
  return caps;
}

}  // namespace

size_t TextCharacters(std::string_view text) {
  size_t count = 0;
  for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
  return count;
}

// Names are compared exactly, upper and lower case included, so they must be written as in the
// list above. 0 means "no cap", not "no text allowed".
size_t TextCap(std::string_view table, std::string_view column) {
  const Caps& caps = AllCaps();
  auto found = caps.find(std::pair(table, column));
  return found == caps.end() ? 0 : found->second;
}

namespace {

// The cap `value` is over; 0 when it is within it or no text.
size_t CapExceeded(std::string_view table, std::string_view column, const Value& value) {
  const std::string* text = std::get_if<std::string>(&value);
  if (!text) return 0;
  size_t cap = TextCap(table, column);
  // No text of more bytes than the cap can have more characters.
  if (cap == 0 || text->size() <= cap || TextCharacters(*text) <= cap) return 0;
  return cap;
}

Status TooLong(std::string_view name, size_t cap) {
  return Status::Error(std::string(name) + "的长度不能超过 " + std::to_string(cap) + " 个字符");
}

std::atomic<FieldLabeler> labelerInUse{nullptr};

}  // namespace

Status CheckTextLength(std::string_view table, std::string_view column, const Value& value, std::string_view name) {
  size_t cap = CapExceeded(table, column, value);
  return cap ? TooLong(name, cap) : Status::Ok();
}

void SetFieldLabeler(FieldLabeler labeler) { labelerInUse = labeler; }

std::string FieldLabelOf(Conn* c, std::string_view table, std::string_view column) {
  FieldLabeler labeler = labelerInUse;
  return labeler ? labeler(c, table, column) : "";
}

Status CheckTextLength(Conn& c, std::string_view table, std::string_view column, const Value& value,
                       std::string_view key) {
  size_t cap = CapExceeded(table, column, value);
  if (!cap) return Status::Ok();
  std::string label = FieldLabelOf(&c, table, column);
  return TooLong(label.empty() ? key : label, cap);
}

}  // namespace cv::dal
