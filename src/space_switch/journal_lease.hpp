#pragma once
// This run's claim on the recovery journal, made before the journal is first read or written: the lease, so
// that a desktop guard left from an earlier run never undoes what this run records, and the journal that run
// left behind, put back before this run records its own.

#include "state/desktop.hpp"

namespace orivane::space_switch {

// Once per run, whichever comes first (the start-up or a switch): takes the lease, waiting while a guard of
// an earlier run holds it to put its changes back (when it cannot be had in time, that is logged and the run
// goes on without it), then puts back a journal left on disk. The calling thread has joined a COM apartment.
void take_over_journal(const state::Desktop& desktop);

}  // namespace orivane::space_switch
