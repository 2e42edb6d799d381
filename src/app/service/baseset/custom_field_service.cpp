/*
 * Reads the labels of the free contract fields and changes them together with the column layouts
 * that repeat them. Reads go through DB.Run; both writes go through DB.Transaction, update
 * custom_field_set first and then fieldshow, and return the first failing status.
 */
#include "app/service/baseset/custom_field_service.h"

#include "app/model/files/fieldshow_set.h"
#include "app/service/baseset/reference_kinds.h"
#include "framework/dal/database.h"

namespace cv::service::baseset {

using model::baseset::CustomFieldSet;
using model::files::FieldshowSet;

CustomFieldService NewCustomFieldService() { return CustomFieldService(dal::AppDB()); }

Result<std::vector<CustomFieldSet>> CustomFieldService::GetAllList() const {
  return DB.Run([](dal::Conn& c) { return dal::Query<CustomFieldSet>().Order("id").Find(c); });
}

Result<CustomFieldSet> CustomFieldService::GetFieldById(int64_t id) const {
  return DB.Run(
      [&](dal::Conn& c) { return dal::Query<CustomFieldSet>().Where("id = ?", {id}).Order("id DESC").First(c); });
}

Status CustomFieldService::UpdateNewName(int64_t id, const std::string& newName) const {
  return DB.Transaction([&](dal::Conn& c) -> Status {
    // The row is read before any write for two reasons: an unknown id ends here with its status,
    // and the row's FieldName is the key to the layout rows.
    auto field = RowOfId<CustomFieldSet>(c, id);
    if (!field) return field.status();
    auto label = dal::Query<CustomFieldSet>().Where("id = ?", {id}).Update(c, {{"new_name", newName}});
    if (!label) return label.status();
    // Without a field name there is no key to the layouts, and an empty one would match layout
    // rows whose field_name is empty. The new label is still kept.
    if (field->FieldName.empty()) return Status::Ok();
    auto layouts =
        dal::Query<FieldshowSet>().Where("field_name = ?", {field->FieldName}).Update(c, {{"f_name", newName}});
    return layouts ? Status::Ok() : layouts.status();
  });
}

Status CustomFieldService::ResetAll() const {
  return DB.Transaction([](dal::Conn& c) -> Status {
    if (auto labels = c.Exec("UPDATE custom_field_set SET new_name = old_name WHERE 1 = 1"); !labels) {
      return labels.status();
    }
    // The outer WHERE protects the other columns: for a field absent from custom_field_set the
    // subquery yields NULL, which would overwrite its label. A layout row "x" whose old_name is
    // "Field 1" gets "Field 1"; a row "y" without a label row stays as it is. The subquery
    // supplies one value, so field_name has to be unique in custom_field_set.
    auto layouts = c.Exec(
        "UPDATE fieldshow SET f_name = (SELECT c.old_name FROM (SELECT field_name, old_name FROM custom_field_set) AS "
        "c "
        "WHERE c.field_name = fieldshow.field_name) WHERE field_name IN (SELECT field_name FROM custom_field_set)");
    return layouts ? Status::Ok() : layouts.status();
  });
}

}  // namespace cv::service::baseset
