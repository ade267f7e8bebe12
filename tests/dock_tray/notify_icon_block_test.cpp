/*
 * Builds notify-icon blocks byte by byte, decodes them and checks the resulting messages, then
 * feeds such messages to a list of host icons. block_of lays a BlockFields value out at fixed
 * offsets and cuts the block to the wanted size, so a test names just the fields it cares about.
 * The NotifyIconBlock tests stop at the decoder, while the HostIcons tests go on through HostList,
 * which applies each decoded message. Their sends depend on order, since a message meets the list
 * as the earlier ones left it.
 */
#include "dock_tray/notify_icon_block.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "core/text.hpp"
#include "dock_tray/host_icons.hpp"

namespace orivane::dock_tray {
namespace {

constexpr std::array<std::uint8_t, 16> some_guid{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// Tips are views of text that outlives the tables of cases: GCC 12 at -O3 takes a string built inside such a
// table for maybe uninitialized.
constexpr std::u16string_view tip_with_nul(u"Up\0date", 7);
// Longer than the 128 units of the tip field, so the field is filled to its end and holds no NUL.
const std::u16string long_tip(200, u'x');
constexpr char16_t lone_surrogate[] = {0xD800};

struct BlockFields {
  std::uint32_t kind = 0;
  std::uint32_t owner = 0x1234;
  std::uint32_t id = 7;
  std::uint32_t flags = 0x2F;  // message, icon, tip, state, GUID
  std::u16string_view tip = u"Mail";
  std::uint32_t state = 1;
  // The lowest bit says that the hidden bit of state counts; with both at 1 the icon is hidden.
  std::uint32_t state_mask = 1;
  std::uint32_t version = 4;
  std::size_t size = 964;
};

// Writes the lowest byte first on any machine: 0x8001 becomes 01 80 00 00. The block must already
// reach at + 4, since indexing does not grow it.
void put(std::vector<std::uint8_t>& block, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) block[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::vector<std::uint8_t> block_of(const BlockFields& fields) {
  std::vector<std::uint8_t> block(964, 0);
  put(block, 0, 0x34753423);
  put(block, 4, fields.kind);
  put(block, 8, 956);
  put(block, 12, fields.owner);
  put(block, 16, fields.id);
  put(block, 20, fields.flags);
  put(block, 24, 0x8001);
  put(block, 28, 0x5555);
  // A unit takes two bytes, and the cap of 128 keeps a long tip within bytes 32 to 287, clear of
  // the state at 288. A shorter tip is ended by the zeros the block began with.
  std::memcpy(block.data() + 32, fields.tip.data(), std::min<std::size_t>(fields.tip.size(), 128) * 2);
  put(block, 288, fields.state);
  put(block, 292, fields.state_mask);
  put(block, 808, fields.version);
  std::copy(some_guid.begin(), some_guid.end(), block.begin() + 944);
  // Cut last, because the writes above need the full length; a short size may end in the middle of
  // a field.
  block.resize(fields.size);
  return block;
}

// The sizes lie around the ends of fields. The callback fills bytes 24 to 27, so 27 bytes give 0
// and 28 give 0x8001. The hidden state needs its mask too and appears at 296, not 295. The tip is
// read as far as whole units go: 37 bytes hold five bytes of it, which makes two units, Ma.
TEST(NotifyIconBlock, ReadsOnlyTheFieldsTheBlockHoldsWhole) {
  const struct {
    std::size_t size;
    std::uint32_t callback;
    std::int64_t icon;
    std::string tip;
    std::optional<bool> hidden;
    std::optional<std::uint32_t> version;
    bool guid;
  } cases[] = {
      {24, 0, 0, "", std::nullopt, std::nullopt, false},
      {27, 0, 0, "", std::nullopt, std::nullopt, false},
      {28, 0x8001, 0, "", std::nullopt, std::nullopt, false},
      {32, 0x8001, 0x5555, "", std::nullopt, std::nullopt, false},
      {37, 0x8001, 0x5555, "Ma", std::nullopt, std::nullopt, false},
      {295, 0x8001, 0x5555, "Mail", std::nullopt, std::nullopt, false},
      {296, 0x8001, 0x5555, "Mail", true, std::nullopt, false},
      {811, 0x8001, 0x5555, "Mail", true, std::nullopt, false},
      {812, 0x8001, 0x5555, "Mail", true, 4u, false},
      {959, 0x8001, 0x5555, "Mail", true, 4u, false},
      {960, 0x8001, 0x5555, "Mail", true, 4u, true},
  };
  for (const auto& c : cases) {
    const auto message = decode_notify_icon_block(1, block_of({.size = c.size}));
    ASSERT_TRUE(message) << c.size;
    EXPECT_EQ(message->owner, 0x1234) << c.size;
    EXPECT_EQ(message->id, 7u) << c.size;
    EXPECT_EQ(message->callback, c.callback) << c.size;
    EXPECT_EQ(message->icon, c.icon) << c.size;
    EXPECT_EQ(message->tip, c.tip) << c.size;
    EXPECT_EQ(message->hidden, c.hidden) << c.size;
    EXPECT_EQ(message->version, c.version) << c.size;
    EXPECT_EQ(message->guid.has_value(), c.guid) << c.size;
  }
}

TEST(NotifyIconBlock, RefusesWhatIsNotANotifyIconMessage) {
  auto wrong_signature = block_of({});
  wrong_signature[0] = 0;
  EXPECT_FALSE(decode_notify_icon_block(1, wrong_signature));
  EXPECT_FALSE(decode_notify_icon_block(2, block_of({})));
  // The flags end at byte 24, so a block of 23 cannot tell which of its fields count.
  EXPECT_FALSE(decode_notify_icon_block(1, block_of({.size = 23})));
  EXPECT_FALSE(decode_notify_icon_block(1, {}));
}

TEST(NotifyIconBlock, FieldsFollowTheirFlags) {
  const struct {
    const char* name;
    BlockFields fields;
    // No value means the message says nothing about the tip; an empty string is a new tip without
    // text.
    std::optional<std::string> tip;
    std::optional<bool> hidden;
    // The 32-bit handle is sign-extended: 0x80000010 is 2147483664, and less 4294967296 that is
    // -2147483632.
    std::int64_t owner;
  } cases[] = {
      {"no tip flag", {.flags = 0x2B}, std::nullopt, true, 0x1234},
      {"text after an embedded NUL is dropped", {.tip = tip_with_nul}, "Up", true, 0x1234},
      {"a tip of blanks is empty", {.tip = u"   "}, "", true, 0x1234},
      {"a tip fills at most 128 units", {.tip = long_tip}, std::string(128, 'x'), true, 0x1234},
      {"an unpaired surrogate is replaced", {.tip = {lone_surrogate, 1}}, "\xEF\xBF\xBD", true, 0x1234},
      {"the mask without the hidden bit", {.state = 1, .state_mask = 2}, "Mail", std::nullopt, 0x1234},
      {"shown again", {.state = 0, .state_mask = 1}, "Mail", false, 0x1234},
      {"a handle with the top bit is negative", {.owner = 0x80000010}, "Mail", true, -2147483632},
  };
  for (const auto& c : cases) {
    // With the 200-unit tip, the state's 1 follows the text directly, so a decoder that read past
    // 128 units would add it to the tip.
    const auto message = decode_notify_icon_block(1, block_of(c.fields));
    ASSERT_TRUE(message) << c.name;
    EXPECT_EQ(message->tip, c.tip) << c.name;
    EXPECT_EQ(message->hidden, c.hidden) << c.name;
    EXPECT_EQ(message->owner, c.owner) << c.name;
  }
}

// Feeds messages to a host list; pictures are "icon <handle>".
struct HostList {
  HostIcons icons;
  void send(BlockFields fields) {
    const auto message = decode_notify_icon_block(1, block_of(fields));
    ASSERT_TRUE(message);
    icons.apply(*message, [](std::int64_t icon) { return "icon " + std::to_string(icon); });
  }
  // Takes all owners as alive and showable, so that looking at the list does not change it.
  std::vector<HostIcon> all() {
    return icons.icons([](std::int64_t) { return true; }, [](std::int64_t) { return true; });
  }
};

// The default flags less the GUID bit, 0x20. With that bit left in, full blocks carry some_guid
// and would be matched as one icon, whatever their owner and id.
constexpr std::uint32_t without_guid = 0x0F;

TEST(HostIcons, RecordsAddsChangesAndRemovals) {
  HostList list;
  list.send({.kind = 1, .flags = without_guid, .tip = u"never added"});
  list.send({.kind = 0, .owner = 0x2000, .id = 1, .flags = without_guid, .tip = u"second"});
  ASSERT_EQ(list.all().size(), 2u) << "a change of an icon never added creates it";
  EXPECT_EQ(list.all()[0].key, "h4660:7");
  EXPECT_EQ(list.all()[0].tip, "never added");
  EXPECT_EQ(list.all()[0].icon, "icon 21845");
  EXPECT_EQ(list.all()[0].callback, 0x8001u);

  // Cut right after the version, so the announced GUID is absent. The block still carries the tip
  // Mail, but the tip checked below is the old one: this kind does not take it over.
  list.send({.kind = 4, .version = 4, .size = 812});
  EXPECT_EQ(list.all()[0].version, 4u);
  // This block holds version 4 as well, yet the add starts again from 0.
  list.send({.kind = 0, .flags = 0});
  EXPECT_EQ(list.all()[0].version, 0u) << "a second add resets the version";
  EXPECT_EQ(list.all()[0].tip, "never added") << "fields without their flag stay";

  list.send({.kind = 1, .flags = 0x08, .state = 0, .state_mask = 2});
  EXPECT_TRUE(list.all()[0].hidden) << "a mask without the hidden bit leaves it";
  // The GUID in this message belongs to no recorded icon; the removal still finds its icon by
  // owner and id.
  list.send({.kind = 2});
  ASSERT_EQ(list.all().size(), 1u);
  EXPECT_EQ(list.all()[0].key, "h8192:1");
}

TEST(HostIcons, AGuidFollowsTheIconAcrossWindows) {
  HostList list;
  list.send({.kind = 0, .owner = 0x1000, .tip = u"first window"});
  // The same GUID makes this an update of the first entry, although owner and id both differ.
  list.send({.kind = 1, .owner = 0x3000, .id = 9, .tip = u"new window"});
  const auto icons = list.all();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].key, "h4096:7") << "the key keeps the first handle";
  EXPECT_EQ(icons[0].owner, 0x3000);
  EXPECT_EQ(icons[0].id, 9u);
  EXPECT_EQ(icons[0].tip, "new window");
}

TEST(HostIcons, DeadOwnersAreDroppedAndOwnIconsNeverShown) {
  HostList list;
  list.send({.kind = 0, .owner = 0x1000, .flags = without_guid});
  list.send({.kind = 0, .owner = 0x2000, .flags = without_guid});
  list.send({.kind = 0, .owner = 0x3000, .flags = without_guid});
  // The first function tells whether an owner still lives, the second whether its icon may be
  // shown. The call itself removes 0x2000 from the list but merely leaves 0x3000 out of the
  // result, so two entries remain afterwards.
  const auto shown = list.icons.icons([](std::int64_t owner) { return owner != 0x2000; },
                                      [](std::int64_t owner) { return owner != 0x3000; });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].owner, 0x1000);
  EXPECT_EQ(list.all().size(), 2u) << "the program's own icon is kept, only not shown";
}

}  // namespace
}  // namespace orivane::dock_tray
