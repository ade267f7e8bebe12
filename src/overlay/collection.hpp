#pragma once
// The collection window: the dock's panel of every desktop item continued in a window of its own, placed
// exactly over where the dock draws it. The payload the dock sends is kept while the collection is open and
// handed back unchanged; the pages hear "collection-state" when it is placed and "collection-closed" when an
// open collection closes. Also the keyboard-focus switch the pages use around text fields.

#include <boost/json/value.hpp>
#include <cstdint>
#include <string_view>

#include "core/result.hpp"
#include "state/desktop.hpp"

namespace orivane::overlay {

struct CollectionRequest {
  std::int32_t x = 0;  // the window's top-left corner, physical pixels
  std::int32_t y = 0;
  std::uint32_t w = 0;  // its size, physical pixels
  std::uint32_t h = 0;
  bool focus = false;  // the search field takes typing
  boost::json::value payload;
};

// Refuses a point on no monitor and a size under 100 or not smaller than that monitor, storing nothing. A
// failure once the window exists closes the collection again and gives the failure's text.
core::Result<void> show_collection(const state::Desktop& desktop, CollectionRequest request);

// Hides the window and forgets the payload; "collection-closed" only when one was stored.
void close_collection(const state::Desktop& desktop);

void emit_collection_state(webshell::Application& app, const boost::json::value& payload);
void emit_plain_event(webshell::Application& app, std::string_view event);

// On: the window may be activated and takes the foreground and the keyboard; off: it is never activated and
// gives the foreground back to the desktop.
void keyboard_focus(const state::Desktop& desktop, std::string_view label, bool on);

}  // namespace orivane::overlay
