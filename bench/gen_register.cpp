// Makes a large register on the shipped schema: a copy of the shipped database filled with
// partners, reference trees and lists, contracts and their five kinds of record. The same
// seed gives the same file, byte for byte in content.
//
//   gen_register OUT.db [--seed N] [--scale F]
//
// At scale 1: 100,000 contracts, 500,000 payments, 100,000 executions, 30,000 amendments,
// 10,000 breaches, 10,000 claims, 2,000 partners.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/utils/pinyin.h"
#include "framework/datetime/datetime.h"

namespace {

// splitmix64: small, fast and the same on every platform (std distributions are not).
struct Random {
  // The seed is the starting state itself. Each draw moves it on, so adding or removing a draw
  // anywhere changes all values drawn after it.
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Both ends are included, and lo must not exceed hi. Between(1, 100) takes the remainder by 100,
  // which is 0 to 99, and adds 1.
  int64_t Between(int64_t lo, int64_t hi) { return lo + int64_t(Next() % uint64_t(hi - lo + 1)); }
  // Chance(5) holds for the draws 1 to 5 out of 1 to 100. It uses up one draw even at 0, which
  // never holds, or 100, which always does.
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  template <class T>
  const T& Pick(const std::vector<T>& v) { return v[Next() % v.size()]; }
};

// The lists from here on are drawn from with Pick, which takes a remainder by the size, so none of
// those may become empty.
const std::vector<std::string> kCities = {"北京", "上海", "广州", "深圳", "杭州", "南京", "成都", "武汉", "西安", "重庆",
                                          "天津", "苏州", "长沙", "郑州", "青岛", "厦门", "合肥", "福州", "济南", "昆明"};
const std::vector<std::string> kTrades = {"建设", "科技", "物流", "贸易", "电子", "机械", "信息", "环保", "能源", "医药",
                                          "食品", "纺织", "化工", "装饰", "咨询", "传媒", "材料", "设备", "农业", "置业"};
const std::vector<std::string> kObjects = {"办公楼租赁", "设备采购", "软件开发", "物业服务", "运输服务", "工程施工",
                                           "原材料供应", "广告投放", "技术咨询", "设备维修", "办公用品采购", "安保服务",
                                           "培训服务", "系统集成", "仓储租赁", "车辆租赁", "保洁服务", "数据服务"};
const std::vector<std::string> kKinds = {"合同", "协议", "框架协议", "补充协议", "订单"};
const std::vector<std::string> kSurnames = {"王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴", "徐", "孙", "马", "朱", "胡", "郭"};
const std::vector<std::string> kGiven = {"伟", "芳", "娜", "敏", "静", "强", "磊", "军", "洋", "勇", "艳", "杰", "涛", "明", "超", "霞", "平", "刚"};
const std::vector<std::string> kStatuses = {"执行中", "已完成", "已终止", "未开始", "暂停"};
const std::vector<std::string> kForms = {"书面合同", "电子合同", "口头协议"};
const std::vector<std::string> kPerformances = {"一次性履行", "分期履行", "持续履行"};
const std::vector<std::string> kCurrencies = {"人民币", "美元", "欧元", "港币"};
const std::vector<std::string> kSettlements = {"银行转账", "现金", "承兑汇票", "支票", "信用证"};
const std::vector<std::string> kProgress = {"未开始", "进行中", "已完成", "延期"};
const std::vector<std::string> kItems = {"合同金额", "结束日期", "合同名称", "责任人", "合同状态"};
// One in twenty contract names carries it: the keyword case of the benchmark.
const char* const kKeyword = "智慧";

// Two levels only: each node is a top entry with the names of its children, and an empty list
// marks a top entry without any.
struct Tree {
  const char* table;
  const char* nameColumn;
  std::vector<std::pair<std::string, std::vector<std::string>>> nodes;
};

// The order is relied on: FillTrees returns the paths in this order and main picks them by index,
// 0 for contract categories, 1 for departments, 2 for project types and 3 for partner categories.
// Insert a new tree at the end or adjust those indexes.
const std::vector<Tree> kTrees = {
    {"contract_category_set", "category_name",
     {{"采购类", {"设备", "材料", "办公用品"}},
      {"销售类", {"产品", "服务"}},
      {"租赁类", {"房屋", "车辆", "设备"}},
      {"工程类", {"施工", "监理", "设计"}},
      {"服务类", {"咨询", "物业", "运输", "培训"}}}},
    {"liable_department_set", "depart_name",
     {{"总经理办公室", {}}, {"财务部", {"会计科", "资金科"}}, {"采购部", {}}, {"销售部", {"华东区", "华南区", "华北区"}},
      {"工程部", {"一分部", "二分部"}}, {"法务部", {}}}},
    {"project_type_set", "type_name",
     {{"基础设施", {"道路", "桥梁"}}, {"信息化", {"软件", "硬件"}}, {"日常运营", {}}, {"研发", {}}}},
    {"partner_category_set", "partner_name",
     {{"供应商", {"一级供应商", "二级供应商"}}, {"客户", {"重点客户", "普通客户"}}, {"服务商", {}}}},
};

// Global so that Check can ask the connection for the text of its last error.
sqlite3* db = nullptr;

// Takes the three results that mean success, including DONE and ROW from a step. Anything else
// ends the program, so callers need no error handling of their own.
void Check(int rc, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return;
  std::fprintf(stderr, "gen_register: %s: %s\n", what, sqlite3_errmsg(db));
  std::exit(1);
}

void Exec(const std::string& sql) { Check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), sql.c_str()); }

// One prepared insert, its values bound in order: texts, integers, doubles or NULL ("").
class Insert {
 public:
  explicit Insert(const std::string& sql) { Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr), sql.c_str()); }
  // Has to run before the database is closed, because sqlite3_close refuses while a statement is
  // still open. The inserts in main therefore live in blocks of their own.
  ~Insert() { sqlite3_finalize(stmt_); }
  // Returns the object so that a row reads as one chain of calls in column order. SQLite numbers
  // placeholders from 1, so at_ starts at 0 and is raised before each bind.
  Insert& Text(const std::string& s) {
    if (s.empty()) {
      sqlite3_bind_null(stmt_, ++at_);
    } else {
      // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's string, often a
      // temporary, needn't outlive the call.
      sqlite3_bind_text(stmt_, ++at_, s.c_str(), int(s.size()), SQLITE_TRANSIENT);
    }
    return *this;
  }
  Insert& Int(int64_t v) { sqlite3_bind_int64(stmt_, ++at_, v); return *this; }
  Insert& Real(double v) { sqlite3_bind_double(stmt_, ++at_, v); return *this; }
  // Makes the statement ready for the next row. A reset keeps the old bindings, so each row must
  // bind all its placeholders, with an empty text for NULL, or it would repeat the previous row's
  // value.
  void Run() {
    Check(sqlite3_step(stmt_), "insert");
    sqlite3_reset(stmt_);
    at_ = 0;
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int at_ = 0;
};

using cv::datetime::Date;

std::string Stored(long day) { return Date::FromDaysSinceEpoch(day).StoredText(); }

// Takes year, month and day by position and skips the separators: 2025-03-04 becomes 20250304.
std::string Ymd(long day) {
  std::string d = Date::FromDaysSinceEpoch(day).Format();
  return d.substr(0, 4) + d.substr(5, 2) + d.substr(8, 2);
}

std::string Person(Random& r) { return r.Pick(kSurnames) + r.Pick(kGiven) + (r.Chance(50) ? r.Pick(kGiven) : ""); }

// Fills the four trees (below the shipped roots of id 0) and answers each tree's paths.
std::vector<std::vector<std::string>> FillTrees() {
  std::vector<std::vector<std::string>> paths;
  for (const auto& tree : kTrees) {
    std::vector<std::string> mine;
    // Table and column names can't be bound as parameters, so they are joined into the SQL; they
    // come from the constants in kTrees.
    Insert add(std::string("INSERT INTO ") + tree.table + " (id, " + tree.nameColumn +
               ", pyjm, pid, haschild) VALUES (?, ?, ?, ?, ?)");
    // Numbering starts again at 1 in each table, 0 being the root that the top entries name as
    // their parent.
    int64_t id = 1;
    for (const auto& [top, children] : tree.nodes) {
      // Kept apart because id moves on while the children are added. In the first tree 采购类 gets 1,
      // its three children 2 to 4, and 销售类 then gets 5.
      int64_t topId = id++;
      add.Int(topId).Text(top).Text(cv::utils::GetPinyinInitials(top)).Int(0).Int(children.empty() ? 0 : 1).Run();
      mine.push_back(top);
      for (const auto& child : children) {
        add.Int(id++).Text(child).Text(cv::utils::GetPinyinInitials(child)).Int(topId).Int(0).Run();
        // Contracts and partners refer to an entry by this path, such as 采购类/设备, not by its id.
        // Top entries are in the list as well, so a record may point at either level.
        mine.push_back(top + "/" + child);
      }
    }
    // The root now has children, so its flag must say so, as the flags of the other entries do.
    Exec(std::string("UPDATE ") + tree.table + " SET haschild = 1 WHERE id = 0");
    paths.push_back(std::move(mine));
  }
  return paths;
}

void FillList(const char* table, const char* column, const std::vector<std::string>& names) {
  Insert add(std::string("INSERT INTO ") + table + " (" + column + ") VALUES (?)");
  for (const auto& n : names) add.Text(n).Run();
}

// Returns the names in the order inserted, repeats included: count is the number of rows, not of
// different people.
std::vector<std::string> FillPeople(Random& r, const char* table, const char* column, int count) {
  std::vector<std::string> names;
  Insert add(std::string("INSERT INTO ") + table + " (" + column + ", pyjm) VALUES (?, ?)");
  while (int(names.size()) < count) {
    std::string name = Person(r);
    names.push_back(name);
    add.Text(name).Text(cv::utils::GetPinyinInitials(name)).Run();
  }
  return names;
}

std::vector<std::string> FillPartners(Random& r, int count, const std::vector<std::string>& categories) {
  std::vector<std::string> names;
  Insert add("INSERT INTO partner_management (dwbh, dwmc, pyjm, flmc, lxr, lxdh, mobile, lxdz, email, yhzh, gsfr, shuihao) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (int i = 1; i <= count; ++i) {
    std::string name = r.Pick(kCities) + r.Pick(kTrades) + r.Pick(kTrades) + "有限公司";
    // Every seventh partner gets a second city in front, so the 7th may be called 杭州上海建设科技有限公司.
    if (i % 7 == 0) name = r.Pick(kCities) + name;  // fewer repeats
    names.push_back(name);
    char number[16];
    // Four digits is the least width, not a limit: partner 12 is 0012 and partner 12000 keeps its
    // five digits, for which the buffer has room.
    std::snprintf(number, sizeof number, "%04d", i);
    add.Text(number).Text(name).Text(cv::utils::GetPinyinInitials(name)).Text(r.Pick(categories)).Text(Person(r))
        .Text("0571-" + std::to_string(r.Between(80000000, 89999999)))
        .Text("13" + std::to_string(r.Between(100000000, 999999999)))
        .Text(r.Pick(kCities) + "市" + r.Pick(kTrades) + "路" + std::to_string(r.Between(1, 999)) + "号")
        .Text("contact" + std::to_string(i) + "@example.com")
        .Text("6222" + std::to_string(r.Between(100000000000LL, 999999999999LL)))
        .Text(Person(r))
        .Text("91330" + std::to_string(r.Between(1000000000000LL, 9999999999999LL)))
        .Run();
  }
  return names;
}

// What the dependent records need from their contract: the number that links them, the amount that
// payments are a share of, and the signing day that their own dates count from. Keeping only this
// saves reading the contracts back.
struct ContractKey {
  std::string htbh;
  double amount;
  long signedDay;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_register OUT.db [--seed N] [--scale F]\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  uint64_t seed = 1;
  double scale = 1;
  // Reads flags and values in pairs. A last flag without a value is passed over, and so is a pair
  // whose flag is unknown.
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--seed") seed = std::strtoull(argv[i + 1], nullptr, 10);
    else if (flag == "--scale") scale = std::strtod(argv[i + 1], nullptr);
  }
  // Scales a count, rounding down but never below 1: at scale 0.0001 the 2,000 partners become
  // 0.2, then 0, then 1. The minimum matters because the draws from partners and contracts divide
  // by their number.
  auto n = [&](int base) { return std::max(1, int(base * scale)); };
  auto started = std::chrono::steady_clock::now();

  // The copy below throws if the target exists, so an earlier output has to go first.
  std::filesystem::remove(out);
  std::filesystem::copy_file(CV_SEED_DB, out);
  Check(sqlite3_open(out.c_str(), &db), "open");
  // The settings must come before BEGIN, since SQLite won't change them inside a transaction.
  // Without a journal or syncs the inserts are fast but can't be rolled back, so a run that stops
  // halfway leaves a file to be generated afresh. One transaction then covers all inserts.
  Exec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");

  // One generator serves all the steps below, so their order is part of the result: swapping two
  // of them that draw gives other data for the same seed.
  Random r{seed};
  auto trees = FillTrees();
  FillList("status_set", "status", kStatuses);
  FillList("form_set", "form", kForms);
  FillList("performance_set", "performance", kPerformances);
  FillList("currencytype_set", "currencytype", kCurrencies);
  FillList("payment_set", "payment", kSettlements);
  auto liable = FillPeople(r, "liable_party_set", "liable_party", 60);
  auto sales = FillPeople(r, "salesperson_set", "salesperson", 30);
  auto partners = FillPartners(r, n(2000), trees[3]);

  // The dates are laid out around the day of the run: contracts are signed from 3650 days ago up
  // to today, and those whose end has passed are marked as completed.
  const long today = Date::Today().DaysSinceEpoch();
  const long firstDay = today - 3650;
  std::vector<ContractKey> contracts;
  {
    Insert add("INSERT INTO contract (htbh, htmc, htfl, sfklx, htje, money_type, jsfs, htqdrq, htzt, ssxm, htxs, htzxfs, "
               "zrbm, zrr, htbd, start_date, end_date, htjf, htjf_fzr, htyf, htyf_fzr, htzynr, swhtwz, htsfgd, ywy, "
               "htlrrq, lrr, remarks) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
               "?, ?, ?)");
    // Counts the contracts of each signing day, which gives the serial at the end of a contract
    // number: the third one signed on a day ends in 0003.
    std::map<long, int> perDay;
    for (int i = 0; i < n(100000); ++i) {
      long signedDay = firstDay + r.Between(0, 3650);
      long start = signedDay + r.Between(0, 30);
      long end = start + r.Between(90, 1095);
      // Replaces the end drawn above for about 3 contracts in 100 with a day from today to 30 days
      // ahead, however long ago they were signed.
      if (r.Chance(3)) end = today + r.Between(0, 30);  // expiring soon
      char seq[8];
      // The remainder keeps the serial at four digits, which fit the buffer with their terminator.
      // Numbers stay distinct for up to 10,000 contracts a day; at scale 1 a day gets about 27.
      std::snprintf(seq, sizeof seq, "%04d", ++perDay[signedDay] % 10000);
      std::string htbh = "HT-" + Ymd(signedDay) + "-" + seq;
      std::string object = r.Pick(kObjects);
      std::string name = r.Pick(kCities) + (r.Chance(5) ? kKeyword : "") + object + r.Pick(kKinds);
      // Drawn in hundredths and then divided, so amounts have two decimals and run from 1,000.00
      // to 10,000,000.00.
      double amount = double(r.Between(100000, 1000000000)) / 100;
      // Decides two things that must agree: the kind of contract, and which of htjf and htyf holds
      // the own company and which the partner.
      bool receiving = r.Chance(40);
      std::string self = "槐屿科技有限公司";
      std::string other = r.Pick(partners);
      // The chain must follow the column list of the insert exactly, because values are bound by
      // position alone. A column added there needs its placeholder and its call at the same place.
      add.Text(htbh).Text(name).Text(r.Pick(trees[0])).Text(receiving ? "收款" : "付款").Real(amount)
          .Text(r.Chance(90) ? "人民币" : r.Pick(kCurrencies)).Text(r.Pick(kSettlements)).Text(Stored(signedDay))
          .Text(end < today ? "已完成" : r.Pick(kStatuses)).Text(r.Pick(trees[2])).Text(r.Pick(kForms))
          .Text(r.Pick(kPerformances)).Text(r.Pick(trees[1])).Text(r.Pick(liable)).Text(object)
          .Text(Stored(start)).Text(Stored(end)).Text(receiving ? self : other).Text(Person(r))
          .Text(receiving ? other : self).Text(Person(r)).Text(object + "，按约定分期履行并验收。")
          .Text("档案室" + std::to_string(r.Between(1, 20)) + "号柜").Int(end < today && r.Chance(60) ? 1 : 0)
          .Text(r.Pick(sales)).Text(Stored(signedDay)).Text("admin").Text(r.Chance(10) ? "重点跟进" : "")
          .Run();
      contracts.push_back({htbh, amount, signedDay});
    }
  }
  // Draws a contract for each record, so one contract may have several and another none; at scale
  // 1 payments average five per contract. The contracts have to be generated first. The index
  // passed along serves for the record numbers.
  auto record = [&](const char* what, int count, auto&& write) {
    for (int i = 0; i < count; ++i) write(contracts[r.Next() % contracts.size()], i);
    std::fprintf(stderr, "  %s: %d\n", what, count);
  };
  {
    Insert add("INSERT INTO payment_history (htbh, sfbh, jsfs, fpje, sjje, sfrq, lrr, lrrq) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    record("payments", n(500000), [&](const ContractKey& c, int i) {
      long day = c.signedDay + r.Between(0, 365);
      // The amount times a whole percentage is the payment in hundredths; the cast drops any
      // fraction before the division. For 5,000.00 at 7 percent: 35,000 hundredths, stored as
      // 350.00.
      double paid = double(int64_t(c.amount * double(r.Between(1, 15)))) / 100;
      char seq[8];
      std::snprintf(seq, sizeof seq, "%04d", i % 10000);
      // The same sum goes into both fpje and sjje, so the two never differ in the generated
      // payments.
      add.Text(c.htbh).Text("SF-" + Ymd(day) + "-" + seq).Text(r.Pick(kSettlements)).Real(paid).Real(paid)
          .Text(Stored(day)).Text("admin").Text(Stored(day)).Run();
    });
  }
  {
    Insert add("INSERT INTO contract_execution (htbh, zxrq, htzxqksm, zxjd, zrr, lrr, lrrq) VALUES (?, ?, ?, ?, ?, ?, ?)");
    record("executions", n(100000), [&](const ContractKey& c, int) {
      long day = c.signedDay + r.Between(0, 400);
      add.Text(c.htbh).Text(Stored(day)).Text("按计划推进，阶段验收通过。").Text(r.Pick(kProgress)).Text(Person(r))
          .Text("admin").Text(Stored(day)).Run();
    });
  }
  {
    Insert add("INSERT INTO contract_amendment (htbh, bgbh, sqrq, sqr, bgxm, bgq, bgh, bgsm, bgrq, pzr, pzrq, lrr, lrrq) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    record("amendments", n(30000), [&](const ContractKey& c, int i) {
      long day = c.signedDay + r.Between(10, 300);
      char seq[8];
      std::snprintf(seq, sizeof seq, "%04d", i % 10000);
      // One day drives all the dates of an amendment: sqrq and lrrq fall on it, bgrq three days
      // later and pzrq five, so they stay in sequence.
      add.Text(c.htbh).Text("BG-" + Ymd(day) + "-" + seq).Text(Stored(day)).Text(Person(r)).Text(r.Pick(kItems))
          .Text("原约定").Text("变更后约定").Text("双方协商一致变更。").Text(Stored(day + 3)).Text(Person(r))
          .Text(Stored(day + 5)).Text("admin").Text(Stored(day)).Run();
    });
  }
  {
    Insert add("INSERT INTO contract_breach (htbh, wybh, dfdsr, htjd, wyje, wyyy, clcx, cljg, wyksrq, wyjsrq, lrr, lrrq) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    record("breaches", n(10000), [&](const ContractKey& c, int i) {
      long day = c.signedDay + r.Between(30, 500);
      char seq[8];
      std::snprintf(seq, sizeof seq, "%04d", i % 10000);
      // The breach ends 1 to 60 days after it starts, so wyjsrq is later than wyksrq in each row.
      // Its amount lies between 100.00 and 500,000.00.
      add.Text(c.htbh).Text("WY-" + Ymd(day) + "-" + seq).Text(r.Pick(partners)).Text("履行阶段")
          .Real(double(r.Between(10000, 50000000)) / 100).Text("逾期交付").Text("协商").Text("已赔付")
          .Text(Stored(day)).Text(Stored(day + r.Between(1, 60))).Text("admin").Text(Stored(day)).Run();
    });
  }
  {
    Insert add("INSERT INTO contract_claim (htbh, spbh, sprq, spyj, spfs, spje, spyy, lrr, lrrq) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    record("claims", n(10000), [&](const ContractKey& c, int i) {
      // Claims, like breaches, start no earlier than 30 days after signing and no later than 500.
      long day = c.signedDay + r.Between(30, 500);
      char seq[8];
      std::snprintf(seq, sizeof seq, "%04d", i % 10000);
      add.Text(c.htbh).Text("SP-" + Ymd(day) + "-" + seq).Text(Stored(day)).Text("合同第八条").Text("书面索赔")
          .Real(double(r.Between(10000, 20000000)) / 100).Text("质量不符").Text("admin").Text(Stored(day)).Run();
    });
  }
  Exec("COMMIT");
  // Collects the statistics SQLite's query planner uses to choose indexes. It runs after the
  // tables are filled so that they describe the full data.
  Exec("ANALYZE");
  // By now the blocks above have ended and finalized their statements, so the connection can
  // really close.
  sqlite3_close(db);
  auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr, "gen_register: %zu contracts, %zu partners into %s in %.1f s (seed %llu)\n", contracts.size(),
               partners.size(), out.c_str(), took, static_cast<unsigned long long>(seed));
  return 0;
}
