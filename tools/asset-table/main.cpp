// quillmere-asset-gen: turns folders of files into an embedded asset table.
//
//   quillmere-asset-gen --symbol NAME --out-dir DIR ROOT...
//
// Every file under each ROOT becomes the key "/" + its path relative to that
// ROOT. Writes DIR/NAME.{h,cpp,bin,sizes.txt}; see table_writer.h.
#include <CLI/CLI.hpp>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "source_files.h"
#include "table_model.h"
#include "table_writer.h"

namespace {

constexpr const char* kProgram = "quillmere-asset-gen";

int run(const std::string& symbol, const std::string& out_dir,
        const std::vector<std::string>& root_names) {
  // The symbol names both the generated files and the accessor, so it must be a valid C++
  // identifier.
  if (!std::regex_match(symbol, std::regex("[A-Za-z_][A-Za-z0-9_]*"))) {
    throw std::runtime_error("symbol '" + symbol + "' is not a C++ identifier");
  }
  const std::vector<std::filesystem::path> roots(root_names.begin(), root_names.end());
  const auto files = quillmere::assetgen::collectSourceFiles(roots);
  const auto model = quillmere::assetgen::buildTableModel(files);
  quillmere::assetgen::writeTable(model, symbol, out_dir);

  // Compressed bytes are summed over distinct bodies, so duplicate files count once. `raw_total`
  // counts every entry.
  std::uint64_t compressed_total = 0;
  for (const auto& body : model.bodies) compressed_total += body.compressed.size();
  std::cout << kProgram << ": " << symbol << ": " << model.entries.size() << " files, "
            << model.bodies.size() << " distinct bodies, " << model.raw_total << " bytes raw, "
            << compressed_total << " bytes compressed\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Builds an embedded asset table from folders of files.", kProgram};
  std::string symbol;
  std::string out_dir;
  std::vector<std::string> roots;
  app.add_option("--symbol", symbol, "Name of the generated files and accessor function")
      ->required();
  app.add_option("--out-dir", out_dir, "Folder for the generated files")->required();
  app.add_option("roots", roots, "Folders whose files become the table's entries")->required();
  // Returns from `main` directly on `--help` or on bad arguments.
  CLI11_PARSE(app, argc, argv);

  try {
    // Any thrown error, such as a bad symbol, a missing root, a key collision or a failed read or
    // write, becomes one stderr line and exit status 1.
    return run(symbol, out_dir, roots);
  } catch (const std::exception& e) {
    std::cerr << kProgram << ": error: " << e.what() << '\n';
    return 1;
  }
}
