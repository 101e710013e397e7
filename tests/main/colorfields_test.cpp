#include "colorfields.h"
#include <gtest/gtest.h>
TEST(ColorFields, Placeholder) {}
