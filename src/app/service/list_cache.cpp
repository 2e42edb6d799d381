#include "app/service/list_cache.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "framework/dal/kept_facts.h"

namespace cv::service {

namespace {

// One UTF-8 character as SQLite reads it: a lead byte of 0xC0 or more takes every
// continuation byte after it.
size_t CharLen(std::string_view s, size_t at) {
  // "中" is the bytes E4 B8 AD and gives 3; a stray continuation byte counts as a character of its
  // own.
  size_t n = 1;
  if (uint8_t(s[at]) >= 0xC0)
    while (at + n < s.size() && (uint8_t(s[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}

// ASCII only, so bytes of multi-byte characters pass unchanged and the locale plays no part.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

// The first ten characters, as substr(x, 1, 10) gives them.
std::string_view FirstTenChars(std::string_view s) {
  // A shorter text comes back whole; "2024-05-01 10:30" gives "2024-05-01".
  size_t at = 0;
  for (int i = 0; i < 10 && at < s.size(); ++i) at += CharLen(s, at);
  return s.substr(0, at);
}

// SQLite's affinity of a declared column type.
enum class Affinity { kText, kNumeric, kNone };

Affinity AffinityOf(std::string type) {
  for (auto& ch : type) ch = Fold(ch);
  // The order of the tests matters, as in SQLite: "int" wins over the text words. "VARCHAR(50)" is
  // text, while "datetime" matches no word and falls through to numeric.
  if (type.find("int") != std::string::npos) return Affinity::kNumeric;
  for (const char* word : {"char", "clob", "text"})
    if (type.find(word) != std::string::npos) return Affinity::kText;
  if (type.empty() || type.find("blob") != std::string::npos) return Affinity::kNone;
  return Affinity::kNumeric;
}

// The values of one column in id order: texts or numbers, each possibly NULL.
struct Column {
  Affinity affinity = Affinity::kNone;
  // Set by the non-NULL values seen, so a column holding only NULLs passes both OnlyTexts and
  // OnlyNumbers.
  bool hasText = false, hasNumber = false, hasOther = false;
  // Must be looked at first: a NULL row still has an empty text and a 0 in `numbers`, which keep
  // the indexes aligned.
  std::vector<bool> null;
  // The leading 0 makes one more offset than rows: "ab", NULL, "c" give 0, 2, 2, 3.
  std::vector<uint32_t> offsets{0};  // text i is blob[offsets[i], offsets[i + 1])
  std::string blob;
  std::vector<double> numbers;

  std::string_view Text(size_t i) const {
    return std::string_view(blob).substr(offsets[i], offsets[i + 1] - offsets[i]);
  }
  bool OnlyTexts() const { return !hasNumber && !hasOther; }
  bool OnlyNumbers() const { return !hasText && !hasOther; }

  void Add(const dal::Value& v) {
    double number = 0;
    null.push_back(dal::IsNull(v));
    if (auto text = std::get_if<std::string>(&v)) {
      hasText = true;
      blob += *text;
    } else if (auto i = std::get_if<int64_t>(&v)) {
      hasNumber = true;
      number = double(*i);
    } else if (auto d = std::get_if<double>(&v)) {
      hasNumber = true;
      number = *d;
    } else if (!dal::IsNull(v)) {
      hasOther = true;
    }
    offsets.push_back(uint32_t(blob.size()));
    numbers.push_back(number);
  }
};

// A copy's columns are read as conditions first need them; one copy is only ever used under
// the lock of the connection it was read from (its stamp names that opening).
struct TableCopy {
  std::vector<int64_t> ids;
  // Map nodes stay put when further columns are added, so the Column pointers held by the term
  // tests remain valid.
  std::map<std::string, Column, std::less<>> columns;
};

dal::KeptFacts<std::string, TableCopy> copies(16);

// The first page asked after a write is answered by SQLite, whose one scan costs less than
// reading the copy and building it; a second page asked under the same stamp reads the copy,
// which then answers every further filter until the next write.
class CopyReads {
 public:
  bool Worth(const dal::DataStamp& stamp, std::string_view table) {
    std::lock_guard lock(mu_);
    if (stamp.openId != 0 && stamp == missed_ && table == table_) return true;
    missed_ = stamp;
    table_ = table;
    return false;
  }

 private:
  std::mutex mu_;
  dal::DataStamp missed_;
  std::string table_;
};

CopyReads copyReads;

Result<Affinity> DeclaredAffinity(dal::Conn& c, std::string_view table, std::string_view column) {
  auto rows =
      c.Query("SELECT type FROM pragma_table_info(?) WHERE name = ?", {std::string(table), std::string(column)});
  if (!rows) return rows.status();
  // A filter on an expression rather than a plain column name also ends here, and so is left to
  // SQLite.
  if (rows->empty()) return Status::Error("no such column");
  return AffinityOf(dal::ToText(rows->front().values.front()));
}

// The ids and the named columns in one read of the table: each column read apart would step
// over every wide row again.
Result<TableCopy> LoadCopy(dal::Conn& c, std::string_view table, std::string_view idColumn,
                           const std::vector<std::string_view>& names) {
  TableCopy copy;
  std::string select = "SELECT " + std::string(idColumn);
  std::vector<Column*> columns;
  for (auto name : names) {
    auto affinity = DeclaredAffinity(c, table, name);
    if (!affinity) return affinity.status();
    Column& column = copy.columns[std::string(name)];
    column.affinity = *affinity;
    columns.push_back(&column);
    select += ", " + std::string(name);
  }
  auto s = c.Each(select + " FROM " + std::string(table) + " ORDER BY " + std::string(idColumn), {},
                  [&](const dal::Row& row) {
                    auto id = std::get_if<int64_t>(&row.values.front());
                    if (!id) return Status::Error("id");
                    copy.ids.push_back(*id);
                    for (size_t i = 0; i < columns.size(); ++i) columns[i]->Add(row.values[i + 1]);
                    return Status::Ok();
                  });
  if (!s) return s;
  return copy;
}

// A column the copy was read without, read now.
const Column* LoadColumn(dal::Conn& c, std::string_view table, std::string_view idColumn, std::string_view name,
                         TableCopy& copy) {
  if (auto found = copy.columns.find(name); found != copy.columns.end()) return &found->second;
  auto affinity = DeclaredAffinity(c, table, name);
  if (!affinity) return nullptr;
  Column column;
  column.affinity = *affinity;
  auto s = c.Each("SELECT " + std::string(name) + " FROM " + std::string(table) + " ORDER BY " + std::string(idColumn),
                  {}, [&](const dal::Row& row) {
                    column.Add(row.values.front());
                    return Status::Ok();
                  });
  if (!s || column.null.size() != copy.ids.size()) return nullptr;
  return &copy.columns.emplace(std::string(name), std::move(column)).first->second;
}

// A pattern that is "%" + literal + "%" with no wildcard inside: the literal, else nothing.
std::optional<std::string_view> ContainedLiteral(std::string_view pattern) {
  // The length check keeps a lone "%" from serving as both ends. "%%" gives an empty literal,
  // which every non-NULL text contains.
  if (pattern.size() < 2 || pattern.front() != '%' || pattern.back() != '%') return std::nullopt;
  auto inner = pattern.substr(1, pattern.size() - 2);
  if (inner.find_first_of("%_") != std::string_view::npos) return std::nullopt;
  return inner;
}

bool ContainsFolded(std::string_view text, std::string_view literal) {
  if (literal.size() > text.size()) return false;
  for (size_t at = 0; at + literal.size() <= text.size(); ++at)
    if (SameFolded(text.substr(at, literal.size()), literal)) return true;
  return false;
}

// One term over the copy.
struct TermTest {
  Term::Op op;
  const Column* column;
  std::string text{};  // the pattern or the bound
  double number = 0;
  bool numeric = false;
  std::optional<std::string> literal{};  // the fast "%literal%" pattern
  // Set when the literal has an ASCII letter; otherwise a plain find gives the same answer for
  // less work.
  bool foldLiteral = false;

  bool Holds(size_t row) const {
    // In SQL a comparison with NULL is not true, so the row fails the term.
    if (column->null[row]) return false;
    if (numeric) {
      double v = column->numbers[row];
      return op == Term::kEq ? v == number : op == Term::kGe ? v >= number : v <= number;
    }
    std::string_view v = column->Text(row);
    switch (op) {
      case Term::kLike:
        if (literal) return foldLiteral ? ContainsFolded(v, *literal) : v.find(*literal) != std::string_view::npos;
        return LikeMatch(text, v);
      case Term::kEq:
        return v == text;
      case Term::kGe:
        // Texts of the form yyyy-mm-dd sort by bytes as they do by date. Cutting to ten characters
        // lets "2024-05-01 23:59" satisfy an upper bound of "2024-05-01", which the whole text
        // would exceed.
        return FirstTenChars(v) >= text;
      case Term::kLe:
        return FirstTenChars(v) <= text;
    }
    return false;
  }
};

// A condition holds when any of its terms does.
struct Test {
  std::vector<TermTest> terms;

  bool Holds(size_t row) const {
    for (const auto& term : terms)
      if (term.Holds(row)) return true;
    return false;
  }
};

constexpr size_t kLongestLikePattern = 50000;  // SQLite refuses longer patterns

// The term over its column, or nothing when the copy cannot answer it exactly.
std::optional<TermTest> MakeTermTest(const Term& term, const Column* column) {
  TermTest test{term.op, column};
  if (auto n = std::get_if<int64_t>(&term.value)) {
    test.numeric = true;
    test.number = double(*n);
  } else if (auto d = std::get_if<double>(&term.value)) {
    test.numeric = true;
    test.number = *d;
  } else if (auto t = std::get_if<std::string>(&term.value)) {
    test.text = *t;
  } else {
    // A NULL or any other kind of value is left to SQLite.
    return std::nullopt;
  }
  if (test.numeric) {
    // a number against stored numbers compares as numbers; a text column converts
    if (term.op == Term::kLike || term.dayOnly || !column->OnlyNumbers() || column->affinity == Affinity::kText)
      return std::nullopt;
    return test;
  }
  // One stored number among the texts is enough to refuse, since SQLite orders and converts mixed
  // types by rules not repeated here.
  if (!column->OnlyTexts()) return std::nullopt;
  // SQLite would try to turn the bound text into a number before comparing it with such a column.
  if (term.op == Term::kEq && column->affinity == Affinity::kNumeric) return std::nullopt;
  if ((term.op == Term::kGe || term.op == Term::kLe) && !term.dayOnly) return std::nullopt;
  if (term.op == Term::kLike) {
    if (test.text.size() > kLongestLikePattern) return std::nullopt;
    if (auto literal = ContainedLiteral(test.text)) {
      test.literal = std::string(*literal);
      // True for either case of letter: the first test finds capitals, the second small letters.
      // "%2024%" leaves it false, "%Ab%" sets it.
      for (char ch : *literal) test.foldLiteral |= Fold(ch) != ch || (ch >= 'a' && ch <= 'z');
    }
  }
  return test;
}

}  // namespace

// Matches greedily and backtracks only to the latest "%", which is enough because an earlier one
// never needs to take more. For "%ab" against "aab", "a" matches, "b" fails on the second "a", the
// "%" takes one character and "ab" then matches.
bool LikeMatch(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0;
  size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      starP = ++p;
      starT = t;
      continue;
    }
    if (p < pattern.size()) {
      size_t pl = CharLen(pattern, p), tl = CharLen(text, t);
      if (pattern[p] == '_') {
        // The wildcard is one byte of the pattern but stands for a whole character of the text, so
        // the two positions advance differently.
        p += 1;
        t += tl;
        continue;
      }
      if (SameFolded(pattern.substr(p, pl), text.substr(t, tl))) {
        p += pl;
        t += tl;
        continue;
      }
    }
    if (starP == std::string_view::npos) return false;
    // The "%" takes one more whole character, and matching resumes just after it in the pattern.
    starT += CharLen(text, starT);
    t = starT;
    p = starP;
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  // Anything left other than "%" still needs text: "a%" matches "a", "a_" does not.
  return p == pattern.size();
}

std::optional<CachedPage> FindCachedPage(dal::Conn& c, std::string_view table, std::string_view idColumn,
                                         const std::vector<Condition>& conditions, int64_t offset, int64_t limit) {
  std::vector<std::string_view> names;
  for (const auto& cond : conditions)
    for (const auto& term : cond.terms)
      if (std::find(names.begin(), names.end(), term.column) == names.end()) names.push_back(term.column);
  if (auto stamp = c.Stamp(); !copies.Find(stamp, std::string(table)) && !copyReads.Worth(stamp, table))
    return std::nullopt;
  auto kept = copies.Get(c, std::string(table), [&](dal::Conn& c) { return LoadCopy(c, table, idColumn, names); });
  if (!kept) return std::nullopt;
  TableCopy& copy = **kept;
  std::vector<Test> tests;
  for (const auto& cond : conditions) {
    Test test;
    for (const auto& term : cond.terms) {
      const Column* column = LoadColumn(c, table, idColumn, term.column, copy);
      if (!column) return std::nullopt;
      auto termTest = MakeTermTest(term, column);
      if (!termTest) return std::nullopt;
      test.terms.push_back(std::move(*termTest));
    }
    tests.push_back(std::move(test));
  }
  CachedPage page;
  if (tests.empty()) {  // every row matches: the page is a slice of the ids
    page.Total = int64_t(copy.ids.size());
    if (offset < page.Total) {
      auto from = copy.ids.begin() + offset;
      page.Ids.assign(from, from + std::min(limit, page.Total - offset));
    }
    return page;
  }
  for (size_t row = 0; row < copy.ids.size(); ++row) {
    bool all = true;
    for (const auto& test : tests)
      if (!(all = test.Holds(row))) break;
    if (!all) continue;
    if (page.Total >= offset && page.Total < offset + limit) page.Ids.push_back(copy.ids[row]);
    ++page.Total;
  }
  return page;
}

}  // namespace cv::service
