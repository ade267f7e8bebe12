#pragma once
// This run's claim on the recovery journal, taken before the journal is first read or written, so that a
// desktop guard left from an earlier run never undoes what this run records.

#include "app/desktop.hpp"

namespace orivane::space_switch {

// Takes the lease once per run, waiting while a guard of an earlier run holds it to put its changes back.
// When it cannot be had in time, that is logged and the run goes on without it.
void hold_journal_lease(const app::Desktop& desktop);

}  // namespace orivane::space_switch
