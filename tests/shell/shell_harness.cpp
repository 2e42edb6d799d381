// Runs the real desktop shell under a display and checks it from the outside in:
//   shell_harness <scenario> <work folder>
// Scenarios: window, close, second-copy, prepare-fails, crash, splash, splash-watchdog.
// Exit status 0 when every check held.
#include <dirent.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "app/service/database/backup_service.h"
#include "config/config.h"
#include "driver.h"
#include "echo_handler.h"
#include "framework/assets/assets.h"
#include "framework/splash/splash.h"
#include "shell/desktop.h"
#include "shell/main_window.h"
#include "shell/message_dialog.h"

namespace fs = std::filesystem;
using namespace cv::shell;
using namespace cv::shell::test;

namespace {

fs::path work;
std::string self;
EchoHandler echo;
// These flags start false and are not reset, since a process runs a single scenario. They are
// atomic because hooks, signal handlers and checks need not share a thread.
std::atomic<bool> pageLoaded{false};
std::atomic<bool> shutdownCalled{false};
std::atomic<bool> windowMade{false};
// Both pointers are set in windowReady before the driver thread is created, so a scenario can read
// them without a lock. Direct GTK calls on them still go through OnMain.
GtkWindow* mainWindow = nullptr;
WebKitWebView* view = nullptr;
// finishRun joins this thread. Left joinable at exit, its destructor would terminate the process.
std::thread driver;

// The explicit length keeps the NUL that ends the 16-byte header; a plain literal would stop after
// 15 characters.
const std::string kSqliteBytes = std::string("SQLite format 3\0", 16) + "pages of a database";

// A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
// comparison.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Makes missing parent folders first and replaces what the file held. The stream is a temporary,
// so the bytes are written out when the statement ends.
void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Derived from `work`, so a child given the same folder asks for the same lock as its parent,
// while runs in different folders do not meet.
std::vector<std::string> lockPaths() { return {(work / "instance.lock").string()}; }

// A quick start-up: three steps, then the echo handler.
cv::Result<RequestHandler> quickPrepare(const StatusFn& status) {
  status("正在连接数据库…");
  status("正在加载业务模块…");
  status("正在启动界面…");
  return RequestHandler([](cv::http::Request r) { return echo(std::move(r)); });
}

// Remembers the window and starts `scenario` on a driver thread once the page has loaded.
DesktopStart startWith(const std::function<void()>& scenario) {
  DesktopStart start;
  start.prepare = quickPrepare;
  start.shutdown = [] { shutdownCalled = true; };
  start.lockPaths = lockPaths();
  // `scenario` is captured by value because this closure outlives the call of startWith.
  start.windowReady = [scenario](GtkWindow* window) {
    windowMade = true;
    mainWindow = window;
    view = WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window)));
    // The signal also reports the start and the commit of a load, so the handler waits for the
    // finished event.
    g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer) {
                       if (e == WEBKIT_LOAD_FINISHED) pageLoaded = true;
                     }),
                     nullptr);
    // The scenario needs a thread of its own: OnMain and WaitUntil block their caller until the
    // main thread has run their code, so a scenario run right here would wait for itself.
    driver = std::thread([scenario] {
      if (!Check(WaitUntil([] { return pageLoaded.load(); }, 60s), "the start page loads")) {
        // The window is closed even though the page failed, so that RunDesktop can return and
        // finishRun can report the failure instead of leaving the run to the alarm in main.
        OnMain([] { gtk_window_close(mainWindow); });
        return;
      }
      scenario();
    });
  };
  return start;
}

// Common end of the scenarios built with startWith. The join comes first because the driver may
// still be recording checks after RunDesktop has returned; the failure count is read last, so a
// run with `rc` 0 and one failed check still exits with 1.
int finishRun(int rc, bool expectShutdown = true) {
  if (driver.joinable()) driver.join();
  Check(rc == 0, "RunDesktop returns 0");
  if (expectShutdown) Check(shutdownCalled, "the shutdown hook ran");
  Check(!cv::splash::IsOpen(), "the splash is gone when the shell returns");
  return Failures() == 0 ? 0 : 1;
}

// Starts a call of the bound object without waiting; its outcome lands in window.__r.
void startCall(const std::string& call) {
  // `call` must be an expression that yields a promise, as ".then" is appended to it directly.
  // Waiting for that promise here would block the thread that has to answer the dialog, so the
  // script returns at once. A result "b" is stored as {ok: "b"}, a rejection as {err, type};
  // undefined becomes null because JSON has no undefined.
  Js(view, "window.__r = undefined; " + call +
               ".then(v => { window.__r = {ok: v === undefined ? null : v}; },"
               " e => { window.__r = {err: e, type: typeof e}; }); return true;");
}

// Polls up to 500 times with 20 ms between, so it gives up after ten seconds or a little more,
// with a failed check and a null result. startCall resets window.__r first, which keeps an earlier
// outcome from being taken for this one.
json awaitCall() {
  json r;
  const bool done = [&] {
    for (int i = 0; i < 500; ++i) {
      auto got = Js(view, "return window.__r === undefined ? null : window.__r;");
      if (got.ok && !got.value.is_null()) {
        r = got.value;
        return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }();
  Check(done, "the bound call settles");
  return r;
}

// The file dialog of the shell, once it shows; then chooses `path` ("" cancels).
void answerFileDialog(const std::string& title, const std::string& filter, const std::string& name,
                      const std::string& path) {
  Check(WaitUntil([] { return FindToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG) != nullptr; }),
        "the dialog \"" + title + "\" shows");
  // The dialog is looked up anew on each trip to the main thread, because a pointer kept between
  // trips could outlive the dialog.
  OnMain([&] {
    GtkWindow* d = FindToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG);
    Check(gtk_window_get_title(d) == title, "dialog title " + title);
    Check(gtk_window_get_transient_for(d) == mainWindow, "the dialog belongs to the window");
    GtkFileFilter* f = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(d));
    Check(f && gtk_file_filter_get_name(f) == filter, "dialog filter " + filter);
    // Callers pass a name for the save dialog only; GTK has no current name to read or set in an
    // open dialog.
    if (!name.empty()) {
      char* current = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(d));
      Check(current && name == current, "the dialog proposes " + name);
      g_free(current);
    }
    if (path.empty()) {
      gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
      return;
    }
    // A save target such as saved.sql does not exist yet, so this call brings the dialog to its
    // folder and the name field is filled separately.
    gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(d), path.c_str());
    if (!name.empty()) gtk_file_chooser_set_current_name(GTK_FILE_CHOOSER(d), fs::path(path).filename().c_str());
  });
  if (path.empty()) return;
  // The chooser loads folders asynchronously, so the answer waits until it reports the wanted
  // path; accepting earlier could return another file or none. The returned string belongs to the
  // caller, and g_free accepts null.
  Check(WaitUntil([&] {
          GtkWindow* d = FindToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG);
          char* chosen = d ? gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(d)) : nullptr;
          const bool ready = chosen && path == chosen;
          g_free(chosen);
          return ready;
        }),
        "the dialog holds " + path);
  OnMain([] { gtk_dialog_response(GTK_DIALOG(FindToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG)), GTK_RESPONSE_ACCEPT); });
}

void checkWindowAndAssets() {
  OnMain([] {
    Check(std::string(gtk_window_get_title(mainWindow)) == "槐屿合同管理系统（单机版）", "window title");
    int w = 0, h = 0;
    gtk_window_get_size(mainWindow, &w, &h);
    GdkWindow* x = gtk_widget_get_window(GTK_WIDGET(mainWindow));
    // The size is read from GTK and from the underlying GDK window, and both must agree with the
    // expected one.
    Check(w == 1280 && h == 800 && gdk_window_get_width(x) == 1280 && gdk_window_get_height(x) == 800,
          "window is 1280 x 800 (" + std::to_string(w) + " x " + std::to_string(h) + ")");
    GdkRGBA bg;
    webkit_web_view_get_background_color(view, &bg);
    // The channels are doubles from 0 to 1: 27 of 255 is about 0.1059. Scaling and rounding avoids
    // an exact comparison of such fractions.
    Check(std::lround(bg.red * 255) == 27 && std::lround(bg.green * 255) == 38 && std::lround(bg.blue * 255) == 54 &&
              bg.alpha == 1.0,
          "background 27, 38, 54, opaque");
  });

  auto page = Js(view,
                 "return {href: location.href, methods: Object.keys(window.appShell).sort(),"
                 " greet: await appShell.Greet('Tom')};");
  // The pages route on from the start page (to their login page), under the same origin.
  Check(page.ok && page.value["href"].get<std::string>().starts_with("cvapp://app/"),
        "the page runs under cvapp://app/");
  // The page sorted the names, so this list has to stay in the same order, and a method added to
  // the binding must be added here too.
  Check(page.value["methods"] == json({"Greet", "HideSplash", "OpenBackupFolder", "QuitApp", "SaveBackupFileAs",
                                       "SelectBackupFileToImport", "SetInMainPage"}),
        "window.appShell has the seven methods");
  Check(page.value["greet"] == "Hello Tom, It's show time!", "Greet answers");

  auto storage = Js(view,
                    "localStorage.setItem('baseUrl', '/api'); sessionStorage.setItem('hasVisited', 'true');"
                    " document.cookie = 'sidebarStatus=1; path=/';"
                    " return {local: localStorage.getItem('baseUrl'), session: sessionStorage.getItem('hasVisited'),"
                    " cookie: document.cookie};");
  Check(storage.ok && storage.value["local"] == "/api" && storage.value["session"] == "true",
        "the pages' storage works on the shell's origin");
  // Continues from the cookie set by the script above. `size` gets one day (864e5 ms), `gone` has
  // no lifetime and must not show up, and a past date then removes `sidebarStatus`. So `before`
  // holds two cookies and `after` just size=small.
  auto cookies =
      Js(view,
         "document.cookie = 'size=small; expires=' + new Date(Date.now() + 864e5).toUTCString() + '; path=/';"
         " document.cookie = 'gone=1; max-age=0'; const before = document.cookie;"
         " document.cookie = 'sidebarStatus=; expires=Thu, 01 Jan 1970 00:00:00 GMT';"
         " return {before, after: document.cookie};");
  Check(storage.value["cookie"] == "sidebarStatus=1" && cookies.value["before"] == "size=small; sidebarStatus=1" &&
            cookies.value["after"] == "size=small",
        "the pages' cookies are kept, replaced and expired: " + cookies.value.dump());

  const std::string index(*cv::assets::Find("index.html"));
  for (const std::string path : {"/", "/index.html"}) {
    auto asset =
        Js(view, "const r = await fetch('" + path +
                     "'); return {status: r.status, type: r.headers.get('content-type'), text: await r.text()};");
    Check(asset.ok && asset.value["status"] == 200 && asset.value["text"] == index &&
              asset.value["type"] == "text/html; charset=utf-8",
          "GET " + path + " answers the embedded index.html");
  }
  auto head = Js(view, "const r = await fetch('/index.html', {method: 'HEAD'}); return r.status;");
  Check(head.ok && head.value == 200, "HEAD of an embedded file answers 200");
  auto other =
      Js(view, "const r = await fetch('/contract/list?x=1'); return {status: r.status, text: await r.text()};");
  // The echo handler's 404 body repeats the target it received, which proves that the query string
  // arrived with the path.
  Check(other.ok && other.value["status"] == 404 && other.value["text"] == "no route: /contract/list?x=1",
        "a path that is no file reaches the handler with its query");
}

void checkRequestsReachTheHandler() {
  // A workbook import as the pages send it: multipart with a file, not through a wrapper.
  auto sent = Js(view, R"JS(
    const fd = new FormData();
    fd.append('updateSupport', '0');
    fd.append('file', new File(['PK\u0003\u0004 工作簿'], '合同 "1".xlsx', {type: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'}));
    const r = await fetch('/api/echo', {method: 'POST', body: fd, headers: {Authorization: 'Bearer t0k'}});
    return {status: r.status, echo: r.headers.get('x-echo'), json: await r.json()};)JS");
  Check(sent.ok && sent.value["status"] == 200 && sent.value["echo"] == "yes", "multipart fetch answers");
  // last() holds the latest "/api/echo" request, so it must be read before the next echo fetch;
  // requests to the other routes leave it unchanged.
  auto got = echo.last();
  Check(got.method == "POST" && got.target == "/api/echo", "the handler saw POST /api/echo");
  Check(echo.lastOffMain(), "the handler ran off the main thread");
  Check(got.HeaderValue("Authorization") == "Bearer t0k", "the request's headers pass");
  const std::string type = got.HeaderValue("Content-Type");
  // The 9 is the length of "boundary=", and the rest of the header is the boundary itself. In the
  // body each delimiter is two dashes plus that text, and the closing one carries two more dashes
  // behind it.
  const std::string boundary = type.substr(type.find("boundary=") + 9);
  Check(type.rfind("multipart/form-data; boundary=", 0) == 0 && got.body.rfind("--" + boundary + "\r\n", 0) == 0,
        "multipart body with its boundary: " + type);
  Check(got.body.find("Content-Disposition: form-data; name=\"updateSupport\"\r\n\r\n0\r\n") != std::string::npos,
        "the text field is in the body");
  Check(
      got.body.find("name=\"file\"; filename=\"合同 %221%22.xlsx\"\r\nContent-Type: "
                    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet\r\n\r\nPK\x03\x04 工作簿\r\n") !=
          std::string::npos,
      "the file part is in the body");
  Check(got.body.ends_with("--" + boundary + "--\r\n"), "the body ends with the closing boundary");

  // The same through XMLHttpRequest, as upload components send it.
  auto xhr = Js(view, R"JS(
    const fd = new FormData(); fd.append('file', new Blob(['abc']), 'b.bin');
    const x = new XMLHttpRequest(); x.open('POST', '/api/echo');
    await new Promise((ok) => { x.onloadend = ok; x.send(fd); });
    return {status: x.status, json: JSON.parse(x.responseText)};)JS");
  // The Blob was made without a type, so its part is labelled application/octet-stream.
  Check(xhr.ok && xhr.value["status"] == 200 &&
            echo.last().body.find("filename=\"b.bin\"\r\nContent-Type: "
                                  "application/octet-stream\r\n\r\nabc\r\n") != std::string::npos,
        "multipart XMLHttpRequest reaches the handler");
  auto json = Js(view,
                 "const r = await fetch('/api/echo', {method: 'PUT', body: JSON.stringify({a: '中'}),"
                 " headers: {'Content-Type': 'application/json'}}); return await r.json();");
  Check(json.ok && json.value["method"] == "PUT" && echo.last().body == "{\"a\":\"中\"}", "a JSON body passes");

  auto file = Js(view, "const r = await fetch('/api/file'); return {status: r.status, text: await r.text()};");
  Check(file.ok && file.value["text"] == "file body 中文", "a reply's body file streams to the page");
  Check(!fs::exists(echo.downloadPath), "the body file is deleted after sending");

  // Ten bytes, each digit equal to its offset, so the text shows which part was sent. Both ends of
  // a range count: bytes=2-5 gives "2345" of 10. The last offset is 9, so bytes=10- starts just
  // past the end.
  writeFile(echo.keptPath, "0123456789");
  auto part = Js(view,
                 "const r = await fetch('/api/kept', {headers: {Range: 'bytes=2-5'}});"
                 " return {status: r.status, range: r.headers.get('content-range'), text: await r.text(),"
                 " modified: r.headers.get('last-modified')};");
  Check(part.ok && part.value["status"] == 206 && part.value["range"] == "bytes 2-5/10" && part.value["text"] == "2345",
        "a range of a kept file answers 206 with that part: " + part.value.dump());
  auto past = Js(view, "const r = await fetch('/api/kept', {headers: {Range: 'bytes=10-'}}); return r.status;");
  Check(past.ok && past.value == 416, "a range past the end answers 416");
  // Sends back the Last-Modified text of the range reply, so the test needs no date formatting of
  // its own. The file must not be rewritten between the two requests.
  auto same = Js(view, "const r = await fetch('/api/kept', {headers: {'If-Modified-Since': '" +
                           part.value["modified"].get<std::string>() + "'}}); return r.status;");
  Check(same.ok && same.value == 304, "a file not modified since answers 304: " + same.value.dump());
}

void checkSplashCloses() {
  // The pages hide the splash themselves once their first page is ready; calling it
  // again is harmless.
  auto hide = Js(view, "return await appShell.HideSplash();");
  Check(hide.ok, "HideSplash resolves");
  Check(WaitUntil([] { return !cv::splash::IsOpen(); }, 5s), "the splash fades after HideSplash");
}

void checkScreenshots() {
  // Two nested animation frames are needed: the first callback runs before the new paragraph is
  // painted, the second after that frame, so a screenshot taken afterwards includes it.
  Js(view,
     "document.body.insertAdjacentHTML('beforeend', '<p id=probe style=\"font: 32px sans-serif\">"
     "中文显示正常 — 合同管理</p>'); await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));"
     " return true;");
  bool painted = false;
  Check(SaveViewSnapshot(view, (work / "window.png").string(), &painted) && painted,
        "a screenshot of the page shows more than one colour (window.png)");
  Check(OnMain([] { return SaveScreen((work / "screen.png").string()); }), "a screenshot of the screen (screen.png)");
}

// Every dialog case has three steps: start the bound call, answer its dialog from this thread,
// then wait for the outcome. A call must settle before the next one starts, because they share
// window.__r and the dialog is found by its type alone.
void checkBackupMethods() {
  namespace db = cv::service::database;
  const fs::path backup = db::BackupDir();
  writeFile(backup / "b.sql", kSqliteBytes);

  startCall("appShell.SaveBackupFileAs('b.sql')");
  answerFileDialog("备份文件另存为", "SQLite 数据库备份文件 (*.sql)", "b.sql", "");
  // A braced list of pairs that begin with a string becomes a JSON object, so this compares with
  // {"ok": ""}.
  Check(awaitCall() == json({{"ok", ""}}), "a cancelled save answers an empty path");

  const fs::path saved = work / "out" / "saved.sql";
  fs::create_directories(saved.parent_path());
  startCall("appShell.SaveBackupFileAs('b.sql')");
  answerFileDialog("备份文件另存为", "SQLite 数据库备份文件 (*.sql)", "b.sql", saved.string());
  Check(awaitCall() == json({{"ok", saved.string()}}) && readFile(saved) == kSqliteBytes,
        "a save copies the backup and answers the path");

  const fs::path picked = work / "pick" / "import.db";
  writeFile(picked, kSqliteBytes);
  startCall("appShell.SelectBackupFileToImport()");
  answerFileDialog("选择要导入的数据库备份文件", "数据库备份文件 (*.sql;*.db;*.sqlite)", "", picked.string());
  Check(awaitCall() == json({{"ok", "import.db"}}) && readFile(backup / "import.db") == kSqliteBytes,
        "an import copies the file into the backup folder and answers its name");

  // The name ends in .sql and so matches the dialog's filter; the rejection has to come from the
  // content, which is just five bytes long.
  const fs::path text = work / "pick" / "notes.sql";
  writeFile(text, "short");
  startCall("appShell.SelectBackupFileToImport()");
  answerFileDialog("选择要导入的数据库备份文件", "数据库备份文件 (*.sql;*.db;*.sqlite)", "", text.string());
  // The type field shows that the promise rejects with a plain string; an Error object would give
  // "object".
  Check(awaitCall() == json({{"err", "备份文件不是有效的 SQLite 数据库文件（文件过小）"}, {"type", "string"}}),
        "a failed import rejects with the error's text");

  startCall("appShell.SelectBackupFileToImport()");
  answerFileDialog("选择要导入的数据库备份文件", "数据库备份文件 (*.sql;*.db;*.sqlite)", "", "");
  Check(awaitCall() == json({{"ok", ""}}), "a cancelled import answers an empty name");

  // With the folder gone, OpenBackupFolder has to make it again before opening it, which the
  // is_directory check below confirms.
  fs::remove_all(backup);
  auto open = Js(view, "return await appShell.OpenBackupFolder();");
  Check(open.ok, "OpenBackupFolder resolves");
  const fs::path args = work / "bin" / "xdg-open.args";
  Check(WaitUntil([&] { return fs::exists(args); }), "xdg-open was started");
  Check(readFile(args) == backup.string() + "\n" && fs::is_directory(backup),
        "xdg-open got the backup folder, which now exists");
}

int windowScenario() {
  auto start = startWith([] {
    checkWindowAndAssets();
    checkRequestsReachTheHandler();
    checkScreenshots();
    checkSplashCloses();
    checkBackupMethods();
    // On the login page a close passes at once.
    OnMain([] { gtk_window_close(mainWindow); });
  });
  // The original hook is copied out before the member is replaced; a wrapper that called
  // start.prepare would call itself.
  auto inner = start.prepare;
  start.prepare = [inner](const StatusFn& status) {
    // The handler is ready here but held back until the splash checks are done, which keeps
    // start-up going meanwhile. The hook waits for the main thread, so it depends on RunDesktop
    // calling prepare from another one.
    auto handler = inner(status);
    // The splash shows alone while start-up works.
    Check(WaitUntil([] {
            // The main window's title carries the suffix （单机版）, so an exact match on the shorter
            // title finds the splash alone.
            GtkWindow* s = FindToplevel(GTK_TYPE_WINDOW, "槐屿合同管理系统");
            return s && gtk_widget_get_mapped(GTK_WIDGET(s));
          }),
          "the splash shows during start-up");
    OnMain([] {
      GtkWindow* s = FindToplevel(GTK_TYPE_WINDOW, "槐屿合同管理系统");
      Check(gtk_widget_get_allocated_width(GTK_WIDGET(s)) == 520 &&
                gtk_widget_get_allocated_height(GTK_WIDGET(s)) == 300 && !gtk_window_get_decorated(s),
            "the splash is 520 x 300 and undecorated");
    });
    std::this_thread::sleep_for(200ms);  // a few animation frames, so the bar has moved
    Check(OnMain([] { return SaveScreen((work / "splash.png").string()); }), "a screenshot of the splash (splash.png)");
    return handler;
  };
  return finishRun(RunDesktop(start));
}

int closeScenario() {
  // Captured by reference in the scenario and in the signal handler. It stays valid because
  // finishRun joins the driver before this function returns.
  std::atomic<bool> destroyed{false};
  auto start = startWith([&] {
    OnMain([&] {
      // The swapped connection passes `&destroyed` as the first argument, so the handler needs no
      // window parameter.
      g_signal_connect_swapped(mainWindow, "destroy", G_CALLBACK(+[](std::atomic<bool>* d) { *d = true; }), &destroyed);
    });
    // The pages report their own login page (not the main page) while they start, and
    // hide the splash once that is done; only then may the test claim the main page.
    Check(WaitUntil([] { return !cv::splash::IsOpen(); }, 40s), "the pages have started");
    auto setup = Js(view,
                    "window.__closes = 0; window.addEventListener('window:close-requested', () => window.__closes++);"
                    " return await appShell.SetInMainPage(true);");
    Check(setup.ok, "SetInMainPage(true) resolves");
    // Closing twice shows that a refused close can be repeated. The page's counter must equal `n`,
    // so 1 after the first and 2 after the second; each round allows 250 tries 20 ms apart, about
    // five seconds, for the event to arrive.
    for (int n = 1; n <= 2; ++n) {
      OnMain([] { gtk_window_close(mainWindow); });
      bool sent = false;
      for (int i = 0; i < 250 && !sent; ++i) {
        sent = Js(view, "return window.__closes;").value == n;
        if (!sent) std::this_thread::sleep_for(20ms);
      }
      Check(sent, "close #" + std::to_string(n) + " outside the login page sends window:close-requested");
      Check(!destroyed && OnMain([] { return gtk_widget_get_visible(GTK_WIDGET(mainWindow)); }), "the window stays");
    }
    // Not awaited, because the page that would get the answer goes away with the window.
    Js(view, "appShell.QuitApp(); return true;");
  });
  const int rc = RunDesktop(start);
  Check(destroyed, "after QuitApp the window closes");
  return finishRun(rc);
}

int secondCopyScenario() {
  auto start = startWith([] {
    // Hidden first, so that finding the window visible later is evidence that the second start
    // brought it forward.
    OnMain([] { gtk_widget_hide(GTK_WIDGET(mainWindow)); });
    // Stays -1 until the child has ended. The child watch then stores the raw wait status, which
    // is why the W... macros decode it below.
    std::atomic<int> status{-1};
    OnMain([&] {
      // Starts this same program in its child scenario with the same work folder, and therefore
      // with the same lock file.
      char* argv[] = {self.data(), const_cast<char*>("second-copy-child"), const_cast<char*>(work.c_str()), nullptr};
      GPid pid;
      GError* error = nullptr;
      // The child watch does the waiting itself and needs G_SPAWN_DO_NOT_REAP_CHILD; without the
      // flag GLib would detach the child and its exit status would be lost.
      if (!g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid, &error)) {
        Check(false, std::string("start the second copy: ") + error->message);
        // Ends the wait below at once, and as a wait status 255 does not read as a normal exit,
        // because its low seven bits are not zero.
        status = 255;
        return;
      }
      g_child_watch_add(
          pid, +[](GPid, gint s, gpointer data) { *static_cast<std::atomic<int>*>(data) = s; }, &status);
    });
    Check(WaitUntil([&] { return status != -1; }, 60s), "the second copy ends");
    Check(WIFEXITED(status.load()) && WEXITSTATUS(status.load()) == 0, "the second copy exits with status 0");
    Check(WaitUntil([] {
            return gtk_widget_get_visible(GTK_WIDGET(mainWindow)) && gtk_widget_get_mapped(GTK_WIDGET(mainWindow));
          }),
          "the first copy's window came forward");
    OnMain([] { gtk_window_close(mainWindow); });
  });
  return finishRun(RunDesktop(start));
}

// Body of the child process. The parent holds the lock, so RunDesktop is expected to show one
// message, which AnswerMessageDialogs confirms, and to return 0 without calling prepare or
// windowReady.
int secondCopyChild() {
  HasDisplay();
  auto* seen = AnswerMessageDialogs();
  std::atomic<bool> onlyTheMessage{true};
  // Samples the visible toplevels every 20 ms while the main loop runs. One window that is not a
  // message box clears the flag for good, so a splash that came and went again between start and
  // end still counts if a sample met it.
  g_timeout_add(
      20,
      +[](gpointer data) -> gboolean {
        GList* all = gtk_window_list_toplevels();
        for (GList* l = all; l; l = l->next)
          if (gtk_widget_get_visible(GTK_WIDGET(l->data)) && !GTK_IS_MESSAGE_DIALOG(l->data))
            *static_cast<std::atomic<bool>*>(data) = false;
        // The list is the caller's to free; the windows in it are not.
        g_list_free(all);
        return G_SOURCE_CONTINUE;
      },
      &onlyTheMessage);
  bool prepared = false;
  DesktopStart start;
  start.lockPaths = lockPaths();
  start.prepare = [&](const StatusFn&) -> cv::Result<RequestHandler> {
    prepared = true;
    // Reaching this point is already recorded in `prepared`; the error also keeps start-up from
    // going further.
    return cv::Status::Error("the second copy must not start up");
  };
  start.windowReady = [](GtkWindow*) { windowMade = true; };
  const int rc = RunDesktop(start);
  Check(rc == 0, "second copy: RunDesktop returns 0");
  Check(seen->size() == 1 && (*seen)[0] == "提示|程序已经在运行中，请勿重复打开！",
        "second copy: the message shows once");
  Check(!prepared && !windowMade && onlyTheMessage, "second copy: no start-up, splash or window");
  return Failures() == 0 ? 0 : 1;
}

int prepareFailsScenario() {
  std::atomic<bool> splashUp{false};
  DesktopStart start;
  start.lockPaths = lockPaths();
  start.prepare = [&](const StatusFn& status) -> cv::Result<RequestHandler> {
    status("正在连接数据库…");
    // Asked from inside prepare, the time when the splash should be up. After RunDesktop has
    // returned it would be too late to tell.
    splashUp = OnMain([] { return cv::splash::IsOpen(); });
    return cv::Status::Error("初始化 SQLite 数据库失败: unable to open database file");
  };
  start.windowReady = [](GtkWindow*) { windowMade = true; };
  start.shutdown = [] { shutdownCalled = true; };
  const int rc = RunDesktop(start);
  // finishRun does not fit here: it expects status 0 and a shutdown hook that ran, while a failed
  // start-up must give 1 and leave the hook alone.
  Check(rc == 1, "a failed start-up returns 1");
  Check(splashUp, "the splash showed while start-up worked");
  Check(!windowMade && !shutdownCalled, "no window and no shutdown after a failed start-up");
  return Failures() == 0 ? 0 : 1;
}

// The WebKit processes this process started (through any sandbox in between).
std::vector<pid_t> webProcesses() {
  std::vector<pid_t> found;
  // Returns the parent's pid and fills in the name, or returns 0 when the entry cannot be read,
  // for instance because the process has just ended.
  auto parentAndName = [](pid_t pid, std::string* name) -> pid_t {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The name stands in parentheses and may itself contain some, hence the first "(" and the last
    // ")". Behind it come a space, a one-letter state and another space, so in "12 (abc) S 7" the
    // parent's pid 7 starts four characters after the ")".
    auto open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) return 0;
    *name = stat.substr(open + 1, close - open - 1);
    return std::atoi(stat.c_str() + close + 4);
  };
  for (auto& e : fs::directory_iterator("/proc")) {
    // Entries such as "self" or "meminfo" convert to 0 and are skipped below.
    const pid_t pid = std::atoi(e.path().filename().c_str());
    std::string name, ignored;
    // Linux keeps 15 characters of a process name, so the prefix is cut to that length; the full
    // name would not match. The call to parentAndName must stay left of the name test, as it fills
    // `name`.
    if (pid <= 0 || parentAndName(pid, &name) == 0 || name.rfind("WebKitWebProces", 0) != 0) continue;
    // Climbs from parent to parent until it meets this process, pid 1 or an entry that is gone
    // (0). Web processes of other programs are thus left out, which matters because crashScenario
    // kills what is returned.
    for (pid_t p = pid; p > 1; p = parentAndName(p, &ignored))
      if (p == getpid()) {
        found.push_back(pid);
        break;
      }
  }
  return found;
}

int crashScenario() {
  std::vector<std::string>* seen = nullptr;
  auto start = startWith([&] {
    // The answering must be in place before the kill, or the crash message could wait with nobody
    // to press OK.
    OnMain([&] { seen = AnswerMessageDialogs(); });
    auto pids = webProcesses();
    Check(!pids.empty(), "the page's web process is found");
    // Killed outright: the page's engine handles SIGSEGV itself.
    for (pid_t pid : pids) kill(pid, SIGKILL);
  });
  const int rc = RunDesktop(start);
  const std::string expected =
      "错误|WebView2 运行环境发生崩溃，程序即将退出。\n\n若反复出现，通常是 WebView2 "
      "运行时文件被损坏或被其它软件改动所致。\n"
      "请修复或重装 Microsoft Edge WebView2 Runtime 后重新启动本程序。";
  // `seen` is still null when the page never loaded, since startWith then skips the scenario; the
  // null test turns that into a failed check.
  Check(seen && seen->size() == 1 && (*seen)[0] == expected, "a crashed page process is reported");
  // A reported crash still has to end in order: finishRun expects status 0 and the shutdown hook
  // here as well.
  return finishRun(rc);
}

// Runs the main loop until the splash has gone, and answers how long that took.
std::chrono::milliseconds runUntilSplashGone(std::chrono::seconds limit) {
  const auto start = std::chrono::steady_clock::now();
  // The deadline is looked at between iterations, and an iteration may block until a source is
  // ready, so the limit can be overrun a little.
  const auto deadline = start + limit;
  while (cv::splash::IsOpen() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, TRUE);
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

int splashScenario() {
  HasDisplay();
  cv::splash::Show();
  cv::splash::Update(
      "正在加载业务模块…这是一条很长很长的状态文字，用来看它在窄的一行里是否以省略号结尾，而不是越过边界");
  // Fires inside runUntilSplashGone, which runs the main loop. The screenshot comes before Close
  // so that the long status text is still on screen.
  g_timeout_add(
      100,
      +[](gpointer) -> gboolean {
        SaveScreen((work / "splash-ellipsis.png").string());
        cv::splash::Close();
        cv::splash::Close();  // once only
        return G_SOURCE_REMOVE;
      },
      nullptr);
  const auto took = runUntilSplashGone(10s);
  // A splash that closed as soon as it was told to would be gone soon after the 100 ms timer and
  // miss the lower bound.
  Check(took >= 900ms && took < 5s,
        "a close 100 ms after Show waits out 900 ms and fades (" + std::to_string(took.count()) + " ms)");
  return Failures() == 0 ? 0 : 1;
}

int splashWatchdogScenario() {
  HasDisplay();
  cv::splash::Show();
  // The 60 s limit lies above the accepted 40 s, so a splash that stays open fails the check
  // instead of hanging, and below the alarm of 150 s.
  const auto took = runUntilSplashGone(60s);
  Check(took >= 30s && took < 40s,
        "without Close the splash goes after 30 s (" + std::to_string(took.count()) + " ms)");
  return Failures() == 0 ? 0 : 1;
}

// xdg-open is the desktop's, not ours: a stand-in records what it was asked to open.
void installXdgOpenStandIn() {
  const fs::path bin = work / "bin";
  fs::create_directories(bin);
  const fs::path script = bin / "xdg-open";
  // The arguments go to a .part file that is then renamed, so a reader that finds xdg-open.args
  // finds it complete.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.part\" && mv \"$0.args.part\" \"$0.args\"\n";
  fs::permissions(script, fs::perms::owner_all);
  setenv("PATH", (bin.string() + ":" + getenv("PATH")).c_str(), 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: shell_harness <scenario> <work folder>\n";
    return 2;
  }
  alarm(150);  // a hang fails the test instead of stalling the suite
  // Kept for secondCopyScenario, which starts this binary again however it was called the first
  // time.
  self = fs::canonical("/proc/self/exe").string();
  const std::string scenario = argv[1];
  // The file dialog reports absolute paths, and answerFileDialog compares them with paths built
  // from `work`.
  work = fs::absolute(argv[2]);
  if (scenario != "second-copy-child") fs::remove_all(work);  // the child shares its parent's
  fs::create_directories(work);
  cv::config::InitConfigAt(work.string());
  echo.downloadPath = (work / "download.tmp").string();
  echo.keptPath = (work / "kept.txt").string();
  // Changes PATH, so it runs before the driver thread exists and before a scenario can start
  // xdg-open.
  installXdgOpenStandIn();

  if (!HasDisplay()) {
    std::cerr << "no display\n";
    return 1;
  }
  if (scenario == "window") return windowScenario();
  if (scenario == "close") return closeScenario();
  if (scenario == "second-copy") return secondCopyScenario();
  if (scenario == "second-copy-child") return secondCopyChild();
  if (scenario == "prepare-fails") return prepareFailsScenario();
  if (scenario == "crash") return crashScenario();
  if (scenario == "splash") return splashScenario();
  if (scenario == "splash-watchdog") return splashWatchdogScenario();
  std::cerr << "unknown scenario " << scenario << "\n";
  return 2;
}
