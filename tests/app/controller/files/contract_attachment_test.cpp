/*
 * Follows contract attachments from upload to removal: a file is uploaded into a temporary folder,
 * moved into the Contract folder when a contract is saved, listed by contract, and deleted with
 * its last row. The fixture wraps these API calls, and the tests compare replies with the rows and
 * files they leave behind. A file may be shared by several contracts through their rows, so
 * removal depends on what the table still holds. The last tests call the function that builds
 * stored names directly, with a fixed time.
 */
#include <filesystem>
#include <fstream>
#include <regex>

#include "app/api_fixture.h"
#include "app/service/files/contract_attachment_upload.h"

namespace cv::controller::files {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The complete failure reply, compared as a whole, so an extra key would also fail.
json Fails(const std::string& msg) { return {{"code", 500}, {"msg", msg}}; }

// A file that cannot be opened reads as an empty string. Comparisons against non-empty text
// therefore also prove that the file exists.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ContractAttachmentTest : public testing::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    LoginAsAdmin();
  }
  fs::path UpFiles() const { return dir_.path() / "upFiles"; }
  fs::path Temp() const { return dir_.path() / "tempPic"; }

  // Builds the multipart body by hand, with the file in a part named "file". The boundary XyZ has
  // to agree with the one in the request's content type, or the part is not found.
  json UploadPart(const std::string& name, const std::string& content) {
    std::string body = "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + name +
                       "\"\r\nContent-Type: application/pdf\r\n\r\n" + content + "\r\n--XyZ--\r\n";
    return json::parse(
        Call("POST", "/api/files/contract/uploadAttachment", body, {http::testing::kMultipartType}).body);
  }
  // The same endpoint also takes a JSON body, with the content as base64 text.
  json UploadJson(const json& body) { return CallJson("POST", "/api/files/contract/uploadAttachment", body.dump()); }
  // An uploaded file's url.
  std::string Uploaded(const std::string& name, const std::string& content) {
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
    // upload the caller gets an empty url.
    auto reply = UploadPart(name, content);
    EXPECT_EQ(reply["code"], 200) << reply;
    return reply.value("url", "");
  }
  // Without a slash, find_last_of returns npos, and adding 1 wraps to 0, so the whole text is
  // returned.
  static std::string NameOf(const std::string& url) { return url.substr(url.find_last_of('/') + 1); }

  // Fields in extra replace the default ones of the same name, and new ones are added.
  json Create(const std::string& htbh, const json& extra = json::object()) {
    json body = {{"htbh", htbh}, {"htmc", htbh + "名称"}};
    body.update(extra);
    return CallJson("POST", "/api/files/contract/addContract", body.dump());
  }
  static int64_t IdOf(const std::string& htbh) { return Number("SELECT id FROM contract WHERE htbh = ?", {htbh}); }
  json Attachments(int64_t contractId) {
    return CallJson("GET", "/api/files/contract/attachments/" + std::to_string(contractId));
  }
};

TEST_F(ContractAttachmentTest, UploadsWaitInTheTemporaryFolder) {
  auto reply = UploadPart("合同扫描件.pdf", "PDF-1");
  ASSERT_EQ(reply["code"], 200) << reply;
  EXPECT_EQ(reply["fileName"], "合同扫描件.pdf");
  std::string url = reply["url"];
  // The stored name is the base, a 14-digit time, eight hex digits and the extension. The time
  // alone cannot separate two uploads in one second; the hex part does.
  EXPECT_TRUE(std::regex_match(url, std::regex("tempPic/合同扫描件_[0-9]{14}_[0-9a-f]{8}\\.pdf"))) << url;
  EXPECT_EQ(ReadFile(Temp() / NameOf(url)), "PDF-1");
  EXPECT_NE(Uploaded("合同扫描件.pdf", "PDF-1"), url);  // same second, another name

  // base64, bare or behind a data-URL prefix; the name's folder part and bad characters go
  auto plain = UploadJson({{"fileName", "a/b\\c:d?.txt"}, {"content", " SGVsbG8= "}});
  auto dataUrl = UploadJson({{"fileName", "c.txt"}, {"content", "data:text/plain;base64,SGVsbG8="}});
  ASSERT_EQ(plain["code"], 200) << plain;
  // The part after the last separator is "c:d?.txt". The colon and question mark become
  // underscores, giving "c_d_", and the one before the time makes "c_d__".
  EXPECT_TRUE(NameOf(plain["url"]).starts_with("c_d__")) << plain["url"];
  // The reply returns the name as it was sent; only the stored name is changed.
  EXPECT_EQ(plain["fileName"], "a/b\\c:d?.txt");
  EXPECT_EQ(ReadFile(Temp() / NameOf(plain["url"])), "Hello");
  EXPECT_EQ(ReadFile(Temp() / NameOf(dataUrl["url"])), "Hello");
  // Only the last suffix counts as the extension, so the time goes between ".tar" and ".gz".
  auto archive = UploadJson({{"fileName", "archive.tar.gz"}, {"content", "SGk="}});
  EXPECT_TRUE(std::regex_match(NameOf(archive["url"]), std::regex("archive\\.tar_[0-9]{14}_[0-9a-f]{8}\\.gz")));

  // A dot at the very end, or one in the folder part only, gives no extension. In the content,
  // "SGk" lacks its padding and "S=Gk" has it in the middle, and both are refused.
  struct Case {
    json body;
    std::string msg;
  } cases[] = {
      {{{"fileName", "readme"}, {"content", "SGk="}}, "文件缺少后缀"},
      {{{"fileName", "report."}, {"content", "SGk="}}, "文件缺少后缀"},
      {{{"fileName", "dir.d/readme"}, {"content", "SGk="}}, "文件缺少后缀"},
      {{{"fileName", "a.txt"}, {"content", ""}}, "上传失败：文件内容为空"},
      {{{"fileName", "a.txt"}, {"content", "SGk"}}, "上传失败：文件内容解码失败"},
      {{{"fileName", "a.txt"}, {"content", "S=Gk"}}, "上传失败：文件内容解码失败"},
      {{{"fileName", 5}, {"content", "SGk="}}, "上传失败：无法解析请求(fileName: 应为文本)"},
  };
  for (const auto& c : cases) EXPECT_EQ(UploadJson(c.body), Fails(c.msg)) << c.body;
  EXPECT_TRUE(
      CallJson("POST", "/api/files/contract/uploadAttachment", "nonsense")["msg"].get<std::string>().starts_with(
          "上传失败：无法解析请求("));
  // Neither the accepted nor the refused uploads leave a row in the operation log.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log"), 0);
}

TEST_F(ContractAttachmentTest, SavingMovesUploadsAndACopyKeepsTheFiles) {
  std::string first = Uploaded("一.pdf", "1"), second = Uploaded("二.pdf", "2");
  // The second entry has no name, only a url, and is accepted like the first.
  ASSERT_EQ(Create("HT-A", {{"fileList", {{{"url", first}, {"name", "一.pdf"}}, {{"url", second}}}}}),
            json({{"code", 200}, {"msg", "成功"}}));
  int64_t a = IdOf("HT-A");
  fs::path contractFolder = UpFiles() / "Contract";
  EXPECT_EQ(ReadFile(contractFolder / NameOf(first)), "1");
  // The upload is moved and not copied, so nothing stays behind in the temporary folder.
  EXPECT_FALSE(fs::exists(Temp() / NameOf(first)));
  auto rows = Attachments(a);
  ASSERT_EQ(rows["data"].size(), 2u) << rows;
  EXPECT_EQ(rows["data"][0]["FilePath"], "/upFiles/Contract/" + NameOf(first));
  EXPECT_EQ(rows["data"][0]["ContractId"], a);
  // A contract id that does not exist gives a successful empty list, not an error.
  EXPECT_EQ(Attachments(99999), json({{"code", 200}, {"msg", "成功"}, {"data", json::array()}}));

  // The copy records the first file without copying it; the empty entry is skipped.
  std::string firstPath = rows["data"][0]["FilePath"];
  ASSERT_EQ(Create("HT-COPY", {{"existingAttachments", {"", firstPath}}})["code"], 200);
  int64_t copy = IdOf("HT-COPY");
  ASSERT_EQ(Attachments(copy)["data"].size(), 1u);

  // The original goes: its second file with it, the shared one stays for the copy.
  ASSERT_EQ(CallJson("DELETE", "/api/files/contract/" + std::to_string(a))["code"], 200);
  EXPECT_TRUE(fs::exists(contractFolder / NameOf(first)));
  EXPECT_FALSE(fs::exists(contractFolder / NameOf(second)));

  int64_t rowId = Attachments(copy)["data"][0]["ID"];
  // This is now the last row that names the shared file, so deleting it removes the file too.
  // Earlier, with two rows, the file had to stay.
  EXPECT_EQ(CallJson("DELETE", "/api/files/contract/attachments/" + std::to_string(rowId)),
            json({{"code", 200}, {"msg", "成功"}}));
  EXPECT_FALSE(fs::exists(contractFolder / NameOf(first)));
  // Repeating the deletion reports an error, as the row is gone.
  EXPECT_EQ(CallJson("DELETE", "/api/files/contract/attachments/" + std::to_string(rowId)), Fails("附件不存在"));
  // a row whose file is already gone still goes
  Exec("INSERT INTO contract_attachments (contract_id, file_path) VALUES (?, '/upFiles/Contract/gone.pdf')", {copy});
  EXPECT_EQ(CallJson("DELETE", "/api/files/contract/attachments/" +
                                   std::to_string(Number("SELECT max(id) FROM contract_attachments")))["code"],
            200);
  // None of the attachment deletions above is logged under a title that mentions attachments.
  EXPECT_EQ(Number("SELECT count(*) FROM sys_oper_log WHERE title LIKE '%附件%'"), 0);
}

TEST_F(ContractAttachmentTest, AFailedMoveSaysTheContractWasSaved) {
  std::string first = Uploaded("一.pdf", "1"), third = Uploaded("三.pdf", "3");
  // The broken entry stands between two good ones, so the test shows what happens to those before
  // and after it.
  json files = {{{"url", first}}, {{"url", "tempPic/gone.pdf"}}, {{"url", third}}};
  std::string missing = (Temp() / "gone.pdf").string();
  EXPECT_EQ(Create("HT-A", {{"fileList", files}}),
            Fails("合同已保存，附件 tempPic/gone.pdf 未能保存: 附件源文件不存在(可能上传后已被清理): " + missing));
  int64_t a = IdOf("HT-A");
  // A failed move does not undo the contract. The first attachment is recorded, the work stops at
  // the broken one, and the third upload waits in the temporary folder for another try.
  EXPECT_GT(a, 0);
  EXPECT_EQ(Attachments(a)["data"].size(), 1u);
  EXPECT_TRUE(fs::exists(Temp() / NameOf(third)));

  // The update tells the same; a row that cannot be written fails it and leaves the upload.
  EXPECT_EQ(CallJson("POST", "/api/files/contract/updateContract",
                     json({{"id", a}, {"htbh", "HT-A"}, {"fileList", {{{"url", ".."}}}}}).dump())["msg"],
            "合同已保存，附件 .. 未能保存: 附件源文件不存在(可能上传后已被清理): " + (Temp() / "..").string());
  // The trigger refuses new attachment rows, which makes the database step fail while the uploaded
  // file itself is fine.
  Exec("CREATE TRIGGER no_rows BEFORE INSERT ON contract_attachments BEGIN SELECT RAISE(ABORT, 'refused'); END");
  auto reply = CallJson("POST", "/api/files/contract/updateContract",
                        json({{"id", a}, {"htbh", "HT-A"}, {"fileList", {{{"url", third}}}}}).dump());
  EXPECT_EQ(reply["msg"], "合同已保存，附件 " + third + " 未能保存: 插入数据库失败: refused") << reply;
  // After the failed insert the file must be in the temporary folder and not in Contract.
  // Otherwise it would lie there with no row, and the upload could not be saved again.
  EXPECT_TRUE(fs::exists(Temp() / NameOf(third)));
  EXPECT_FALSE(fs::exists(UpFiles() / "Contract" / NameOf(third)));
}

TEST_F(ContractAttachmentTest, ForgedPathsTouchNothingOutsideTheContractFolder) {
  dir_.Write("upFiles/avatar/face.png", "face");
  dir_.Write("upFiles/backup/db.bak", "backup");
  dir_.Write("upFiles/Contract/sub/deep.pdf", "deep");
  dir_.Write("upFiles/Contract/unrecorded.pdf", "free");
  dir_.Write("upFiles/Contract/other.pdf", "other");
  ASSERT_EQ(Create("HT-OTHER")["code"], 200);
  int64_t other = IdOf("HT-OTHER");
  // Inserted directly into the table, so the delete further down meets stored paths that the API
  // refuses to record.
  for (const char* path : {"/upFiles/avatar/face.png", "/upFiles/backup/db.bak", "/upFiles/Contract/../avatar/face.png",
                           "/upFiles/Contract/sub/deep.pdf", "/upFiles/Contract/other.pdf"})
    Exec("INSERT INTO contract_attachments (contract_id, file_path) VALUES (?, ?)", {other, path});

  // A copy records only paths of the Contract folder that a row holds.
  for (const char* path :
       {"/upFiles/avatar/face.png", "/upFiles/backup/db.bak", "/upFiles/Contract/../avatar/face.png",
        "/upFiles/Contract/sub/deep.pdf", "/upFiles/Contract/unrecorded.pdf", "upFiles/Contract/other.pdf"}) {
    // The list starts with a valid path, so the failure is due to the second one. The unrecorded
    // file has no row, and the last path lacks its leading slash, so it matches no row.
    EXPECT_EQ(Create("HT-COPY", {{"existingAttachments", {"/upFiles/Contract/other.pdf", path}}}),
              Fails(std::string("已有附件不存在或路径不合法: ") + path));
  }
  // Unlike a failed move, a bad existing path is refused before the contract is saved, and the
  // valid first path does not change that.
  EXPECT_EQ(Number("SELECT count(*) FROM contract WHERE htbh = 'HT-COPY'"), 0);
  // An upload url cannot reach another contract's file.
  EXPECT_EQ(Create("HT-URL", {{"fileList", {{{"url", "tempPic/../upFiles/Contract/other.pdf"}}}}})["code"], 500);
  EXPECT_EQ(ReadFile(UpFiles() / "Contract" / "other.pdf"), "other");

  // The link itself lies in the Contract folder but leads to the avatar, so checking the folder in
  // the path's text alone would not be enough.
  fs::create_symlink(UpFiles() / "avatar" / "face.png", UpFiles() / "Contract" / "link.png");
  Exec("INSERT INTO contract_attachments (contract_id, file_path) VALUES (?, '/upFiles/Contract/link.png')", {other});
  ASSERT_EQ(CallJson("DELETE", "/api/files/contract/" + std::to_string(other))["code"], 200);
  // The rows go whatever their paths say. Only the removal of files is restricted.
  EXPECT_EQ(Number("SELECT count(*) FROM contract_attachments"), 0);
  EXPECT_EQ(ReadFile(UpFiles() / "avatar" / "face.png"), "face");
  EXPECT_EQ(ReadFile(UpFiles() / "backup" / "db.bak"), "backup");
  EXPECT_EQ(ReadFile(UpFiles() / "Contract" / "sub" / "deep.pdf"), "deep");
  // The link is left in place, and its target is untouched as well.
  EXPECT_TRUE(fs::is_symlink(UpFiles() / "Contract" / "link.png"));
  EXPECT_FALSE(fs::exists(UpFiles() / "Contract" / "other.pdf"));  // its own file, no row left
  EXPECT_EQ(ReadFile(UpFiles() / "Contract" / "unrecorded.pdf"), "free");
}

TEST_F(ContractAttachmentTest, AFailedReadIsNoEmptyList) {
  Exec("DROP TABLE contract_attachments");
  // With the table gone, the query fails. Reporting an empty list would tell the user that the
  // contract has no attachments.
  EXPECT_EQ(Attachments(1)["code"], 500);
  EXPECT_EQ(CallJson("DELETE", "/api/files/contract/attachments/1")["code"], 500);
}

TEST(AttachmentStoredName, KeepsTheLastElementsBaseAndExtension) {
  std::time_t at = 1741035967;  // 2025-03-04 05:06:07 in Shanghai
  // The folder part before the last backslash is dropped, the asterisk becomes an underscore, and
  // the extension keeps its capitals.
  auto name = service::files::AttachmentStoredName("C:\\扫描\\合同*扫描件.PDF", at);
  ASSERT_TRUE(name.ok());
  EXPECT_TRUE(std::regex_match(*name, std::regex("合同_扫描件_20250304050607_[0-9a-f]{8}\\.PDF"))) << *name;
  // The dot belongs to the folder "a.b", so the name "c" has no extension.
  EXPECT_EQ(service::files::AttachmentStoredName("a.b/c", at).error(), "文件缺少后缀");
}

TEST(AttachmentStoredName, DropsTheBidirectionalControlsSoTheNameReadsAsItIs) {
  std::time_t at = 1741035967;
  // Pairs of a sent name and a pattern for the stored one. The controls are removed and not
  // replaced, so "a", "b", "c" and "d" close up to "abcd", while characters just outside the two
  // removed ranges are kept.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"evil\u202egnp.exe", "evilgnp_20250304050607_[0-9a-f]{8}\\.exe"},  // right-to-left override
      {"\u202a\u202b\u202c\u202d\u202e报告.pdf", "报告_20250304050607_[0-9a-f]{8}\\.pdf"},
      {"a\u2066b\u2067c\u2068d\u2069.pdf", "abcd_20250304050607_[0-9a-f]{8}\\.pdf"},      // isolates
      {"报告.\u202epdf", "报告_20250304050607_[0-9a-f]{8}\\.pdf"},                        // inside the extension too
      {"\u2065\u2029\u200f.pdf", "\u2065\u2029\u200f_20250304050607_[0-9a-f]{8}\\.pdf"},  // neighbours stay
  };
  for (const auto& [sent, stored] : cases) {
    auto name = service::files::AttachmentStoredName(sent, at);
    ASSERT_TRUE(name.ok()) << sent;
    EXPECT_TRUE(std::regex_match(*name, std::regex(stored))) << *name;
  }
  // Once the control is dropped, nothing follows the dot, so the name counts as having no
  // extension. Removal must come before that check.
  EXPECT_EQ(service::files::AttachmentStoredName("report.\u202e", at).error(), "文件缺少后缀");
}

TEST_F(ContractAttachmentTest, ASavedAttachmentListsWithoutBidirectionalControls) {
  // Checks the whole path through upload, save and listing, where the tests above call the naming
  // function alone.
  std::string url = Uploaded("evil\u202egnp.exe", "MZ");
  ASSERT_EQ(Create("HT-1", {{"fileList", {{{"url", url}}}}})["code"], 200);
  auto rows = Attachments(IdOf("HT-1"))["data"];
  ASSERT_EQ(rows.size(), 1u);
  std::string path = rows[0]["FilePath"];
  // The pattern must match the complete path, so a control character left anywhere in it would
  // fail the test.
  EXPECT_TRUE(std::regex_match(path, std::regex("/upFiles/Contract/evilgnp_[0-9]{14}_[0-9a-f]{8}\\.exe"))) << path;
}

}  // namespace
}  // namespace cv::controller::files
