// Runs a fuzz target over its corpus as a plain test, with any compiler:
// every file under the paths given (folders recursively, in name order) goes
// through the target once. A broken property aborts, naming the file.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> CorpusFiles(int argc, char** argv) {
  std::vector<fs::path> Files;
  for (int I = 1; I < argc; ++I) {
    const fs::path Path = argv[I];
    if (fs::is_directory(Path)) {
      for (const auto& Entry : fs::recursive_directory_iterator(Path))
        if (Entry.is_regular_file()) Files.push_back(Entry.path());
    } else if (fs::is_regular_file(Path)) {
      Files.push_back(Path);
    } else {
      std::fprintf(stderr, "%s: no such file or folder\n", Path.c_str());
      std::exit(2);
    }
  }
  std::sort(Files.begin(), Files.end());
  return Files;
}

std::string Contents(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(In), {});
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<fs::path> Files = CorpusFiles(argc, argv);
  if (Files.empty()) {
    std::fprintf(stderr, "usage: %s FILE-OR-FOLDER...: the corpus is empty\n", argv[0]);
    return 2;
  }
  LLVMFuzzerInitialize(&argc, &argv);
  for (const fs::path& File : Files) {
    std::fprintf(stderr, "%s\n", File.c_str());
    const std::string Data = Contents(File);
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(Data.data()), Data.size());
  }
  std::printf("%zu inputs passed\n", Files.size());
  return 0;
}
