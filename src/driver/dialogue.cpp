#include "driver/dialogue.h"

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
  // The chosen method's choice; only once a menu answer has named one.
  const MenuChoice& Choice() const { return *row_->choice; }

  RecordOutput& out_;
  ConsoleInput& in_;
  const MethodTable& methods_;

  // The state the runs share, 0 and false at program start and never reset:
  // the menu answer, the printout flag and the count. methodId_ is the last
  // menu answer that gave a value, in range or not.
  std::int32_t methodId_ = 0;
  // The row that methodId_ chose, looked up once per menu answer; null
  // until an answer names a choice.
  const MethodRow* row_ = nullptr;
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
    if (in_.ReadError() != 0) return InputFailure(out_, in_.ReadError());
    // Asking again after input has ended for good would never end.
    if (stop || in_.InputEnded()) return StopProgram(out_);
  }
}

Dialogue::Step Dialogue::Menu() {
  out_.WriteStatement(MenuLayout);
  if (in_.ReadInteger(methodId_) != ReadStatus::kValue) return Step::kMenu;
  row_ = FindMethod(methods_, methodId_);
  if (row_ == nullptr) {
    out_.WriteStatement(ChoiceRangeLayout, kMethodCount);
    return Step::kShortBanner;
  }
  return AfterChoice();
}

// A choice without a count runs at once; one that does not consult the
// printout flag skips its question.
Dialogue::Step Dialogue::AfterChoice() const {
  if (!Choice().count) return Step::kRunMethod;
  if (!Choice().asksPrintout) return Step::kCountPrompt;
  return Step::kProgressQuestion;
}

Dialogue::Step Dialogue::FirstCountStep() const {
  return Choice().warning == ChoiceWarning::kSlowdown ? Step::kSlowdownWarning
                                                      : Step::kCountPrompt;
}

Dialogue::Step Dialogue::ProgressQuestion() {
  out_.WriteStatement(ProgressQuestionLayout);
  if (in_.ReadLetter(answerLetter_) != ReadStatus::kValue) {
    return Step::kProgressQuestion;
  }
  showProgress_ = IsYes(answerLetter_);
  return FirstCountStep();
}

// Before every count prompt of a choice with the slowdown warning: while the
// user keeps answering yes, the warning comes back.
Dialogue::Step Dialogue::SlowdownWarning() {
  if (!showProgress_) return Step::kCountPrompt;
  out_.WriteStatement(SlowdownWarningLayout, Choice().TrimmedName());
  if (in_.ReadLetter(answerLetter_) != ReadStatus::kValue) {
    return Step::kSlowdownWarning;
  }
  showProgress_ = IsYes(answerLetter_);
  return Step::kCountPrompt;
}

Dialogue::Step Dialogue::CountPrompt() {
  out_.WriteStatement(*Choice().count->prompt);
  if (Choice().warning == ChoiceWarning::kCountOnly) {
    out_.WriteStatement(CountOnlyWarningLayout, Choice().TrimmedName());
  }
  if (in_.ReadInteger(termCount_) != ReadStatus::kValue) {
    return FirstCountStep();
  }
  if (CheckCount(out_, termCount_, Choice()) == CountCheck::kRejected) {
    return FirstCountStep();
  }
  return Step::kRunMethod;
}

Dialogue::Step Dialogue::RunMethod() {
  row_->entry(MethodCall{out_, Choice(), showProgress_, termCount_});
  return Step::kRunAgain;
}

Dialogue::Step Dialogue::RunAgain(bool& stop) {
  out_.WriteStatement(RunAgainLayout);
  if (in_.ReadLetter(answerLetter_) != ReadStatus::kValue) {
    return Step::kRunAgain;
  }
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
