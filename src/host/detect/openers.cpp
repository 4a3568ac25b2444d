#include "host/detect/openers.h"

namespace zq {
namespace {

// One line per family, as each is built: {Signature::kText, &OpenTextDocument}, ...
constexpr Opener kBuiltIn[] = {
    {Signature::kNone, nullptr},
};

std::span<const Opener> g_testing;

}  // namespace

std::span<const Opener> Openers() {
  if (!g_testing.empty()) return g_testing;
  return kBuiltIn;
}

void SetOpenersForTesting(std::span<const Opener> openers) { g_testing = openers; }

}  // namespace zq
