#include "app/service/files/field_show_service.h"

#include <nlohmann/json.hpp>

#include "framework/dal/database.h"
#include "framework/dal/query.h"

namespace cv::service::files {

using dto::files::FieldShowStruct;
using nlohmann::json;

FieldShowService NewFieldShowService() { return FieldShowService(dal::AppDB()); }

Result<std::vector<FieldShowStruct>> FieldShowService::GetFieldShowList(const std::string& tName) const {
  dal::Query<FieldShowStruct> query;
  if (!tName.empty()) query.Where("t_name = ?", {tName});
  query.Order("index_id");
  return DB.Run([&](dal::Conn& c) { return query.Find(c); });
}

Result<FieldShowStruct> FieldShowService::GetCustomFiledById(int64_t id) const {
  return DB.Run([&](dal::Conn& c) { return dal::Query<FieldShowStruct>().Where("id = ?", {id}).First(c); });
}

Status FieldShowService::UpdateCustomFiled(const FieldShowStruct& row) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    std::vector<std::pair<std::string, dal::Value>> sets = {
        {"is_show", row.IsShow}, {"align", row.Align}, {"f_width", row.FWidth}, {"index_id", row.IndexId}};
    if (!row.NewName.empty()) sets.emplace_back("f_name", row.NewName);
    if (auto r = dal::Query<FieldShowStruct>().Where("id = ?", {row.Id}).Update(c, sets); !r) return r.status();
    if (row.NewName.empty() || row.FieldName.empty()) return Status::Ok();
    auto r = dal::Query<FieldShowStruct>()
                 .Where("id != ? AND field_name = ?", {row.Id, row.FieldName})
                 .Update(c, {{"f_name", row.NewName}});
    return r ? Status::Ok() : r.status();
  });
}

Status FieldShowService::RestoreCustomFieldById(int64_t id) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    auto row = dal::Query<FieldShowStruct>().Where("id = ?", {id}).First(c);
    if (!row) return row.status();
    if (row->Id == 0) return Status::Error("record not found");
    auto r = dal::Query<FieldShowStruct>().Where("id = ?", {id}).Update(c, {{"f_name", row->FieldName}});
    return r ? Status::Ok() : r.status();
  });
}

Status updateFieldIndex(dal::Conn& tx, int64_t delta, const json& column) {
  auto id = column.find("id");
  auto tName = column.find("tName");
  if (id == column.end() || !id->is_number() || tName == column.end() || !tName->is_string())
    return Status::Error("列数据格式错误：缺少 id 或 tName");
  int64_t rowId = id->is_number_float() ? int64_t(id->get<double>()) : id->get<int64_t>();
  auto r = tx.Exec("UPDATE fieldshow SET index_id = index_id + ? WHERE t_name = ? AND id = ?",
                   {delta, tName->get<std::string>(), rowId});
  return r ? Status::Ok() : r.status();
}

Status FieldShowService::UpdateFieldIndex(const json& request) const {
  auto upType = request.find("upType");
  if (upType == request.end() || !upType->is_string()) return Status::Error("缺少 upType 参数");
  std::string direction = upType->get<std::string>();
  if (direction != "up" && direction != "down") return Status::Error("无效的 upType 值: " + direction);
  bool up = direction == "up";
  const char* neighbourKey = up ? "previousColumn" : "nextColumn";
  auto current = request.find("currentColumn");
  auto neighbour = request.find(neighbourKey);
  if (current == request.end() || !current->is_object() || neighbour == request.end() || !neighbour->is_object())
    return Status::Error(std::string("参数格式错误：缺少 currentColumn 或 ") + neighbourKey);
  int64_t step = up ? -1 : 1;
  return DB.Transaction([&](dal::Conn& c) -> Status {
    if (auto s = updateFieldIndex(c, step, *current); !s) return s;
    return updateFieldIndex(c, -step, *neighbour);
  });
}

}  // namespace cv::service::files
