/*
 * Receives JSON calls from the page, runs them on an App and settles the page's promise with the
 * result. onMessage checks the sender and parses the call, then offers it to runOnMain and, if
 * that declines, to runOffMain, whose job goes to the worker pool. Both ways end in an Outcome
 * that reply() hands to WebKit on the main thread.
 */
#include "shell/bridge.h"

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "shell/app.h"
#include "shell/bridge_script.h"
#include "shell/main_thread.h"
#include "shell/origin.h"
#include "shell/worker_pool.h"

namespace cv::shell {

namespace {

using nlohmann::json;

// What a call answers: a text, nothing, or an error's text.
struct Outcome {
  bool ok = true;
  // Without a value the page gets undefined; an empty text, as from a cancelled dialog, still
  // arrives as "".
  std::optional<std::string> value;
  std::string error;

  static Outcome Nothing() { return {}; }
  static Outcome Text(std::string v) { return {true, std::move(v), {}}; }
  static Outcome Failed(std::string e) { return {false, std::nullopt, std::move(e)}; }
  static Outcome From(const cv::Status& s) { return s ? Nothing() : Failed(s.message()); }
  static Outcome From(const cv::Result<std::string>& r) { return r ? Text(*r) : Failed(r.error()); }
};

void reply(WebKitScriptMessageReply* reply, JSCContext* context, const Outcome& outcome) {
  if (!outcome.ok) {
    webkit_script_message_reply_return_error_message(reply, outcome.error.c_str());
    return;
  }
  JSCValue* value =
      outcome.value ? jsc_value_new_string(context, outcome.value->c_str()) : jsc_value_new_undefined(context);
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

// The slash ends the origin, so a longer host that merely begins with the same characters does not
// match. A missing view or URI counts as foreign.
bool fromOwnPage(WebKitWebView* view) {
  const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
  const std::string prefix = std::string(kOrigin) + "/";
  return uri && std::string(uri).rfind(prefix, 0) == 0;
}

// An empty optional means the name is not handled here or its arguments do not fit; onMessage then
// tries runOffMain, and if that declines too, the page gets "unknown method".
std::optional<Outcome> runOnMain(App& app, const std::string& method, const json& args) {
  if (method == "SetInMainPage" && args.size() == 1 && args[0].is_boolean()) {
    app.SetInMainPage(args[0].get<bool>());
    return Outcome::Nothing();
  }
  if (method == "QuitApp") {
    app.QuitApp();  // the window closes from the main loop, after this reply
    return Outcome::Nothing();
  }
  if (method == "HideSplash") {
    app.HideSplash();
    return Outcome::Nothing();
  }
  if (method == "Greet" && args.size() == 1 && args[0].is_string())
    return Outcome::Text(app.Greet(args[0].get<std::string>()));
  return std::nullopt;
}

std::optional<std::function<Outcome()>> runOffMain(App& app, const std::string& method, const json& args) {
  if (method == "OpenBackupFolder") return [&app] { return Outcome::From(app.OpenBackupFolder()); };
  // The name is copied into the job, since `args` is gone by the time the worker runs it.
  if (method == "SaveBackupFileAs" && args.size() == 1 && args[0].is_string())
    return [&app, name = args[0].get<std::string>()] { return Outcome::From(app.SaveBackupFileAs(name)); };
  if (method == "SelectBackupFileToImport") return [&app] { return Outcome::From(app.SelectBackupFileToImport()); };
  return std::nullopt;
}

gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* answer, gpointer data) {
  auto* bridge = static_cast<Bridge*>(data);
  JSCContext* context = jsc_value_get_context(message);
  // Only the shell's own pages may reach the bound object.
  if (!fromOwnPage(bridge->view())) {
    reply(answer, context, Outcome::Failed("not allowed"));
    return TRUE;
  }
  char* text = jsc_value_to_string(message);
  // With exceptions off, malformed text yields a discarded value that is no object, so the method
  // stays empty and the call ends as unknown.
  const json call = json::parse(text ? text : "", nullptr, false);
  g_free(text);
  const std::string method =
      call.is_object() && call.value("method", json()).is_string() ? call["method"].get<std::string>() : std::string();
  const json args = call.is_object() && call.value("args", json()).is_array() ? call["args"] : json::array();

  if (auto outcome = runOnMain(bridge->app(), method, args)) {
    reply(answer, context, *outcome);
    return TRUE;
  }
  auto job = runOffMain(bridge->app(), method, args);
  if (!job) {
    reply(answer, context, Outcome::Failed("unknown method: " + method));
    return TRUE;
  }
  // The answer comes after this handler has returned, so the reply and its context need references
  // of their own; `finish` gives them back and must therefore run exactly once.
  webkit_script_message_reply_ref(answer);
  g_object_ref(context);
  auto finish = [answer, context](const Outcome& outcome) {
    // WebKit and the script context are touched on the main thread only, so the worker passes the
    // outcome over instead of replying itself.
    RunOnMain([answer, context, outcome] {
      reply(answer, context, outcome);
      webkit_script_message_reply_unref(answer);
      g_object_unref(context);
    });
  };
  // A refused job never runs, so `finish` is called here to answer the page and release both
  // references.
  if (!bridge->methods().Post([job = std::move(*job), finish] { finish((job)()); }))
    finish(Outcome::Failed("程序正在退出"));
  return TRUE;
}

}  // namespace

Bridge::Bridge(App& app, WorkerPool& methods) : app_(app), methods_(methods) {}

void Bridge::Install(WebKitUserContentManager* manager, WebKitWebView* view) {
  view_ = view;
  const std::string ownPages = std::string(kOrigin) + "/*";
  const char* allow[] = {ownPages.c_str(), nullptr};
  WebKitUserScript* script = webkit_user_script_new(kBridgeScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  // Connected before the channel is registered, so no message can arrive without a listener. The
  // signal's detail after "::" has to equal kBridgeChannel.
  g_signal_connect(manager, "script-message-with-reply-received::cvshell", G_CALLBACK(onMessage), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, kBridgeChannel, nullptr);
}

}  // namespace cv::shell
