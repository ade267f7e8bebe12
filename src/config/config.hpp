#pragma once
// The configuration subsystem: the one persistent record `Config` (records.hpp) and its JSON form
// (json_form.hpp), loading with migration (load.hpp), normalisation (normalize.hpp), saving with the
// autosave loop (save.hpp, autosave.hpp, files.hpp), and the bounds its users put on settings that
// are stored unbounded (usage_limits.hpp). The settings and widget update commands build on it.

#include "config/autosave.hpp"
#include "config/files.hpp"
#include "config/json_form.hpp"
#include "config/load.hpp"
#include "config/normalize.hpp"
#include "config/records.hpp"
#include "config/save.hpp"
#include "config/usage_limits.hpp"
