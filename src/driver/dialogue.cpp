#include "driver/dialogue.h"

#include <cstddef>
#include <cstdint>

#include "driver/dialogue_layouts.h"

namespace torvex {
namespace {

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
  Step FirstCountStep() const;
  // The row of the chosen method; only once the menu answer is in range.
  const MenuChoice& Choice() const {
    return kMenuChoices[static_cast<std::size_t>(methodId_ - 1)];
  }

  RecordOutput& out_;
  ConsoleInput& in_;
  const MethodTable& methods_;

  // The state the runs share: MethodId, ShowProgress and TermCount, 0 and
  // false at program start, never reset.
  std::int32_t methodId_ = 0;
  bool showProgress_ = false;
  std::int32_t termCount_ = 0;
  char answerLetter_ = ' ';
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
  if (in_.ReadInteger(methodId_) != kReadOk) return Step::kMenu;
  if (methodId_ < 1 || methodId_ > kMethodCount) {
    out_.WriteStatement(ChoiceRangeLayout, kMethodCount);
    return Step::kShortBanner;
  }
  return AfterChoice();
}

// A choice without a count runs at once; one that does not consult the
// printout flag skips its question.
Dialogue::Step Dialogue::AfterChoice() const {
  if (Choice().countPrompt == nullptr) return Step::kRunMethod;
  if (!Choice().asksPrintout) return Step::kCountPrompt;
  return Step::kProgressQuestion;
}

Dialogue::Step Dialogue::FirstCountStep() const {
  return Choice().warning == ChoiceWarning::kSlowdown ? Step::kSlowdownWarning
                                                      : Step::kCountPrompt;
}

Dialogue::Step Dialogue::ProgressQuestion() {
  out_.WriteStatement(ProgressQuestionLayout);
  if (in_.ReadLetter(answerLetter_) != kReadOk) return Step::kProgressQuestion;
  showProgress_ = IsYes(answerLetter_);
  return FirstCountStep();
}

// Before every count prompt of a choice with the slowdown warning: while the
// user keeps answering yes, the warning comes back.
Dialogue::Step Dialogue::SlowdownWarning() {
  if (!showProgress_) return Step::kCountPrompt;
  out_.WriteStatement(SlowdownWarningLayout, TrimmedName(methodId_));
  if (in_.ReadLetter(answerLetter_) != kReadOk) return Step::kSlowdownWarning;
  showProgress_ = IsYes(answerLetter_);
  return Step::kCountPrompt;
}

Dialogue::Step Dialogue::CountPrompt() {
  out_.WriteStatement(*Choice().countPrompt);
  if (Choice().warning == ChoiceWarning::kCountOnly) {
    out_.WriteStatement(CountOnlyWarningLayout, TrimmedName(methodId_));
  }
  if (in_.ReadInteger(termCount_) != kReadOk) return FirstCountStep();
  if (CheckCount(out_, termCount_, methodId_) == CountCheck::kRejected) {
    return FirstCountStep();
  }
  return Step::kRunMethod;
}

Dialogue::Step Dialogue::RunMethod() {
  methods_[static_cast<std::size_t>(methodId_ - 1)](
      MethodCall{out_, methodId_, showProgress_, termCount_});
  return Step::kRunAgain;
}

Dialogue::Step Dialogue::RunAgain(bool& stop) {
  out_.WriteStatement(RunAgainLayout);
  if (in_.ReadLetter(answerLetter_) != kReadOk) return Step::kRunAgain;
  if (IsYes(answerLetter_)) return Step::kShortBanner;
  stop = IsNo(answerLetter_);
  return Step::kRunAgain;
}

}  // namespace

ProgramEnd RunDialogue(Console& console, const MethodTable& methods) {
  Dialogue dialogue(console, methods);
  return dialogue.Run();
}

}  // namespace torvex
