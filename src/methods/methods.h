// The seven estimators of pi. Each is a method entry of the dialogue: it
// reads the call's count, choice and printout flag, writes its result block
// (and, with printout, its progress lines) and returns nothing.
#ifndef TORVEX_METHODS_METHODS_H_
#define TORVEX_METHODS_METHODS_H_

#include <cstdint>

#include "menu/method_call.h"

namespace torvex {

void EulersMethod(const MethodCall& call);
void ArctanMethod(const MethodCall& call);
void JapaneseMethod(const MethodCall& call);
void GregoryMethod(const MethodCall& call);
void InscribedCircumscribedMethod(const MethodCall& call);
// Seeds the generator from the clock's hundredths of a second, then throws.
void MonteCarloMethod(const MethodCall& call);
// The Monte Carlo run from a given seed: the seam that tests use.
void ThrowNeedles(const MethodCall& call, std::uint16_t seed);
void BrounckerMethod(const MethodCall& call);

}  // namespace torvex

#endif  // TORVEX_METHODS_METHODS_H_
