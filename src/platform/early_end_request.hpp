#pragma once
// The system may ask the desktop application to end before start-up has made the watch that acts on it
// (a termination signal in the first moments of a start). Left to the system's default, such a request ends
// the process at once: no shutdown, no final save.

namespace orivane::platform {

// Called first thing in the desktop application, before anything else of it runs. From then on a request to
// end is held, and the watch start-up makes later (Processes::watch_end_request) receives it as soon as it
// begins, so that every request ends the program in order. A failure leaves the system's default until then.
void hold_end_requests();

}  // namespace orivane::platform
