/*
 * Drives the request and reply sides of a handler's context through a real engine, without a
 * network. Each test builds a request, and HandleWith passes it to a lambda that checks what the
 * context reads from it or writes a reply. Reply tests then look at the returned Response: status,
 * headers, and a body or the path of a file to send.
 */
#include "framework/http/context.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/http/engine.h"
#include "framework/http/message.h"
#include "framework/http/test_requests.h"
#include "framework/http/writer.h"
#include "support/temp_dir.h"

namespace cv::http {
namespace {

using testing::kMultipartType;
using testing::MakeRequest;
using testing::MultipartBody;

// Runs `inspect` as the handler of POST /in/:id for one request.
Response HandleWith(const Request& request, const std::function<void(Context&)>& inspect) {
  // The checks live inside `inspect`, which runs only if a route matches. A test therefore has to
  // ask for /in/ followed by one segment, with GET or POST, or its checks are never reached.
  Engine engine;
  engine.POST("/in/:id", inspect);
  engine.GET("/in/:id", inspect);
  return engine.Handle(request);
}

TEST(ContextRequestTest, PathQueryHeadersAndClientAddress) {
  // The query holds the awkward forms: a repeated name, an empty value, "+" for a blank and a
  // broken escape. The broken pair is left out without spoiling the others.
  Request request = MakeRequest("GET", "/in/%E5%90%88%20x?a=1&a=2&empty=&name=%E5%BC%A0+%E4%B8%89&bad=%z", "",
                                {{"content-type", "Application/JSON; charset=utf-8"}, {"X-Forwarded-For", "8.8.8.8"}});
  // The forwarded header names a different address. ClientIP has to answer with the connection's
  // own, since a client can write what it likes in that header.
  request.remoteAddr = "127.0.0.1";
  HandleWith(request, [](Context& ctx) {
    EXPECT_EQ(ctx.Path(), "/in/合 x");
    EXPECT_EQ(ctx.FullPath(), "/in/:id");
    // The parameter arrives decoded, so a handler must not decode it again.
    EXPECT_EQ(ctx.Param("id"), "合 x");
    EXPECT_EQ(ctx.Param("missing"), "");
    EXPECT_EQ(ctx.Query("a"), "1");
    EXPECT_EQ(ctx.QueryArray("a"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(ctx.Query("name"), "张 三");
    // Present but empty is not the same as missing; DefaultQuery below fills in only for the
    // missing one.
    EXPECT_EQ(ctx.GetQuery("empty"), std::optional<std::string>(""));
    EXPECT_EQ(ctx.GetQuery("missing"), std::nullopt);
    EXPECT_EQ(ctx.DefaultQuery("missing", "10"), "10");
    EXPECT_EQ(ctx.DefaultQuery("empty", "10"), "");
    EXPECT_FALSE(ctx.QueryValues().contains("bad"));
    // ContentType is lower-cased and cut at the semicolon, ready to compare. GetHeader finds the
    // name in any case but returns the value untouched.
    EXPECT_EQ(ctx.ContentType(), "application/json");
    EXPECT_EQ(ctx.GetHeader("CONTENT-TYPE"), "Application/JSON; charset=utf-8");
    EXPECT_EQ(ctx.ClientIP(), "127.0.0.1");
  });
}

TEST(ContextFormTest, UrlEncodedFieldsAndTheirErrors) {
  Header form{"Content-Type", "application/x-www-form-urlencoded"};
  HandleWith(MakeRequest("POST", "/in/1?q=query", "isTemplate=true&name=%E5%90%88%E5%90%8C&name=2", {form}),
             [](Context& ctx) {
               EXPECT_EQ(ctx.PostForm("isTemplate"), "true");
               EXPECT_EQ(ctx.PostForm("q"), "");  // the query is not a form field
               auto values = ctx.PostFormValues();
               ASSERT_TRUE(values.ok());
               EXPECT_EQ((*values)->at("name"), (std::vector<std::string>{"合同", "2"}));
               EXPECT_FALSE(ctx.FormFile("file").ok());
             });
  // The last escape is cut short, which fails the whole form. Even the sound field `a` then reads
  // as empty or as the default, so only PostFormValues can tell a bad form from a missing field.
  HandleWith(MakeRequest("POST", "/in/1", "a=1&b=%E5%9", {form}), [](Context& ctx) {
    EXPECT_FALSE(ctx.PostFormValues().ok());
    EXPECT_EQ(ctx.PostForm("a"), "");
    EXPECT_EQ(ctx.DefaultPostForm("a", "x"), "x");
  });
  // A body of another type is no error, just a form without fields.
  HandleWith(MakeRequest("POST", "/in/1", R"({"a":1})", {{"Content-Type", "application/json"}}), [](Context& ctx) {
    auto values = ctx.PostFormValues();
    ASSERT_TRUE(values.ok());
    EXPECT_TRUE((*values)->empty());
  });
}

TEST(ContextFormTest, MultipartFieldsAndFiles) {
  // The length is given because the bytes include a zero, where a plain C string would end. The
  // content check below thus proves that binary data survives whole.
  std::string png("\x89PNG\r\n\0\x01", 8);
  HandleWith(MakeRequest("POST", "/in/1", MultipartBody("remark", "头像", "file", "a.png", png), {kMultipartType}),
             [&](Context& ctx) {
               EXPECT_EQ(ctx.PostForm("remark"), "头像");
               auto file = ctx.FormFile("file");
               ASSERT_TRUE(file.ok()) << file.error();
               EXPECT_EQ(file->fileName, "a.png");
               EXPECT_EQ(file->contentType, "image/png");
               EXPECT_EQ(file->content, png);
               auto missing = ctx.FormFile("avatarfile");
               ASSERT_FALSE(missing.ok());
               EXPECT_EQ(missing.error(), "缺少上传文件：avatarfile");
             });

  // One body is empty, the other breaks off before its closing boundary. A file cut short must be
  // refused, not handed over as far as it came.
  const std::string broken[] = {"",
                                "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a\"\r\n\r\ncut"};
  for (const std::string& body : broken) {
    HandleWith(MakeRequest("POST", "/in/1", body, {kMultipartType}), [](Context& ctx) {
      auto file = ctx.FormFile("file");
      ASSERT_FALSE(file.ok());
      EXPECT_NE(file.error().find("上传表单格式错误"), std::string::npos) << file.error();
      EXPECT_FALSE(ctx.PostFormValues().ok());
    });
  }
  // Without a boundary the body cannot be split at all, which has its own message.
  HandleWith(MakeRequest("POST", "/in/1", "x", {{"Content-Type", "multipart/form-data"}}),
             [](Context& ctx) { EXPECT_EQ(ctx.FormFile("file").error(), "上传表单缺少分隔符（boundary）"); });
}

TEST(ContextJsonTest, BodyParsedOnDemandWithClearErrors) {
  HandleWith(MakeRequest("POST", "/in/1", R"({"username":"admin","password":"x"})"), [](Context& ctx) {
    auto json = ctx.JSONBody();
    ASSERT_TRUE(json.ok());
    EXPECT_EQ((*json)["username"], "admin");
    EXPECT_TRUE(ctx.JSONBody().ok());  // a second read sees the whole body again
  });
  struct Case {
    std::string body, error;
  };
  // The cut object is 12 bytes long, so the fault is reported at byte 13, just past the end. A
  // body of blanks counts as empty, and a byte that is not UTF-8 is refused even inside a string.
  const Case cases[] = {
      {"", "请求数据为空"},
      {" \r\n", "请求数据为空"},
      {"{\"username\":", "请求数据不是有效的 JSON：第 13 个字节处有误"},
      {"{\"a\":\"\xff\"}", "请求数据不是有效的 JSON"},
      {"[1,2", "请求数据不是有效的 JSON"},
  };
  for (const Case& c : cases) {
    HandleWith(MakeRequest("POST", "/in/1", c.body), [&](Context& ctx) {
      auto json = ctx.JSONBody();
      ASSERT_FALSE(json.ok()) << c.body;
      // Only the beginning is compared, so the position may follow without being listed in each
      // case.
      EXPECT_TRUE(json.error().starts_with(c.error)) << json.error();
    });
  }
}

TEST(ContextReplyTest, JsonDataHeadersAndStore) {
  Response json = HandleWith(MakeRequest("GET", "/in/1"), [](Context& ctx) {
    ctx.Set("user", std::string("admin"));
    EXPECT_EQ(*ctx.GetAs<std::string>("user"), "admin");
    // Asking for the wrong type gives null and does not convert, so a caller has to check the
    // pointer before using it.
    EXPECT_EQ(ctx.GetAs<int>("user"), nullptr);
    EXPECT_EQ(ctx.Get("none"), nullptr);
    ctx.Header("X-Drop", "1");
    // The empty value undoes the line above: the header reads as empty in the reply.
    ctx.Header("X-Drop", "");
    ctx.JSON(200, {{"msg", "bad \xff byte"}, {"code", 200}});
  });
  EXPECT_EQ(json.status, 200);
  EXPECT_EQ(json.HeaderValue("Content-Type"), "application/json; charset=utf-8");
  // Keys come out sorted, whatever order the handler gave. The bad byte becomes U+FFFD, because
  // the reply must still go out when stored text is damaged.
  EXPECT_EQ(json.body, "{\"code\":200,\"msg\":\"bad \xEF\xBF\xBD byte\"}");
  EXPECT_EQ(json.HeaderValue("X-Drop"), "");

  Response data = HandleWith(MakeRequest("GET", "/in/1"), [](Context& ctx) { ctx.Data(201, "image/png", "png"); });
  EXPECT_EQ(data.status, 201);
  EXPECT_EQ(data.HeaderValue("Content-Type"), "image/png");
  EXPECT_EQ(data.body, "png");
}

TEST(ContextReplyTest, FileStreamsRegularFilesOnly) {
  cv::testing::TempDir folder;
  std::string file = folder.Write("导出.xlsx", "cells").string();
  Response sent = HandleWith(MakeRequest("GET", "/in/1"), [&](Context& ctx) {
    // The name shown to the user is separate from the path on disk, and `true` asks for the file
    // to be deleted afterwards.
    ctx.File(file, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "合同\"列表\".xlsx", true);
  });
  EXPECT_EQ(sent.status, 200);
  // The reply carries the path and not the content.
  EXPECT_EQ(sent.bodyFile, file);
  EXPECT_TRUE(sent.deleteFileAfter);
  // The plain name puts an underscore for each of the four Chinese characters and both quotes, six
  // in all, so a quote cannot end the header value early. The second form keeps the real name,
  // percent-encoded as UTF-8.
  EXPECT_EQ(sent.HeaderValue("Content-Disposition"),
            "attachment; filename=\"______.xlsx\"; "
            "filename*=UTF-8''%E5%90%88%E5%90%8C%22%E5%88%97%E8%A1%A8%22.xlsx");

  // A folder exists but is no regular file, so it gets the same 404 as a missing path.
  for (std::string path : {folder.path().string(), (folder.path() / "missing.pdf").string()}) {
    Response missing =
        HandleWith(MakeRequest("GET", "/in/1"), [&](Context& ctx) { ctx.File(path, "application/pdf", "", false); });
    EXPECT_EQ(missing.status, 404) << path;
    EXPECT_EQ(missing.bodyFile, "");
    EXPECT_EQ(missing.body, kNotFoundBody);
  }
}

// A writer in front of the default one, as the log middleware installs it.
class UpperCaseWriter : public MessageWriter {
 public:
  // The base class needs a response of its own, so it gets a spare one; the bytes go to `inner`.
  explicit UpperCaseWriter(Writer& inner, Response& scratch) : MessageWriter(scratch), inner_(inner) {}
  void Write(std::string_view bytes) override {
    std::string upper(bytes);
    // toupper is undefined for negative values, which a plain char can hold for bytes above 0x7F.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    inner_.Write(upper);
  }

 private:
  // Held by reference, so the wrapped writer has to outlive this one.
  Writer& inner_;
};

TEST(ContextReplyTest, AnInstalledWriterSeesEveryLaterWrite) {
  Response scratch;
  Response reply = HandleWith(MakeRequest("GET", "/in/1"), [&](Context& ctx) {
    // ctx.writer() is read before the new writer is installed, so the wrapper gets the default one
    // and not itself.
    ctx.SetWriter(std::make_shared<UpperCaseWriter>(ctx.writer(), scratch));
    // WriteString has to go through the overridden Write, or the text would land in `scratch` and
    // the reply stay empty.
    ctx.writer().WriteString("shouted");
  });
  EXPECT_EQ(reply.body, "SHOUTED");
}

}  // namespace
}  // namespace cv::http
