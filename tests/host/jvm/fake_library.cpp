// The library as the Java test loads it: the real interface, with the fake family standing in for
// the families that read real files.
#include "fake/fake_family.h"

namespace {
const bool g_registered = (zq::SetOpenersForTesting(zq::fake::kOpeners), true);
}  // namespace
