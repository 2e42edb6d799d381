// Writes a C++ source that lays every file of a folder into the program, by path.
// The bytes come in through the assembler's .incbin, so large bundles cost no compile time.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>
#include <algorithm>

namespace fs = std::filesystem;

static std::string AsmQuoted(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: embed_gen DIR OUT.cpp\n";
    return 2;
  }
  // .incbin resolves relative paths against wherever the assembler runs, so the generated source
  // carries absolute ones.
  fs::path dir = fs::absolute(argv[1]);
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file()) files.push_back(e.path());
  // Directory iteration order is unspecified; sorting keeps the numbering, and so the output, the
  // same for an unchanged tree.
  std::sort(files.begin(), files.end());

  fs::path out = argv[2];
  fs::create_directories(out.parent_path());
  std::ofstream o(out, std::ios::binary);
  o << "#include \"framework/assets/assets.h\"\n#include <cstddef>\n\n";
  for (size_t i = 0; i < files.size(); ++i) {
    // The path is read twice, by the C++ compiler and then the assembler, hence the double
    // escaping: a quote becomes \" and then \\\". The zero byte sits after the _end label, so it
    // terminates the data without counting towards its size.
    o << "__asm__(\".section .rodata\\n.balign 16\\n"
      << "cv_asset_" << i << ":\\n.incbin \\\"" << AsmQuoted(AsmQuoted(files[i].string())) << "\\\"\\n"
      << "cv_asset_" << i << "_end:\\n.byte 0\\n.previous\\n\");\n";
    o << "extern \"C\" const char cv_asset_" << i << "[], cv_asset_" << i << "_end[];\n";
  }
  o << "\nnamespace cv::assets {\nconst Asset kEmbedded[] = {\n";
  for (size_t i = 0; i < files.size(); ++i) {
    // Keys use forward slashes on every platform.
    std::string rel = fs::relative(files[i], dir).generic_string();
    o << "  {\"" << AsmQuoted(rel) << "\", {cv_asset_" << i << ", size_t(cv_asset_" << i
      << "_end - cv_asset_" << i << ")}},\n";
  }
  // C++ forbids zero-length arrays, so an empty folder gets one dummy entry while kEmbeddedCount
  // stays 0.
  if (files.empty()) o << "  {\"\", {}},\n";
  o << "};\nconst size_t kEmbeddedCount = " << files.size() << ";\n}\n";
  return o ? 0 : 1;
}
