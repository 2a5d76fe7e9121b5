// Test names for parameterised tests from each case's Name: letters and
// digits kept, everything else an underscore.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

template <class TCase>
std::string CaseName(const ::testing::TestParamInfo<TCase>& Info) {
  std::string Name;
  for (const char* P = Info.param.Name; *P; ++P) Name += std::isalnum(static_cast<unsigned char>(*P)) ? *P : '_';
  return Name;
}
