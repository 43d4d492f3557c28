#include <gtest/gtest.h>
TEST(KeyRecovery, Placeholder) {}
