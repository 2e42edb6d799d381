// The peak resident size of the inputs that once took the process to gigabytes, each in a
// child process of its own (getrusage of the child), over the assembled engine and a fresh
// copy of the shipped database:
//   - a 4 MB workbook whose 2,000,000 cells all name one 2,000-character shared string,
//     read whole and imported as users;
//   - a 1 MB workbook whose shared strings hold one string of 950 MB, imported as partners,
//     as a name list, and as partners three at once;
//   - a 1 MB workbook of one inline cell of 950 MB, imported as contracts;
//   - a 100 MB JSON array sent to POST "/api/system/user" over the loopback listener;
//   - an import of 200,000 users, and one of 999,000 partners;
//   - a user name of 1 MiB.
//
//   memory_bench [import rows] [partner rows]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "app/service/system/logininfor_writes.h"
#include "common/excel/workbook_reader.h"
#include "config/config.h"
#include "framework/dal/database.h"
#include "framework/http/engine.h"
#include "framework/http/loopback_server.h"
#include "framework/http/message.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Loads the whole file as raw bytes. A file that can't be opened gives an empty string rather than
// an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs fn in a child process; prints its line and the child's peak resident size.
void Measure(const char* name, const std::function<std::string()>& fn) {
  // Text still buffered at the fork would exist in both processes and be printed twice, so it's
  // flushed first.
  std::fflush(stdout);
  auto begin = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    std::string outcome = fn();
    std::printf("%-58s %s\n", name, outcome.c_str());
    std::fflush(stdout);
    // _exit skips the exit handlers and static destructors the child inherited from the parent. It
    // doesn't flush stdio either, hence the explicit flush above.
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  // wait4 reaps this one child and fills in its own usage, so earlier children don't count towards
  // the figure.
  wait4(child, &status, 0, &usage);
  double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
  // Linux gives ru_maxrss in KiB, so dividing by 1024 prints MiB: 204,800 becomes 200.0. The
  // seconds run from before the fork to the child's end.
  std::printf("%-58s peak RSS %.1f MiB, %.1f s%s\n\n", "", usage.ru_maxrss / 1024.0, seconds,
              WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : " (child failed)");
}

// A one-sheet workbook of these sheet rows and shared strings, written with libzip.
void WriteParts(const fs::path& path, const std::string& rows, const std::string& strings) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string sheet = "<worksheet xmlns=\"" + main + "\"><sheetData>" + rows + "</sheetData></worksheet>";
  std::string sst = "<sst xmlns=\"" + main + "\">" + strings + "</sst>";
  std::string package = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
  std::string workbook = "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
                         "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  std::string links = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + rel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                      "<Relationship Id=\"rId2\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
  // The list holds pointers, so texts of hundreds of megabytes aren't copied once more here.
  const std::vector<std::pair<std::string, const std::string*>> parts = {{"_rels/.rels", &package}, {"xl/workbook.xml", &workbook}, {"xl/_rels/workbook.xml.rels", &links},
           {"xl/worksheets/sheet1.xml", &sheet}, {"xl/sharedStrings.xml", &sst}};
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  // The 0 passed to zip_source_buffer leaves ownership with the caller: libzip only borrows the
  // bytes. It reads and compresses them in zip_close, so the strings above must live until then.
  for (auto& [name, text] : parts)
    zip_file_add(archive, name.c_str(), zip_source_buffer(archive, text->data(), text->size(), 0), ZIP_FL_OVERWRITE);
  zip_close(archive);
}

// The text isn't XML-escaped, so it must not contain characters such as < or &. The cell has no
// reference attribute, and its column follows from its place in the row.
std::string InlineCell(const std::string& text) { return "<c t=\"inlineStr\"><is><t>" + text + "</t></is></c>"; }

// The workbook of one shared string named by every cell, written in a child of its own so
// that building its sheet costs no case anything.
void WriteSharedStringBomb(const fs::path& path) {
  Measure("(writing the shared-string workbook)", [&] {
    std::string sheet = "<row r=\"1\">" + InlineCell("用户账号") + InlineCell("用户昵称") + "</row>";
    // Rows 2 to 1001 hold 2,000 cells each, which makes the 2,000,000. Each cell stores only index
    // 0, yet a reader that copied the 2,000-character string into each one would need about
    // 4,000,000,000 bytes.
    for (int r = 2; r <= 1001; ++r) {
      sheet += "<row r=\"" + std::to_string(r) + "\">";
      for (int c = 0; c < 2000; ++c) sheet += "<c t=\"s\"><v>0</v></c>";
      sheet += "</row>";
    }
    WriteParts(path, sheet, "<si><t>" + std::string(2000, 'x') + "</t></si>");
    return std::to_string(fs::file_size(path) / 1024) + " KiB";
  });
}

// One text of 950 MB: in the shared strings (the header names the partner and name-list
// columns), or inline in one cell under the contract titles.
void WriteLongTexts(const fs::path& shared, const fs::path& inline_cell) {
  // Building the texts takes far more memory than the finished files, so it happens in a child
  // whose pages are gone before the import cases start.
  Measure("(writing the two 950 MB-text workbooks)", [&] {
    std::string text(size_t(950) << 20, 'x');
    // Row 2 has a single cell, which puts the long string under the first title, 单位编号. A run of
    // one repeated letter deflates to about a thousandth of its size, so the file stays near 1 MB.
    WriteParts(shared, "<row r=\"1\">" + InlineCell("单位编号") + InlineCell("单位名称") + "</row><row r=\"2\"><c t=\"s\"><v>0</v></c></row>",
               "<si><t>" + text + "</t></si>");
    // Here the long text sits in the sheet itself and the shared-strings part has no entries, so
    // the import meets it while reading cells.
    WriteParts(inline_cell, "<row r=\"1\">" + InlineCell("合同编号") + "</row><row r=\"2\">" + InlineCell(text) + "</row>", "");
    return std::to_string(fs::file_size(shared) / 1024) + " KiB and " + std::to_string(fs::file_size(inline_cell) / 1024) +
           " KiB";
  });
}

void WriteUsers(const fs::path& path, int rows) {
  Measure("(writing the users workbook)", [&] {
    lxw_workbook_options options = {};
    // In constant-memory mode libxlsxwriter keeps only the current row and writes it out when a
    // later one begins. Cells must therefore be written in rising row order, as the loops below
    // do.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
    const char* titles[] = {"用户账号", "用户昵称", "性别", "手机号码", "用户邮箱", "备注"};
    for (int c = 0; c < 6; ++c) worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c], nullptr);
    // Row 0 holds the titles, so r is both the sheet row and the user's number. Account, phone and
    // mail are built from it and don't repeat within the file.
    for (int r = 1; r <= rows; ++r) {
      std::string n = std::to_string(r);
      worksheet_write_string(sheet, lxw_row_t(r), 0, ("user" + n).c_str(), nullptr);
      worksheet_write_string(sheet, lxw_row_t(r), 1, ("用户" + n).c_str(), nullptr);
      worksheet_write_string(sheet, lxw_row_t(r), 2, r % 2 ? "男" : "女", nullptr);
      // The number is padded to eight digits after the prefix, so r = 42 gives 13800000042. It may
      // have at most eight digits, or the padding length would wrap around.
      worksheet_write_string(sheet, lxw_row_t(r), 3, ("138" + std::string(8 - n.size(), '0') + n).c_str(), nullptr);
      worksheet_write_string(sheet, lxw_row_t(r), 4, ("user" + n + "@example.com").c_str(), nullptr);
      worksheet_write_string(sheet, lxw_row_t(r), 5, "导入的用户", nullptr);
    }
    workbook_close(workbook);
    return std::to_string(fs::file_size(path) / 1024) + " KiB";
  });
}

// Works like WriteUsers, with one data row per partner. An xlsx sheet holds at most 1,048,576
// rows, title included, which bounds the row count.
void WritePartners(const fs::path& path, int rows) {
  Measure("(writing the partners workbook)", [&] {
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Sheet1");
    const char* titles[] = {"单位编号", "单位名称", "联系人"};
    for (int c = 0; c < 3; ++c) worksheet_write_string(sheet, 0, lxw_col_t(c), titles[c], nullptr);
    for (int r = 1; r <= rows; ++r) {
      std::string n = std::to_string(r);
      // Seven digits follow the P, so r = 42 gives P0000042. The row count must not exceed seven
      // digits, because the padding length is unsigned.
      worksheet_write_string(sheet, lxw_row_t(r), 0, ("P" + std::string(7 - n.size(), '0') + n).c_str(), nullptr);
      worksheet_write_string(sheet, lxw_row_t(r), 1, ("往来单位" + n).c_str(), nullptr);
      worksheet_write_string(sheet, lxw_row_t(r), 2, "张三", nullptr);
    }
    workbook_close(workbook);
    return std::to_string(fs::file_size(path) / 1024) + " KiB";
  });
}

// The engine over a fresh copy of the shipped database, logged in as the administrator.
struct App {
  fs::path dir;
  cv::http::Engine engine;
  std::string token;

  // The directory carries the process id, so the App of each measured child works on its own copy.
  // The steps depend on each other: the copy exists before it's opened, and the engine is built
  // over an open database before the login goes through it. AppDB is shared by the whole process,
  // so a process should hold one App at a time.
  explicit App(const fs::path& base) : dir(base / ("app" + std::to_string(getpid()))) {
    fs::create_directories(dir);
    fs::copy_file(CV_SEED_DB, dir / "cvcontract.db");
    cv::config::InitConfigAt(dir.string());
    if (!cv::dal::AppDB().Open((dir / "cvcontract.db").string())) std::abort();
    cv::app::BuildEngine(engine);
    nlohmann::json login = {{"username", "admin"}, {"password", "admin123"}, {"code", ""}, {"uuid", ""}};
    auto reply = Call("POST", "/api/login", login.dump(), "application/json");
    // A reply without a token leaves the string empty, which the first case in main reports as a
    // failed login.
    token = nlohmann::json::parse(reply.body).value("token", "");
  }
  ~App() {
    // The drain comes before the close so that login-log writes still have a database to go to.
    // The files are removed last, once the database is closed.
    cv::service::system::DrainLoginLogWrites();
    cv::dal::AppDB().Close();
    fs::remove_all(dir);
  }

  // Hands the request straight to the engine with no socket between. Body and request are moved,
  // since another copy of a large upload would raise the measured peak. Until the constructor has
  // stored a token, no Authorization header is sent, which is how the login call goes out.
  cv::http::Response Call(const std::string& method, const std::string& target, std::string body,
                          const std::string& type) {
    cv::http::Request request;
    request.method = method;
    request.target = target;
    request.body = std::move(body);
    request.remoteAddr = "127.0.0.1";
    request.headers = {{"Content-Type", type}};
    if (!token.empty()) request.headers.push_back({"Authorization", "Bearer " + token});
    return engine.Handle(std::move(request));
  }

  // The reply's message, cut to a line.
  std::string Import(const fs::path& workbook, const std::string& route = "/api/system/user/importData") {
    // The part is framed by hand. The line break before the closing delimiter belongs to the
    // delimiter, so the workbook's bytes arrive unchanged.
    std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"upload.xlsx\"\r\n"
                       "Content-Type: application/octet-stream\r\n\r\n" +
                       ReadFile(workbook) + "\r\n--XyZ--\r\n";
    auto reply = Call("POST", route, std::move(body), "multipart/form-data; boundary=XyZ");
    std::string msg = nlohmann::json::parse(reply.body, nullptr, false).value("msg", "status " + std::to_string(reply.status));
    // The limit counts bytes: at three bytes a character, 160 is about 53 Chinese characters.
    return msg.size() > 160 ? msg.substr(0, 160) + "…" : msg;
  }
};

// Sends a body of `length` bytes from a small buffer, as a page would stream it, and
// answers the reply's status line.
std::string PostOverTheListener(int port, const std::string& token, size_t length) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(uint16_t(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return "no connection";
  std::string head = "POST /api/system/user HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                     "\r\nContent-Type: application/json\r\nAuthorization: Bearer " + token +
                     "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
  send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  // One 1 MiB buffer is sent again and again, so the client adds little to the peak of the process
  // it shares with the listener. Each send starts at the buffer's front, so an opening bracket
  // recurs through the body, with spaces between.
  std::string chunk(1 << 20, ' ');
  chunk.front() = '[';
  for (size_t sent = 0; sent < length;) {
    // The last piece is cut to what remains, so a completed body matches the announced
    // Content-Length exactly. A short send just advances by the bytes it took.
    ssize_t n = send(fd, chunk.data(), std::min(chunk.size(), length - sent), MSG_NOSIGNAL);
    if (n <= 0) break;  // refused: the listener closed its side
    sent += size_t(n);
  }
  // The reply is read even after a broken-off send, as the listener may answer before it has taken
  // the whole body. The buffer is zeroed and one byte is held back, so the text is always
  // terminated.
  char reply[256] = {};
  recv(fd, reply, sizeof reply - 1, 0);
  close(fd);
  std::string line(reply);
  return line.substr(0, line.find('\r'));
}

}  // namespace

int main(int argc, char** argv) {
  int importRows = argc > 1 ? std::atoi(argv[1]) : 200'000;
  int partnerRows = argc > 2 ? std::atoi(argv[2]) : 999'000;
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/cv_memory_bench_XXXXXX";
  fs::path base = mkdtemp(pattern);
  fs::path bomb = base / "shared.xlsx";
  fs::path users = base / "users.xlsx";
  fs::path longShared = base / "long_shared.xlsx";
  fs::path longInline = base / "long_inline.xlsx";
  fs::path partners = base / "partners.xlsx";
  // The inputs are written first, each in its own child, and the cases below share them through
  // the disk.
  WriteSharedStringBomb(bomb);
  WriteUsers(users, importRows);
  WriteLongTexts(longShared, longInline);
  WritePartners(partners, partnerRows);
  const std::string partnerImport = "/api/files/partnerManagement/importData";

  // The baseline: what the other App cases use beyond this figure comes from their own request.
  Measure("engine, database and login alone", [&] {
    App app(base);
    return std::string(app.token.empty() ? "login failed" : "logged in");
  });
  // Only the reader runs here, with no engine or database, which separates its cost from that of
  // the user import of the same file below.
  Measure("shared-string workbook, Workbook::RowsAt", [&] {
    auto workbook = cv::excel::Workbook::Open(ReadFile(bomb));
    if (!workbook) return workbook.error();
    auto rows = workbook->RowsAt(0);
    return rows ? std::to_string(rows->size()) + " rows" : rows.error();
  });
  Measure("shared-string workbook, user import", [&] {
    App app(base);
    return app.Import(bomb);
  });
  Measure("950 MB shared string, partner import", [&] {
    App app(base);
    return app.Import(longShared, partnerImport);
  });
  Measure("950 MB shared string, name-list import", [&] {
    App app(base);
    return app.Import(longShared, "/api/baseset/status/importData");
  });
  Measure("950 MB shared string, three partner imports at once", [&] {
    App app(base);
    std::string answers[3];
    std::vector<std::thread> threads;
    // The threads share one engine, but each loads its own upload and writes its own array
    // element. They're joined before the answers are read and before app goes away.
    for (auto& answer : answers) threads.emplace_back([&] { answer = app.Import(longShared, partnerImport); });
    for (auto& t : threads) t.join();
    return answers[0] + " | " + answers[1] + " | " + answers[2];
  });
  Measure("950 MB inline cell, contract import", [&] {
    App app(base);
    return app.Import(longInline, "/api/files/contract/importData");
  });
  Measure(("partner import of " + std::to_string(partnerRows) + " rows").c_str(), [&] {
    App app(base);
    return app.Import(partners, partnerImport);
  });
  Measure("100 MB JSON array to POST /api/system/user, listener", [&] {
    App app(base);
    cv::http::LoopbackOptions options;
    // Port 0 lets the system pick a free port, so server.port() is read only after Start has
    // succeeded.
    options.port = 0;
    cv::http::LoopbackServer server(app.engine, options);
    if (!server.Start()) return std::string("no listener");
    std::string status = PostOverTheListener(server.port(), app.token, size_t(100) << 20);
    server.Stop();
    return status;
  });
  Measure(("user import of " + std::to_string(importRows) + " rows").c_str(), [&] {
    App app(base);
    return app.Import(users);
  });
  Measure("user name of 1 MiB less a little, POST /api/system/user", [&] {
    App app(base);
    // The 200 bytes held back leave room for the other fields and the JSON punctuation. The name
    // is 1,048,376 bytes and the whole body stays just under 1 MiB (1,048,576).
    nlohmann::json user = {{"userName", std::string((1 << 20) - 200, 'u')}, {"nickName", "长"}, {"password", "pw-long-1"}};
    auto reply = app.Call("POST", "/api/system/user", user.dump(), "application/json");
    return nlohmann::json::parse(reply.body, nullptr, false).value("msg", "status " + std::to_string(reply.status));
  });
  fs::remove_all(base);
  return 0;
}
