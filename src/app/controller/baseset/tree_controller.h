#pragma once
// The endpoints of one tree, made from its description: the whole tree, the search with
// paths, the flat list, one node, and the writes. Each write answers code 200 "成功" and
// logs one operation-log row, or code 500 with the first check that failed.
#include <nlohmann/json.hpp>
#include <string>

#include "app/controller/baseset/name_filter.h"
#include "app/controller/operation_log.h"
#include "app/controller/path_id.h"
#include "app/controller/replies.h"
#include "app/service/baseset/tree_service.h"
#include "common/utils/int_slice.h"
#include "framework/dal/database.h"
#include "framework/http/bind.h"
#include "framework/response/response.h"

namespace cv::controller::baseset {

template <class M>
class TreeController {
 public:
  explicit TreeController(const service::baseset::TreeKind<M>& kind) : kind_(kind) {}

  // GET …/tree: "data" = every row, the root included, by id.
  void Tree(http::Context& ctx) const {
    auto rows = Service().GetAllList();
    if (!rows) return Fail(ctx, rows.error());
    AnswerRows(ctx, *rows);
  }

  // GET …/search?keyword=: "data" = the hits, each with its path in "fullName".
  void Search(http::Context& ctx) const {
    auto hits = Service().SearchByKeyword(ctx.Query("keyword"));
    if (!hits) return Fail(ctx, hits.error());
    auto data = nlohmann::json::array();
    for (const auto& hit : *hits) data.push_back(RowJson(hit.node, hit.fullName));
    response::NewSuccess().SetData("data", std::move(data)).Json(ctx);
  }

  // GET the list path, with the name filter under the name's own key: the rows but the root.
  void List(http::Context& ctx) const {
    auto name = NameFilter(ctx, service::baseset::NameField(kind_.name).json);
    if (!name) return Fail(ctx, name.error());
    auto rows = Service().GetFlatList(*name);
    if (!rows) return Fail(ctx, rows.error());
    AnswerRows(ctx, *rows);
  }

  // GET …/:id: "data" = the node (a path value that is no number reads 0, the root), or a
  // row of zero values.
  void Detail(http::Context& ctx) const {
    auto node = Service().GetNodeById(PathId(ctx.Param(kind_.detailParam)));
    if (!node) return Fail(ctx, node.error());
    response::NewSuccess().SetData("data", RowJson(*node)).Json(ctx);
  }

  // POST: a node {name, pid} under an existing parent, its name new among its siblings.
  void Add(http::Context& ctx) const {
    M request{};
    if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
    const std::string& name = request.*kind_.name;
    auto s = Service().CreateNode(name, request.Pid);
    if (s) LogOperation(ctx, "新增" + Noun() + "[" + name + "]", service::system::kBusinessAdd);
    AnswerStatus(ctx, s);
  }

  // PUT {id, name}: renames a node other than the root; the name new among its siblings.
  void Update(http::Context& ctx) const {
    M request{};
    if (auto s = http::BindJSON(ctx, request); !s) return Fail(ctx, s.message());
    const std::string& name = request.*kind_.name;
    auto old = Service().UpdateNode(request.Id, name);
    if (!old) return Fail(ctx, old.error());
    LogOperation(ctx, "修改" + Noun() + "[" + *old + "]为[" + name + "]", service::system::kBusinessUpdate);
    response::NewSuccess().Json(ctx);
  }

  // DELETE …/:id (one id): the node and its subtree; never the root.
  void Remove(http::Context& ctx) const {
    auto ids = utils::StringToIntSlice(ctx.Param(kind_.removeParam), "");
    if (!ids) return Fail(ctx, ids.error());
    auto node = Service().DeleteNode(ids->empty() ? 0 : ids->front());
    if (!node) return Fail(ctx, node.error());
    LogOperation(ctx, "删除" + Noun() + "[" + (*node).*kind_.name + "]", service::system::kBusinessDelete);
    response::NewSuccess().Json(ctx);
  }

  // DELETE …/clearAll/all: every node but the root.
  void ClearAll(http::Context& ctx) const {
    auto s = Service().ClearAll();
    if (s) LogOperation(ctx, "清除所有" + Noun() + "节点", service::system::kBusinessDelete);
    AnswerStatus(ctx, s);
  }

 private:
  service::baseset::TreeService<M> Service() const { return {dal::AppDB(), kind_}; }
  std::string Noun() const { return std::string(kind_.noun); }

  // A reply row: the record's keys, and "fullName" (empty but for search hits) on the
  // trees that are searched.
  nlohmann::json RowJson(const M& row, const std::string& fullName = {}) const {
    auto json = dal::ToJson(row);
    if (kind_.searchable) json["fullName"] = fullName;
    return json;
  }
  void AnswerRows(http::Context& ctx, const std::vector<M>& rows) const {
    auto data = nlohmann::json::array();
    for (const auto& row : rows) data.push_back(RowJson(row));
    response::NewSuccess().SetData("data", std::move(data)).Json(ctx);
  }

  const service::baseset::TreeKind<M>& kind_;
};

}  // namespace cv::controller::baseset
