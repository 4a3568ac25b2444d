/*
 * Passes once the reader and viewer headers compile and the test program links.
 */
#include <gtest/gtest.h>

#include "framework/reader/doc_reader.h"
#include "framework/viewer/viewer.h"

TEST(FrameworkSmoke, Links) { SUCCEED(); }
