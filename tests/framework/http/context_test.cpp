/*
 * Sends hand-built requests through a real Engine, with no socket, and checks both what a
 * handler's Context reads from the request and the Response that comes back. Most tests go through
 * HandleWith, which builds a fresh engine for each request, so routes and stored values do not
 * carry over. Expectations about the request run inside the handler and those about the reply run
 * on the returned Response. The inner ones run only when the route matches, so a request given to
 * HandleWith must keep the /in/:id shape and use GET or POST.
 */
#include "framework/http/context.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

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
  Engine engine;
  engine.POST("/in/:id", inspect);
  engine.GET("/in/:id", inspect);
  return engine.Handle(request);
}

TEST(ContextRequestTest, PathQueryHeadersAndClientAddress) {
  // Both the path and the query carry percent escapes, but "+" stands for a space only in the
  // query. The last pair, bad=%z, is a malformed escape.
  Request request = MakeRequest("GET", "/in/%E5%90%88%20x?a=1&a=2&empty=&name=%E5%BC%A0+%E4%B8%89&bad=%z", "",
                                {{"content-type", "Application/JSON; charset=utf-8"}, {"X-Forwarded-For", "8.8.8.8"}});
  request.remoteAddr = "127.0.0.1";
  HandleWith(request, [](Context& ctx) {
    EXPECT_EQ(ctx.Path(), "/in/合 x");
    EXPECT_EQ(ctx.FullPath(), "/in/:id");
    EXPECT_EQ(ctx.Param("id"), "合 x");
    EXPECT_EQ(ctx.Param("missing"), "");
    EXPECT_EQ(ctx.Query("a"), "1");
    EXPECT_EQ(ctx.QueryArray("a"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(ctx.Query("name"), "张 三");
    // A parameter that is present but empty differs from a missing one: GetQuery gives "" against
    // nullopt, and DefaultQuery falls back only for the missing one.
    EXPECT_EQ(ctx.GetQuery("empty"), std::optional<std::string>(""));
    EXPECT_EQ(ctx.GetQuery("missing"), std::nullopt);
    EXPECT_EQ(ctx.DefaultQuery("missing", "10"), "10");
    EXPECT_EQ(ctx.DefaultQuery("empty", "10"), "");
    // A pair that cannot be decoded is left out, while the other pairs stay readable.
    EXPECT_FALSE(ctx.QueryValues().contains("bad"));
    // ContentType lower-cases the value and cuts the parameters off; GetHeader returns it as sent
    // and ignores case only in the header's name.
    EXPECT_EQ(ctx.ContentType(), "application/json");
    EXPECT_EQ(ctx.GetHeader("CONTENT-TYPE"), "Application/JSON; charset=utf-8");
    // The connection's own address counts, not X-Forwarded-For, which a client can fill in as it
    // likes.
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
  // The escape %E5%9 is cut short. Unlike in a query, one bad field fails the whole form, so even
  // the well-formed "a" reads as empty and its default is used.
  HandleWith(MakeRequest("POST", "/in/1", "a=1&b=%E5%9", {form}), [](Context& ctx) {
    EXPECT_FALSE(ctx.PostFormValues().ok());
    EXPECT_EQ(ctx.PostForm("a"), "");
    EXPECT_EQ(ctx.DefaultPostForm("a", "x"), "x");
  });
  // A body of another content type is no error for the form readers: it gives an empty set of
  // fields.
  HandleWith(MakeRequest("POST", "/in/1", R"({"a":1})", {{"Content-Type", "application/json"}}), [](Context& ctx) {
    auto values = ctx.PostFormValues();
    ASSERT_TRUE(values.ok());
    EXPECT_TRUE((*values)->empty());
  });
}

TEST(ContextFormTest, MultipartFieldsAndFiles) {
  // The length is passed because the bytes hold a NUL, at which a plain literal would end;
  // comparing the content below then proves that it is carried through.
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

  // An empty body, and a part that breaks off with no closing boundary. Both must fail the file
  // lookup and the plain fields alike.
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
  // With no boundary parameter the body cannot be split at all, which has its own message.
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
  // A body of white space alone counts as empty. The cut-off object is 12 bytes long, so its error
  // is reported at byte 13, just past the end. The byte \xff is not valid UTF-8, so that string is
  // refused too.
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
      // Only the start is compared, so the last two cases leave open what follows the message.
      EXPECT_TRUE(json.error().starts_with(c.error)) << json.error();
    });
  }
}

TEST(ContextReplyTest, JsonDataHeadersAndStore) {
  Response json = HandleWith(MakeRequest("GET", "/in/1"), [](Context& ctx) {
    ctx.Set("user", std::string("admin"));
    EXPECT_EQ(*ctx.GetAs<std::string>("user"), "admin");
    // The type must match the stored one: a string asked for as an int gives a null pointer, not a
    // conversion.
    EXPECT_EQ(ctx.GetAs<int>("user"), nullptr);
    EXPECT_EQ(ctx.Get("none"), nullptr);
    ctx.Header("X-Drop", "1");
    // The later call wins, so X-Drop reads as empty in the reply.
    ctx.Header("X-Drop", "");
    // A stray byte must not make the reply fail: it goes out as U+FFFD, the bytes EF BF BD. The
    // keys come out sorted, "code" before "msg".
    ctx.JSON(200, {{"msg", "bad \xff byte"}, {"code", 200}});
  });
  EXPECT_EQ(json.status, 200);
  EXPECT_EQ(json.HeaderValue("Content-Type"), "application/json; charset=utf-8");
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
    ctx.File(file, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "合同\"列表\".xlsx", true);
  });
  EXPECT_EQ(sent.status, 200);
  // The reply names the file instead of holding its content, so whoever sends it has to read the
  // file and honour deleteFileAfter.
  EXPECT_EQ(sent.bodyFile, file);
  EXPECT_TRUE(sent.deleteFileAfter);
  // The plain filename gets one underscore for each non-ASCII character or quote, six here, so the
  // quotes cannot end the value early. The real name travels percent-encoded in filename*.
  EXPECT_EQ(sent.HeaderValue("Content-Disposition"),
            "attachment; filename=\"______.xlsx\"; "
            "filename*=UTF-8''%E5%90%88%E5%90%8C%22%E5%88%97%E8%A1%A8%22.xlsx");

  // A folder and a missing path give the same 404, with the body set and no file named.
  for (std::string path : {folder.path().string(), (folder.path() / "missing.pdf").string()}) {
    Response missing =
        HandleWith(MakeRequest("GET", "/in/1"), [&](Context& ctx) { ctx.File(path, "application/pdf", "", false); });
    EXPECT_EQ(missing.status, 404) << path;
    EXPECT_EQ(missing.bodyFile, "");
    EXPECT_EQ(missing.body, kNotFoundBody);
  }
}

// A kept file answers the request's Range and If-Modified-Since; its Last-Modified and
// Content-Range tell the client what it got.
TEST(ContextReplyTest, FileAnswersRangesAndConditions) {
  cv::testing::TempDir folder;
  std::string file = folder.Write("a.bin", "0123456789").string();
  // A fixed whole second makes Last-Modified a known string; HTTP dates carry no fractions.
  std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::from_sys(
                                             std::chrono::sys_seconds(std::chrono::seconds(784111777))));
  // As If-Modified-Since, this date or a later one gives 304, a second earlier gives 200, and an
  // unreadable date is ignored. As If-Range, a different date, even a later one, gives the whole
  // file.
  const std::string modified = "Sun, 06 Nov 1994 08:49:37 GMT";
  struct Case {
    std::string method;
    std::vector<Header> headers;
    int status;
    // Offset and length, not first and last byte: bytes=2-4 is {2, 3}.
    std::optional<ByteRange> part;
    std::string contentRange;
  };
  // The file has 10 bytes, so the last offset is 9. An end past it is clamped: 5-99 becomes 5-9,
  // five bytes, and a suffix of 40 becomes all ten. A start at 10 or beyond, even one too large
  // for an integer, gives 416, as does a suffix of 0. HEAD ignores Range.
  const Case cases[] = {
      {"GET", {}, 200, std::nullopt, ""},
      {"GET", {{"Range", "bytes=2-4"}}, 206, ByteRange{2, 3}, "bytes 2-4/10"},
      {"GET", {{"Range", "bytes=7-"}}, 206, ByteRange{7, 3}, "bytes 7-9/10"},
      {"GET", {{"Range", "bytes=-4"}}, 206, ByteRange{6, 4}, "bytes 6-9/10"},
      {"GET", {{"Range", "bytes=-40"}}, 206, ByteRange{0, 10}, "bytes 0-9/10"},
      {"GET", {{"Range", "bytes=5-99"}}, 206, ByteRange{5, 5}, "bytes 5-9/10"},
      {"GET", {{"Range", "bytes=10-"}}, 416, std::nullopt, "bytes */10"},
      {"GET", {{"Range", "bytes=99999999999999999999999-"}}, 416, std::nullopt, "bytes */10"},
      {"GET", {{"Range", "bytes=-0"}}, 416, std::nullopt, "bytes */10"},
      // Several ranges, another unit or a malformed one: the whole file.
      {"GET", {{"Range", "bytes=0-1,4-5"}}, 200, std::nullopt, ""},
      {"GET", {{"Range", "items=0-1"}}, 200, std::nullopt, ""},
      {"GET", {{"Range", "bytes=4-2"}}, 200, std::nullopt, ""},
      {"GET", {{"Range", "bytes=x-2"}}, 200, std::nullopt, ""},
      {"GET", {{"Range", "bytes=2-4"}, {"If-Range", modified}}, 206, ByteRange{2, 3}, "bytes 2-4/10"},
      {"GET", {{"Range", "bytes=2-4"}, {"If-Range", "Mon, 07 Nov 1994 08:49:37 GMT"}}, 200, std::nullopt, ""},
      {"HEAD", {{"Range", "bytes=2-4"}}, 200, std::nullopt, ""},
      {"GET", {{"If-Modified-Since", modified}}, 304, std::nullopt, ""},
      {"HEAD", {{"If-Modified-Since", "Mon, 07 Nov 1994 08:49:37 GMT"}}, 304, std::nullopt, ""},
      {"GET", {{"If-Modified-Since", "Sun, 06 Nov 1994 08:49:36 GMT"}}, 200, std::nullopt, ""},
      {"GET", {{"If-Modified-Since", "yesterday"}}, 200, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    std::string name = c.method + " " + (c.headers.empty() ? "" : c.headers[0].value);
    // HandleWith has no HEAD route, so this test registers its own.
    Engine engine;
    auto serve = [&](Context& ctx) { ctx.File(file, "application/pdf", "", false); };
    engine.GET("/f", serve);
    engine.HEAD("/f", serve);
    Response sent = engine.Handle(MakeRequest(c.method, "/f", "", c.headers));
    EXPECT_EQ(sent.status, c.status) << name;
    EXPECT_EQ(sent.HeaderValue("Last-Modified"), modified) << name;
    EXPECT_EQ(sent.HeaderValue("Content-Range"), c.contentRange) << name;
    // Only 200 and 206 carry the file; 304 and 416 must leave it unset.
    EXPECT_EQ(sent.bodyFile, c.status == 200 || c.status == 206 ? file : "") << name;
    EXPECT_EQ(sent.bodyFileRange.has_value(), c.part.has_value()) << name;
    // When just one side has a range, the check above has already failed, and reading the empty
    // one would be undefined.
    if (c.part && sent.bodyFileRange) {
      EXPECT_EQ(sent.bodyFileRange->offset, c.part->offset) << name;
      EXPECT_EQ(sent.bodyFileRange->length, c.part->length) << name;
    }
    if (c.status == 206) {
      EXPECT_EQ(sent.HeaderValue("Content-Type"), "application/pdf") << name;
    }
  }
}

// An export is deleted once sent: it goes whole, whatever the request asks.
TEST(ContextReplyTest, AFileSentOnceIgnoresRangesAndConditions) {
  cv::testing::TempDir folder;
  std::string file = folder.Write("export.xlsx", "0123456789").string();
  // For a kept file the range would give 206 and the future date 304. The final true, delete after
  // sending, switches both off, since the client could not fetch the rest later.
  Response sent = HandleWith(
      MakeRequest("GET", "/in/1", "", {{"Range", "bytes=2-4"}, {"If-Modified-Since", "Fri, 01 Jan 2100 00:00:00 GMT"}}),
      [&](Context& ctx) { ctx.File(file, "application/octet-stream", "x.xlsx", true); });
  EXPECT_EQ(sent.status, 200);
  EXPECT_FALSE(sent.bodyFileRange);
  EXPECT_TRUE(sent.deleteFileAfter);
}

// A writer in front of the default one, as the log middleware installs it.
class UpperCaseWriter : public MessageWriter {
 public:
  // The base class needs a Response, but Write is overridden to pass its bytes to inner, so the
  // text does not go to scratch.
  explicit UpperCaseWriter(Writer& inner, Response& scratch) : MessageWriter(scratch), inner_(inner) {}
  void Write(std::string_view bytes) override {
    std::string upper(bytes);
    // The cast to unsigned char matters: toupper is undefined for negative values, which bytes
    // above 0x7F can be where char is signed.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    inner_.Write(upper);
  }

 private:
  // Not owned: the wrapped writer must outlive this one.
  Writer& inner_;
};

TEST(ContextReplyTest, AnInstalledWriterSeesEveryLaterWrite) {
  Response scratch;
  Response reply = HandleWith(MakeRequest("GET", "/in/1"), [&](Context& ctx) {
    // The argument is evaluated before SetWriter runs, so the new writer wraps the earlier one and
    // not itself.
    ctx.SetWriter(std::make_shared<UpperCaseWriter>(ctx.writer(), scratch));
    ctx.writer().WriteString("shouted");
  });
  EXPECT_EQ(reply.body, "SHOUTED");
}

}  // namespace
}  // namespace cv::http
