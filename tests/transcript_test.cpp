// Golden transcripts in-process: every transcripts/NAME.in is answered by the
// dialogue over memory with the real methods, and what it writes must be
// transcripts/NAME.out byte for byte, CR LF included, with exit status 0.
// The same goldens run through the program itself in program_transcript.cmake.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// WASI's C++ library has no <filesystem>; there the C library lists the
// folder.
#if defined(__wasi__)
#include <dirent.h>
#else
#include <filesystem>
#endif

#include "console/console.h"
#include "driver/dialogue.h"
#include "main/method_registry.h"
#include "methods/methods.h"
#include "same_bytes.h"
#include "testing/method_tables.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

const char* const kTranscriptDir = TORVEX_TRANSCRIPT_DIR;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string GoldenInput(const std::string& name) {
  return ReadFile(std::string(kTranscriptDir) + "/" + name + ".in");
}

std::string GoldenOutput(const std::string& name) {
  return ReadFile(std::string(kTranscriptDir) + "/" + name + ".out");
}

// The names of the folder's files that end in `extension`, without it,
// sorted; none when the folder cannot be read.
std::vector<std::string> NamesEndingIn(const std::string& folder,
                                       const std::string& extension) {
  std::vector<std::string> files;
#if defined(__wasi__)
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      files.emplace_back(entry->d_name);
    }
    closedir(dir);
  }
#else
  std::error_code error;
  for (const std::filesystem::directory_entry& entry :
       std::filesystem::directory_iterator(folder, error)) {
    files.push_back(entry.path().filename().string());
  }
#endif
  std::vector<std::string> names;
  for (const std::string& file : files) {
    if (file.size() > extension.size() && file.ends_with(extension)) {
      names.push_back(file.substr(0, file.size() - extension.size()));
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> GoldenNames() {
  return NamesEndingIn(kTranscriptDir, ".in");
}

// Goldens whose names begin with seed0_ throw needles from seed 0, which
// only this table can do: the program seeds from the clock.
void SeededMonteCarlo(const MethodCall& call) { ThrowNeedles(call, 0); }

constexpr MethodTable kSeededMethods =
    method_tables::WithEntry(kMethods, MethodId::kMonteCarlo, SeededMonteCarlo);

class InProcessTranscript : public ::testing::TestWithParam<std::string> {};

TEST_P(InProcessTranscript, WritesTheGoldenOutput) {
  const std::string input = GoldenInput(GetParam());
  StringSink sink;
  StringSource source(input);
  Console console(sink, source, /*sharedLineState=*/false,
                  /*inputIsTerminal=*/false);
  const ProgramEnd end = RunDialogue(console, kSeededMethods);
  EXPECT_TRUE(SameBytes(GoldenOutput(GetParam()), sink.Text()));
  EXPECT_EQ(0, end.exitStatus);
  EXPECT_EQ(0, end.outputError);
}

std::string ParamName(const ::testing::TestParamInfo<std::string>& info) {
  return info.param;
}

INSTANTIATE_TEST_SUITE_P(Golden, InProcessTranscript,
                         ::testing::ValuesIn(GoldenNames()), ParamName);

// A wrong folder would otherwise run no golden at all without a word.
TEST(TranscriptFiles, EveryInputHasItsOutput) {
  const std::vector<std::string> inputs = GoldenNames();
  EXPECT_FALSE(inputs.empty()) << "no goldens in " << kTranscriptDir;
  EXPECT_EQ(inputs, NamesEndingIn(kTranscriptDir, ".out"));
}

}  // namespace
}  // namespace torvex
