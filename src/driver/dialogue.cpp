#include "driver/dialogue.h"

#include <cstdint>

#include "driver/dialogue_layouts.h"

namespace torvex {
namespace {

// The count prompt of each method; null for the arctangent identity, which
// takes no count.
constexpr std::array<const LayoutFor<>*, kMethodCount> kCountPrompts = {
    &TermsPromptLayout, nullptr,
    &TermsPromptLayout, &TermsPromptLayout,
    &SidesPromptLayout, &ThrowsPromptLayout,
    &TermsPromptLayout, &PlacesPromptLayout};

bool IsYes(char letter) { return letter == 'Y' || letter == 'y'; }
bool IsNo(char letter) { return letter == 'N' || letter == 'n'; }

class Dialogue {
 public:
  Dialogue(Console& console, const MethodTable& methods)
      : out_(console.out), in_(console.in), methods_(methods) {}

  ProgramEnd Run();

 private:
  enum class Step {
    kFullBanner,
    kShortBanner,
    kMenu,
    kProgressQuestion,
    kSlowdownWarning,
    kCountPrompt,
    kRunMethod,
    kRunAgain,
  };

  Step Menu();
  Step ProgressQuestion();
  Step SlowdownWarning();
  Step CountPrompt();
  Step RunMethod();
  Step RunAgain(bool& stop);
  Step AfterChoice() const;
  Step CountEntry() const;

  RecordOutput& out_;
  ConsoleInput& in_;
  const MethodTable& methods_;

  // The shared state: 0 at program start, never reset.
  std::int32_t MethodId = 0;
  std::int32_t ShowProgress = 0;
  std::int32_t TermCount = 0;
  char answerLetter = ' ';
};

ProgramEnd Dialogue::Run() {
  Step step = Step::kFullBanner;
  for (;;) {
    bool stop = false;
    switch (step) {
      case Step::kFullBanner:
        out_.WriteStatement(BannerGapLayout);
        out_.WriteStatement(BannerRuleLayout);
        out_.WriteStatement(BannerTitleLayout);
        out_.WriteStatement(BannerPurposeLayout);
        out_.WriteStatement(BannerRuleLayout);
        step = Step::kMenu;
        break;
      case Step::kShortBanner:
        out_.WriteStatement(BannerRuleLayout);
        out_.WriteStatement(BannerTitleLayout);
        out_.WriteStatement(BannerRuleLayout);
        step = Step::kMenu;
        break;
      case Step::kMenu:
        step = Menu();
        break;
      case Step::kProgressQuestion:
        step = ProgressQuestion();
        break;
      case Step::kSlowdownWarning:
        step = SlowdownWarning();
        break;
      case Step::kCountPrompt:
        step = CountPrompt();
        break;
      case Step::kRunMethod:
        step = RunMethod();
        break;
      case Step::kRunAgain:
        step = RunAgain(stop);
        break;
    }
    if (out_.Failed()) return OutputFailure(out_);
    // Asking again after input has ended for good would never end.
    if (stop || in_.InputEnded()) return StopProgram(out_);
  }
}

Dialogue::Step Dialogue::Menu() {
  out_.WriteStatement(MenuLayout);
  if (in_.ReadInteger(MethodId) != kReadOk) return Step::kMenu;
  if (MethodId < 1 || MethodId > kMethodCount) {
    out_.WriteStatement(ChoiceRangeLayout, kMethodCount);
    return Step::kShortBanner;
  }
  return AfterChoice();
}

// Choices 2 and 8 do not consult ShowProgress, so they skip its question.
Dialogue::Step Dialogue::AfterChoice() const {
  if (MethodId == kArctanIdentity) return Step::kRunMethod;
  if (MethodId == kDigitDump) return Step::kCountPrompt;
  return Step::kProgressQuestion;
}

Dialogue::Step Dialogue::CountEntry() const {
  return MethodId == kJapaneseMethod ? Step::kSlowdownWarning
                                     : Step::kCountPrompt;
}

Dialogue::Step Dialogue::ProgressQuestion() {
  out_.WriteStatement(ProgressQuestionLayout);
  if (in_.ReadLetter(answerLetter) != kReadOk) return Step::kProgressQuestion;
  ShowProgress = IsYes(answerLetter) ? 1 : 0;
  return CountEntry();
}

// Method 3 only, before every count prompt: while the user keeps answering
// yes, the warning comes back.
Dialogue::Step Dialogue::SlowdownWarning() {
  if (ShowProgress != 1) return Step::kCountPrompt;
  out_.WriteStatement(SlowdownWarningLayout, TrimmedName(kJapaneseMethod));
  if (in_.ReadLetter(answerLetter) != kReadOk) return Step::kSlowdownWarning;
  ShowProgress = IsYes(answerLetter) ? 1 : 0;
  return Step::kCountPrompt;
}

Dialogue::Step Dialogue::CountPrompt() {
  out_.WriteStatement(*kCountPrompts[static_cast<std::size_t>(MethodId - 1)]);
  if (MethodId == kBrouncker) {
    out_.WriteStatement(CountOnlyWarningLayout, TrimmedName(MethodId));
  }
  if (in_.ReadInteger(TermCount) != kReadOk) return CountEntry();
  if (CheckCount(out_, TermCount, MethodId) > 0) return CountEntry();
  return Step::kRunMethod;
}

Dialogue::Step Dialogue::RunMethod() {
  methods_[static_cast<std::size_t>(MethodId - 1)](
      MethodCall{out_, MethodId, ShowProgress, TermCount});
  return Step::kRunAgain;
}

Dialogue::Step Dialogue::RunAgain(bool& stop) {
  out_.WriteStatement(RunAgainLayout);
  if (in_.ReadLetter(answerLetter) != kReadOk) return Step::kRunAgain;
  if (IsYes(answerLetter)) return Step::kShortBanner;
  stop = IsNo(answerLetter);
  return Step::kRunAgain;
}

}  // namespace

ProgramEnd RunDialogue(Console& console, const MethodTable& methods) {
  Dialogue dialogue(console, methods);
  return dialogue.Run();
}

}  // namespace torvex
