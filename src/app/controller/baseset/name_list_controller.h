#pragma once
// The endpoints of one name or people list, made from its description: the list, one
// row, add, rename, delete, and the workbook export and import. Each write answers code
// 200 "成功" and logs one operation-log row, or code 500 with the first check that failed.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/controller/baseset/name_filter.h"
#include "app/controller/operation_log.h"
#include "app/controller/path_id.h"
#include "app/controller/replies.h"
#include "app/service/baseset/name_list_service.h"
#include "common/utils/excel_exporter.h"
#include "common/utils/int_slice.h"
#include "framework/dal/database.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::baseset {

template <class M>
class NameListController {
 public:
  explicit NameListController(const service::baseset::NameListKind<M>& kind) : kind_(kind) {}

  // GET …/list and the unguarded list path: "rows" (one page; see GetList) and "total".
  void List(http::Context& ctx) const {
    dto::baseset::NameListRequest request;
    if (auto s = Bind(ctx, request); !s) return Fail(ctx, s.message());
    auto page = Service().GetList(request, true);
    if (!page) return Fail(ctx, page.error());
    response::NewSuccess().SetPageData(dal::ToJson(page->Rows), page->Total).Json(ctx);
  }

  // GET …/:id: "data" = the row (a path value that is no number reads 0), or the zero row.
  void Detail(http::Context& ctx) const {
    auto row = Service().GetById(PathId(ctx.Param(kind_.detailParam)));
    if (!row) return Fail(ctx, row.error());
    response::NewSuccess().SetData("data", dal::ToJson(*row)).Json(ctx);
  }

  // POST the add path {name}: a row of a name not yet stored, exactly as sent.
  void Add(http::Context& ctx) const {
    M request{};
    if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
    const std::string& name = request.*kind_.name;
    auto s = Service().Create(name);
    if (s) LogOperation(ctx, "新增" + Noun() + "[" + name + "]", service::system::kBusinessAdd);
    AnswerStatus(ctx, s);
  }

  // PUT {id, name}: renames a row; a changed name must not be stored yet. An unchanged
  // one is written and logged all the same.
  void Update(http::Context& ctx) const {
    M request{};
    if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
    const std::string& name = request.*kind_.name;
    auto old = Service().Update(request.Id, name);
    if (!old) return Fail(ctx, old.error());
    LogOperation(ctx, "修改" + Noun() + "[" + *old + "]为[" + name + "]", service::system::kBusinessUpdate);
    response::NewSuccess().Json(ctx);
  }

  // DELETE …/:ids, whole numbers joined by "," (nothing trimmed: any other item answers
  // the conversion error and deletes nothing). The log names the rows found.
  void Remove(http::Context& ctx) const {
    auto ids = utils::StringToIntSlice(ctx.Param(kind_.removeParam), ",");
    if (!ids) return Fail(ctx, ids.error());
    auto found = Service().Delete(*ids);
    if (!found) return Fail(ctx, found.error());
    std::string names;
    for (const auto& name : *found) names += (names.empty() ? "[" : ", [") + name + "]";
    LogOperation(ctx, "删除" + Noun() + names, service::system::kBusinessDelete);
    response::NewSuccess().Json(ctx);
  }

  // POST …/export (form): the list's rows as a workbook, the page unless selections is
  // "all": one name column (people: the initials beside it, 15 wide).
  void Export(http::Context& ctx) const {
    dto::baseset::NameListRequest request;
    if (auto s = Bind(ctx, request); !s) return Fail(ctx, s.message());
    auto page = Service().GetList(request, request.Selections != "all");
    if (!page) return Fail(ctx, page.error());
    auto exporter = utils::NewExcelExporter();
    exporter.SetRows(utils::EachOf(std::move(page->Rows)), utils::ByField<M>());
    std::vector<utils::ExportColumn> columns{{Noun(), std::string(NameKey()), kind_.exportWidth}};
    if constexpr (service::baseset::kHasInitials<M>) columns.push_back({"拼音简码", "pyjm"});
    exporter.SetOptions(utils::StandardExportOptions());
    exporter.SetColumns(columns);
    SendWorkbook(ctx, kind_.exportPrefix, exporter);
  }

  // POST …/importData, the workbook in the part "file": every name, or none.
  void ImportData(http::Context& ctx) const {
    auto file = ctx.FormFile("file");
    if (!file) return Fail(ctx, file.error());
    auto names = service::baseset::ReadNameColumn(file->content, kind_.noun);
    if (!names) return Fail(ctx, names.error());
    auto count = Service().ImportNames(*names);
    if (!count) return Fail(ctx, count.error());
    std::string n = std::to_string(*count);
    LogOperation(ctx, "批量导入" + Noun() + "，共 " + n + " 条", service::system::kBusinessImport);
    response::NewSuccess().SetMsg("导入成功，共 " + n + " 条数据").Json(ctx);
  }

 private:
  service::baseset::NameListService<M> Service() const { return {dal::AppDB(), kind_}; }
  std::string Noun() const { return std::string(kind_.noun); }
  std::string_view NameKey() const { return service::baseset::NameField(kind_.name).json; }
  // The request's paging, selections and initials, and the name under the list's key.
  Status Bind(const http::Context& ctx, dto::baseset::NameListRequest& request) const {
    if (auto s = http::Bind(ctx, request); !s) return s;
    auto name = NameFilter(ctx, NameKey());
    if (!name) return name.status();
    request.Name = std::move(*name);
    return Status::Ok();
  }

  const service::baseset::NameListKind<M>& kind_;
};

}  // namespace cv::controller::baseset
