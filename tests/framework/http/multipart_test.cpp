/*
 * Feeds hand-written header values and bodies to ParseMediaType and ParseMultipart and compares
 * what comes out. The good bodies show how parts are sorted into text fields and files and that
 * content passes byte for byte. The broken ones must give an error, not a partial form.
 */
#include "framework/http/multipart.h"

#include <gtest/gtest.h>

#include "framework/http/media_type.h"
#include "framework/http/test_requests.h"

namespace cv::http {

TEST(MediaTypeTest, ReadsTypeAndParameters) {
  // Type and parameter names come out in lower case, quoted values are unescaped, and a parameter
  // without "=" is dropped while "x=" stays as empty.
  MediaType type = ParseMediaType(" Multipart/Form-Data ; Boundary=\"a b\\\"c\"; charset=utf-8;broken;x=");
  EXPECT_EQ(type.type, "multipart/form-data");
  EXPECT_EQ(type.params["boundary"], "a b\"c");
  EXPECT_EQ(type.params["charset"], "utf-8");
  EXPECT_EQ(type.params["x"], "");
  EXPECT_FALSE(type.params.contains("broken"));
  EXPECT_EQ(ParseMediaType("").type, "");
}

TEST(MultipartTest, SplitsFieldsAndFilesKeepingBytes) {
  // The length of 17 is given because the bytes hold a NUL. The tail "\r\n--XyZx" looks like a
  // delimiter but runs on, so it must stay content.
  std::string binary("\x89PNG\r\n\x1a\n\0\r\n--XyZx", 17);
  std::string body = testing::MultipartBody("remark", "备注\r\n第二行", "file", "C:\\Users\\me\\头像.png", binary);
  auto form = ParseMultipart(body, "XyZ");
  ASSERT_TRUE(form.ok()) << form.error();
  EXPECT_EQ(form->fields["remark"], (std::vector<std::string>{"备注\r\n第二行"}));
  ASSERT_EQ(form->files.size(), 1u);
  EXPECT_EQ(form->files[0].fieldName, "file");
  EXPECT_EQ(form->files[0].fileName, "头像.png");
  EXPECT_EQ(form->files[0].contentType, "image/png");
  EXPECT_EQ(form->files[0].content, binary);
}

TEST(MultipartTest, PreambleEmptyFileNameAndNamelessParts) {
  // An empty filename makes the part a text field, a part without a name is dropped, and
  // "../../x.txt" is cut to its last component.
  std::string body =
      "preamble\r\n--b\r\nContent-Disposition: form-data; name=\"file\"; filename=\"\"\r\n\r\n\r\n"
      "--b\r\nContent-Disposition: form-data\r\n\r\nignored\r\n"
      "--b\r\ncontent-disposition: form-data; name=\"f\"; filename=\"../../x.txt\"\r\n\r\nplain\r\n--b--";
  auto form = ParseMultipart(body, "b");
  ASSERT_TRUE(form.ok()) << form.error();
  EXPECT_EQ(form->fields["file"], (std::vector<std::string>{""}));
  ASSERT_EQ(form->files.size(), 1u);
  EXPECT_EQ(form->files[0].fileName, "x.txt");
  EXPECT_EQ(form->files[0].contentType, "");
}

TEST(MultipartTest, BrokenBodiesAreErrors) {
  const std::string cases[] = {
      "",
      "no delimiter at all",
      "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\nvalue without end",
      "--b\r\nContent-Disposition: form-data; name=\"a\"\r\nno blank line",
      "--b\r\nheader without colon\r\n\r\nx\r\n--b--",
      "--bjunk\r\n",
      "--b",
  };
  for (const std::string& body : cases) EXPECT_FALSE(ParseMultipart(body, "b").ok()) << body;
  EXPECT_FALSE(ParseMultipart("--\r\n--", "").ok());
}

}  // namespace cv::http
