// Golden transcripts in-process: every transcripts/NAME.in is answered by the
// dialogue over memory with the real methods, and what it writes must be
// transcripts/NAME.out byte for byte, CR LF included, with exit status 0.
// The same goldens run through the program itself in program_transcript.cmake.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/console.h"
#include "driver/dialogue.h"
#include "main/method_registry.h"
#include "methods/methods.h"
#include "same_bytes.h"
#include "testing/method_tables.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

namespace fs = std::filesystem;

const char* const kTranscriptDir = TORVEX_TRANSCRIPT_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::string GoldenInput(const std::string& name) {
  return ReadFile(fs::path(kTranscriptDir) / (name + ".in"));
}

std::string GoldenOutput(const std::string& name) {
  return ReadFile(fs::path(kTranscriptDir) / (name + ".out"));
}

std::vector<std::string> GoldenNames() {
  std::vector<std::string> names;
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(kTranscriptDir, error)) {
    if (entry.path().extension() != ".in") continue;
    names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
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
  const std::vector<std::string> names = GoldenNames();
  EXPECT_FALSE(names.empty()) << "no goldens in " << kTranscriptDir;
  for (const std::string& name : names) {
    EXPECT_TRUE(fs::exists(fs::path(kTranscriptDir) / (name + ".out"))) << name;
  }
  for (const fs::directory_entry& entry :
       fs::directory_iterator(kTranscriptDir)) {
    if (entry.path().extension() != ".out") continue;
    EXPECT_TRUE(fs::exists(fs::path(entry.path()).replace_extension(".in")))
        << entry.path();
  }
}

}  // namespace
}  // namespace torvex
