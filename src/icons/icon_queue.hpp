#pragma once
// The icon thread's work list. Each refresh that changes an item asks again for every icon still missing, so
// a burst of refreshes would queue each icon many times; here a newer request for a key replaces the queued
// one (and moves to the newer batch's place), so each icon is drawn at most once for what is queued.

#include <list>
#include <string>
#include <unordered_map>

#include "scanner/icon_request.hpp"

namespace orivane::icons {

class IconQueue {
 public:
  void add(scanner::IconBatch batch);
  bool empty() const { return m_order.empty(); }
  // The oldest request; the queue must not be empty.
  scanner::IconRequest take();

 private:
  std::list<scanner::IconRequest> m_order;
  std::unordered_map<std::string, std::list<scanner::IconRequest>::iterator> m_by_key;
};

}  // namespace orivane::icons
