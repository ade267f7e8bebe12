// The program's precompiled headers and the test framework's, for the test programs.
#pragma once

#include "program.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
